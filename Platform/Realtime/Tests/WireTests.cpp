/*
 * Checks the table container and the binary message format built on it, in memory and without a
 * server. Tables made here go through Encode and back through Decode, while hand-written packets
 * pin down the exact bytes and the error each fault must give. Validate, which fills a view of a
 * packet rather than a message, is held to the same verdict as Decode on good, damaged and too
 * deeply nested packets. The encoder is tested from the other side: it must refuse the messages
 * tried here that the decoder would not take. The small builder functions supply packets shared by
 * several tests.
 */
#include "ExitGames/Common/Values.h"
#include "RealtimeTestSupport.h"
#include "RealtimeWire/Wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace ExitGames::Common;
using RealtimeTest::NestedTable;
using RealtimeTest::NestedTableBytes;
using RealtimeWire::EDecodeError;
using RealtimeWire::EKind;
using RealtimeWire::FMessage;

// One entry of every value type, keyed by every key type.
Hashtable EveryType()
{
    Hashtable Nested;
    Nested.put(uint8_t(1), int32_t(-7));
    // Byte key 1 must stay the first entry and "null" the last, because the round trip test looks
    // at both ends of the entry list to see that order is kept. The keys mix bytes, an int32 and
    // texts; floats, nulls and tables are refused as keys elsewhere in these tests.
    Hashtable T;
    T.put(uint8_t(1), uint8_t(250));
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int32
    // cannot be spelled as one negated int literal.
    T.put(uint8_t(2), int32_t(-2147483647 - 1));
    T.put(int32_t(3), int64_t(-1234567890123456789LL));
    T.put(uint8_t(4), Int32Array{0, -1, 2147483647});
    T.put("bool", true);
    T.put("float", 3.25f);
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // e would become part of \x9F. The text holds two-byte and four-byte UTF-8 sequences.
    T.put("text", "Gr\xC3\xBC\xC3\x9F"
                  "e \xF0\x9F\x91\xBB");
    T.put("texts", TextArray{"a", "", "b"});
    T.put("nested", Nested);
    T.put("null", Object());
    return T;
}

std::vector<uint8_t> EncodeRequest(const Hashtable& Params)
{
    FMessage M;
    M.Kind = EKind::Request;
    M.Code = 6;
    M.Params = Params;
    std::vector<uint8_t> Bytes;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a vector cannot do. After a failed encode the caller still receives whatever Bytes
    // holds.
    EXPECT_TRUE(RealtimeWire::Encode(M, Bytes));
    return Bytes;
}

TEST(RealtimeValues, TypedReadsTellPresenceArityAndType)
{
    Hashtable T;
    T.put(uint8_t(1), uint8_t(72));
    T.put(uint8_t(2), Int32Array{1, 2});
    T.put(uint8_t(3), int32_t(5));
    // 99 is a marker. Three failing reads of different kinds follow, and the value must still be
    // there after them.
    int32_t I = 99;
    uint8_t B = 0;
    EXPECT_EQ(T.read(Key(uint8_t(1)), B), EReadResult::Ok);
    EXPECT_EQ(B, 72);
    EXPECT_EQ(T.read(Key(uint8_t(9)), I), EReadResult::Missing);
    EXPECT_EQ(T.read(Key(uint8_t(2)), I), EReadResult::NotSingle);
    EXPECT_EQ(T.read(Key(uint8_t(1)), I), EReadResult::WrongType); // a byte is not an int32
    EXPECT_EQ(I, 99) << "a failed read leaves the output alone";
    // Byte key 3 and int32 key 3 are different keys.
    EXPECT_EQ(T.read(Key(int32_t(3)), I), EReadResult::Missing);
    EXPECT_EQ(T.getValueOr<int32_t>(Key(uint8_t(3)), 0), 5);
    // Key 2 is present but holds an array of two, so the fallback comes back: getValueOr does not
    // tell a missing entry from one of the wrong shape, read does.
    EXPECT_EQ(T.getValueOr<int32_t>(Key(uint8_t(2)), 0), 0);

    // The replacement also changes the value type, from int32 to int64. Had a second entry been
    // added, the size would be 4.
    T.put(uint8_t(3), int64_t(6)); // put replaces, keeping one entry
    EXPECT_EQ(T.getSize(), 3u);
    EXPECT_EQ(T.getValueOr<int64_t>(Key(uint8_t(3)), 0), 6);
}

TEST(RealtimeValues, ObjectHoldsATableThatCopiesDeeply)
{
    Hashtable Inner;
    Inner.put(uint8_t(1), uint8_t(5));
    Object O(Inner);
    Object Copy = O;
    // getIf points at the table inside Copy itself, so this put changes what Copy holds. If both
    // objects shared one table, the 5 expected from O on the next line would read 6.
    Copy.getIf<Hashtable>()->put(uint8_t(1), uint8_t(6));
    EXPECT_EQ(O.getIf<Hashtable>()->getValueOr<uint8_t>(Key(uint8_t(1)), 0), 5);
    EXPECT_EQ(O.getType(), EValueType::Table);
    EXPECT_EQ(Object(int32_t(1)).getIf<Hashtable>(), nullptr);
    // Equality has to look inside the tables, which now differ only in 5 against 6. The round trip
    // test depends on this to notice a value that came back changed.
    EXPECT_FALSE(O == Copy);
}

TEST(RealtimeWire, EveryValueTypeSurvivesTheRoundTrip)
{
    FMessage In;
    In.Kind = EKind::GameEvent;
    In.Code = 48;
    In.Sender = 2;
    In.Data = Object(EveryType());
    std::vector<uint8_t> Bytes;
    ASSERT_TRUE(RealtimeWire::Encode(In, Bytes));
    FMessage Out;
    ASSERT_EQ(RealtimeWire::Decode(Bytes.data(), Bytes.size(), Out), EDecodeError::None);
    EXPECT_EQ(Out.Kind, EKind::GameEvent);
    EXPECT_EQ(Out.Code, 48);
    EXPECT_EQ(Out.Sender, 2);
    EXPECT_TRUE(Out.Data == In.Data);
    // Entry order is kept.
    const Hashtable& T = *Out.Data.getIf<Hashtable>();
    EXPECT_EQ(T.getEntries().front().key, Key(uint8_t(1)));
    EXPECT_EQ(T.getEntries().back().key, Key("null"));

    FMessage Response;
    Response.Kind = EKind::Response;
    Response.Code = 4;
    Response.ReturnCode = 32760;
    Response.DebugMessage = "No match found";
    // Bytes and Out are reused from the game event without being cleared. Encode must therefore
    // replace the buffer's content, since the old event's bytes left in front would be decoded
    // instead, and Decode must overwrite the earlier message.
    ASSERT_TRUE(RealtimeWire::Encode(Response, Bytes));
    ASSERT_EQ(RealtimeWire::Decode(Bytes.data(), Bytes.size(), Out), EDecodeError::None);
    EXPECT_EQ(Out.ReturnCode, 32760);
    EXPECT_EQ(Out.DebugMessage, JString("No match found"));
}

TEST(RealtimeWire, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> Bytes = EncodeRequest(EveryType());
    // Sizes run from 0 to one byte short of the whole packet. The full size is left out because it
    // is the one that decodes. Any error will do here; the exact reasons are checked by the tables
    // of cases below.
    for (std::size_t Size = 0; Size < Bytes.size(); ++Size)
    {
        FMessage Out;
        EXPECT_NE(RealtimeWire::Decode(Bytes.data(), Size, Out), EDecodeError::None) << "size " << Size;
    }
}

TEST(RealtimeWire, MalformedPacketsAreRefusedWithTheirReason)
{
    // kind Request (1), op 6, then a table of the given entries.
    const auto Request = [](std::vector<uint8_t> Table) {
        Table.insert(Table.begin(), {1, 6});
        return Table;
    };
    // Builds the outermost table, MaxNestingDepth + 1 tables inside it and an empty one at the
    // bottom, MaxNestingDepth + 3 in all. Each step writes an entry count of 1, byte key 1 and the
    // tag of a table value, so the next step's bytes become that value. A request may hold only
    // MaxNestingDepth + 1 tables.
    std::vector<uint8_t> Deep{1, 6, 1, 0, 1, 1, 9};
    for (int I = 0; I < RealtimeWire::MaxNestingDepth + 1; ++I)
        Deep.insert(Deep.end(), {1, 0, 1, 1, 9});
    Deep.insert(Deep.end(), {0, 0});
    // A table starts with its entry count in two bytes, low byte first, then each entry is a key
    // tag, the key, a value tag and the value. In "unknown value tag", 1, 0 is one entry, 1, 1 is
    // byte key 1, and 42 stands where the value's tag belongs. Counts and lengths larger than the
    // rest of the packet give BadLength, whereas a fixed-size field that is cut off gives
    // Truncated.
    const struct
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        EDecodeError Expected;
    } Cases[] = {
        {"unknown kind", {9, 6, 0, 0}, EDecodeError::UnknownKind},
        {"unknown value tag", Request({1, 0, 1, 1, 42}), EDecodeError::UnknownTypeTag},
        {"bool that is not 0 or 1", Request({1, 0, 1, 1, 2, 7}), EDecodeError::UnknownTypeTag},
        {"float as a key", Request({1, 0, 5, 0, 0, 0, 0, 0}), EDecodeError::BadKeyType},
        {"entry count beyond the packet", Request({0xFF, 0xFF, 1, 1, 0}), EDecodeError::BadLength},
        {"text length beyond the packet", Request({1, 0, 1, 1, 6, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
         EDecodeError::BadLength},
        {"array count beyond the packet", Request({1, 0, 1, 1, 7, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}),
         EDecodeError::BadLength},
        {"text that is not UTF-8", Request({1, 0, 1, 1, 6, 2, 0, 0, 0, 0xC0, 0x80}), EDecodeError::BadText},
        {"surrogate in a text key", Request({1, 0, 6, 3, 0, 0, 0, 0xED, 0xA0, 0x80, 0}), EDecodeError::BadText},
        {"duplicate key", Request({2, 0, 1, 1, 0, 1, 1, 0}), EDecodeError::DuplicateKey},
        {"bytes after the message", Request({0, 0, 0}), EDecodeError::TrailingBytes},
        {"tables nested too deep", Deep, EDecodeError::TooDeep},
    };
    for (const auto& Case : Cases)
    {
        FMessage Out;
        EXPECT_EQ(RealtimeWire::Decode(Case.Bytes.data(), Case.Bytes.size(), Out), Case.Expected) << Case.Name;
        RealtimeWire::FMessageView View;
        EXPECT_EQ(RealtimeWire::Validate(Case.Bytes.data(), Case.Bytes.size(), View), Case.Expected) << Case.Name;
    }
}

// Request of two entries under text keys A and B, each a null value.
std::vector<uint8_t> TextKeyedRequest(const std::string& A, const std::string& B)
{
    std::vector<uint8_t> Bytes{1, 6, 2, 0};
    for (const std::string* K : {&A, &B})
    {
        // Only the lowest of the four length bytes is filled in, so a key must be shorter than 256
        // bytes. The leading 6 is the tag of a text, and the 0 pushed after the characters is the
        // null value.
        Bytes.insert(Bytes.end(), {6, static_cast<uint8_t>(K->size()), 0, 0, 0});
        Bytes.insert(Bytes.end(), K->begin(), K->end());
        Bytes.push_back(0);
    }
    return Bytes;
}

// Request of N entries under byte keys 0..N-1, each a null value, with key Dup written twice when given.
std::vector<uint8_t> ByteKeyedRequest(int N, int Dup = -1)
{
    // The count goes into one byte, so N must stay below 256: at 256 the packet would claim no
    // entries and the rest would be trailing bytes.
    std::vector<uint8_t> Bytes{1, 6, static_cast<uint8_t>(N), 0};
    // Dup takes the place of the last key, so the count stays right. With N = 20 and Dup = 3 the
    // keys are 0 to 18 and then 3, and 19 does not occur. Dup must be below N - 1 to give a
    // duplicate; a negative value means none.
    for (int K = 0; K < N; ++K)
        Bytes.insert(Bytes.end(), {1, static_cast<uint8_t>(K == N - 1 && Dup >= 0 ? Dup : K), 0});
    return Bytes;
}

TEST(RealtimeWire, InPlaceValidationRefusesWhatTheDecoderRefuses)
{
    const auto Request = [](std::vector<uint8_t> Table) {
        Table.insert(Table.begin(), {1, 6});
        return Table;
    };
    // The duplicates are tried at several table sizes, and in the table of 40 the equal keys are
    // the first and the last entry. Rows expecting None guard against the opposite mistake. The
    // two long text keys are both 17 bytes and differ only at index 11, so comparing lengths and
    // ends alone would wrongly call them equal.
    const struct
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        EDecodeError Expected;
    } Cases[] = {
        {"empty packet", {}, EDecodeError::Truncated},
        {"kind without a code", {1}, EDecodeError::Truncated},
        {"request without its table", {1, 6}, EDecodeError::Truncated},
        {"entry count cut in half", {1, 6, 1}, EDecodeError::Truncated},
        {"int32 key cut short", Request({1, 0, 3, 1, 0}), EDecodeError::Truncated},
        {"int64 value cut short", Request({1, 0, 1, 1, 4, 1, 2, 3, 4, 5, 6, 7}), EDecodeError::Truncated},
        {"null as a key", Request({1, 0, 0, 0, 0}), EDecodeError::BadKeyType},
        {"table as a key", Request({1, 0, 9, 0, 0, 0}), EDecodeError::BadKeyType},
        {"text array with a bad second text", Request({1, 0, 1, 1, 8, 2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 0xFF}),
         EDecodeError::BadText},
        {"duplicate text keys", Request({2, 0, 6, 1, 0, 0, 0, 'k', 0, 6, 1, 0, 0, 0, 'k', 1, 5}),
         EDecodeError::DuplicateKey},
        {"duplicate int32 keys", Request({2, 0, 3, 7, 0, 0, 0, 0, 3, 7, 0, 0, 0, 0}), EDecodeError::DuplicateKey},
        {"duplicate inside a nested table", Request({1, 0, 1, 1, 9, 2, 0, 1, 4, 0, 1, 4, 0}),
         EDecodeError::DuplicateKey},
        {"duplicate in a table of 20", ByteKeyedRequest(20, 3), EDecodeError::DuplicateKey},
        {"duplicate in a table of 40", ByteKeyedRequest(40, 0), EDecodeError::DuplicateKey},
        {"game event with a truncated value", {4, 48, 1, 0, 0, 0, 3, 1}, EDecodeError::Truncated},
        {"game event with trailing bytes", {4, 48, 1, 0, 0, 0, 0, 0}, EDecodeError::TrailingBytes},
        {"response with a debug text that is not UTF-8",
         {2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0, 0},
         EDecodeError::BadText},
        {"overlong sequence after eight ASCII bytes",
         Request({1, 0, 1, 1, 6, 10, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xC0, 0x80}),
         EDecodeError::BadText},
        {"two-byte sequence after eight ASCII bytes",
         Request({1, 0, 1, 1, 6, 10, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xC3, 0xBC}), EDecodeError::None},
        // Not faults: byte key 7 and int32 key 7 differ; texts "ab" and "a" differ.
        {"byte and int32 key of one number", Request({2, 0, 1, 7, 0, 3, 7, 0, 0, 0, 0}), EDecodeError::None},
        {"text keys that share a prefix", Request({2, 0, 6, 2, 0, 0, 0, 'a', 'b', 0, 6, 1, 0, 0, 0, 'a', 0}),
         EDecodeError::None},
        {"40 different keys", ByteKeyedRequest(40), EDecodeError::None},
        {"long text keys that differ only in the middle", TextKeyedRequest("orientation.pitch", "orientation_pitch"),
         EDecodeError::None},
        {"the same long text key twice", TextKeyedRequest("orientation.pitch", "orientation.pitch"),
         EDecodeError::DuplicateKey},
        {"20 different keys", ByteKeyedRequest(20), EDecodeError::None},
    };
    // For the empty packet, data() may be a null pointer with size 0, so both functions must check
    // the size before reading a byte.
    for (const auto& Case : Cases)
    {
        RealtimeWire::FMessageView View;
        EXPECT_EQ(RealtimeWire::Validate(Case.Bytes.data(), Case.Bytes.size(), View), Case.Expected) << Case.Name;
        FMessage Out;
        EXPECT_EQ(RealtimeWire::Decode(Case.Bytes.data(), Case.Bytes.size(), Out), Case.Expected) << Case.Name;
    }
}

TEST(RealtimeWire, InPlaceValidationAgreesWithTheDecoderOnEveryOneByteChange)
{
    Hashtable Params = EveryType();
    Params.put(uint8_t(30), uint8_t(48));
    const std::vector<uint8_t> Good = EncodeRequest(Params);
    int Refused = 0;
    for (std::size_t At = 0; At < Good.size(); ++At)
    {
        // Byte also takes the value already at that place, so once per position the packet is
        // unchanged and must be accepted by both.
        for (int Byte = 0; Byte < 256; ++Byte)
        {
            std::vector<uint8_t> Bytes = Good;
            Bytes[At] = static_cast<uint8_t>(Byte);
            FMessage Out;
            RealtimeWire::FMessageView View;
            const EDecodeError Decoded = RealtimeWire::Decode(Bytes.data(), Bytes.size(), Out);
            // Compares the error itself, not merely whether the packet was refused, so both
            // functions must also meet the faults of a packet in the same order. ASSERT stops at
            // the first difference, which names the position and value to reproduce it.
            ASSERT_EQ(RealtimeWire::Validate(Bytes.data(), Bytes.size(), View), Decoded)
                << "byte " << At << " set to " << Byte;
            Refused += Decoded != EDecodeError::None;
        }
    }
    // Agreement alone would also hold if both functions accepted everything.
    EXPECT_GT(Refused, 0);
}

TEST(RealtimeWire, InPlaceValidationListsWhereTheTopLevelValuesLie)
{
    // Request 6: {30: byte 48, 31: int32 1, 34: int32 array [2, 3]}.
    const std::vector<uint8_t> Bytes{1, 6,  3, 0,           //
                                     1, 30, 1, 48,          //
                                     1, 31, 3, 1,  0, 0, 0, //
                                     1, 34, 7, 2,  0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    RealtimeWire::FMessageView View;
    ASSERT_EQ(RealtimeWire::Validate(Bytes.data(), Bytes.size(), View), EDecodeError::None);
    EXPECT_EQ(View.Kind, EKind::Request);
    EXPECT_EQ(View.Code, 6);
    EXPECT_EQ(View.EntryCount, 3u);
    EXPECT_TRUE(View.Complete);
    const RealtimeWire::FSpan* Data = View.Find(31);
    ASSERT_NE(Data, nullptr);
    // A span begins at the value's type tag, not at its content: 3 for an int32, then 1 in four
    // bytes, low byte first. ReadValue needs that tag to check the type.
    EXPECT_EQ(std::vector<uint8_t>(Data->Data, Data->Data + Data->Size), (std::vector<uint8_t>{3, 1, 0, 0, 0}));
    EXPECT_EQ(View.Find(32), nullptr);
    uint8_t Code = 0;
    ASSERT_NE(View.Find(30), nullptr);
    EXPECT_TRUE(RealtimeWire::ReadValue(*View.Find(30), Code));
    EXPECT_EQ(Code, 48);
    // The stored number 1 would fit a byte, but types must match exactly, as with the typed reads
    // of a table.
    EXPECT_FALSE(RealtimeWire::ReadValue(*Data, Code)) << "an int32 is not a byte";
    Int32Array Targets;
    ASSERT_NE(View.Find(34), nullptr);
    EXPECT_TRUE(RealtimeWire::ReadValue(*View.Find(34), Targets));
    EXPECT_EQ(Targets, (Int32Array{2, 3}));

    // More entries than the view can list are no fault: validation succeeds, the view keeps
    // MaxEntries of them and Complete becomes false. When it is false, a null from Find does not
    // prove that the key is absent. The view is the one filled above, so Validate must also reset
    // Complete from true.
    const std::vector<uint8_t> Many = ByteKeyedRequest(17);
    ASSERT_EQ(RealtimeWire::Validate(Many.data(), Many.size(), View), EDecodeError::None);
    EXPECT_FALSE(View.Complete);
    EXPECT_EQ(View.EntryCount, RealtimeWire::FMessageView::MaxEntries);
}

TEST(RealtimeWire, EncoderAndDecoderAgreeOnTheNestingLimit)
{
    // A message's params table is at level 0; a game event's value stands where it stood in the request that
    // raised it, inside the params, so a table there is at level 1. The deepest table may be at level
    // MaxNestingDepth: the params kinds hold MaxNestingDepth + 1 tables, a game event MaxNestingDepth.
    constexpr int Limit = RealtimeWire::MaxNestingDepth;
    const struct
    {
        EKind Kind;
        std::vector<uint8_t> Header; // the bytes before the outermost table
        int MostTables;
    } Cases[] = {
        {EKind::Request, {1, 6}, Limit + 1},
        {EKind::Response, {2, 4, 0, 0, 0, 0, 0, 0, 0, 0}, Limit + 1},
        {EKind::Event, {3, 1}, Limit + 1},
        {EKind::GameEvent, {4, 48, 2, 0, 0, 0, 9}, Limit},
    };
    for (const auto& Case : Cases)
    {
        // Each kind is tried at its limit and one table beyond it, so a limit that is off by one
        // in either direction fails.
        for (const int Tables : {Case.MostTables, Case.MostTables + 1})
        {
            const bool Allowed = Tables == Case.MostTables;
            FMessage M;
            M.Kind = Case.Kind;
            M.Code = Case.Header[1];
            // Set for all kinds, though only the game event's expected header has it, as 2, 0, 0,
            // 0. The other kinds must leave it out or the byte comparison fails.
            M.Sender = 2;
            if (Case.Kind == EKind::GameEvent)
                M.Data = Object(NestedTable(Tables));
            else
                M.Params = NestedTable(Tables);
            // The packet is put together by hand because the encoder yields none for the case
            // beyond the limit, which the decoder and the validator must still be shown. For a
            // game event the header already ends in the table's tag, 9, so the body follows
            // directly.
            std::vector<uint8_t> Expected = Case.Header;
            const std::vector<uint8_t> Body = NestedTableBytes(Tables);
            Expected.insert(Expected.end(), Body.begin(), Body.end());
            const std::string Name =
                "kind " + std::to_string(int(Case.Kind)) + ", " + std::to_string(Tables) + " tables";

            std::vector<uint8_t> Bytes;
            EXPECT_EQ(RealtimeWire::Encode(M, Bytes), Allowed) << Name;
            if (Allowed)
            {
                EXPECT_EQ(Bytes, Expected) << Name;
            }
            FMessage Out;
            EXPECT_EQ(RealtimeWire::Decode(Expected.data(), Expected.size(), Out),
                      Allowed ? EDecodeError::None : EDecodeError::TooDeep)
                << Name;
            RealtimeWire::FMessageView View;
            EXPECT_EQ(RealtimeWire::Validate(Expected.data(), Expected.size(), View),
                      Allowed ? EDecodeError::None : EDecodeError::TooDeep)
                << Name;
        }
    }
}

TEST(RealtimeWire, TheEncoderRefusesTextsTheDecoderWouldRefuse)
{
    const JString Bad(std::string("a\xC0\x80", 3)); // an overlong form of NUL
    const JString Good("Gr\xC3\xBC\xC3\x9F");
    const auto With = [](const Hashtable& Params, JString Debug = JString()) {
        FMessage M;
        M.Kind = EKind::Response;
        M.DebugMessage = std::move(Debug);
        M.Params = Params;
        return M;
    };
    Hashtable Value, KeyText, InArray, Nested, Fine;
    Value.put(uint8_t(1), Bad);
    KeyText.put(Bad, int32_t(1));
    // The valid text comes first, so a check that looks only at the first element would let this
    // array through.
    InArray.put(uint8_t(1), TextArray{Good, Bad});
    // The table is stored as a copy, so Value must already hold the bad text at this point. The
    // encoder then has to check texts inside inner tables too.
    Nested.put(uint8_t(1), Value);
    // Multi-byte and empty texts are valid, and this row shows that the refusals above come from
    // the bad bytes and not from the places where the texts stand.
    Fine.put(Good, TextArray{Good, ""});
    const struct
    {
        const char* Name;
        FMessage Message;
        bool Encodes;
    } Cases[] = {
        {"text value", With(Value), false},
        {"text key", With(KeyText), false},
        {"text in an array", With(InArray), false},
        {"text in a nested table", With(Nested), false},
        {"debug message", With(Hashtable(), Bad), false},
        {"valid texts everywhere", With(Fine, Good), true},
    };
    for (const auto& Case : Cases)
    {
        std::vector<uint8_t> Bytes;
        EXPECT_EQ(RealtimeWire::Encode(Case.Message, Bytes), Case.Encodes) << Case.Name;
    }
}
} // namespace

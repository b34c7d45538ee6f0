#include "ExitGames/Common/Values.h"
#include "RealtimeWire/Wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace ExitGames::Common;
using RealtimeWire::EDecodeError;
using RealtimeWire::EKind;
using RealtimeWire::FMessage;

// One entry of every value type, keyed by every key type.
Hashtable EveryType()
{
    Hashtable Nested;
    Nested.put(uint8_t(1), int32_t(-7));
    Hashtable T;
    T.put(uint8_t(1), uint8_t(250));
    T.put(uint8_t(2), int32_t(-2147483647 - 1));
    T.put(int32_t(3), int64_t(-1234567890123456789LL));
    T.put(uint8_t(4), Int32Array{0, -1, 2147483647});
    T.put("bool", true);
    T.put("float", 3.25f);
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
    EXPECT_TRUE(RealtimeWire::Encode(M, Bytes));
    return Bytes;
}

TEST(RealtimeValues, TypedReadsTellPresenceArityAndType)
{
    Hashtable T;
    T.put(uint8_t(1), uint8_t(72));
    T.put(uint8_t(2), Int32Array{1, 2});
    T.put(uint8_t(3), int32_t(5));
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
    EXPECT_EQ(T.getValueOr<int32_t>(Key(uint8_t(2)), 0), 0);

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
    Copy.getIf<Hashtable>()->put(uint8_t(1), uint8_t(6));
    EXPECT_EQ(O.getIf<Hashtable>()->getValueOr<uint8_t>(Key(uint8_t(1)), 0), 5);
    EXPECT_EQ(O.getType(), EValueType::Table);
    EXPECT_EQ(Object(int32_t(1)).getIf<Hashtable>(), nullptr);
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
    ASSERT_TRUE(RealtimeWire::Encode(Response, Bytes));
    ASSERT_EQ(RealtimeWire::Decode(Bytes.data(), Bytes.size(), Out), EDecodeError::None);
    EXPECT_EQ(Out.ReturnCode, 32760);
    EXPECT_EQ(Out.DebugMessage, JString("No match found"));
}

TEST(RealtimeWire, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> Bytes = EncodeRequest(EveryType());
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
    std::vector<uint8_t> Deep{1, 6, 1, 0, 1, 1, 9};
    for (int I = 0; I < RealtimeWire::MaxNestingDepth + 1; ++I)
        Deep.insert(Deep.end(), {1, 0, 1, 1, 9});
    Deep.insert(Deep.end(), {0, 0});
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
    }
}

TEST(RealtimeWire, EncoderAndDecoderAgreeOnTheNestingLimit)
{
    const auto Nest = [](int Levels) {
        Hashtable T;
        for (int I = 0; I < Levels; ++I)
        {
            Hashtable Outer;
            Outer.put(uint8_t(1), T);
            T = Outer;
        }
        return T;
    };
    FMessage M;
    std::vector<uint8_t> Bytes;
    M.Params = Nest(RealtimeWire::MaxNestingDepth);
    ASSERT_TRUE(RealtimeWire::Encode(M, Bytes));
    FMessage Out;
    EXPECT_EQ(RealtimeWire::Decode(Bytes.data(), Bytes.size(), Out), EDecodeError::None);
    M.Params = Nest(RealtimeWire::MaxNestingDepth + 1);
    EXPECT_FALSE(RealtimeWire::Encode(M, Bytes));
}
} // namespace

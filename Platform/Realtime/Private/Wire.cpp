#include "RealtimeWire/Wire.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

// Each value type is described once, by its codec: how it is written and how it is read. Reading checks
// every tag, length and nesting level against the bytes at hand; one routine builds the value (Decode) or
// only walks over it (Validate), so the two refuse the same packets for the same reasons, and the writer
// refuses what they would refuse.
namespace RealtimeWire
{
// Lets the decoder append entries whose keys it has already checked for duplicates.
struct FTableAccess
{
    static std::vector<Hashtable::Entry>& Entries(Hashtable& T) { return T.Entries; }
};

using ExitGames::Common::EValueType;
using ExitGames::Common::Int32Array;
using ExitGames::Common::Key;
using ExitGames::Common::TextArray;

namespace
{
// An unsigned integer's bytes from host order to little-endian and back.
template<class T>
T LittleEndian(T V)
{
    static_assert(std::is_unsigned_v<T>);
    if constexpr (std::endian::native == std::endian::big)
    {
        T R = 0;
        for (std::size_t I = 0; I < sizeof(T); ++I, V >>= 8)
            R = static_cast<T>((R << 8) | (V & 0xFF));
        return R;
    }
    return V;
}

class FWriter
{
public:
    explicit FWriter(std::vector<uint8_t>& Out) : Out(Out) {}

    // An unsigned integer, little-endian.
    template<class T>
    void Le(T V)
    {
        V = LittleEndian(V);
        Bytes(&V, sizeof V);
    }
    void Bytes(const void* Data, std::size_t Size)
    {
        const auto* B = static_cast<const uint8_t*>(Data);
        Out.insert(Out.end(), B, B + Size);
    }
    void Count(std::size_t N)
    {
        if (N > std::numeric_limits<uint32_t>::max())
            Refuse();
        Le(static_cast<uint32_t>(N));
    }
    // Something that cannot be put in the format: the message is refused.
    void Refuse() { Ok = false; }

    bool Ok = true;

private:
    std::vector<uint8_t>& Out;
};

// Checked reads; the first failure is kept and ends the reading.
class FCursor
{
public:
    FCursor(const uint8_t* Data, std::size_t Size) : Pos(Data), End(Data + Size) {}

    EDecodeError Error = EDecodeError::None;
    bool Failed() const { return Error != EDecodeError::None; }
    bool AtEnd() const { return Pos == End; }
    std::size_t Remaining() const { return static_cast<std::size_t>(End - Pos); }
    const uint8_t* Here() const { return Pos; }

    bool Fail(EDecodeError E)
    {
        if (!Failed())
            Error = E;
        Pos = End;
        return false;
    }
    bool Skip(std::size_t N)
    {
        if (Remaining() < N)
            return Fail(EDecodeError::Truncated);
        Pos += N;
        return true;
    }
    // An unsigned integer, little-endian.
    template<class T>
    bool Le(T& Out)
    {
        if (Remaining() < sizeof(T))
            return Fail(EDecodeError::Truncated);
        std::memcpy(&Out, Pos, sizeof(T));
        Out = LittleEndian(Out);
        Pos += sizeof(T);
        return true;
    }
    // An element count that the rest of the packet can hold, at MinElementBytes or more each.
    bool Count(std::size_t MinElementBytes, uint32_t& N)
    {
        if (!Le(N))
            return false;
        return N > Remaining() / MinElementBytes ? Fail(EDecodeError::BadLength) : true;
    }

private:
    const uint8_t* Pos;
    const uint8_t* End;
};

void WriteValue(FWriter& W, const Object& V, int Depth);
void WriteTable(FWriter& W, const Hashtable& T, int Depth);
template<bool Build>
bool ReadValue(FCursor& C, Object* Out, int Depth);
template<bool Build>
bool ReadTable(FCursor& C, Hashtable* Out, int Depth, FMessageView* Top);

// ---------------------------------------------------------------- one codec per value type
// Write puts the payload (what follows the type tag). Read<Build> checks the payload and, when Build,
// stores the value in *Out; Out is null when only checking. Depth is the level of the table that holds
// the value.

struct FNull
{
    static constexpr EValueType Tag = EValueType::Null;
    using Type = std::monostate;
    static void Write(FWriter&, const Type&, int) {}
    template<bool Build>
    static bool Read(FCursor&, Type*, int)
    {
        return true;
    }
};

// A value of fixed size: the bits of T as the unsigned integer Bits.
template<EValueType TheTag, class T, class Bits>
struct TFixed
{
    static constexpr EValueType Tag = TheTag;
    using Type = T;
    static void Write(FWriter& W, const T& V, int)
    {
        if constexpr (std::is_floating_point_v<T>)
            W.Le(std::bit_cast<Bits>(V));
        else
            W.Le(static_cast<Bits>(V));
    }
    template<bool Build>
    static bool Read(FCursor& C, T* Out, int)
    {
        Bits B;
        if constexpr (!Build)
            return C.Skip(sizeof B);
        else if (!C.Le(B))
            return false;
        else if constexpr (std::is_floating_point_v<T>)
            *Out = std::bit_cast<T>(B);
        else
            *Out = static_cast<T>(B);
        return true;
    }
};
using FByte = TFixed<EValueType::Byte, uint8_t, uint8_t>;
using FInt32 = TFixed<EValueType::Int32, int32_t, uint32_t>;
using FInt64 = TFixed<EValueType::Int64, int64_t, uint64_t>;
using FFloat = TFixed<EValueType::Float, float, uint32_t>;

struct FBool
{
    static constexpr EValueType Tag = EValueType::Bool;
    using Type = bool;
    static void Write(FWriter& W, bool V, int) { W.Le(uint8_t(V ? 1 : 0)); }
    template<bool Build>
    static bool Read(FCursor& C, bool* Out, int)
    {
        uint8_t B;
        if (!C.Le(B))
            return false;
        if (B > 1)
            return C.Fail(EDecodeError::UnknownTypeTag);
        if constexpr (Build)
            *Out = B == 1;
        return true;
    }
};

// A u32 byte length, then that many bytes of valid UTF-8.
struct FText
{
    static constexpr EValueType Tag = EValueType::Text;
    using Type = JString;
    static void Write(FWriter& W, const JString& T, int)
    {
        const std::string& Bytes = T.utf8();
        if (!IsValidUtf8(Bytes.data(), Bytes.size()))
            W.Refuse();
        W.Count(Bytes.size());
        W.Bytes(Bytes.data(), Bytes.size());
    }
    template<bool Build>
    static bool Read(FCursor& C, JString* Out, int)
    {
        uint32_t Length;
        if (!C.Le(Length))
            return false;
        if (Length > C.Remaining())
            return C.Fail(EDecodeError::BadLength);
        const char* Bytes = reinterpret_cast<const char*>(C.Here());
        if (!IsValidUtf8(Bytes, Length))
            return C.Fail(EDecodeError::BadText);
        if constexpr (Build)
            *Out = JString(std::string_view(Bytes, Length));
        return C.Skip(Length);
    }
};

// A u32 element count, then the elements, each taking MinBytes or more.
template<EValueType TheTag, class Element, std::size_t MinBytes>
struct TArray
{
    static constexpr EValueType Tag = TheTag;
    using Type = std::vector<typename Element::Type>;
    static void Write(FWriter& W, const Type& A, int)
    {
        W.Count(A.size());
        for (const auto& E : A)
            Element::Write(W, E, 0);
    }
    template<bool Build>
    static bool Read(FCursor& C, Type* Out, int)
    {
        uint32_t N;
        if (!C.Count(MinBytes, N))
            return false;
        if constexpr (Build)
            Out->resize(N);
        for (uint32_t I = 0; I < N; ++I)
            if (!Element::template Read<Build>(C, Build ? &(*Out)[I] : nullptr, 0))
                return false;
        return true;
    }
};
using FInt32Array = TArray<EValueType::Int32Array, FInt32, sizeof(int32_t)>;
using FTextArray = TArray<EValueType::TextArray, FText, sizeof(uint32_t)>; // a text takes its length at least

// A table value lies one level below the table that holds it.
struct FTable
{
    static constexpr EValueType Tag = EValueType::Table;
    using Type = Hashtable;
    static void Write(FWriter& W, const Hashtable& T, int Depth) { WriteTable(W, T, Depth + 1); }
    template<bool Build>
    static bool Read(FCursor& C, Hashtable* Out, int Depth)
    {
        return ReadTable<Build>(C, Out, Depth + 1, nullptr);
    }
};

// Calls F with the codec of the value type that Tag names; false when it names none.
template<class Fn>
bool WithCodec(uint8_t Tag, Fn&& F)
{
    switch (static_cast<EValueType>(Tag))
    {
    case FNull::Tag: return F(FNull());
    case FByte::Tag: return F(FByte());
    case FBool::Tag: return F(FBool());
    case FInt32::Tag: return F(FInt32());
    case FInt64::Tag: return F(FInt64());
    case FFloat::Tag: return F(FFloat());
    case FText::Tag: return F(FText());
    case FInt32Array::Tag: return F(FInt32Array());
    case FTextArray::Tag: return F(FTextArray());
    case FTable::Tag: return F(FTable());
    }
    return false;
}

// Reads a payload with Codec and, when Build, stores it in *Out (an Object or a Key).
template<bool Build, class Codec, class Holder>
bool ReadInto(FCursor& C, Holder* Out, int Depth)
{
    if constexpr (!Build)
        return Codec::template Read<false>(C, nullptr, Depth);
    else
    {
        typename Codec::Type V{};
        if (!Codec::template Read<true>(C, &V, Depth))
            return false;
        if constexpr (std::is_same_v<typename Codec::Type, std::monostate>)
            *Out = Holder();
        else
            *Out = Holder(std::move(V));
        return true;
    }
}

// ---------------------------------------------------------------- values, keys and tables

void WriteValue(FWriter& W, const Object& V, int Depth)
{
    W.Le(static_cast<uint8_t>(V.getType()));
    WithCodec(static_cast<uint8_t>(V.getType()), [&](auto Codec) {
        using C = decltype(Codec);
        C::Write(W, *V.template getIf<typename C::Type>(), Depth);
        return true;
    });
}

template<bool Build>
bool ReadValue(FCursor& C, Object* Out, int Depth)
{
    uint8_t Tag;
    if (!C.Le(Tag))
        return false;
    return WithCodec(Tag, [&](auto Codec) { return ReadInto<Build, decltype(Codec)>(C, Out, Depth); }) ||
           C.Fail(EDecodeError::UnknownTypeTag);
}

// A key is a byte, an int32 or a text, with its type tag: laid out as a value of that type.
void WriteKey(FWriter& W, const Key& K)
{
    W.Le(static_cast<uint8_t>(K.getType()));
    if (const uint8_t* B = K.getIf<uint8_t>())
        FByte::Write(W, *B, 0);
    else if (const int32_t* I = K.getIf<int32_t>())
        FInt32::Write(W, *I, 0);
    else
        FText::Write(W, *K.getIf<JString>(), 0);
}

template<bool Build>
bool ReadKey(FCursor& C, Key* Out)
{
    uint8_t Tag;
    if (!C.Le(Tag))
        return false;
    switch (static_cast<EValueType>(Tag))
    {
    case FByte::Tag: return ReadInto<Build, FByte>(C, Out, 0);
    case FInt32::Tag: return ReadInto<Build, FInt32>(C, Out, 0);
    case FText::Tag: return ReadInto<Build, FText>(C, Out, 0);
    default: return C.Fail(EDecodeError::BadKeyType);
    }
}

// A key's bytes are its identity: the format has one encoding per key.
struct FKeyBytes
{
    const uint8_t* Data;
    uint32_t Size;
    uint32_t Hash;
    bool operator==(const FKeyBytes& O) const
    {
        return Hash == O.Hash && Size == O.Size && std::memcmp(Data, O.Data, Size) == 0;
    }
};

// Equal keys have equal fingerprints: the size and the first and last eight bytes, mixed.
inline uint32_t Fingerprint(const uint8_t* Data, uint32_t Size)
{
    uint64_t Head = 0, Tail = 0;
    std::memcpy(&Head, Data, std::min<uint32_t>(Size, 8));
    if (Size > 8)
        std::memcpy(&Tail, Data + Size - 8, 8);
    uint64_t H = (Head * 0x9E3779B97F4A7C15ULL) ^ (Tail * 0xC2B2AE3D27D4EB4FULL) ^ Size;
    H ^= H >> 31;
    H *= 0xBF58476D1CE4E5B9ULL;
    return static_cast<uint32_t>(H ^ (H >> 32));
}

// The duplicate-key rule: two keys are the same when their bytes are. Small tables in one pass over a set
// of 64 slots; larger ones sorted.
constexpr std::size_t SmallTable = 32;
inline bool HasDuplicate(FKeyBytes* Keys, std::size_t N)
{
    if (N <= SmallTable)
    {
        uint8_t Slots[2 * SmallTable];
        std::memset(Slots, 0xFF, sizeof Slots);
        for (std::size_t I = 0; I < N; ++I)
        {
            uint32_t S = Keys[I].Hash % (2 * SmallTable);
            for (; Slots[S] != 0xFF; S = (S + 1) % (2 * SmallTable))
                if (Keys[Slots[S]] == Keys[I])
                    return true;
            Slots[S] = static_cast<uint8_t>(I);
        }
        return false;
    }
    std::sort(Keys, Keys + N, [](const FKeyBytes& A, const FKeyBytes& B) {
        if (A.Hash != B.Hash)
            return A.Hash < B.Hash;
        if (A.Size != B.Size)
            return A.Size < B.Size;
        return std::memcmp(A.Data, B.Data, A.Size) < 0;
    });
    return std::adjacent_find(Keys, Keys + N) != Keys + N;
}

// A u16 entry count, then key/value pairs. Tables lie at most MaxNestingDepth levels deep.
void WriteTable(FWriter& W, const Hashtable& T, int Depth)
{
    if (T.getSize() > std::numeric_limits<uint16_t>::max() || Depth > MaxNestingDepth)
        return W.Refuse();
    W.Le(static_cast<uint16_t>(T.getSize()));
    for (const Hashtable::Entry& E : T)
    {
        WriteKey(W, E.key);
        WriteValue(W, E.value, Depth);
    }
}

template<bool Build>
bool ReadTable(FCursor& C, Hashtable* Out, int Depth, FMessageView* Top)
{
    if (Depth > MaxNestingDepth)
        return C.Fail(EDecodeError::TooDeep);
    uint16_t N;
    if (!C.Le(N))
        return false;
    // Each entry takes at least two tags and one byte key.
    if (N > C.Remaining() / 3)
        return C.Fail(EDecodeError::BadLength);
    FKeyBytes Small[SmallTable];
    std::vector<FKeyBytes> Large;
    FKeyBytes* Keys = Small;
    if (N > SmallTable)
    {
        Large.resize(N);
        Keys = Large.data();
    }
    std::vector<Hashtable::Entry>* Entries = nullptr;
    if constexpr (Build)
    {
        Entries = &FTableAccess::Entries(*Out);
        Entries->reserve(N);
    }
    for (std::size_t I = 0; I < N; ++I)
    {
        // Built in place; a table that fails is thrown away whole.
        Key* K = nullptr;
        Object* V = nullptr;
        if constexpr (Build)
        {
            Hashtable::Entry& E = Entries->emplace_back(Hashtable::Entry{Key(uint8_t(0)), Object()});
            K = &E.key;
            V = &E.value;
        }
        const uint8_t* KeyStart = C.Here();
        if (!ReadKey<Build>(C, K))
            return false;
        const auto KeySize = static_cast<uint32_t>(C.Here() - KeyStart);
        Keys[I] = FKeyBytes{KeyStart, KeySize, Fingerprint(KeyStart, KeySize)};
        const uint8_t* ValueStart = C.Here();
        if (!ReadValue<Build>(C, V, Depth))
            return false;
        if (Top && I < FMessageView::MaxEntries)
        {
            Top->Keys[I] = FSpan{KeyStart, KeySize};
            Top->Values[I] = FSpan{ValueStart, static_cast<std::size_t>(C.Here() - ValueStart)};
        }
    }
    if (Top)
    {
        Top->EntryCount = std::min<std::size_t>(N, FMessageView::MaxEntries);
        Top->Complete = N <= FMessageView::MaxEntries;
    }
    return HasDuplicate(Keys, N) ? C.Fail(EDecodeError::DuplicateKey) : true;
}

// ---------------------------------------------------------------- messages

// Decode (Build) and Validate (not Build; then View lists the top-level entries) in one walk.
template<bool Build>
EDecodeError ReadMessage(const uint8_t* Data, std::size_t Size, FMessage& Out, FMessageView* View)
{
    FCursor C(Data, Size);
    uint8_t Kind = 0, Code = 0;
    if (!C.Le(Kind) || !C.Le(Code))
        return C.Error;
    Hashtable* Params = Build ? &Out.Params : nullptr;
    switch (static_cast<EKind>(Kind))
    {
    case EKind::Response:
        FInt32::Read<Build>(C, Build ? &Out.ReturnCode : nullptr, 0) &&
            FText::Read<Build>(C, Build ? &Out.DebugMessage : nullptr, 0) && ReadTable<Build>(C, Params, 0, View);
        break;
    case EKind::GameEvent:
    {
        if (!FInt32::Read<Build>(C, Build ? &Out.Sender : nullptr, 0))
            break;
        // The value stands where it stood in the request that raised it: in the top-level table.
        const uint8_t* Start = C.Here();
        if (ReadValue<Build>(C, Build ? &Out.Data : nullptr, 0) && View)
            View->Data = FSpan{Start, static_cast<std::size_t>(C.Here() - Start)};
        break;
    }
    case EKind::Request:
    case EKind::Event: ReadTable<Build>(C, Params, 0, View); break;
    default: return EDecodeError::UnknownKind;
    }
    if (!C.Failed() && !C.AtEnd())
        C.Fail(EDecodeError::TrailingBytes);
    Out.Kind = static_cast<EKind>(Kind);
    Out.Code = Code;
    if (View)
    {
        View->Kind = Out.Kind;
        View->Code = Code;
    }
    return C.Error;
}

// A checked value of one codec's type, alone in its span.
template<class Codec>
bool ReadSpan(const FSpan& Value, typename Codec::Type& Out)
{
    FCursor C(Value.Data, Value.Size);
    uint8_t Tag;
    typename Codec::Type V{};
    if (!C.Le(Tag) || Tag != static_cast<uint8_t>(Codec::Tag) || !Codec::template Read<true>(C, &V, 0) || !C.AtEnd())
        return false;
    Out = std::move(V);
    return true;
}
} // namespace

void WriteGameEventHeader(uint8_t Code, int32_t Sender, uint8_t* Out)
{
    Out[0] = static_cast<uint8_t>(EKind::GameEvent);
    Out[1] = Code;
    const uint32_t Bits = LittleEndian(static_cast<uint32_t>(Sender)); // as an int32 payload
    std::memcpy(Out + 2, &Bits, sizeof Bits);
}

bool Encode(const FMessage& Message, std::vector<uint8_t>& Out)
{
    Out.clear();
    FWriter W(Out);
    if (Message.Kind == EKind::GameEvent)
    {
        uint8_t Header[GameEventHeaderSize];
        WriteGameEventHeader(Message.Code, Message.Sender, Header);
        W.Bytes(Header, sizeof Header);
        WriteValue(W, Message.Data, 0);
        return W.Ok;
    }
    W.Le(static_cast<uint8_t>(Message.Kind));
    W.Le(Message.Code);
    if (Message.Kind == EKind::Response)
    {
        FInt32::Write(W, Message.ReturnCode, 0);
        FText::Write(W, Message.DebugMessage, 0);
    }
    WriteTable(W, Message.Params, 0);
    return W.Ok;
}

bool EncodeValue(const Object& Value, std::vector<uint8_t>& Out)
{
    Out.clear();
    FWriter W(Out);
    WriteValue(W, Value, 0);
    return W.Ok;
}

EDecodeError Decode(const uint8_t* Data, std::size_t Size, FMessage& Out)
{
    Out = FMessage();
    return ReadMessage<true>(Data, Size, Out, nullptr);
}

EDecodeError Validate(const uint8_t* Data, std::size_t Size, FMessageView& Out)
{
    Out.EntryCount = 0;
    Out.Complete = true;
    Out.Data = FSpan();
    FMessage Unbuilt;
    return ReadMessage<false>(Data, Size, Unbuilt, &Out);
}

const FSpan* FMessageView::Find(uint8_t K) const
{
    // A byte key's bytes are those of a byte value.
    for (std::size_t I = 0; I < EntryCount; ++I)
        if (uint8_t B; ReadSpan<FByte>(Keys[I], B) && B == K)
            return &Values[I];
    return nullptr;
}

bool ReadValue(const FSpan& Value, uint8_t& Out) { return ReadSpan<FByte>(Value, Out); }
bool ReadValue(const FSpan& Value, Int32Array& Out) { return ReadSpan<FInt32Array>(Value, Out); }

const char* Describe(EDecodeError Error)
{
    switch (Error)
    {
    case EDecodeError::None: return "ok";
    case EDecodeError::Truncated: return "truncated";
    case EDecodeError::UnknownKind: return "unknown message kind";
    case EDecodeError::UnknownTypeTag: return "unknown type tag";
    case EDecodeError::BadKeyType: return "key of a type that is not a key type";
    case EDecodeError::BadLength: return "length beyond the packet";
    case EDecodeError::BadText: return "text that is not UTF-8";
    case EDecodeError::TooDeep: return "tables nested too deep";
    case EDecodeError::DuplicateKey: return "duplicate key";
    case EDecodeError::TrailingBytes: return "bytes after the message";
    }
    return "unknown";
}

void ApplyPropertyChanges(Hashtable& Properties, const Hashtable& Changes)
{
    for (const Hashtable::Entry& E : Changes)
    {
        if (E.value.isNull())
            Properties.remove(E.key);
        else
            Properties.put(E.key, E.value);
    }
}

std::size_t Utf8Char(const char* Data, std::size_t Size, uint32_t& CodePoint)
{
    if (Size == 0)
        return 0;
    const auto* S = reinterpret_cast<const uint8_t*>(Data);
    const uint8_t C = S[0];
    if (C < 0x80)
        return CodePoint = C, 1;
    std::size_t Len;
    uint32_t Cp;
    if ((C & 0xE0) == 0xC0)
        Len = 2, Cp = C & 0x1F;
    else if ((C & 0xF0) == 0xE0)
        Len = 3, Cp = C & 0x0F;
    else if ((C & 0xF8) == 0xF0)
        Len = 4, Cp = C & 0x07;
    else
        return 0;
    if (Size < Len)
        return 0;
    for (std::size_t J = 1; J < Len; ++J)
    {
        if ((S[J] & 0xC0) != 0x80)
            return 0;
        Cp = (Cp << 6) | (S[J] & 0x3F);
    }
    static constexpr uint32_t MinOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (Cp < MinOfLength[Len] || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF))
        return 0;
    CodePoint = Cp;
    return Len;
}

bool IsValidUtf8(const char* Data, std::size_t Size)
{
    std::size_t I = 0;
    while (I < Size)
    {
        // Eight ASCII bytes at a time.
        if (Size - I >= 8)
        {
            uint64_t Word;
            std::memcpy(&Word, Data + I, 8);
            if ((Word & 0x8080808080808080ULL) == 0)
            {
                I += 8;
                continue;
            }
        }
        if (static_cast<uint8_t>(Data[I]) < 0x80)
        {
            ++I;
            continue;
        }
        uint32_t Cp;
        const std::size_t Len = Utf8Char(Data + I, Size - I, Cp);
        if (Len == 0)
            return false;
        I += Len;
    }
    return true;
}
} // namespace RealtimeWire

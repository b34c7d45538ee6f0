#include "RealtimeWire/Wire.h"

#include <algorithm>
#include <cstring>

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
class FWriter
{
public:
    explicit FWriter(std::vector<uint8_t>& Out) : Out(Out) {}

    void U8(uint8_t V) { Out.push_back(V); }
    void U16(uint16_t V) { Le(V, 2); }
    void U32(uint32_t V) { Le(V, 4); }
    void U64(uint64_t V) { Le(V, 8); }
    void Text(const JString& T)
    {
        U32(static_cast<uint32_t>(T.length()));
        Out.insert(Out.end(), T.utf8().begin(), T.utf8().end());
    }

    void KeyOf(const Key& K)
    {
        U8(static_cast<uint8_t>(K.getType()));
        if (const uint8_t* B = K.getIf<uint8_t>())
            U8(*B);
        else if (const int32_t* I = K.getIf<int32_t>())
            U32(static_cast<uint32_t>(*I));
        else
            Text(*K.getIf<JString>());
    }

    bool Ok = true;

    void Table(const Hashtable& T)
    {
        if (T.getSize() > UINT16_MAX || Depth > MaxNestingDepth)
            Ok = false;
        ++Depth;
        U16(static_cast<uint16_t>(T.getSize()));
        for (const Hashtable::Entry& E : T)
        {
            KeyOf(E.key);
            Value(E.value);
        }
        --Depth;
    }

    void Value(const Object& V)
    {
        U8(static_cast<uint8_t>(V.getType()));
        switch (V.getType())
        {
        case EValueType::Null: break;
        case EValueType::Byte: U8(*V.getIf<uint8_t>()); break;
        case EValueType::Bool: U8(*V.getIf<bool>() ? 1 : 0); break;
        case EValueType::Int32: U32(static_cast<uint32_t>(*V.getIf<int32_t>())); break;
        case EValueType::Int64: U64(static_cast<uint64_t>(*V.getIf<int64_t>())); break;
        case EValueType::Float:
        {
            uint32_t Bits;
            std::memcpy(&Bits, V.getIf<float>(), 4);
            U32(Bits);
            break;
        }
        case EValueType::Text: Text(*V.getIf<JString>()); break;
        case EValueType::Int32Array:
        {
            const Int32Array& A = *V.getIf<Int32Array>();
            U32(static_cast<uint32_t>(A.size()));
            for (int32_t I : A)
                U32(static_cast<uint32_t>(I));
            break;
        }
        case EValueType::TextArray:
        {
            const TextArray& A = *V.getIf<TextArray>();
            U32(static_cast<uint32_t>(A.size()));
            for (const JString& T : A)
                Text(T);
            break;
        }
        case EValueType::Table: Table(*V.getIf<Hashtable>()); break;
        }
    }

private:
    int Depth = 0;
    void Le(uint64_t V, int Bytes)
    {
        for (int I = 0; I < Bytes; ++I)
            Out.push_back(static_cast<uint8_t>(V >> (8 * I)));
    }
    std::vector<uint8_t>& Out;
};

class FReader
{
public:
    FReader(const uint8_t* Data, std::size_t Size) : Pos(Data), End(Data + Size) {}

    EDecodeError Error = EDecodeError::None;
    bool Failed() const { return Error != EDecodeError::None; }
    bool AtEnd() const { return Pos == End; }
    std::size_t Remaining() const { return static_cast<std::size_t>(End - Pos); }

    uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
    uint64_t U64() { return Le(8); }

    JString Text()
    {
        const uint32_t Length = U32();
        if (Failed())
            return {};
        if (Length > Remaining())
            return Fail(EDecodeError::BadLength), JString();
        const char* Bytes = reinterpret_cast<const char*>(Pos);
        if (!IsValidUtf8(Bytes, Length))
            return Fail(EDecodeError::BadText), JString();
        Pos += Length;
        return JString(std::string_view(Bytes, Length));
    }

    // Element count of an array whose elements take at least MinElementBytes each.
    uint32_t Count(std::size_t MinElementBytes)
    {
        const uint32_t N = U32();
        if (!Failed() && N > Remaining() / MinElementBytes)
            Fail(EDecodeError::BadLength);
        return Failed() ? 0 : N;
    }

    bool KeyOf(Key& Out)
    {
        switch (static_cast<EValueType>(U8()))
        {
        case EValueType::Byte: Out = Key(U8()); break;
        case EValueType::Int32: Out = Key(static_cast<int32_t>(U32())); break;
        case EValueType::Text: Out = Key(Text()); break;
        default: Fail(EDecodeError::BadKeyType); break;
        }
        return !Failed();
    }

    bool Table(Hashtable& Out, int Depth)
    {
        if (Depth > MaxNestingDepth)
            return Fail(EDecodeError::TooDeep);
        const uint16_t N = U16();
        // Each entry takes at least two tags and one byte key.
        if (Failed() || N > Remaining() / 3)
            return Fail(EDecodeError::BadLength);
        std::vector<Hashtable::Entry>& Entries = FTableAccess::Entries(Out);
        Entries.reserve(N);
        for (uint16_t I = 0; I < N; ++I)
        {
            Key K(uint8_t(0));
            Object V;
            if (!KeyOf(K) || !Value(V, Depth))
                return false;
            Entries.push_back(Hashtable::Entry{std::move(K), std::move(V)});
        }
        return HasDuplicateKey(Entries) ? Fail(EDecodeError::DuplicateKey) : true;
    }

    static bool HasDuplicateKey(const std::vector<Hashtable::Entry>& Entries)
    {
        constexpr std::size_t LinearLimit = 16;
        if (Entries.size() <= LinearLimit)
        {
            for (std::size_t I = 1; I < Entries.size(); ++I)
                for (std::size_t J = 0; J < I; ++J)
                    if (Entries[I].key == Entries[J].key)
                        return true;
            return false;
        }
        std::vector<const Key*> Keys;
        Keys.reserve(Entries.size());
        for (const Hashtable::Entry& E : Entries)
            Keys.push_back(&E.key);
        std::sort(Keys.begin(), Keys.end(), [](const Key* A, const Key* B) { return *A < *B; });
        return std::adjacent_find(Keys.begin(), Keys.end(), [](const Key* A, const Key* B) { return *A == *B; }) !=
               Keys.end();
    }

    bool Value(Object& Out, int Depth)
    {
        const uint8_t Tag = U8();
        if (Failed())
            return false;
        switch (static_cast<EValueType>(Tag))
        {
        case EValueType::Null: Out = Object(); break;
        case EValueType::Byte: Out = Object(U8()); break;
        case EValueType::Bool:
        {
            const uint8_t B = U8();
            if (B > 1)
                return Fail(EDecodeError::UnknownTypeTag);
            Out = Object(B == 1);
            break;
        }
        case EValueType::Int32: Out = Object(static_cast<int32_t>(U32())); break;
        case EValueType::Int64: Out = Object(static_cast<int64_t>(U64())); break;
        case EValueType::Float:
        {
            const uint32_t Bits = U32();
            float F;
            std::memcpy(&F, &Bits, 4);
            Out = Object(F);
            break;
        }
        case EValueType::Text: Out = Object(Text()); break;
        case EValueType::Int32Array:
        {
            const uint32_t N = Count(4);
            Int32Array A(N);
            for (uint32_t I = 0; I < N; ++I)
                A[I] = static_cast<int32_t>(U32());
            Out = Object(std::move(A));
            break;
        }
        case EValueType::TextArray:
        {
            const uint32_t N = Count(4);
            TextArray A;
            A.reserve(N);
            for (uint32_t I = 0; I < N && !Failed(); ++I)
                A.push_back(Text());
            Out = Object(std::move(A));
            break;
        }
        case EValueType::Table:
        {
            Hashtable T;
            if (!Table(T, Depth + 1))
                return false;
            Out = Object(std::move(T));
            break;
        }
        default: return Fail(EDecodeError::UnknownTypeTag);
        }
        return !Failed();
    }

    bool Fail(EDecodeError E)
    {
        if (!Failed())
            Error = E;
        Pos = End;
        return false;
    }

private:
    uint64_t Le(int Bytes)
    {
        if (Remaining() < static_cast<std::size_t>(Bytes))
            return Fail(EDecodeError::Truncated), 0;
        uint64_t V = 0;
        for (int I = 0; I < Bytes; ++I)
            V |= static_cast<uint64_t>(Pos[I]) << (8 * I);
        Pos += Bytes;
        return V;
    }

    const uint8_t* Pos;
    const uint8_t* End;
};

// Walks a message with the decoder's checks, in the same order, without building values.
class FChecker
{
public:
    FChecker(const uint8_t* Data, std::size_t Size) : Pos(Data), End(Data + Size) {}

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

    bool U8(uint8_t& Out)
    {
        if (!Skip(1))
            return false;
        Out = Pos[-1];
        return true;
    }

    bool U32(uint32_t& Out)
    {
        if (!Skip(4))
            return false;
        Out = static_cast<uint32_t>(Pos[-4]) | static_cast<uint32_t>(Pos[-3]) << 8 |
              static_cast<uint32_t>(Pos[-2]) << 16 | static_cast<uint32_t>(Pos[-1]) << 24;
        return true;
    }

    bool Text()
    {
        uint32_t Length;
        if (!U32(Length))
            return false;
        if (Length > Remaining())
            return Fail(EDecodeError::BadLength);
        if (!IsValidUtf8(reinterpret_cast<const char*>(Pos), Length))
            return Fail(EDecodeError::BadText);
        Pos += Length;
        return true;
    }

    bool Count(std::size_t MinElementBytes, uint32_t& N)
    {
        if (!U32(N))
            return false;
        return N > Remaining() / MinElementBytes ? Fail(EDecodeError::BadLength) : true;
    }

    // A key's bytes are its identity: the encoding of a key is unique.
    struct FKey
    {
        const uint8_t* Data;
        uint32_t Size;
        uint32_t Hash;
        bool operator==(const FKey& O) const
        {
            return Hash == O.Hash && Size == O.Size && std::memcmp(Data, O.Data, Size) == 0;
        }
    };

    bool KeyOf(FKey& Out)
    {
        const uint8_t* Start = Pos;
        uint8_t Tag;
        if (!U8(Tag))
            return false;
        switch (static_cast<EValueType>(Tag))
        {
        case EValueType::Byte: Skip(1); break;
        case EValueType::Int32: Skip(4); break;
        case EValueType::Text: Text(); break;
        default: Fail(EDecodeError::BadKeyType); break;
        }
        if (Failed())
            return false;
        Out.Data = Start;
        Out.Size = static_cast<uint32_t>(Pos - Start);
        Out.Hash = Fingerprint(Start, Out.Size);
        return true;
    }

    bool Table(int Depth, FMessageView* Top)
    {
        if (Depth > MaxNestingDepth)
            return Fail(EDecodeError::TooDeep);
        uint8_t Lo, Hi;
        if (!U8(Lo) || !U8(Hi))
            return Fail(EDecodeError::BadLength);
        const std::size_t N = Lo | std::size_t(Hi) << 8;
        if (N > Remaining() / 3)
            return Fail(EDecodeError::BadLength);
        constexpr std::size_t LinearLimit = 32;
        FKey Small[LinearLimit];
        std::vector<FKey> Large;
        FKey* Keys = Small;
        if (N > LinearLimit)
        {
            Large.resize(N);
            Keys = Large.data();
        }
        for (std::size_t I = 0; I < N; ++I)
        {
            if (!KeyOf(Keys[I]))
                return false;
            const uint8_t* ValueStart = Pos;
            if (!Value(Depth))
                return false;
            if (Top && I < FMessageView::MaxEntries)
            {
                Top->Keys[I] = FSpan{Keys[I].Data, Keys[I].Size};
                Top->Values[I] = FSpan{ValueStart, static_cast<std::size_t>(Pos - ValueStart)};
            }
        }
        if (Top)
        {
            Top->EntryCount = std::min(N, FMessageView::MaxEntries);
            Top->Complete = N <= FMessageView::MaxEntries;
        }
        return HasDuplicate(Keys, N) ? Fail(EDecodeError::DuplicateKey) : true;
    }

    // Equal keys have equal fingerprints: the size and the first and last eight bytes, mixed.
    static uint32_t Fingerprint(const uint8_t* Data, uint32_t Size)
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

    // Small tables in one pass over a set of 64 slots; larger ones sorted.
    static bool HasDuplicate(FKey* Keys, std::size_t N)
    {
        if (N <= 32)
        {
            uint8_t Slots[64];
            std::memset(Slots, 0xFF, sizeof Slots);
            for (std::size_t I = 0; I < N; ++I)
            {
                uint32_t S = Keys[I].Hash & 63;
                for (; Slots[S] != 0xFF; S = (S + 1) & 63)
                    if (Keys[Slots[S]] == Keys[I])
                        return true;
                Slots[S] = static_cast<uint8_t>(I);
            }
            return false;
        }
        std::sort(Keys, Keys + N, [](const FKey& A, const FKey& B) {
            if (A.Hash != B.Hash)
                return A.Hash < B.Hash;
            if (A.Size != B.Size)
                return A.Size < B.Size;
            return std::memcmp(A.Data, B.Data, A.Size) < 0;
        });
        return std::adjacent_find(Keys, Keys + N) != Keys + N;
    }

    bool Value(int Depth)
    {
        uint8_t Tag;
        if (!U8(Tag))
            return false;
        uint32_t N = 0;
        switch (static_cast<EValueType>(Tag))
        {
        case EValueType::Null: return true;
        case EValueType::Byte: return Skip(1);
        case EValueType::Bool:
        {
            uint8_t B;
            if (!U8(B))
                return false;
            return B > 1 ? Fail(EDecodeError::UnknownTypeTag) : true;
        }
        case EValueType::Int32:
        case EValueType::Float: return Skip(4);
        case EValueType::Int64: return Skip(8);
        case EValueType::Text: return Text();
        case EValueType::Int32Array: return Count(4, N) && Skip(std::size_t(N) * 4);
        case EValueType::TextArray:
            if (!Count(4, N))
                return false;
            for (uint32_t I = 0; I < N; ++I)
                if (!Text())
                    return false;
            return true;
        case EValueType::Table: return Table(Depth + 1, nullptr);
        default: return Fail(EDecodeError::UnknownTypeTag);
        }
    }

private:
    const uint8_t* Pos;
    const uint8_t* End;
};
} // namespace

bool Encode(const FMessage& Message, std::vector<uint8_t>& Out)
{
    Out.clear();
    FWriter W(Out);
    W.U8(static_cast<uint8_t>(Message.Kind));
    W.U8(Message.Code);
    switch (Message.Kind)
    {
    case EKind::Response:
        W.U32(static_cast<uint32_t>(Message.ReturnCode));
        W.Text(Message.DebugMessage);
        W.Table(Message.Params);
        break;
    case EKind::GameEvent:
        W.U32(static_cast<uint32_t>(Message.Sender));
        W.Value(Message.Data);
        break;
    case EKind::Request:
    case EKind::Event: W.Table(Message.Params); break;
    }
    return W.Ok;
}

EDecodeError Decode(const uint8_t* Data, std::size_t Size, FMessage& Out)
{
    Out = FMessage();
    FReader R(Data, Size);
    const uint8_t Kind = R.U8();
    Out.Code = R.U8();
    if (R.Failed())
        return R.Error;
    switch (static_cast<EKind>(Kind))
    {
    case EKind::Response:
        Out.ReturnCode = static_cast<int32_t>(R.U32());
        Out.DebugMessage = R.Text();
        R.Table(Out.Params, 0);
        break;
    case EKind::GameEvent:
        Out.Sender = static_cast<int32_t>(R.U32());
        R.Value(Out.Data, 0);
        break;
    case EKind::Request:
    case EKind::Event: R.Table(Out.Params, 0); break;
    default: return EDecodeError::UnknownKind;
    }
    if (!R.Failed() && !R.AtEnd())
        R.Fail(EDecodeError::TrailingBytes);
    Out.Kind = static_cast<EKind>(Kind);
    return R.Error;
}

EDecodeError Validate(const uint8_t* Data, std::size_t Size, FMessageView& Out)
{
    Out.EntryCount = 0;
    Out.Complete = true;
    Out.Data = FSpan();
    FChecker C(Data, Size);
    uint8_t Kind = 0;
    if (!C.U8(Kind) || !C.U8(Out.Code))
        return C.Error;
    uint32_t Ignored;
    switch (static_cast<EKind>(Kind))
    {
    case EKind::Response: C.U32(Ignored) && C.Text() && C.Table(0, &Out); break;
    case EKind::GameEvent:
    {
        if (!C.U32(Ignored))
            break;
        const uint8_t* Start = C.Here();
        if (C.Value(0))
            Out.Data = FSpan{Start, static_cast<std::size_t>(C.Here() - Start)};
        break;
    }
    case EKind::Request:
    case EKind::Event: C.Table(0, &Out); break;
    default: return EDecodeError::UnknownKind;
    }
    if (!C.Failed() && !C.AtEnd())
        C.Fail(EDecodeError::TrailingBytes);
    Out.Kind = static_cast<EKind>(Kind);
    return C.Error;
}

const FSpan* FMessageView::Find(uint8_t K) const
{
    for (std::size_t I = 0; I < EntryCount; ++I)
        if (Keys[I].Size == 2 && Keys[I].Data[0] == static_cast<uint8_t>(EValueType::Byte) && Keys[I].Data[1] == K)
            return &Values[I];
    return nullptr;
}

bool ReadValue(const FSpan& Value, uint8_t& Out)
{
    if (Value.Size != 2 || Value.Data[0] != static_cast<uint8_t>(EValueType::Byte))
        return false;
    Out = Value.Data[1];
    return true;
}

bool ReadValue(const FSpan& Value, Int32Array& Out)
{
    if (Value.Size < 5 || Value.Data[0] != static_cast<uint8_t>(EValueType::Int32Array))
        return false;
    const std::size_t N = (Value.Size - 5) / 4;
    Out.resize(N);
    for (std::size_t I = 0; I < N; ++I)
    {
        const uint8_t* P = Value.Data + 5 + 4 * I;
        Out[I] = static_cast<int32_t>(static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 |
                                      static_cast<uint32_t>(P[2]) << 16 | static_cast<uint32_t>(P[3]) << 24);
    }
    return true;
}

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

bool IsValidUtf8(const char* Data, std::size_t Size)
{
    const auto* S = reinterpret_cast<const uint8_t*>(Data);
    std::size_t I = 0;
    while (I < Size)
    {
        // Eight ASCII bytes at a time.
        if (Size - I >= 8)
        {
            uint64_t Word;
            std::memcpy(&Word, S + I, 8);
            if ((Word & 0x8080808080808080ULL) == 0)
            {
                I += 8;
                continue;
            }
        }
        const uint8_t C = S[I];
        if (C < 0x80)
        {
            ++I;
            continue;
        }
        std::size_t Len;
        uint32_t Cp;
        if ((C & 0xE0) == 0xC0)
            Len = 2, Cp = C & 0x1F;
        else if ((C & 0xF0) == 0xE0)
            Len = 3, Cp = C & 0x0F;
        else if ((C & 0xF8) == 0xF0)
            Len = 4, Cp = C & 0x07;
        else
            return false;
        if (Size - I < Len)
            return false;
        for (std::size_t J = 1; J < Len; ++J)
        {
            if ((S[I + J] & 0xC0) != 0x80)
                return false;
            Cp = (Cp << 6) | (S[I + J] & 0x3F);
        }
        static constexpr uint32_t MinOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (Cp < MinOfLength[Len] || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF))
            return false;
        I += Len;
    }
    return true;
}
} // namespace RealtimeWire

#include "JsonSerializer.h"
#include "JsonText.h"
#include <charconv>
#include <cmath>
#include <algorithm>
#include <atomic>
#include <ext/atomicity.h>
#include <cstddef>
#include <cstring>
#include <bit>
#include <limits>
#include <mutex>
#include <new>
#include <simdjson.h>
#include <sys/mman.h>
#include <vector>

namespace ondemand = simdjson::ondemand;

namespace
{
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r'; }

// A number token of a text the DOM parser turned down for its numbers (integers beyond 64 bits,
// values beyond the range of a double), read as the double nearest to it, as the DOM parser reads
// the others. The token must follow the JSON number grammar. Values too large for a double read as
// +/-infinity, values too small as zero of the same sign; a whole number with neither fraction nor
// exponent is an integer, so "-0" is zero.
bool ReadNumberText(std::string_view Token, double& Out)
{
    while (!Token.empty() && IsBlank(Token.back()))
        Token.remove_suffix(1);
    const char* P = Token.data();
    const char* const End = P + Token.size();
    const bool bNegative = P != End && *P == '-';
    if (bNegative)
        ++P;
    const char* const IntStart = P;
    if (P == End || !IsDigit(*P) || (*P == '0' && P + 1 != End && IsDigit(P[1])))
        return false;
    while (P != End && IsDigit(*P))
        ++P;
    const char* const IntEnd = P;
    const char* FracStart = P;
    const char* FracEnd = P;
    if (P != End && *P == '.')
    {
        FracStart = ++P;
        while (P != End && IsDigit(*P))
            ++P;
        FracEnd = P;
        if (FracStart == FracEnd)
            return false;
    }
    int64 Exponent = 0;
    if (P != End && (*P == 'e' || *P == 'E'))
    {
        ++P;
        const bool bNegativeExponent = P != End && *P == '-';
        if (P != End && (*P == '-' || *P == '+'))
            ++P;
        if (P == End || !IsDigit(*P))
            return false;
        for (; P != End && IsDigit(*P); ++P)
            Exponent = std::min<int64>(Exponent * 10 + (*P - '0'), int64{1} << 40);
        if (bNegativeExponent)
            Exponent = -Exponent;
    }
    if (P != End)
        return false;

    double Value = 0;
    const auto [Ptr, Ec] = std::from_chars(Token.data(), End, Value);
    if (Ec == std::errc() && Ptr == End)
    {
        const bool bInteger = IntEnd == End;
        Out = bInteger && Value == 0 ? 0.0 : Value;
        return true;
    }
    if (Ec != std::errc::result_out_of_range)
        return false;
    // Out of range: the decimal exponent of the first significant digit tells which way.
    int64 Magnitude = 0;
    bool bZero = true;
    for (const char* D = IntStart; D != IntEnd && bZero; ++D)
        if (*D != '0')
        {
            Magnitude = IntEnd - D - 1;
            bZero = false;
        }
    for (const char* D = FracStart; D != FracEnd && bZero; ++D)
        if (*D != '0')
        {
            Magnitude = -(D - FracStart) - 1;
            bZero = false;
        }
    const double Huge = std::numeric_limits<double>::infinity();
    Out = bZero || Magnitude + Exponent < 0 ? 0.0 : Huge;
    if (bNegative)
        Out = -Out;
    return true;
}

// Arena blocks of 64 KiB and more go back to this pool when their document is freed and serve
// the next documents: the allocator would hand such blocks back to the system and take them again
// page by page, so each large document would touch fresh pages. The pool keeps at most 32 MiB.
class FBlockPool
{
public:
    static constexpr size_t SmallestPooled = size_t{64} << 10;
    static constexpr size_t LargestBlock = size_t{4} << 20;
    static constexpr size_t MostKept = size_t{32} << 20;

    static FBlockPool& Get()
    {
        static FBlockPool* const Pool = new FBlockPool; // never destroyed: arenas may outlive statics
        return *Pool;
    }

    // Bytes is a power of two.
    void* Take(size_t Bytes)
    {
        if (Bytes >= SmallestPooled && Bytes <= LargestBlock)
        {
            const std::lock_guard Lock(Mutex);
            std::vector<void*>& Free = FreeBlocks[ClassOf(Bytes)];
            if (!Free.empty())
            {
                void* Block = Free.back();
                Free.pop_back();
                Kept -= Bytes;
                return Block;
            }
        }
        return New(Bytes);
    }

    void Give(void* Block, size_t Bytes)
    {
        if (Bytes >= SmallestPooled && Bytes <= LargestBlock)
        {
            const std::lock_guard Lock(Mutex);
            if (Kept + Bytes <= MostKept)
            {
                FreeBlocks[ClassOf(Bytes)].push_back(Block);
                Kept += Bytes;
                return;
            }
        }
        Delete(Block, Bytes);
    }

private:
    // Blocks of a huge page and more are aligned to it and ask the system for huge pages, which
    // spare a large document most of its address translation misses.
    static constexpr size_t HugePage = size_t{2} << 20;

    static void* New(size_t Bytes)
    {
        if (Bytes < HugePage)
            return ::operator new(Bytes);
        void* const Block = ::operator new (Bytes, std::align_val_t{HugePage});
        madvise(Block, Bytes, MADV_HUGEPAGE);
        return Block;
    }

    static void Delete(void* Block, size_t Bytes)
    {
        if (Bytes < HugePage)
            ::operator delete(Block);
        else
            ::operator delete (Block, std::align_val_t{HugePage});
    }

    static size_t ClassOf(size_t Bytes) { return static_cast<size_t>(std::countr_zero(Bytes / SmallestPooled)); }

    std::mutex Mutex;
    std::vector<void*> FreeBlocks[std::countr_zero(LargestBlock / SmallestPooled) + 1];
    size_t Kept = 0;
};

// The nodes of one parsed document, the texts of its strings and its lists share blocks of memory,
// handed out in order and given back all at once when the last node or list is released (on
// whatever thread that happens).
class FNodeArena
{
public:
    explicit FNodeArena(size_t FirstBlock) : NextBlock(std::bit_ceil(FirstBlock)) {}
    FNodeArena(const FNodeArena&) = delete;
    FNodeArena& operator=(const FNodeArena&) = delete;
    ~FNodeArena()
    {
        while (Blocks)
        {
            FBlock* Next = Blocks->Next;
            FBlockPool::Get().Give(Blocks, Blocks->Bytes);
            Blocks = Next;
        }
    }

    // A node or list, released on its own later.
    void* Allocate(size_t Size, size_t Alignment)
    {
        ++Allocated;
        return Take(Size, Alignment);
    }

    // Bytes that go with the arena.
    char* AllocateText(size_t Size) { return static_cast<char*>(Take(Size, 1)); }

    // Called once the document is built: from then on the arena lives as long as its nodes.
    void Seal()
    {
        if (__gnu_cxx::__exchange_and_add_dispatch(&Live, static_cast<_Atomic_word>(Allocated) - Building) ==
            Building - static_cast<_Atomic_word>(Allocated))
            delete this;
    }

    // Atomic once the program has threads, as the node counts themselves are.
    void Release()
    {
        if (__gnu_cxx::__exchange_and_add_dispatch(&Live, -1) == 1)
            delete this;
    }

private:
    struct FBlock
    {
        FBlock* Next;
        size_t Bytes;
    };
    static constexpr size_t Header =
        (sizeof(FBlock) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    // Nodes released while the document is still being built count down from here.
    static constexpr _Atomic_word Building = _Atomic_word{1} << 30;

    [[gnu::always_inline]] void* Take(size_t Size, size_t Alignment)
    {
        char* P = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(Cursor) + Alignment - 1) & ~(Alignment - 1));
        if (!Cursor || P > End || static_cast<size_t>(End - P) < Size)
        {
            AddBlock(Size);
            P = Cursor;
        }
        Cursor = P + Size;
        return P;
    }

    [[gnu::noinline]] void AddBlock(size_t Size)
    {
        const size_t Bytes = std::bit_ceil(std::max(NextBlock, Size + Header));
        NextBlock = std::min(NextBlock * 2, FBlockPool::LargestBlock);
        auto* Block = static_cast<FBlock*>(FBlockPool::Get().Take(Bytes));
        Block->Next = Blocks;
        Block->Bytes = Bytes;
        Blocks = Block;
        Cursor = reinterpret_cast<char*>(Block) + Header;
        End = reinterpret_cast<char*>(Block) + Bytes;
    }

    _Atomic_word Live = Building;
    size_t Allocated = 0;
    size_t NextBlock;
    FBlock* Blocks = nullptr;
    char* Cursor = nullptr;
    char* End = nullptr;
};

template<typename T>
struct FArenaAllocator
{
    using value_type = T;
    FNodeArena* Arena;

    explicit FArenaAllocator(FNodeArena* InArena) : Arena(InArena) {}
    template<typename U>
    FArenaAllocator(const FArenaAllocator<U>& Other) : Arena(Other.Arena)
    {}
    T* allocate(size_t Count) { return static_cast<T*>(Arena->Allocate(Count * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) { Arena->Release(); }
    template<typename U>
    bool operator==(const FArenaAllocator<U>& Other) const
    {
        return Arena == Other.Arena;
    }
};

// The arena of the document this thread is building, which takes the lists made meanwhile.
thread_local FNodeArena* ListArena = nullptr;

DEFINE_LOG_CATEGORY_STATIC(LogJson, Log, All);

void LogTooDeep(const char* What)
{
    UE_LOG(LogJson, Error, "%s nested deeper than %d levels", What, FJsonSerializer::MaxDepth);
}
} // namespace

// A list block starts with the arena it lives in, or null for one of its own on the heap.
void* JsonListStorage::Allocate(size_t Bytes)
{
    if (Bytes > std::numeric_limits<size_t>::max() - sizeof(void*))
        throw std::bad_alloc();
    void** Block;
    if (FNodeArena* const Arena = ListArena)
        Block = static_cast<void**>(Arena->Allocate(Bytes + sizeof(void*), alignof(void*)));
    else
        Block = static_cast<void**>(::operator new(Bytes + sizeof(void*)));
    *Block = ListArena;
    return Block + 1;
}

void JsonListStorage::Free(void* Items)
{
    if (!Items)
        return;
    void** const Block = static_cast<void**>(Items) - 1;
    if (*Block)
        static_cast<FNodeArena*>(*Block)->Release();
    else
        ::operator delete(Block);
}

// Builds the object model from a text that simdjson's DOM parser has read and checked whole
// (nesting limited there, but for an empty object or array one level deeper, which is refused
// here), every list allocated once at its size. A text whose numbers that parser refuses
// (integers beyond 64 bits, values beyond the range of a double) is read again with the on-demand
// parser, which gives their text to ReadNumberText. Each level of objects and arrays is one level
// of recursion, at most MaxDepth of them. Nodes, strings' texts and lists all go to the document's
// arena, so reading a text needs no allocation of its own.
struct FJsonReader
{
    FNodeArena* Arena = nullptr;
    bool bTooDeep = false;

    // Depth: the levels of objects and arrays around the value.
    FJsonValuePtr Read(simdjson::dom::element Value, int32 Depth)
    {
        using simdjson::dom::element_type;
        switch (Value.type())
        {
        case element_type::OBJECT: return Make<FJsonValueObject>(ReadObject(Value.get_object().value_unsafe(), Depth));
        case element_type::ARRAY:
        {
            Entered(Depth);
            const simdjson::dom::array Array = Value.get_array().value_unsafe();
            TArray<FJsonValuePtr> Items;
            Items.reserve(Array.size());
            for (const simdjson::dom::element Item : Array)
                Items.push_back(IsContainer(Item) ? Read(Item, Depth + 1) : ReadScalar(Item));
            return Make<FJsonValueArray>(std::move(Items));
        }
        default: return ReadScalar(Value);
        }
    }

    // Fields in the order first seen; a repeated name replaces the value in place, as setting a
    // field does. Only a name whose length and first letter (in either case) came before is
    // looked for among the fields already read.
    FJsonObjectPtr ReadObject(simdjson::dom::object Object, int32 Depth)
    {
        Entered(Depth);
        auto Result = Make<FJsonObject>();
        Result->Fields.reserve(Object.size());
        uint64 Seen = 0;
        for (const simdjson::dom::key_value_pair Field : Object)
        {
            FJsonValuePtr Value = IsContainer(Field.value) ? Read(Field.value, Depth + 1) : ReadScalar(Field.value);
            const std::string_view Name = Field.key;
            const uint64 Bit = uint64{1} << ((Name.size() * 7 + (Name.empty() ? 0 : JsonText::FoldCase(Name[0]))) & 63);
            if (Seen & Bit)
                Result->PutField(Name, std::move(Value));
            else
                Result->AddNewField(Name, std::move(Value));
            Seen |= Bit;
        }
        return Result;
    }

    // The on-demand reading. Depth: the levels of objects and arrays around the value.
    bool Read(ondemand::value& Value, FJsonValuePtr& Out, int32 Depth)
    {
        ondemand::json_type Type;
        if (Value.type().get(Type))
            return false;
        switch (Type)
        {
        case ondemand::json_type::object:
        {
            ondemand::object Object;
            FJsonObjectPtr Read;
            if (Entered(Depth) || Value.get_object().get(Object) || !ReadObject(Object, Read, Depth + 1))
                return false;
            Out = Make<FJsonValueObject>(std::move(Read));
            return true;
        }
        case ondemand::json_type::array:
        {
            ondemand::array Array;
            if (Entered(Depth) || Value.get_array().get(Array))
                return false;
            TArray<FJsonValuePtr> Items;
            for (auto Item : Array)
            {
                FJsonValuePtr Read;
                if (Item.error() || !this->Read(Item.value_unsafe(), Read, Depth + 1))
                    return false;
                Items.push_back(std::move(Read));
            }
            Out = Make<FJsonValueArray>(std::move(Items));
            return true;
        }
        case ondemand::json_type::string:
        {
            std::string_view Text;
            if (Value.get_string().get(Text))
                return false;
            Out = MakeString(Text);
            return true;
        }
        case ondemand::json_type::number:
        {
            // Every number by its text: the on-demand parser reads one with more than 19 digits and
            // a fraction or an exponent as zero.
            double Number = 0;
            if (!ReadNumberText(Value.raw_json_token(), Number))
                return false;
            Out = Make<FJsonValueNumber>(Number);
            return true;
        }
        case ondemand::json_type::boolean:
        {
            bool Bool = false;
            if (Value.get_bool().get(Bool))
                return false;
            Out = Make<FJsonValueBoolean>(Bool);
            return true;
        }
        case ondemand::json_type::null:
        {
            bool bNull = false;
            if (Value.is_null().get(bNull) || !bNull)
                return false;
            Out = Make<FJsonValueNull>();
            return true;
        }
        }
        return false;
    }

    bool ReadObject(ondemand::object Object, FJsonObjectPtr& Out, int32 Depth)
    {
        auto Result = Make<FJsonObject>();
        for (auto Entry : Object)
        {
            std::string_view Key;
            FJsonValuePtr Value;
            if (Entry.error() || Entry.value_unsafe().unescaped_key().get(Key) ||
                !Read(Entry.value_unsafe().value(), Value, Depth))
                return false;
            Result->PutField(Key, std::move(Value));
        }
        Out = std::move(Result);
        return true;
    }

private:
    template<typename T, typename... TArgs>
    std::shared_ptr<T> Make(TArgs&&... Args)
    {
        return std::allocate_shared<T>(FArenaAllocator<T>(Arena), std::forward<TArgs>(Args)...);
    }

    static bool IsContainer(simdjson::dom::element Value)
    {
        return Value.type() == simdjson::dom::element_type::OBJECT ||
               Value.type() == simdjson::dom::element_type::ARRAY;
    }

    // Inline in the loops over items and fields: most values are scalars.
    [[gnu::always_inline]] FJsonValuePtr ReadScalar(simdjson::dom::element Value)
    {
        using simdjson::dom::element_type;
        switch (Value.type())
        {
        case element_type::STRING: return MakeString(Value.get_string().value_unsafe());
        case element_type::INT64: return Make<FJsonValueNumber>(static_cast<double>(Value.get_int64().value_unsafe()));
        case element_type::UINT64:
            return Make<FJsonValueNumber>(static_cast<double>(Value.get_uint64().value_unsafe()));
        case element_type::DOUBLE: return Make<FJsonValueNumber>(Value.get_double().value_unsafe());
        case element_type::BOOL: return Make<FJsonValueBoolean>(Value.get_bool().value_unsafe());
        default: return Make<FJsonValueNull>();
        }
    }

    FJsonValuePtr MakeString(std::string_view Text)
    {
        char* const Kept = Arena->AllocateText(Text.size());
        std::copy(Text.begin(), Text.end(), Kept);
        return Make<FJsonValueString>(std::string_view(Kept, Text.size()), FJsonValueString::FKept());
    }

    // True (refused) when an object or array inside Depth levels would pass the limit.
    bool Entered(int32 Depth)
    {
        if (Depth < FJsonSerializer::MaxDepth)
            return false;
        bTooDeep = true;
        return true;
    }
};

namespace
{
// Texts up to this size leave the parsers' buffers in place for the next ones on the thread.
constexpr size_t KeptTextBytes = size_t{4} << 20;

// The DOM parser counts the document itself as a level.
constexpr size_t DomDepth = FJsonSerializer::MaxDepth + 1;

// Its nesting limit is ours; it stays unset (and the parser unused) when the memory was not there.
simdjson::dom::parser MakeDomParser()
{
    simdjson::dom::parser Parser;
    if (Parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, DomDepth))
        return simdjson::dom::parser();
    return Parser;
}

// One set of parsers per thread keeps its buffers between calls, and so does the padded copy of
// the text that simdjson reads ahead in.
struct FThreadParser
{
    simdjson::dom::parser Dom = MakeDomParser();
    ondemand::parser OnDemand;
    FJsonReader Reader;
    std::unique_ptr<char[]> Buffer;
    size_t Capacity = 0;

    simdjson::padded_string_view Pad(std::string_view Text, std::string_view Before = {}, std::string_view After = {})
    {
        const size_t Length = Before.size() + Text.size() + After.size();
        if (Capacity < Length + simdjson::SIMDJSON_PADDING)
        {
            Capacity = std::max(Length + simdjson::SIMDJSON_PADDING, Capacity * 2);
            Buffer = std::make_unique<char[]>(Capacity);
        }
        char* P = Buffer.get();
        P = std::copy(Before.begin(), Before.end(), P);
        P = std::copy(Text.begin(), Text.end(), P);
        P = std::copy(After.begin(), After.end(), P);
        std::fill_n(P, simdjson::SIMDJSON_PADDING, '\0');
        P = Buffer.get();
        return simdjson::padded_string_view(P, Length, Length + simdjson::SIMDJSON_PADDING);
    }

    // After a large text, its buffers go.
    void Done(size_t TextBytes)
    {
        if (TextBytes <= KeptTextBytes)
            return;
        Dom = MakeDomParser();
        OnDemand = ondemand::parser();
        Buffer.reset();
        Capacity = 0;
    }
};

FThreadParser& ThreadParser()
{
    thread_local FThreadParser Parser;
    return Parser;
}

// Gives the reader a fresh arena for one document and seals it when the document is done.
struct FArenaScope
{
    FJsonReader& Reader;
    FArenaScope(FJsonReader& InReader, size_t TextSize) : Reader(InReader)
    {
        Reader.Arena = new FNodeArena(std::clamp<size_t>(TextSize * 8, 512, FBlockPool::LargestBlock));
        Reader.bTooDeep = false;
        ListArena = Reader.Arena;
    }
    ~FArenaScope()
    {
        ListArena = nullptr;
        Reader.Arena->Seal();
        Reader.Arena = nullptr;
        if (Reader.bTooDeep)
            LogTooDeep("JSON text");
    }
};

bool AtEnd(ondemand::document& Document) { return Document.current_location().error() == simdjson::OUT_OF_BOUNDS; }

bool IsBigNumber(simdjson::error_code Error)
{
    return Error == simdjson::NUMBER_ERROR || Error == simdjson::NUMBER_OUT_OF_RANGE;
}

// The root as asked for: any value, or an object.
bool TakeRoot(FJsonReader& Reader, simdjson::dom::element Root, FJsonValuePtr& Out)
{
    Out = Reader.Read(Root, 0);
    return !Reader.bTooDeep;
}

bool TakeRoot(FJsonReader& Reader, simdjson::dom::element Root, FJsonObjectPtr& Out)
{
    if (Root.type() != simdjson::dom::element_type::OBJECT)
        return false;
    Out = Reader.ReadObject(Root.get_object().value_unsafe(), 0);
    return !Reader.bTooDeep;
}

bool TakeRoot(FJsonValuePtr&& Root, FJsonValuePtr& Out)
{
    Out = std::move(Root);
    return true;
}

bool TakeRoot(FJsonValuePtr&& Root, FJsonObjectPtr& Out)
{
    if (Root->Type != EJson::Object)
        return false;
    Out = static_cast<FJsonValueObject&>(*Root).Value;
    return true;
}

// Reads one whole text with the DOM parser, or on demand where it refuses a number. False, with
// Out untouched, for a text that is not one JSON value of Out's kind.
template<typename TOut>
bool ReadText(std::string_view Text, TOut& Out)
{
    FThreadParser& P = ThreadParser();
    TOut Read;
    bool bRead = false;
    {
        const FArenaScope Scope(P.Reader, Text.size());
        FJsonReader& Reader = P.Reader;
        if (P.Dom.max_depth() != DomDepth)
            P.Dom = MakeDomParser();
        simdjson::dom::element Root;
        const simdjson::error_code Error =
            P.Dom.max_depth() != DomDepth ? simdjson::MEMALLOC : P.Dom.parse(P.Pad(Text)).get(Root);
        if (!Error)
            bRead = TakeRoot(Reader, Root, Read);
        else if (IsBigNumber(Error))
        {
            // The on-demand reader takes scalars only inside a container: a lone value is read as
            // the one item of an array around it.
            size_t First = 0;
            while (First < Text.size() && IsBlank(Text[First]))
                ++First;
            const bool bContainer = First < Text.size() && (Text[First] == '{' || Text[First] == '[');
            ondemand::document Document;
            ondemand::value Value;
            FJsonValuePtr Whole;
            const TArray<FJsonValuePtr>* Items = nullptr;
            bRead = !P.OnDemand.iterate(bContainer ? P.Pad(Text) : P.Pad(Text, "[", "]")).get(Document) &&
                    !Document.get_value().get(Value) && Reader.Read(Value, Whole, 0) && AtEnd(Document) &&
                    (bContainer || (Whole->TryGetArray(Items) && Items->Num() == 1));
            bRead = bRead && TakeRoot(bContainer ? std::move(Whole) : FJsonValuePtr((*Items)[0]), Read);
        }
        else
            Reader.bTooDeep = Error == simdjson::DEPTH_ERROR;
    }
    P.Done(Text.size());
    if (bRead)
        Out = std::move(Read);
    return bRead;
}

bool IsShortValue(const FJsonValuePtr& V) { return !V || (V->Type != EJson::Array && V->Type != EJson::Object); }

// Writes levels by recursion, at most MaxDepth of them: a model that code built deeper (or with a
// cycle) is refused.
class FWriter
{
public:
    std::string Out;
    bool bTooDeep = false;

    void WriteObject(const FJsonObject& O, int32 Indent)
    {
        if (TooDeep(Indent))
            return;
        Out += '{';
        bool bFirst = true;
        for (const auto& [Name, Value] : O.GetFields())
        {
            if (bTooDeep)
                return;
            if (!bFirst)
                Out += ',';
            bFirst = false;
            WriteLine(Indent + 1);
            WriteString(Name.ToStdString());
            Out.append(": ", 2);
            WriteValue(Value, Indent + 1);
        }
        WriteLine(Indent);
        Out += '}';
    }

    void WriteString(std::string_view Text)
    {
        Out += '"';
        const char* Run = Text.data();
        const char* const End = Run + Text.size();
        for (const char* P = Run; P != End; ++P)
        {
            const unsigned char C = static_cast<unsigned char>(*P);
            if (C >= 0x20 && C != '"' && C != '\\')
                continue;
            Out.append(Run, P);
            Run = P + 1;
            switch (C)
            {
            case '"': Out.append("\\\"", 2); break;
            case '\\': Out.append("\\\\", 2); break;
            case '\n': Out.append("\\n", 2); break;
            case '\t': Out.append("\\t", 2); break;
            case '\r': Out.append("\\r", 2); break;
            case '\b': Out.append("\\b", 2); break;
            case '\f': Out.append("\\f", 2); break;
            default:
            {
                const char Escape[6] = {'\\', 'u', '0', '0', "0123456789abcdef"[C >> 4], "0123456789abcdef"[C & 15]};
                Out.append(Escape, 6);
            }
            }
        }
        Out.append(Run, End);
        Out += '"';
    }

private:
    // Indent is the level less one.
    bool TooDeep(int32 Indent)
    {
        bTooDeep |= Indent >= FJsonSerializer::MaxDepth;
        return bTooDeep;
    }

    void WriteLine(int32 Indent)
    {
        Out.append("\r\n", 2);
        Out.append(static_cast<size_t>(Indent), '\t');
    }

    void WriteArray(const TArray<FJsonValuePtr>& Items, int32 Indent)
    {
        if (TooDeep(Indent))
            return;
        Out += '[';
        bool bLastShort = true; // the opening bracket counts as short
        for (int32 I = 0; I < Items.Num() && !bTooDeep; ++I)
        {
            if (I > 0)
                Out += ',';
            const bool bShort = IsShortValue(Items[I]);
            if (bShort && bLastShort)
                Out += ' ';
            else
                WriteLine(Indent + 1);
            WriteValue(Items[I], Indent + 1);
            bLastShort = bShort;
        }
        if (bLastShort)
            Out += ' ';
        else
            WriteLine(Indent);
        Out += ']';
    }

    void WriteValue(const FJsonValuePtr& V, int32 Indent)
    {
        if (!V)
        {
            Out.append("null", 4);
            return;
        }
        switch (V->Type)
        {
        case EJson::String: WriteString(static_cast<const FJsonValueString&>(*V).GetText()); return;
        case EJson::Number:
        {
            const double D = static_cast<const FJsonValueNumber&>(*V).Value;
            if (!std::isfinite(D))
            {
                Out.append("null", 4); // JSON has no text for these
                return;
            }
            char Buffer[JsonText::NumberBufferSize];
            Out.append(Buffer, JsonText::FormatNumber(D, Buffer));
            return;
        }
        case EJson::Boolean:
            if (static_cast<const FJsonValueBoolean&>(*V).Value)
                Out.append("true", 4);
            else
                Out.append("false", 5);
            return;
        case EJson::Array: WriteArray(static_cast<const FJsonValueArray&>(*V).Value, Indent); return;
        case EJson::Object:
            if (const auto& O = static_cast<const FJsonValueObject&>(*V).Value)
                WriteObject(*O, Indent);
            else
                Out.append("null", 4);
            return;
        case EJson::None:
        case EJson::Null: Out.append("null", 4); return;
        }
    }
};
} // namespace

bool FJsonSerializer::Deserialize(const FString& Text, FJsonObjectPtr& Out)
{
    return ReadText(Text.ToStdString(), Out);
}

bool FJsonSerializer::Deserialize(const FString& Text, FJsonValuePtr& Out) { return ReadText(Text.ToStdString(), Out); }

bool FJsonSerializer::Serialize(const FJsonObjectPtr& Object, FString& Out)
{
    if (!Object)
        return false;
    FWriter Writer;
    Writer.WriteObject(*Object, 0);
    if (Writer.bTooDeep)
    {
        LogTooDeep("JSON object to write is");
        return false;
    }
    Out = FString(std::move(Writer.Out));
    return true;
}

FString FJsonSerializer::EscapeString(const FString& Text)
{
    FWriter Writer;
    Writer.WriteString(Text.ToStdString());
    return FString(std::move(Writer.Out));
}

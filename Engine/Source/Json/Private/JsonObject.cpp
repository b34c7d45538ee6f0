/*
 * Implements the JSON object model: conversions between value kinds, field lookup and the release
 * of deeply nested models. Fields sit in an ordered list; small objects are scanned, and larger
 * ones also keep a hash index from folded name to list position. Adding and removing fields must
 * keep that index in step, because lookups trust it without checking the list. Destructors of
 * arrays and objects share a per-thread level counter that decides when to stop recursing.
 */
#include "JsonObject.h"
#include "JsonText.h"
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

bool FJsonValueString::TryGetNumber(double& Out) const
{
    const std::string_view S = Text;
    if (S.empty())
        return false;
    const char* End = S.data() + S.size();
    double Parsed = 0;
    const auto [Ptr, Ec] = std::from_chars(S.data(), End, Parsed);
    // The whole text must be the number: "12abc" stops at the 'a' and is refused, as are a leading
    // space and "1e999". Out changes only on success.
    if (Ec != std::errc() || Ptr != End)
        return false;
    Out = Parsed;
    return true;
}

bool FJsonValueString::TryGetBool(bool& Out) const
{
    if (JsonText::SameName(Text, "true"))
        Out = true;
    else if (JsonText::SameName(Text, "false"))
        Out = false;
    else
        return false;
    return true;
}

bool FJsonValueNumber::TryGetString(FString& Out) const
{
    char Buffer[JsonText::NumberBufferSize];
    // FormatNumber returns the end of what it wrote, so the length comes from the pointer
    // difference and no terminator is needed.
    Out = FString(std::string_view(Buffer, static_cast<size_t>(JsonText::FormatNumber(Value, Buffer) - Buffer)));
    return true;
}

namespace
{
// Index keys must be made here, for storing and for finding alike, or lookups in large objects
// would miss fields.
std::string FoldedName(std::string_view Name)
{
    std::string Folded(Name);
    for (char& C : Folded)
        C = JsonText::FoldCase(C);
    return Folded;
}
} // namespace

// Frees a model without unbounded recursion. The first InlineLevels nested levels are freed by
// their destructors as usual (in order, touching each node once); below that, a destructor takes
// the nested objects and arrays out of its children before they go, so their destructors have no
// deeper level to free, and frees them from a list, one at a time. A value still shared elsewhere
// keeps its children.
struct FJsonRelease
{
    static constexpr int32 InlineLevels = 64;
    static thread_local int32 Level; // destructors of this family now running on the thread

    template<typename TChildren>
    static void Release(TChildren& Children)
    {
        if (Level < InlineLevels)
        {
            ++Level;
            // Destroying the children re-enters Release on this thread one level up. With 100
            // nested arrays, the first 64 destructors see levels 0 to 63 and recurse; the 65th
            // sees 64 and frees the other 35 through the list below.
            Children.clear();
            --Level;
            return;
        }
        std::vector<FJsonValuePtr> Pending;
        TakeContainers(Children, Pending);
        Children.clear();
        while (!Pending.empty())
        {
            // Moved out before the pop, since the calls below push to Pending and may reallocate
            // it.
            FJsonValuePtr V = std::move(Pending.back());
            Pending.pop_back();
            // Another owner remains, so dropping V only lowers the count.
            if (V.use_count() != 1)
                continue;
            if (V->Type == EJson::Array)
                TakeContainers(static_cast<FJsonValueArray&>(*V).Value, Pending);
            else if (const FJsonObjectPtr& O = static_cast<FJsonValueObject&>(*V).Value; O && O.use_count() == 1)
                TakeContainers(O->Fields, Pending);
        }
    }

    static bool IsContainer(const FJsonValuePtr& V)
    {
        return V && (V->Type == EJson::Array || V->Type == EJson::Object);
    }

    static void TakeContainers(TArray<FJsonValuePtr>& Items, std::vector<FJsonValuePtr>& Pending)
    {
        for (FJsonValuePtr& Item : Items)
            if (IsContainer(Item))
                Pending.push_back(std::move(Item));
    }

    static void TakeContainers(TJsonList<FJsonObject::FField>& Fields, std::vector<FJsonValuePtr>& Pending)
    {
        for (FJsonObject::FField& Field : Fields)
            if (IsContainer(Field.second))
                Pending.push_back(std::move(Field.second));
    }
};

thread_local int32 FJsonRelease::Level = 0;

// Empties the list before the member's own destructor runs, which would otherwise recurse through
// all levels.
FJsonValueArray::~FJsonValueArray() { FJsonRelease::Release(Value); }

FJsonObject::~FJsonObject() { FJsonRelease::Release(Fields); }

int32 FJsonObject::IndexOf(std::string_view Name) const
{
    if (Fields.Num() <= ScanLimit)
    {
        for (int32 I = 0; I < Fields.Num(); ++I)
            if (JsonText::SameName(Fields[I].first.ToStdString(), Name))
                return I;
        return INDEX_NONE;
    }
    // Relies on the index existing whenever the count is above ScanLimit; the pointer is not
    // checked.
    const auto It = IndexByName->find(FoldedName(Name));
    return It == IndexByName->end() ? INDEX_NONE : It->second;
}

// There is an index exactly while the object has more than ScanLimit fields.
void FJsonObject::RebuildIndex()
{
    IndexByName.reset();
    if (Fields.Num() <= ScanLimit)
        return;
    IndexByName = std::make_unique<std::unordered_map<std::string, int32>>();
    // Emplace keeps an entry that is already there, so among equal names the first position wins,
    // as in the scan.
    for (int32 I = 0; I < Fields.Num(); ++I)
        IndexByName->emplace(FoldedName(Fields[I].first.ToStdString()), I);
}

// Null means either no such field or a field stored with a null pointer; the typed getters below
// treat both as failure.
FJsonValuePtr FJsonObject::TryGetField(const FString& Name) const
{
    const int32 I = IndexOf(Name.ToStdString());
    return I == INDEX_NONE ? nullptr : Fields[I].second;
}

void FJsonObject::SetField(FString Name, FJsonValuePtr Value)
{
    if (const int32 I = IndexOf(Name.ToStdString()); I != INDEX_NONE)
        Fields[I] = {std::move(Name), std::move(Value)};
    else
        Indexed(Fields.Emplace(std::move(Name), std::move(Value)));
}

void FJsonObject::PutField(std::string_view Name, FJsonValuePtr&& Value)
{
    if (const int32 I = IndexOf(Name); I != INDEX_NONE)
        Fields[I] = {FString(Name), std::move(Value)};
    else
        Indexed(Fields.Emplace(Name, std::move(Value)));
}

// Call only after the field is in the list and the count has passed ScanLimit. On the first such
// addition the index does not exist yet, so all fields are entered; later ones add just their own
// entry.
void FJsonObject::IndexAdded(int32 Added)
{
    if (Fields.Num() == ScanLimit + 1)
        RebuildIndex();
    else
        IndexByName->emplace(FoldedName(Fields[Added].first.ToStdString()), Added);
}

void FJsonObject::RemoveField(const FString& Name)
{
    const int32 I = IndexOf(Name.ToStdString());
    if (I == INDEX_NONE)
        return;
    Fields.RemoveAt(I);
    // Removal can shift later positions, so the stored ones cannot be kept. Falling back to
    // ScanLimit fields drops the index.
    RebuildIndex();
}

bool FJsonObject::TryGetStringField(const FString& Name, FString& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetString(Out);
}

bool FJsonObject::TryGetNumberField(const FString& Name, double& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetNumber(Out);
}

bool FJsonObject::TryGetBoolField(const FString& Name, bool& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetBool(Out);
}

bool FJsonObject::TryGetArrayField(const FString& Name, const TArray<FJsonValuePtr>*& Out) const
{
    // V is gone on return, so a pointer into the value lasts only while this object or another
    // owner still holds it.
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetArray(Out);
}

bool FJsonObject::TryGetObjectField(const FString& Name, const FJsonObjectPtr*& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetObject(Out);
}

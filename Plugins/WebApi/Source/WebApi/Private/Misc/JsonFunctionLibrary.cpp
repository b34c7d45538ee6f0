/*
 * Reads typed values out of a JSON object by field name and reports success as a bool. Single
 * values go through ReadField and most arrays through ReadArrayField; both look the field up with
 * FieldOf and leave the conversion to a small reader function. Nested objects come back as a new
 * accessor, which can be passed to the same functions to go deeper. String arrays have their own
 * loop because one unreadable item fails the whole call.
 */
#include "JsonFunctionLibrary.h"
#include <cmath>

IMPLEMENT_CLASS(UJsonFunctionLibrary);

void UJsonFunctionLibrary::Register(TClassBuilder<UJsonFunctionLibrary>& B)
{
    using C = UJsonFunctionLibrary;
    constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms;
    B.Function<&C::TryGetBoolField>("TryGetBoolField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetFloatField>("TryGetFloatField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetIntField>("TryGetIntField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetStringField>("TryGetStringField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetObjectField>("TryGetObjectField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetBoolArrayField>("TryGetBoolArrayField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetFloatArrayField>("TryGetFloatArrayField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetIntArrayField>("TryGetIntArrayField", {"JsonAccessor", "FieldName", "Out"}, Callable)
        .Function<&C::TryGetStringArrayField>("TryGetStringArrayField", {"JsonAccessor", "FieldName", "Out"}, Callable);
}

namespace
{
// An accessor without an object behaves like one that lacks the field: callers get null and return
// false.
FJsonValuePtr FieldOf(const FJsonAccessor& Accessor, const FString& Name)
{
    return Accessor.JsonObject ? Accessor.JsonObject->TryGetField(Name) : nullptr;
}

bool ReadBool(const FJsonValue& V, bool& Out) { return V.TryGetBool(Out); }

bool ReadFloat(const FJsonValue& V, float& Out)
{
    // JSON numbers are read as double and then narrowed, so digits beyond float precision are
    // lost: 16777217 becomes 16777216.
    double D = 0;
    if (!V.TryGetNumber(D))
        return false;
    Out = static_cast<float>(D);
    return true;
}

bool ReadInt(const FJsonValue& V, int32& Out)
{
    // The negated range test below also rejects NaN, for which both comparisons are false. It has
    // to come before the cast, because converting an out-of-range double to int32 is undefined.
    double D = 0;
    if (!V.TryGetNumber(D))
        return false;
    // The range test is on the number, not on its rounded value: 2147483647.4 is out.
    if (!(D >= -2147483648.0 && D <= 2147483647.0))
        return false;
    // 2.5 gives 3 and -2.5 gives -3. A number that passed the test cannot round out of range, as
    // both limits are whole numbers.
    Out = static_cast<int32>(std::round(D)); // half away from zero
    return true;
}

template<typename T, typename FRead>
bool ReadField(const FJsonAccessor& Accessor, const FString& Name, T& Out, FRead Read)
{
    // A missing field returns false before Read is called, so Out keeps the caller's value.
    const FJsonValuePtr V = FieldOf(Accessor, Name);
    return V && Read(*V, Out);
}

// Appends every item that converts; true whenever the field is an array.
template<typename T, typename FRead>
bool ReadArrayField(const FJsonAccessor& Accessor, const FString& Name, TArray<T>& Out, FRead Read)
{
    // V is held for the whole function because Items points to the array inside that value. Out is
    // not cleared, so items are added after whatever it already holds.
    const FJsonValuePtr V = FieldOf(Accessor, Name);
    const TArray<FJsonValuePtr>* Items = nullptr;
    if (!V || !V->TryGetArray(Items))
        return false;
    for (const FJsonValuePtr& Item : *Items)
    {
        // Items that do not convert are skipped, so positions in Out may not match the JSON array:
        // if the second of three fails, the third lands at index 1 of an empty Out.
        T Value{};
        if (Item && Read(*Item, Value))
            Out.Add(Value);
    }
    // An empty array, or one in which no item converted, also counts as success.
    return true;
}
} // namespace

bool UJsonFunctionLibrary::TryGetBoolField(const FJsonAccessor& JsonAccessor, const FString& FieldName, bool& Out)
{
    return ReadField(JsonAccessor, FieldName, Out, ReadBool);
}

bool UJsonFunctionLibrary::TryGetFloatField(const FJsonAccessor& JsonAccessor, const FString& FieldName, float& Out)
{
    return ReadField(JsonAccessor, FieldName, Out, ReadFloat);
}

bool UJsonFunctionLibrary::TryGetIntField(const FJsonAccessor& JsonAccessor, const FString& FieldName, int32& Out)
{
    return ReadField(JsonAccessor, FieldName, Out, ReadInt);
}

bool UJsonFunctionLibrary::TryGetStringField(const FJsonAccessor& JsonAccessor, const FString& FieldName, FString& Out)
{
    return ReadField(JsonAccessor, FieldName, Out, [](const FJsonValue& V, FString& S) { return V.TryGetString(S); });
}

bool UJsonFunctionLibrary::TryGetObjectField(const FJsonAccessor& JsonAccessor, const FString& FieldName,
                                             FJsonAccessor& Out)
{
    const FJsonValuePtr V = FieldOf(JsonAccessor, FieldName);
    const FJsonObjectPtr* Object = nullptr;
    if (!V || !V->TryGetObject(Object))
        return false;
    // Out is written only after the lookup succeeded. V still holds the nested object here, so Out
    // may be the same accessor as JsonAccessor when stepping down a path.
    Out.FieldName = FieldName;
    Out.JsonObject = *Object;
    return true;
}

bool UJsonFunctionLibrary::TryGetBoolArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName,
                                                TArray<bool>& Out)
{
    return ReadArrayField(JsonAccessor, FieldName, Out, ReadBool);
}

bool UJsonFunctionLibrary::TryGetFloatArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName,
                                                 TArray<float>& Out)
{
    return ReadArrayField(JsonAccessor, FieldName, Out, ReadFloat);
}

bool UJsonFunctionLibrary::TryGetIntArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName,
                                               TArray<int32>& Out)
{
    return ReadArrayField(JsonAccessor, FieldName, Out, ReadInt);
}

bool UJsonFunctionLibrary::TryGetStringArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName,
                                                  TArray<FString>& Out)
{
    // Follows ReadArrayField except in how it treats a bad item, so Out is appended to here as
    // well.
    const FJsonValuePtr V = FieldOf(JsonAccessor, FieldName);
    const TArray<FJsonValuePtr>* Items = nullptr;
    if (!V || !V->TryGetArray(Items))
        return false;
    for (const FJsonValuePtr& Item : *Items)
    {
        // A null item or one that does not read as text ends the call with false, where the other
        // array getters would skip it. Texts read before it are already in Out, so the return
        // value must be checked before Out is used as a full list.
        FString Text;
        if (!Item || !Item->TryGetString(Text))
            return false;
        Out.Add(Text);
    }
    return true;
}

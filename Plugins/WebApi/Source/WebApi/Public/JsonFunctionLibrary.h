#pragma once
#include "GameplayStatics.h"
#include "JsonObject.h"

struct FJsonAccessor
{
    FString FieldName; // "Root" for the top-level object of a response
    FJsonObjectPtr JsonObject;
};

// Typed reads of an accessor's fields (names compared without letter case). Each returns
// false, with Out untouched, when the field is missing or not of the wanted kind.
class UJsonFunctionLibrary : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UJsonFunctionLibrary, UBlueprintFunctionLibrary)

public:
    static bool TryGetBoolField(const FJsonAccessor& JsonAccessor, const FString& FieldName, bool& Out);
    static bool TryGetFloatField(const FJsonAccessor& JsonAccessor, const FString& FieldName, float& Out);
    // Rounded half away from zero; false outside the int32 range.
    static bool TryGetIntField(const FJsonAccessor& JsonAccessor, const FString& FieldName, int32& Out);
    static bool TryGetStringField(const FJsonAccessor& JsonAccessor, const FString& FieldName, FString& Out);
    static bool TryGetObjectField(const FJsonAccessor& JsonAccessor, const FString& FieldName, FJsonAccessor& Out);
    // The array forms append the items that convert and skip the others; true for any array.
    static bool TryGetBoolArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName, TArray<bool>& Out);
    static bool TryGetFloatArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName, TArray<float>& Out);
    static bool TryGetIntArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName, TArray<int32>& Out);
    // Appends up to the first item that is not text; true when every item was read.
    static bool TryGetStringArrayField(const FJsonAccessor& JsonAccessor, const FString& FieldName,
                                       TArray<FString>& Out);
};

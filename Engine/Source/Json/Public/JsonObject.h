#pragma once
#include "JsonValue.h"
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// A JSON object: fields in the order they were first set, names compared without letter case.
// Setting a present name replaces that field's value in place.
class FJsonObject
{
public:
    using FField = std::pair<FString, FJsonValuePtr>;

    FJsonObject() = default;
    FJsonObject(const FJsonObject& Other) : Fields(Other.Fields) { RebuildIndex(); } // shares the values
    FJsonObject(FJsonObject&&) = default;
    FJsonObject& operator=(const FJsonObject& Other)
    {
        Fields = Other.Fields;
        RebuildIndex();
        return *this;
    }
    FJsonObject& operator=(FJsonObject&&) = default;
    ~FJsonObject(); // frees models of any depth without deep recursion

    const TJsonList<FField>& GetFields() const { return Fields; }
    int32 Num() const { return Fields.Num(); }

    FJsonValuePtr TryGetField(const FString& Name) const; // null when absent
    bool HasField(const FString& Name) const { return TryGetField(Name) != nullptr; }
    void SetField(FString Name, FJsonValuePtr Value);
    void RemoveField(const FString& Name);

    void SetStringField(const FString& Name, const FString& Value)
    {
        SetField(Name, std::make_shared<FJsonValueString>(Value));
    }
    void SetNumberField(const FString& Name, double Value)
    {
        SetField(Name, std::make_shared<FJsonValueNumber>(Value));
    }
    void SetBoolField(const FString& Name, bool Value) { SetField(Name, std::make_shared<FJsonValueBoolean>(Value)); }
    void SetArrayField(const FString& Name, TArray<FJsonValuePtr> Value)
    {
        SetField(Name, std::make_shared<FJsonValueArray>(std::move(Value)));
    }
    void SetObjectField(const FString& Name, FJsonObjectPtr Value)
    {
        SetField(Name, std::make_shared<FJsonValueObject>(std::move(Value)));
    }

    // Typed reads: false, with Out untouched, when the field is absent or of another kind.
    bool TryGetStringField(const FString& Name, FString& Out) const;
    bool TryGetNumberField(const FString& Name, double& Out) const;
    bool TryGetBoolField(const FString& Name, bool& Out) const;
    bool TryGetArrayField(const FString& Name, const TArray<FJsonValuePtr>*& Out) const;
    bool TryGetObjectField(const FString& Name, const FJsonObjectPtr*& Out) const;

private:
    friend struct FJsonReader;
    friend struct FJsonRelease;
    // Objects up to this many fields are searched by scanning; larger ones keep an index.
    static constexpr int32 ScanLimit = 16;

    int32 IndexOf(std::string_view Name) const;
    // SetField for the reader: the name is copied once, into its place.
    void PutField(std::string_view Name, FJsonValuePtr&& Value);
    // The same for a name that no field has yet, in any letter case.
    void AddNewField(std::string_view Name, FJsonValuePtr&& Value) { Indexed(Fields.Emplace(Name, std::move(Value))); }
    // The index after a field was added.
    void Indexed(int32 Added)
    {
        if (Fields.Num() > ScanLimit)
            IndexAdded(Added);
    }
    void IndexAdded(int32 Added);
    void RebuildIndex();
    TJsonList<FField> Fields;
    // Lower-case names (as FString compares them) to positions, made once an object is large
    // enough that scanning would cost more.
    std::unique_ptr<std::unordered_map<std::string, int32>> IndexByName;
};

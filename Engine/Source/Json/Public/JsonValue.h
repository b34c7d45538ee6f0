#pragma once
#include "CoreMinimal.h"
#include <memory>
#include <string_view>

class FJsonObject;
class FJsonValue;

enum class EJson : uint8
{
    None,
    Null,
    String,
    Number,
    Boolean,
    Array,
    Object
};

using FJsonValuePtr = std::shared_ptr<FJsonValue>;
using FJsonObjectPtr = std::shared_ptr<FJsonObject>;

// One JSON value. The TryGet reads convert between kinds as the engine does: a number reads
// as the bool "not zero" and as its decimal text, a bool as the number 1 or 0 and as "true" or
// "false", and a string as a number only when it holds one.
class FJsonValue
{
public:
    virtual ~FJsonValue() = default;
    EJson Type = EJson::None;

    virtual bool TryGetString(FString& Out) const
    {
        (void)Out;
        return false;
    }
    virtual bool TryGetNumber(double& Out) const
    {
        (void)Out;
        return false;
    }
    virtual bool TryGetBool(bool& Out) const
    {
        (void)Out;
        return false;
    }
    virtual bool TryGetArray(const TArray<FJsonValuePtr>*& Out) const
    {
        (void)Out;
        return false;
    }
    virtual bool TryGetObject(const FJsonObjectPtr*& Out) const
    {
        (void)Out;
        return false;
    }
    bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }
};

class FJsonValueString final : public FJsonValue
{
public:
    // The reader's kind of value: its text stays in the memory of its document, which lives as long
    // as any of the document's values.
    class FKept
    {
        friend struct FJsonReader;
        FKept() = default;
    };

    explicit FJsonValueString(FString InValue) : Owned(std::move(InValue)), Text(Owned.ToStdString())
    {
        Type = EJson::String;
    }
    FJsonValueString(std::string_view InText, FKept) : Text(InText) { Type = EJson::String; }
    FJsonValueString(const FJsonValueString&) = delete; // Text may point into Owned
    FJsonValueString& operator=(const FJsonValueString&) = delete;

    bool TryGetString(FString& Out) const override
    {
        Out = FString(Text);
        return true;
    }
    bool TryGetNumber(double& Out) const override;
    bool TryGetBool(bool& Out) const override;
    std::string_view GetText() const { return Text; } // valid as long as this value

private:
    FString Owned;
    std::string_view Text;
};

class FJsonValueNumber final : public FJsonValue
{
public:
    explicit FJsonValueNumber(double InValue) : Value(InValue) { Type = EJson::Number; }
    bool TryGetString(FString& Out) const override;
    bool TryGetNumber(double& Out) const override
    {
        Out = Value;
        return true;
    }
    bool TryGetBool(bool& Out) const override
    {
        Out = Value != 0.0;
        return true;
    }
    double Value;
};

class FJsonValueBoolean final : public FJsonValue
{
public:
    explicit FJsonValueBoolean(bool InValue) : Value(InValue) { Type = EJson::Boolean; }
    bool TryGetString(FString& Out) const override
    {
        Out = Value ? "true" : "false";
        return true;
    }
    bool TryGetNumber(double& Out) const override
    {
        Out = Value ? 1.0 : 0.0;
        return true;
    }
    bool TryGetBool(bool& Out) const override
    {
        Out = Value;
        return true;
    }
    bool Value;
};

class FJsonValueNull final : public FJsonValue
{
public:
    FJsonValueNull() { Type = EJson::Null; }
};

class FJsonValueArray final : public FJsonValue
{
public:
    explicit FJsonValueArray(TArray<FJsonValuePtr> InValue) : Value(std::move(InValue)) { Type = EJson::Array; }
    ~FJsonValueArray() override; // frees models of any depth without deep recursion
    bool TryGetArray(const TArray<FJsonValuePtr>*& Out) const override
    {
        Out = &Value;
        return true;
    }
    TArray<FJsonValuePtr> Value;
};

class FJsonValueObject final : public FJsonValue
{
public:
    explicit FJsonValueObject(FJsonObjectPtr InValue) : Value(std::move(InValue)) { Type = EJson::Object; }
    bool TryGetObject(const FJsonObjectPtr*& Out) const override
    {
        Out = &Value;
        return true;
    }
    FJsonObjectPtr Value;
};

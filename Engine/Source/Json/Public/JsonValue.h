#pragma once
#include "CoreMinimal.h"
#include <algorithm>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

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

// Storage of the model's lists (array items, object fields): while the reader builds a document on
// this thread, in that document's memory, which then lives as long as the list; otherwise on the
// heap. Each block records where it came from, so whatever thread frees a list frees it rightly.
namespace JsonListStorage
{
void* Allocate(size_t Bytes);
void Free(void* Block);
} // namespace JsonListStorage

template<typename T>
struct TJsonListAllocator
{
    static_assert(alignof(T) <= alignof(void*), "list blocks are aligned for pointers");
    using value_type = T;
    using is_always_equal = std::true_type;

    TJsonListAllocator() = default;
    template<typename U>
    TJsonListAllocator(const TJsonListAllocator<U>&)
    {}
    T* allocate(size_t Count) { return static_cast<T*>(JsonListStorage::Allocate(Count * sizeof(T))); }
    void deallocate(T* Block, size_t) { JsonListStorage::Free(Block); }
    template<typename U>
    bool operator==(const TJsonListAllocator<U>&) const
    {
        return true;
    }
};

// The engine's array over the model's list storage.
template<typename T>
using TJsonList = TArray<T, TJsonListAllocator<T>>;

// An array of values is a TArray as everywhere, kept in the model's list storage.
template<>
class TArray<FJsonValuePtr> : public TJsonList<FJsonValuePtr>
{
    using Base = TJsonList<FJsonValuePtr>;

public:
    using Base::Base;
    TArray() = default;
};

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

    // A text of its own, copied.
    explicit FJsonValueString(const FString& InValue) : bOwned(!InValue.IsEmpty()), Text(Own(InValue.ToStdString()))
    {
        Type = EJson::String;
    }
    FJsonValueString(std::string_view InText, FKept) : Text(InText) { Type = EJson::String; }
    FJsonValueString(const FJsonValueString&) = delete; // Text may be its own
    FJsonValueString& operator=(const FJsonValueString&) = delete;
    ~FJsonValueString() override
    {
        if (bOwned)
            delete[] Text.data();
    }

    bool TryGetString(FString& Out) const override
    {
        Out = FString(Text);
        return true;
    }
    bool TryGetNumber(double& Out) const override;
    bool TryGetBool(bool& Out) const override;
    std::string_view GetText() const { return Text; } // valid as long as this value

private:
    static std::string_view Own(std::string_view InText)
    {
        if (InText.empty())
            return {};
        char* const Copy = new char[InText.size()];
        std::copy(InText.begin(), InText.end(), Copy);
        return {Copy, InText.size()};
    }

    bool bOwned = false; // in the padding after the base's members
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

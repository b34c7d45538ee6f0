#pragma once
#include "CoreMinimal.h"
#include <initializer_list>
#include <type_traits>
#include <utility>

// A reflected enumeration. Entries are stored qualified ("ENetworkSequence::Initial") and end
// with the generated one above the last value ("ENetworkSequence_MAX", or "CT_MAX" when every
// entry shares the "CT_" prefix).
class UEnum
{
public:
    UEnum(FString InName, const char* InModule, std::initializer_list<std::pair<const char*, int64>> InEntries);

    FString GetName() const { return Name; }
    FString GetPackageName() const { return FString("/Script/") + ModuleName; }
    int32 NumEnums() const { return Entries.Num(); }
    FName GetNameByIndex(int32 Index) const { return Entries[Index].first; }
    FName GetNameByValue(int64 Value) const;            // qualified, None when unknown
    FString GetNameStringByValue(int64 Value) const;    // without the enumeration prefix
    int64 GetValueByName(FName QualifiedOrShort) const; // INDEX_NONE when unknown
    int64 GetMaxEnumValue() const { return Entries.Last().second; }
    bool IsValidEnumValue(int64 Value) const;

private:
    FString Name;
    const char* ModuleName;
    TArray<std::pair<FName, int64>> Entries;
};

namespace UE::Reflection
{
void RegisterEnum(UEnum* Enum);
UEnum* FindEnum(const FString& Name);
const TArray<UEnum*>& AllEnums();
} // namespace UE::Reflection

template<typename E>
UEnum* StaticEnum();

// Registers an enumeration from its enumerators, so that names and values cannot drift apart:
//   IMPLEMENT_ENUM(ENetworkSequence, Initial, Loading);
#define IMPLEMENT_ENUM(EnumType, ...) IMPLEMENT_ENUM_NAMED(EnumType, EnumType, __VA_ARGS__)

// A namespaced enumeration registers under its namespace's name:
//   IMPLEMENT_ENUM_NAMED(EFindResult::Type, EFindResult, Found, NotFound);
#define IMPLEMENT_ENUM_NAMED(EnumType, EnumName, ...)                                                                  \
    template<>                                                                                                         \
    UEnum* StaticEnum<EnumType>()                                                                                      \
    {                                                                                                                  \
        static UEnum* Enum = [] {                                                                                      \
            auto* E = new UEnum(#EnumName, UE_MODULE_NAME, {UE_ENUM_FOR_EACH(UE_ENUM_ENTRY, EnumType, __VA_ARGS__)});  \
            ::UE::Reflection::RegisterEnum(E);                                                                         \
            return E;                                                                                                  \
        }();                                                                                                           \
        return Enum;                                                                                                   \
    }                                                                                                                  \
    static UEnum* const EnumName##_Registered = StaticEnum<EnumType>()

// One entry per enumerator: its name and its value.
#define UE_ENUM_ENTRY(EnumType, Entry) std::pair<const char*, int64>{#Entry, static_cast<int64>(EnumType::Entry)},
#define UE_ENUM_PARENS ()
#define UE_ENUM_EXPAND(...) UE_ENUM_EXPAND3(UE_ENUM_EXPAND3(UE_ENUM_EXPAND3(UE_ENUM_EXPAND3(__VA_ARGS__))))
#define UE_ENUM_EXPAND3(...) UE_ENUM_EXPAND2(UE_ENUM_EXPAND2(UE_ENUM_EXPAND2(UE_ENUM_EXPAND2(__VA_ARGS__))))
#define UE_ENUM_EXPAND2(...) UE_ENUM_EXPAND1(UE_ENUM_EXPAND1(UE_ENUM_EXPAND1(UE_ENUM_EXPAND1(__VA_ARGS__))))
#define UE_ENUM_EXPAND1(...) __VA_ARGS__
#define UE_ENUM_FOR_EACH(Macro, EnumType, ...)                                                                         \
    __VA_OPT__(UE_ENUM_EXPAND(UE_ENUM_FOR_EACH_STEP(Macro, EnumType, __VA_ARGS__)))
#define UE_ENUM_FOR_EACH_STEP(Macro, EnumType, First, ...)                                                             \
    Macro(EnumType, First) __VA_OPT__(UE_ENUM_FOR_EACH_AGAIN UE_ENUM_PARENS(Macro, EnumType, __VA_ARGS__))
#define UE_ENUM_FOR_EACH_AGAIN() UE_ENUM_FOR_EACH_STEP

// Byte-sized wrapper of a namespaced enumeration.
template<typename E>
class TEnumAsByte
{
public:
    TEnumAsByte() = default;
    TEnumAsByte(E V) : Value(static_cast<uint8>(V)) {}
    operator E() const { return static_cast<E>(Value); }
    E GetValue() const { return static_cast<E>(Value); }
    bool operator==(E V) const { return Value == static_cast<uint8>(V); }
    bool operator==(const TEnumAsByte&) const = default;

private:
    uint8 Value = 0;
};

#pragma once
#include "CoreTypes.h"

// Flags of reflected classes, properties and functions. Each family is its own type, so a
// function flag cannot be given where a property flag is expected.
enum EClassFlags : uint32
{
    CLASS_None = 0,
    CLASS_Abstract = 1u << 0,
    CLASS_Interface = 1u << 1,
    CLASS_Native = 1u << 2,
    CLASS_Transient = 1u << 3,
    CLASS_CompiledFromBlueprint = 1u << 4, // a content class
};

enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_EditAnywhere = 1ull << 0,
    CPF_VisibleAnywhere = 1ull << 1,
    CPF_BlueprintReadWrite = 1ull << 2,
    CPF_BlueprintReadOnly = 1ull << 3,
    CPF_BlueprintAssignable = 1ull << 4,
    CPF_BlueprintCallable = 1ull << 5,
    CPF_Transient = 1ull << 6,
    CPF_Config = 1ull << 7,
};

enum EFunctionFlags : uint32
{
    FUNC_None = 0,
    FUNC_BlueprintCallable = 1u << 0,
    FUNC_BlueprintEvent = 1u << 1,       // implemented by content; no native body
    FUNC_BlueprintNativeEvent = 1u << 2, // content implementation, else the native default
    FUNC_BlueprintPure = 1u << 3,
    FUNC_Public = 1u << 4,
    FUNC_Protected = 1u << 5,
    FUNC_Private = 1u << 6,
    FUNC_Static = 1u << 7,
    FUNC_Const = 1u << 8,
    FUNC_Native = 1u << 9,
    FUNC_HasOutParms = 1u << 10,
    FUNC_Delegate = 1u << 11,
};

constexpr EClassFlags operator|(EClassFlags A, EClassFlags B) { return EClassFlags(uint32(A) | uint32(B)); }
constexpr EPropertyFlags operator|(EPropertyFlags A, EPropertyFlags B) { return EPropertyFlags(uint64(A) | uint64(B)); }
constexpr EFunctionFlags operator|(EFunctionFlags A, EFunctionFlags B) { return EFunctionFlags(uint32(A) | uint32(B)); }
EClassFlags operator|(EClassFlags, EPropertyFlags) = delete;
EClassFlags operator|(EClassFlags, EFunctionFlags) = delete;
EPropertyFlags operator|(EPropertyFlags, EClassFlags) = delete;
EPropertyFlags operator|(EPropertyFlags, EFunctionFlags) = delete;
EFunctionFlags operator|(EFunctionFlags, EClassFlags) = delete;
EFunctionFlags operator|(EFunctionFlags, EPropertyFlags) = delete;

class UClass;
template<typename T>
class TClassBuilder;

// Declares the reflection members of a class. The matching IMPLEMENT_CLASS goes in the .cpp,
// with the class's Register function beside it.
#define UCLASS_BODY(TClass, TSuperClass)                                                                               \
public:                                                                                                                \
    using Super = TSuperClass;                                                                                         \
    using ThisClass = TClass;                                                                                          \
    static UClass* StaticClass();                                                                                      \
    static void Register(TClassBuilder<TClass>& B);                                                                    \
                                                                                                                       \
private:

// Defines StaticClass() and queues the class for registration at engine start.
#define IMPLEMENT_CLASS(TClass)                                                                                        \
    UClass* TClass::StaticClass()                                                                                      \
    {                                                                                                                  \
        static UClass* Class = ::UE::Reflection::MakeNativeClass<TClass>(#TClass, UE_MODULE_NAME);                     \
        return Class;                                                                                                  \
    }                                                                                                                  \
    static const ::UE::Reflection::FClassRegistrar TClass##_Registrar(&TClass::StaticClass)

#ifndef UE_MODULE_NAME
#define UE_MODULE_NAME "Engine"
#endif

#pragma once
#include "ParamBlock.h"
#include <cstring>

namespace UE::Reflection
{
// "&AFoo::Bar" -> "Bar"
FName FunctionNameFromText(const char* QualifiedText);
// Checks that the object's class has the function with this parameter block; logs an error if not.
UFunction* FindBindableFunction(UObject* Object, FName Name, const std::type_info& BlockType, const char* DelegateName);
} // namespace UE::Reflection

// A dynamic delegate binding: a weak object and a function name, called through reflection.
struct FScriptDelegateBinding
{
    TWeakObjectPtr<UObject> Object;
    FName FunctionName;
    bool operator==(const FScriptDelegateBinding& O) const
    {
        return Object == O.Object && FunctionName == O.FunctionName;
    }
};

template<typename... A>
class TDynamicMulticastDelegate
{
public:
    using Block = TParamBlock<void, UE::Reflection::TParam<A>...>;

    template<typename UserClass, typename... F>
    void __Internal_AddDynamic(UserClass* Object, void (UserClass::*)(F...), const char* Text)
    {
        static_assert(std::is_same_v<TParamBlock<void, UE::Reflection::TParam<F>...>, Block>,
                      "function does not match the delegate");
        AddByName(Object, UE::Reflection::FunctionNameFromText(Text));
    }
    template<typename UserClass, typename... F>
    void __Internal_RemoveDynamic(UserClass* Object, void (UserClass::*)(F...), const char* Text)
    {
        Bindings.Remove(FScriptDelegateBinding{Object, UE::Reflection::FunctionNameFromText(Text)});
    }
    // Binds once: a second add of the same object and function is ignored.
    bool AddByName(UObject* Object, FName Name)
    {
        if (!UE::Reflection::FindBindableFunction(Object, Name, typeid(Block), "multicast delegate"))
            return false;
        FScriptDelegateBinding Binding{Object, Name};
        if (!Bindings.Contains(Binding))
            Bindings.Add(Binding);
        return true;
    }
    void RemoveAll(const UObject* Object)
    {
        std::erase_if(Bindings,
                      [&](const FScriptDelegateBinding& B) { return B.Object.Get() == Object || B.Object.IsStale(); });
    }
    void Clear() { Bindings.Empty(); }
    bool IsBound() const { return !Bindings.empty(); }
    bool IsAlreadyBound(const UObject* Object, FName Name) const
    {
        for (const auto& B : Bindings)
            if (B.Object.Get() == Object && B.FunctionName == Name)
                return true;
        return false;
    }
    int32 NumBindings() const { return Bindings.Num(); }

    // Calls every bound function in binding order; bindings whose object is gone are skipped.
    void Broadcast(A... Args) const
    {
        const TArray<FScriptDelegateBinding> Snapshot = Bindings;
        for (const FScriptDelegateBinding& B : Snapshot)
        {
            UObject* Object = B.Object.Get();
            if (!Object)
                continue;
            if (UFunction* F = Object->FindFunction(B.FunctionName))
            {
                Block Parms{{Args...}};
                Object->ProcessEvent(F, &Parms);
            }
        }
    }

private:
    TArray<FScriptDelegateBinding> Bindings;
};

template<typename R, typename... A>
class TDynamicDelegate
{
public:
    using Block = TParamBlock<R, UE::Reflection::TParam<A>...>;

    template<typename UserClass, typename... F>
    void __Internal_BindDynamic(UserClass* Object, R (UserClass::*)(F...), const char* Text)
    {
        static_assert(std::is_same_v<TParamBlock<R, UE::Reflection::TParam<F>...>, Block>,
                      "function does not match the delegate");
        BindUFunction(Object, UE::Reflection::FunctionNameFromText(Text));
    }
    bool BindUFunction(UObject* Object, FName Name)
    {
        if (!UE::Reflection::FindBindableFunction(Object, Name, typeid(Block), "delegate"))
            return false;
        Binding = FScriptDelegateBinding{Object, Name};
        return true;
    }
    void Unbind() { Binding = FScriptDelegateBinding{}; }
    bool IsBound() const { return Binding.Object.IsValid(); }
    UObject* GetUObject() const { return Binding.Object.Get(); }
    FName GetFunctionName() const { return Binding.FunctionName; }

    // Runs the bound function when its object lives; returns whether it ran.
    bool ExecuteIfBound(A... Args) const
    {
        UObject* Object = Binding.Object.Get();
        UFunction* F = Object ? Object->FindFunction(Binding.FunctionName) : nullptr;
        if (!F)
            return false;
        Block Parms{{Args...}};
        Object->ProcessEvent(F, &Parms);
        return true;
    }
    R Execute(A... Args) const
    {
        Block Parms{{Args...}};
        if (UObject* Object = Binding.Object.Get())
            if (UFunction* F = Object->FindFunction(Binding.FunctionName))
                Object->ProcessEvent(F, &Parms);
        if constexpr (!std::is_void_v<R>)
            return Parms.ReturnValue;
    }

private:
    FScriptDelegateBinding Binding;
};

#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, #FuncName)
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, #FuncName)
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, #FuncName)

// Delegate signatures; the parameter names are kept for the reflection registry.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name)                                                                       \
    struct Name : TDynamicMulticastDelegate<>                                                                          \
    {                                                                                                                  \
        static constexpr const char* ParamNames[1] = {nullptr};                                                        \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1)                                                      \
    struct Name : TDynamicMulticastDelegate<T1>                                                                        \
    {                                                                                                                  \
        static constexpr const char* ParamNames[] = {#N1};                                                             \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2)                                             \
    struct Name : TDynamicMulticastDelegate<T1, T2>                                                                    \
    {                                                                                                                  \
        static constexpr const char* ParamNames[] = {#N1, #N2};                                                        \
    }
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3)                                   \
    struct Name : TDynamicMulticastDelegate<T1, T2, T3>                                                                \
    {                                                                                                                  \
        static constexpr const char* ParamNames[] = {#N1, #N2, #N3};                                                   \
    }
#define DECLARE_DYNAMIC_DELEGATE(Name)                                                                                 \
    struct Name : TDynamicDelegate<void>                                                                               \
    {                                                                                                                  \
        static constexpr const char* ParamNames[1] = {nullptr};                                                        \
    }
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1)                                                                \
    struct Name : TDynamicDelegate<void, T1>                                                                           \
    {                                                                                                                  \
        static constexpr const char* ParamNames[] = {#N1};                                                             \
    }
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2)                                                       \
    struct Name : TDynamicDelegate<void, T1, T2>                                                                       \
    {                                                                                                                  \
        static constexpr const char* ParamNames[] = {#N1, #N2};                                                        \
    }

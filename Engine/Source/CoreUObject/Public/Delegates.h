/*
 * Binds reflected functions to delegates by object and name, and calls them through
 * UObject::ProcessEvent with a typed parameter block. The macros check a signature at compile time
 * by comparing block types, and FindBindableFunction checks the name and block again when binding.
 * The multicast form keeps a list that may change while it is being broadcast: a removal only
 * clears the binding's Function, and erasing waits until BroadcastDepth is back at zero. The
 * single form holds one binding, which the next successful bind replaces, and can return a result.
 * Since calls pass through ProcessEvent, a content override of a bound event runs in place of its
 * native body.
 */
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

// A dynamic delegate binding: a weak object and a function, found by name when bound. The
// object is never kept alive by it; once the object is gone the binding reads unbound.
struct FScriptDelegateBinding
{
    TWeakObjectPtr<UObject> Object;
    FName FunctionName;
    UFunction* Function = nullptr;
    UObject* Target = nullptr; // the address Object was made from: a broadcast reads it through Object.Get(Target)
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

    TDynamicMulticastDelegate() = default;
    // Copies the bindings only. BroadcastDepth and the flag start afresh, so a copy taken inside a
    // broadcast does not count as broadcasting itself.
    TDynamicMulticastDelegate(const TDynamicMulticastDelegate& O) : Bindings(O.Bindings) {}
    TDynamicMulticastDelegate& operator=(const TDynamicMulticastDelegate& O)
    {
        if (this != &O)
        {
            Bindings = O.Bindings;
            // BroadcastDepth is left alone because a running loop still has to count it down. The
            // flag asks for a sweep when that loop ends, as the copied list can hold cleared or
            // dead bindings.
            bRemovedDuringBroadcast = BroadcastDepth > 0;
        }
        return *this;
    }

    // Object and the member pointer both deduce UserClass, so the pointer's static type must be
    // the very class that declares the function.
    template<typename UserClass, typename... F>
    void __Internal_AddDynamic(UserClass* Object, void (UserClass::*)(F...), const char* Text)
    {
        static_assert(std::is_same_v<TParamBlock<void, UE::Reflection::TParam<F>...>, Block>,
                      "function does not match the delegate");
        // The member pointer served only for the type check. The function is looked up by the name
        // in Text, so it must be registered with reflection under that name; the result of the
        // lookup is not passed on to the caller.
        AddByName(Object, UE::Reflection::FunctionNameFromText(Text));
    }
    template<typename UserClass, typename... F>
    void __Internal_RemoveDynamic(UserClass* Object, void (UserClass::*)(F...), const char* Text)
    {
        RemoveIf([&, Name = UE::Reflection::FunctionNameFromText(Text)](const FScriptDelegateBinding& B) {
            return B.Object.Get() == Object && B.FunctionName == Name;
        });
    }
    // Binds once: a second add of the same object and function is ignored. Bindings whose
    // object is gone are dropped here.
    bool AddByName(UObject* Object, FName Name)
    {
        // A failed lookup returns before the list is touched.
        UFunction* F = UE::Reflection::FindBindableFunction(Object, Name, typeid(Block), "multicast delegate");
        if (!F)
            return false;
        RemoveIf([](const FScriptDelegateBinding& B) { return !B.Object.IsValid(); });
        FScriptDelegateBinding Binding{Object, Name, F, Object};
        if (!Bindings.Contains(Binding))
            Bindings.Add(Binding);
        return true;
    }
    void RemoveAll(const UObject* Object)
    {
        RemoveIf([&](const FScriptDelegateBinding& B) { return B.Object.Get() == Object || !B.Object.IsValid(); });
    }
    void Clear()
    {
        // Goes through RemoveIf instead of emptying the list, so a broadcast in progress keeps its
        // indices.
        RemoveIf([](const FScriptDelegateBinding&) { return true; });
    }
    // True when a binding's object lives.
    bool IsBound() const { return NumBindings() > 0; }
    // Bindings whose object lives.
    int32 NumBindings() const
    {
        int32 N = 0;
        // A null Function marks a binding removed during a broadcast and not yet erased. With
        // three entries, one so marked and one whose object is gone, the result is 1.
        for (const auto& B : Bindings)
            N += B.Function && B.Object.IsValid() ? 1 : 0;
        return N;
    }

    // Calls every bound function in binding order; bindings whose object is gone are skipped
    // and dropped. Bindings added during the broadcast are called from the next one on.
    void Broadcast(A... Args) const
    {
        // Fixed before the first call: with three bindings, one that the first function adds lands
        // at index 3 and waits for the next broadcast.
        const size_t Count = Bindings.size();
        ++BroadcastDepth;
        // The second test matters when a called function assigns a shorter list to this delegate.
        for (size_t I = 0; I < Count && I < Bindings.size(); ++I)
        {
            // B must not be used after ProcessEvent: the called function may add a binding, and
            // the array may then move. That is why the function and object are copied out first.
            const FScriptDelegateBinding& B = Bindings[I];
            UFunction* F = B.Function;
            UObject* Object = F ? B.Object.Get(B.Target) : nullptr;
            if (!Object)
            {
                bRemovedDuringBroadcast = true;
                continue;
            }
            // Each call gets its own block, built anew from Args.
            Block Parms{{Args...}};
            Object->ProcessEvent(F, &Parms);
        }
        // Only the outermost broadcast sweeps. One nested inside a called function brings the
        // depth from 2 to 1 and leaves the list as it is, because the outer loop still indexes it.
        if (--BroadcastDepth == 0 && bRemovedDuringBroadcast)
            Compact();
    }

private:
    template<typename P>
    void RemoveIf(P Pred)
    {
        // Marking keeps the other bindings in place. If entry 1 is running and entry 0 were
        // erased, entry 2 would slide to index 1 and the loop, going on to index 2, would miss it.
        for (FScriptDelegateBinding& B : Bindings)
            if (B.Function && Pred(B))
            {
                B.Function = nullptr; // removed; erased once no broadcast runs over the list
                bRemovedDuringBroadcast = true;
            }
        if (BroadcastDepth == 0)
            Compact();
    }
    // Shifts entries, so it may run only at depth zero; both callers test that. It is const
    // because Broadcast is, which is also why the three fields are mutable.
    void Compact() const
    {
        std::erase_if(Bindings, [](const FScriptDelegateBinding& B) { return !B.Function || !B.Object.IsValid(); });
        bRemovedDuringBroadcast = false;
    }

    mutable TArray<FScriptDelegateBinding> Bindings;
    mutable int32 BroadcastDepth = 0;
    mutable bool bRemovedDuringBroadcast = false;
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
        UFunction* F = UE::Reflection::FindBindableFunction(Object, Name, typeid(Block), "delegate");
        if (!F)
            return false;
        // Reached only after a successful lookup, so a failed bind keeps the earlier binding.
        // Target stays null, as this class calls Object.Get() without it.
        Binding = FScriptDelegateBinding{Object, Name, F};
        return true;
    }
    void Unbind() { Binding = FScriptDelegateBinding{}; }
    bool IsBound() const { return Binding.Function && Binding.Object.IsValid(); }

    // Runs the bound function when its object lives; returns whether it ran.
    bool ExecuteIfBound(A... Args) const
    {
        UObject* Object = Binding.Object.Get();
        if (!Object || !Binding.Function)
            return false;
        Block Parms{{Args...}};
        Object->ProcessEvent(Binding.Function, &Parms);
        return true;
    }
    R Execute(A... Args) const
    {
        // Made before the binding is tested because its ReturnValue is also the answer when
        // nothing is bound or the object is gone.
        Block Parms{{Args...}};
        if (UObject* Object = Binding.Object.Get(); Object && Binding.Function)
            Object->ProcessEvent(Binding.Function, &Parms);
        if constexpr (!std::is_void_v<R>)
            return Parms.ReturnValue;
    }

private:
    FScriptDelegateBinding Binding;
};

// D.AddDynamic(this, &AFoo::Bar) becomes D.__Internal_AddDynamic(this, &AFoo::Bar, "&AFoo::Bar"),
// and the text yields the name Bar. Write the function out at the call: a variable holding the
// member pointer would give the variable's own name.
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, #FuncName)
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, #FuncName)
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, #FuncName)

// Delegate signatures; the parameter names are kept for the reflection registry.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name)                                                                       \
    struct Name : TDynamicMulticastDelegate<>                                                                          \
    {                                                                                                                  \
        static constexpr const char* ParamNames[1] = {nullptr};                                                        \
    }
// (FOnHit, int32, Damage) declares a struct FOnHit over TDynamicMulticastDelegate<int32> with
// ParamNames {"Damage"}. A type with a bare comma, such as a two-argument template, would be split
// into two macro arguments and needs an alias.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1)                                                      \
    struct Name : TDynamicMulticastDelegate<T1>                                                                        \
    {                                                                                                                  \
        static constexpr const char* ParamNames[] = {#N1};                                                             \
    }
// Each use makes a distinct struct, yet delegates with the same parameter types share one Block
// type, so the same function can be bound to either.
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
// C++ has no zero-length arrays, so ParamNames holds a single null here; it is not a parameter
// name.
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
// The result type is fixed to void, so Execute on these delegates returns nothing; a delegate with
// a result has to use TDynamicDelegate directly.
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2)                                                       \
    struct Name : TDynamicDelegate<void, T1, T2>                                                                       \
    {                                                                                                                  \
        static constexpr const char* ParamNames[] = {#N1, #N2};                                                        \
    }

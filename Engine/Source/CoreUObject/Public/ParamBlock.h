#pragma once
#include "Class.h"
#include <tuple>
#include <type_traits>

// The parameter block of a reflected call: the parameters by value (out parameters are written
// back into it) and, for functions with a result, the return slot. A native call, a content
// implementation and a delegate broadcast all pass one of these.
template<typename R, typename... A>
struct TParamBlock
{
    std::tuple<A...> Params;
    R ReturnValue{};
};

template<typename... A>
struct TParamBlock<void, A...>
{
    std::tuple<A...> Params;
};

namespace UE::Reflection
{
template<typename T>
using TParam = std::remove_cvref_t<T>;

template<typename F>
struct TFunctionTraits;

template<typename R, typename... A>
struct TFunctionTraits<R (*)(A...)>
{
    using Class = void;
    using Return = R;
    using Block = TParamBlock<R, TParam<A>...>;
    using Declared = std::tuple<A...>; // the parameter types as declared, references included
    static constexpr bool bMember = false;
    static constexpr bool bConst = false;
    static constexpr size_t Arity = sizeof...(A);
};

template<typename C, typename R, typename... A>
struct TFunctionTraits<R (C::*)(A...)> : TFunctionTraits<R (*)(A...)>
{
    using Class = C;
    static constexpr bool bMember = true;
};

template<typename C, typename R, typename... A>
struct TFunctionTraits<R (C::*)(A...) const> : TFunctionTraits<R (*)(A...)>
{
    using Class = C;
    static constexpr bool bMember = true;
    static constexpr bool bConst = true;
};

// Set while a registered event is probed at start-up: raising it then only records its name.
struct FEventProbe
{
    FName Raised;
    const std::type_info* Block = nullptr;
};
inline thread_local FEventProbe* GActiveEventProbe = nullptr;

// Reports an event raised with a parameter block that its content implementation does not take.
void ReportEventSignatureMismatch(const UObject* Object, FName EventName);

// Calls Fn on Self with the block's parameters (as lvalues, so references write back).
template<auto Fn, typename Self, typename Block>
void CallWithBlock(Self* Object, Block& B)
{
    using Traits = TFunctionTraits<decltype(Fn)>;
    auto Invoke = [&](auto&... Args) -> decltype(auto) {
        if constexpr (Traits::bMember)
            return (Object->*Fn)(Args...);
        else
            return Fn(Args...);
    };
    if constexpr (std::is_void_v<typename Traits::Return>)
        std::apply(Invoke, B.Params);
    else
        B.ReturnValue = std::apply(Invoke, B.Params);
}

template<typename C>
C* CastSelf(UObject* Object)
{
    if constexpr (std::is_base_of_v<UObject, C>)
        return static_cast<C*>(Object);
    else
        return dynamic_cast<C*>(Object); // interface side
}

// The native body of a reflected function.
template<auto Fn>
void NativeThunk(UObject* Object, void* Parms)
{
    using Traits = TFunctionTraits<decltype(Fn)>;
    auto& B = *static_cast<typename Traits::Block*>(Parms);
    if constexpr (Traits::bMember)
    {
        auto* Self = CastSelf<std::remove_const_t<typename Traits::Class>>(Object);
        if (Self)
            CallWithBlock<Fn>(Self, B);
    }
    else
    {
        CallWithBlock<Fn>(static_cast<void*>(nullptr), B);
    }
}

// After a content implementation ran, copies the block's values back into the caller's
// out parameters (those declared as non-const references).
template<typename Declared, typename Tuple, size_t... I, typename... P>
void WriteBackOutParams(Tuple& Params, std::index_sequence<I...>, P&&... Args)
{
    (
        [&] {
            using D = std::tuple_element_t<I, Declared>;
            if constexpr (std::is_lvalue_reference_v<D> && !std::is_const_v<std::remove_reference_t<D>>)
                Args = std::get<I>(Params);
        }(),
        ...);
}

// Lambda traits for typed content implementations: (Self*, Params...) -> R.
template<typename L>
struct TLambdaTraits : TLambdaTraits<decltype(&L::operator())>
{};
template<typename L, typename R, typename S, typename... A>
struct TLambdaTraits<R (L::*)(S, A...) const>
{
    using Self = std::remove_pointer_t<S>;
    using Block = TParamBlock<R, TParam<A>...>;
    using Return = R;
};
template<typename L, typename R, typename S, typename... A>
struct TLambdaTraits<R (L::*)(S, A...)> : TLambdaTraits<R (L::*)(S, A...) const>
{};

template<typename Lambda>
FContentOverride MakeContentOverride(Lambda Body)
{
    using Traits = TLambdaTraits<Lambda>;
    FContentOverride O;
    O.ParamsType = typeid(typename Traits::Block);
    O.Invoke = [Body](UObject* Object, void* Parms) mutable {
        auto& B = *static_cast<typename Traits::Block*>(Parms);
        auto* Self = CastSelf<typename Traits::Self>(Object);
        auto Call = [&](auto&... Args) -> decltype(auto) { return Body(Self, Args...); };
        if constexpr (std::is_void_v<typename Traits::Return>)
            std::apply(Call, B.Params);
        else
            B.ReturnValue = std::apply(Call, B.Params);
    };
    return O;
}
} // namespace UE::Reflection

enum class ECallResult : uint8
{
    Ran,            // the function ran (it may have returned nothing)
    NoSuchFunction, // the object's class has no function of that name
    WrongSignature, // the function exists but takes another parameter block
    NotImplemented, // an event that neither content nor native code implements
};

// Calls a reflected function by name. Signature names the parameters and result as declared
// (reference markings are ignored): CallFunctionByName<void(FString, bool)>(Obj, "SetX", S, true).
template<typename Sig>
struct TFunctionCall;

template<typename R, typename... A>
struct TFunctionCall<R(A...)>
{
    using Block = TParamBlock<R, UE::Reflection::TParam<A>...>;
    static ECallResult Run(UObject* Object, FName Name, Block& B)
    {
        if (!Object)
            return ECallResult::NoSuchFunction;
        UFunction* F = Object->FindFunction(Name);
        if (!F)
            return ECallResult::NoSuchFunction;
        if (F->ParamsType != typeid(Block))
            return ECallResult::WrongSignature;
        if (!F->Native && !Object->GetClass()->FindContentOverride(F->Name))
            return ECallResult::NotImplemented;
        Object->ProcessEvent(F, &B);
        return ECallResult::Ran;
    }
};

template<typename Sig, typename... P>
ECallResult CallFunctionByName(UObject* Object, FName Name, P&&... Args)
{
    typename TFunctionCall<Sig>::Block B{{std::forward<P>(Args)...}};
    return TFunctionCall<Sig>::Run(Object, Name, B);
}

namespace UE
{
// Raises a Blueprint-implementable event: the content implementation runs when the object's
// class has one; otherwise nothing happens and a result, if any, is its default value.
template<auto Fn, typename Self, typename... P>
auto RaiseEvent(Self* Object, const FName& Name, P&&... Args) ->
    typename Reflection::TFunctionTraits<decltype(Fn)>::Return
{
    using Traits = Reflection::TFunctionTraits<decltype(Fn)>;
    using R = typename Traits::Return;
    UObject* Obj = const_cast<UObject*>(static_cast<const UObject*>(Object));
    if (Reflection::FEventProbe* Probe = Reflection::GActiveEventProbe) [[unlikely]]
    {
        Probe->Raised = Name;
        Probe->Block = &typeid(typename Traits::Block);
        if constexpr (!std::is_void_v<R>)
            return R{};
        else
            return;
    }
    if (const FContentOverride* O = Obj->GetClass()->FindContentOverride(Name))
    {
        if (O->ParamsType != typeid(typename Traits::Block)) [[unlikely]]
        {
            Reflection::ReportEventSignatureMismatch(Obj, Name);
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        FObjectCallScope Running(Obj);
        typename Traits::Block B{{Args...}};
        O->Invoke(Obj, &B);
        Reflection::WriteBackOutParams<typename Traits::Declared>(B.Params, std::index_sequence_for<P...>{}, Args...);
        if constexpr (!std::is_void_v<R>)
            return B.ReturnValue;
        else
            return;
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

// Raises a Blueprint-native event: the content implementation when there is one, else Native().
template<auto Fn, typename Self, typename NativeFn, typename... P>
auto RaiseNativeEvent(Self* Object, const FName& Name, NativeFn&& Native, P&&... Args) ->
    typename Reflection::TFunctionTraits<decltype(Fn)>::Return
{
    using Traits = Reflection::TFunctionTraits<decltype(Fn)>;
    UObject* Obj = const_cast<UObject*>(static_cast<const UObject*>(Object));
    const FContentOverride* O = Obj->GetClass()->FindContentOverride(Name);
    if (O && O->ParamsType != typeid(typename Traits::Block)) [[unlikely]]
    {
        Reflection::ReportEventSignatureMismatch(Obj, Name);
        O = nullptr;
    }
    if (O)
    {
        FObjectCallScope Running(Obj);
        typename Traits::Block B{{Args...}};
        O->Invoke(Obj, &B);
        Reflection::WriteBackOutParams<typename Traits::Declared>(B.Params, std::index_sequence_for<P...>{}, Args...);
        if constexpr (!std::is_void_v<typename Traits::Return>)
            return B.ReturnValue;
        else
            return;
    }
    return Native();
}

// Calls an interface's Blueprint-native event on an object: the content implementation when
// the object's class has one, else Impl (a virtual of the interface's native side) when the
// object implements the interface natively, else nothing (a result is then its default).
template<auto Impl, typename... P>
auto ExecuteInterfaceEvent(UObject* Object, const FName& Name, P&&... Args) ->
    typename Reflection::TFunctionTraits<decltype(Impl)>::Return
{
    using Traits = Reflection::TFunctionTraits<decltype(Impl)>;
    using R = typename Traits::Return;
    auto Native = [&]() -> R {
        if (auto* Implementer = dynamic_cast<typename Traits::Class*>(Object))
            return (Implementer->*Impl)(Args...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    };
    return RaiseNativeEvent<Impl>(Object, Name, Native, std::forward<P>(Args)...);
}
} // namespace UE

// Body of a Blueprint-implementable event declared in a class with UCLASS_BODY.
#define BLUEPRINT_EVENT_BODY(Func, ...)                                                                                \
    static const FName EventName__##Func(#Func);                                                                       \
    return ::UE::RaiseEvent<&ThisClass::Func>(this, EventName__##Func, ##__VA_ARGS__)

// Body of a Blueprint-native event whose native default is Func##_Implementation.
#define NATIVE_EVENT_BODY(Func, ...)                                                                                   \
    static const FName EventName__##Func(#Func);                                                                       \
    return ::UE::RaiseNativeEvent<&ThisClass::Func>(                                                                   \
        this, EventName__##Func, [&]() { return this->Func##_Implementation(__VA_ARGS__); }, ##__VA_ARGS__)

// Body of an interface's dispatcher, a static function of its native side:
//   static void Execute_OnThing(UObject* O, int32 X) { INTERFACE_EXECUTE_BODY(IThingInterface, OnThing, O, X); }
// The interface's class registers the event (NativeEvent<&IThingInterface::OnThing_Implementation>)
// so that content can implement it.
#define INTERFACE_EXECUTE_BODY(Interface, Func, Object, ...)                                                           \
    static const FName EventName__##Func(#Func);                                                                       \
    return ::UE::ExecuteInterfaceEvent<&Interface::Func##_Implementation>(Object, EventName__##Func, ##__VA_ARGS__)

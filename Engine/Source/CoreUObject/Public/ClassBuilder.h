/*
 * Turns C++ members into entries of a UClass's reflection table. MakeNativeClass creates the
 * UClass and stores a RegisterFn; when that is run, it hands a TClassBuilder to T::Register, whose
 * chained calls build an FProperty or UFunction from a member given as a template argument and
 * pass it to the class. A function's parameters are recorded as the type of its parameter block,
 * which ProcessEvent compares before it runs a content override. Events without a native body also
 * get a probe that calls them once with default parameters to learn which name they raise.
 */
#pragma once
#include "ParamBlock.h"
#include <initializer_list>

namespace UE::Reflection
{
FString TypeNameOf(std::type_index Type);
} // namespace UE::Reflection

// Fills a class's reflection table; each class's Register function receives one.
//   B.Property<&AFoo::Bar>("Bar", CPF_EditAnywhere | CPF_BlueprintReadWrite)
//    .Function<&AFoo::Do>("Do", {"paramA"}, FUNC_BlueprintCallable | FUNC_Public)
//    .Event<&AFoo::OnThing>("OnThing", {"thing"}, FUNC_Protected)
//    .NativeEvent<&AFoo::OnX_Implementation>("OnX", {}, FUNC_Public)
//    .Implements<UBazInterface, IBazInterface>();
template<typename C>
class TClassBuilder
{
public:
    explicit TClassBuilder(UClass* InClass) : Class(InClass) {}
    UClass* GetClass() const { return Class; }

    TClassBuilder& ClassFlags(EClassFlags Flags)
    {
        Class->ClassFlags |= Flags;
        return *this;
    }

    template<auto Member>
    TClassBuilder& Property(const char* Name, EPropertyFlags Flags = CPF_None)
    {
        using Traits = MemberTraits<decltype(Member)>;
        auto P = std::make_unique<FProperty>();
        P->Name = FName(Name);
        P->PropertyFlags = Flags;
        P->ValueType = typeid(typename Traits::Value);
        P->TypeName = UE::Reflection::TypeNameOf(typeid(typename Traits::Value));
        // Member is a template argument, so the lambda captures nothing and converts to the plain
        // FAddressOf pointer. Object must really be an Owner: the static_cast checks nothing at
        // run time.
        P->AddressOf = [](UObject* Object) -> void* {
            return &(static_cast<typename Traits::Owner*>(Object)->*Member);
        };
        P->VisitReferences = UE::GC::VisitorOf<typename Traits::Value>();
        // A type without copy assignment leaves CopyValue null, so test the pointer before copying
        // through it.
        if constexpr (std::is_copy_assignable_v<typename Traits::Value>)
            P->CopyValue = [](void* Dest, const void* Src) {
                using V = typename Traits::Value;
                *static_cast<V*>(Dest) = *static_cast<const V*>(Src);
            };
        Class->AddProperty(std::move(P));
        return *this;
    }

    template<auto Fn>
    TClassBuilder& Function(const char* Name, std::initializer_list<const char*> Params = {},
                            EFunctionFlags Flags = FUNC_BlueprintCallable | FUNC_Public)
    {
        AddFunction<Fn>(Name, Params, Flags | FUNC_Native, &UE::Reflection::NativeThunk<Fn>);
        return *this;
    }

    // An event with no native body: content implements it, raising it elsewhere does nothing.
    template<auto Fn>
    TClassBuilder& Event(const char* Name, std::initializer_list<const char*> Params = {},
                         EFunctionFlags Flags = FUNC_Public)
    {
        // The null invoker is what makes a raise without a content override do nothing:
        // ProcessEvent calls Native only when it is set.
        UFunction* F = AddFunction<Fn>(Name, Params, Flags | FUNC_BlueprintEvent, nullptr);
        F->Probe = &ProbeEvent<Fn>;
        return *this;
    }

    // An event with a native default (Impl) that content may replace.
    template<auto Impl>
    TClassBuilder& NativeEvent(const char* Name, std::initializer_list<const char*> Params = {},
                               EFunctionFlags Flags = FUNC_Public)
    {
        // The thunk becomes Native, which ProcessEvent runs when it finds no content override with
        // the same parameter block. No probe is set, so Name is not compared with the member here.
        AddFunction<Impl>(Name, Params, Flags | FUNC_BlueprintNativeEvent | FUNC_Native,
                          &UE::Reflection::NativeThunk<Impl>);
        return *this;
    }

    template<typename UInterfaceType, typename IInterfaceType>
    TClassBuilder& Implements()
    {
        static_assert(std::is_base_of_v<IInterfaceType, C>, "the class must inherit the interface's native side");
        // The cast goes down to C first and then to the interface, since with multiple inheritance
        // the interface part can sit at another address than the UObject. The void* must be cast
        // back to IInterfaceType* and to no other type.
        Class->AddInterface(UInterfaceType::StaticClass(), [](UObject* Object) -> void* {
            return static_cast<IInterfaceType*>(static_cast<C*>(Object));
        });
        return *this;
    }

private:
    template<typename M>
    struct MemberTraits;
    // For a member of type int32 AFoo::*, Owner is AFoo and Value is int32. A member inherited
    // from a base gives that base as Owner, even when written through the derived class.
    template<typename O, typename V>
    struct MemberTraits<V O::*>
    {
        using Owner = O;
        using Value = V;
    };

    template<auto Fn>
    static FName ProbeEvent(UObject* Object, const std::type_info*& RaisedBlock)
    {
        using Traits = UE::Reflection::TFunctionTraits<decltype(Fn)>;
        // The call needs a value for each parameter, so static functions and blocks that cannot be
        // default-constructed are not probed and give NAME_None.
        if constexpr (Traits::bMember && std::is_default_constructible_v<typename Traits::Block>)
        {
            auto* Self = UE::Reflection::CastSelf<std::remove_const_t<typename Traits::Class>>(Object);
            if (!Self)
                return NAME_None;
            UE::Reflection::FEventProbe Probe;
            // Put back after the call, so a probe that runs inside another leaves the outer one
            // active.
            UE::Reflection::FEventProbe* Saved = UE::Reflection::GActiveEventProbe;
            UE::Reflection::GActiveEventProbe = &Probe;
            typename Traits::Block B{};
            // The arguments are the block's own parameters, passed as lvalues so that reference
            // parameters can bind to them; a returned value is dropped.
            std::apply([&](auto&... Args) { (void)(Self->*Fn)(Args...); }, B.Params);
            UE::Reflection::GActiveEventProbe = Saved;
            RaisedBlock = Probe.Block;
            return Probe.Raised;
        }
        else
            return NAME_None;
    }

    template<auto Fn>
    UFunction* AddFunction(const char* Name, std::initializer_list<const char*> Params, EFunctionFlags Flags,
                           UFunction::FInvoker Invoker)
    {
        using Traits = UE::Reflection::TFunctionTraits<decltype(Fn)>;
        auto F = std::make_unique<UFunction>();
        F->Name = FName(Name);
        // FUNC_Static and FUNC_Const follow from the function's type, so Register need not pass
        // them: a const member gets FUNC_Const, a static function FUNC_Static.
        F->FunctionFlags =
            Flags | (Traits::bMember ? 0u : uint32(FUNC_Static)) | (Traits::bConst ? uint32(FUNC_Const) : 0u);
        for (const char* P : Params)
            F->ParamNames.Add(FName(P));
        F->ParamsType = typeid(typename Traits::Block);
        F->Native = Invoker;
        // Checked before the class receives the function. One name for a two-parameter member
        // compares 1 with 2 and stops the program.
        CheckArity(Name, Params.size(), Traits::Arity);
        UFunction* Added = F.get();
        Class->AddFunction(std::move(F));
        return Added;
    }
    static void CheckArity(const char* Name, size_t Given, size_t Expected);

    UClass* Class;
};

template<typename C>
void TClassBuilder<C>::CheckArity(const char* Name, size_t Given, size_t Expected)
{
    if (Given != Expected)
    {
        UE_LOG(LogEngine, Fatal, "%s::%s: %zu parameter names for %zu parameters", *C::StaticClass()->GetName(), Name,
               Given, Expected);
        std::abort();
    }
}

template<typename T>
UClass* UE::Reflection::MakeNativeClass(const char* NativeName, const char* Module)
{
    auto* Class = new UClass(NativeName, ReflectedNameOf(NativeName), Module);
    Class->ClassFlags |= CLASS_Native;
    // An abstract type, or one without a default constructor, keeps a null Factory: it can be
    // reflected but not made through its class.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        Class->Factory = []() -> UObject* { return new T(); };
    // UObject is the root and keeps a null SuperClass, which also ends the walk from each class to
    // its parent's StaticClass().
    if constexpr (!std::is_same_v<T, UObject>)
        Class->SuperClass = T::Super::StaticClass();
    // Only stored here: nothing is registered until RegisterFn is called with the class.
    Class->RegisterFn = [](UClass* C) {
        TClassBuilder<T> B(C);
        T::Register(B);
    };
    return Class;
}

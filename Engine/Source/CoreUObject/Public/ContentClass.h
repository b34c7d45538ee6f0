#pragma once
#include "ParamBlock.h"

namespace UE::Content
{
// Makes a content class: a runtime subclass of Parent (native or content) with a name and an asset path.
UClass* MakeContentClass(const FString& Name, const FString& Path, UClass* Parent);
// Stops start-up with a message: content that does not fit its native class.
[[noreturn]] void DefinitionError(const FString& Message);
const FProperty* FindPropertyChecked(UClass* Class, const char* Name, std::type_index Type);
UFunction* FindEventChecked(UClass* Class, const char* Name, std::type_index BlockType);

// Content definitions run at engine start, after the native classes are built and before the
// class default objects are made. Register them at file scope with a FContentRegistrar.
struct FContentRegistrar
{
    explicit FContentRegistrar(void (*Define)());
};
void RunContentDefinitions(); // idempotent
} // namespace UE::Content

// Defines a content class of TNative:
//   TContentClass<AWispenStateManager>("BP_StateManager", "/Game/BP_StateManager")
//       .Default("OfflineMode", true)
//       .On("EventExecuteNetworkSequenceAction", [](AWispenStateManager* Self, ENetworkSequence S) {...});
// Names and signatures are checked here, so a mismatch stops start-up instead of failing later.
template<typename TNative>
class TContentClass
{
public:
    explicit TContentClass(const FString& Name, const FString& Path = FString(),
                           UClass* Parent = TNative::StaticClass())
        : Class(UE::Content::MakeContentClass(Name, Path, Parent))
    {
        if (!Parent->IsChildOf(TNative::StaticClass()))
            UE::Content::DefinitionError(Name + ": parent is not a " + TNative::StaticClass()->GetName());
    }

    template<typename V>
    TContentClass& Default(const char* PropertyName, V Value)
    {
        const FProperty* P = UE::Content::FindPropertyChecked(Class, PropertyName, typeid(V));
        Class->AddConstructionStep([P, Value](UObject* Object) { *static_cast<V*>(P->AddressOf(Object)) = Value; });
        return *this;
    }

    // A typed content implementation of an event: (TNative* Self, parameters...) -> result.
    template<typename Lambda>
    TContentClass& On(const char* EventName, Lambda Body)
    {
        FContentOverride O = UE::Reflection::MakeContentOverride(std::move(Body));
        UE::Content::FindEventChecked(Class, EventName, O.ParamsType);
        Class->AddContentOverride(FName(EventName), std::move(O));
        return *this;
    }

    // Declares an interface that content implements (its operations given with On).
    TContentClass& Implements(UClass* Interface)
    {
        UE::Reflection::EnsureBuilt(Interface); // content may be defined before engine start
        Class->AddInterface(Interface, nullptr);
        return *this;
    }

    // Extra construction work of this content class (component set-up and the like).
    TContentClass& OnConstruct(std::function<void(TNative*)> Step)
    {
        Class->AddConstructionStep([Step](UObject* Object) { Step(static_cast<TNative*>(Object)); });
        return *this;
    }

    UClass* Get() const { return Class; }
    operator UClass*() const { return Class; }

private:
    UClass* Class;
};

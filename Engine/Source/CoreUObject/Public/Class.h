#pragma once
#include "GarbageCollection.h"
#include "Object.h"
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class UClass;

// A reflected function: its name, flags, parameter names and the type of the parameter block
// that a call must pass (see ParamBlock.h).
class UFunction
{
public:
    using FInvoker = void (*)(UObject* Object, void* Parms);

    FName Name;
    uint32 FunctionFlags = FUNC_None;
    TArray<FName> ParamNames;
    std::type_index ParamsType = typeid(void);
    UClass* Owner = nullptr;
    FInvoker Native = nullptr; // null for events that only content implements
    // Events: calls the member on an object with default parameters while raising is switched
    // off, and gives the name and parameter block it raises, so a registration whose name and
    // member disagree fails at start-up.
    using FEventProbe = FName (*)(UObject* Object, const std::type_info*& RaisedBlock);
    FEventProbe Probe = nullptr;

    bool HasAnyFunctionFlags(EFunctionFlags F) const { return (FunctionFlags & F) != 0; }
    FString GetName() const { return Name.ToString(); }
};

// A reflected property: name, flags, value type, and where it lives in an object.
class FProperty
{
public:
    using FAddressOf = void* (*)(UObject* Object);
    using FCopyValue = void (*)(void* Dest, const void* Src);

    FName Name;
    uint64 PropertyFlags = CPF_None;
    std::type_index ValueType = typeid(void);
    FString TypeName;
    FAddressOf AddressOf = nullptr;
    FCopyValue CopyValue = nullptr;                     // one value by the type's own copy
    UE::GC::FVisitReferences VisitReferences = nullptr; // null when the type cannot hold an object

    bool HasAnyPropertyFlags(EPropertyFlags F) const { return (PropertyFlags & F) != 0; }
    template<typename T>
    T* ContainerPtrToValuePtr(UObject* Object) const
    {
        return ValueType == typeid(T) ? static_cast<T*>(AddressOf(Object)) : nullptr;
    }
    FString GetName() const { return Name.ToString(); }
};

// A content implementation of an event: a typed body behind the event's parameter block.
struct FContentOverride
{
    std::type_index ParamsType = typeid(void);
    std::function<void(UObject*, void*)> Invoke;
};

class UClass
{
public:
    using FFactory = UObject* (*)();
    using FInterfaceCast = void* (*)(UObject*);

    UClass(FString InNativeName, FString InName, const char* InModule)
        : NativeName(std::move(InNativeName)), Name(std::move(InName)), ModuleName(InModule)
    {}

    FString GetName() const { return Name.ToString(); }
    FName GetFName() const { return Name; }
    const FString& GetNativeName() const { return NativeName; }
    FString GetPackageName() const { return FString("/Script/") + ModuleName; }
    FString GetPathName() const { return PathName.IsEmpty() ? GetPackageName() + "." + GetName() : PathName; }
    UClass* GetSuperClass() const { return SuperClass; }
    bool IsChildOf(const UClass* Base) const;
    template<typename T>
    bool IsChildOf() const
    {
        return IsChildOf(T::StaticClass());
    }
    bool HasAnyClassFlags(EClassFlags F) const { return (ClassFlags & F) != 0; }
    bool IsContentClass() const { return HasAnyClassFlags(CLASS_CompiledFromBlueprint); }
    bool ImplementsInterface(const UClass* Interface) const;
    UObject* GetDefaultObject() const { return DefaultObject; }
    template<typename T>
    T* GetDefaultObject() const
    {
        return static_cast<T*>(DefaultObject);
    }
    UClass* GetNativeClass(); // this class, or the nearest native ancestor of a content class

    // This class, its ancestors, its interfaces; a small direct-mapped cache answers repeated names.
    UFunction* FindFunctionByName(FName FuncName) const
    {
        const FFunctionCacheEntry& E = FastFunctionCache[FastCacheSlot(FuncName)];
        return E.bSet && E.Name == FuncName ? E.Function : FindFunctionByNameSlow(FuncName);
    }
    const FProperty* FindPropertyByName(FName PropName) const;
    const TArray<const FProperty*>& GetProperties() const { return PropertyList; } // own and inherited, base first
    // The properties whose type can hold an object, for the collector.
    const TArray<const FProperty*>& GetReferenceProperties() const { return ReferenceList; }
    const TArray<UFunction*>& GetOwnFunctions() const { return FunctionList; }
    const TArray<UClass*>& GetInterfaces() const { return Interfaces; }

    // Whether content may implement this class's events (it is a content class); when not, a
    // reflected call goes straight to the native body.
    bool HasContentOverrides() const { return bAnyContentOverride; }
    // The content implementation of an event, searched from this class up; null when none.
    const FContentOverride* FindContentOverride(FName EventName) const
    {
        return bAnyContentOverride ? FindContentOverrideSlow(EventName) : nullptr;
    }

    // Building (engine start, content definition).
    UClass* SuperClass = nullptr;
    uint32 ClassFlags = CLASS_None;
    FFactory Factory = nullptr;            // native classes that can be made
    void (*RegisterFn)(UClass*) = nullptr; // fills the reflection table (native classes)
    FString PathName;                      // content classes: their asset path
    void AddFunction(std::unique_ptr<UFunction> F);
    void AddProperty(std::unique_ptr<FProperty> P);
    void AddInterface(UClass* Interface, FInterfaceCast Cast);
    void AddContentOverride(FName EventName, FContentOverride Override);
    void AddConstructionStep(std::function<void(UObject*)> Step) { ConstructionSteps.push_back(std::move(Step)); }
    void FinishBuilding(); // after the super class is built
    void ApplyConstructionSteps(UObject* Object) const;
    void SetDefaultObject(UObject* O) { DefaultObject = O; }
    bool IsBuilt() const { return bBuilt; }
    // 0, 1, 2, ... for the names of this class's objects; after FName::MaxNumber, 0 again.
    int32 NextInstanceNumber()
    {
        const int32 N = InstanceCounter;
        InstanceCounter = N == FName::MaxNumber ? 0 : N + 1;
        return N;
    }

private:
    const FContentOverride* FindContentOverrideSlow(FName EventName) const;
    UFunction* FindFunctionByNameSlow(FName FuncName) const;
    void ClearFunctionCaches();

    struct FFunctionCacheEntry
    {
        FName Name;
        bool bSet = false;
        UFunction* Function = nullptr;
    };
    static constexpr size_t FastFunctionCacheSize = 16;
    static size_t FastCacheSlot(FName Name)
    {
        return static_cast<uint32>(Name.GetComparisonIndex()) & (FastFunctionCacheSize - 1);
    }
    mutable FFunctionCacheEntry FastFunctionCache[FastFunctionCacheSize];

    FString NativeName;
    FName Name;
    const char* ModuleName;
    bool bBuilt = false;
    bool bAnyContentOverride = false;
    int32 InstanceCounter = 0;
    UObject* DefaultObject = nullptr;
    TArray<UFunction*> FunctionList;
    std::vector<std::unique_ptr<UFunction>> OwnedFunctions;
    std::vector<std::unique_ptr<FProperty>> OwnedProperties;
    TArray<const FProperty*> PropertyList;
    TArray<const FProperty*> ReferenceList;
    TArray<UClass*> Interfaces;
    std::unordered_map<FName, FContentOverride> ContentOverrides;
    std::vector<std::function<void(UObject*)>> ConstructionSteps;
    mutable std::unordered_map<FName, UFunction*> FunctionCache;
    mutable std::unordered_map<FName, const FContentOverride*> OverrideCache;
};

inline void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    if (!Function)
        return;
    FObjectCallScope Running(this);
    if (ClassPrivate->HasContentOverrides()) [[unlikely]]
    {
        const FContentOverride* O = ClassPrivate->FindContentOverride(Function->Name);
        if (O && O->ParamsType == Function->ParamsType)
        {
            O->Invoke(this, Parms);
            return;
        }
    }
    if (Function->Native)
        Function->Native(this, Parms);
}

template<typename T>
class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(UClass* InClass) : Class(InClass) {}
    UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
    operator UClass*() const { return Get(); }
    UClass* operator*() const { return Get(); }
    UClass* operator->() const { return Get(); }
    bool operator==(const TSubclassOf&) const = default;

private:
    UClass* Class = nullptr;
};

// Interfaces: the reflected interface type derives from UInterface; its native side is a plain
// class (I-prefix) that implementers inherit.
class UInterface : public UObject
{
    UCLASS_BODY(UInterface, UObject)
};

// The registry of classes, built parent-first at engine start.
namespace UE::Reflection
{
struct FClassRegistrar
{
    explicit FClassRegistrar(UClass* (*StaticClassFn)());
};
void BuildAllClasses(); // idempotent
bool AreClassesBuilt();
UClass* FindClass(FName Name);                // by reflected name ("WispenStateManager")
UClass* FindClassByPath(const FString& Path); // native "/Script/Module.Name" or a content asset path
void RegisterContentClass(UClass* Class);
void EnsureBuilt(UClass* Class); // builds a class (and its parents) ahead of engine start
const TArray<UClass*>& AllClasses();
FString ReflectedNameOf(const char* NativeName);
// Stops start-up: a class whose registration contradicts itself.
[[noreturn]] void RegistrationError(const UClass& Class, const FString& Message);
// Runs each registered event's probe on the class default object (start-up).
void CheckEventRegistrations(UClass* Class);

template<typename T>
UClass* MakeNativeClass(const char* NativeName, const char* Module);
} // namespace UE::Reflection

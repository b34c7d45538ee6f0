/*
 * Answers questions about classes at run time (ancestry, interfaces, functions, properties,
 * content overrides) and builds and registers those classes. Registrars queue class getters, and
 * BuildAllClasses then builds each class after its superclass, running its register function and
 * merging in the inherited properties. Function and override lookups walk the superclass chain
 * once and remember the result, so code that adds functions, interfaces or overrides has to clear
 * those caches. Registration mistakes abort the process.
 */
#include "Class.h"
#include "ClassBuilder.h"
#include "UObjectGlobals.h"
#include <cctype>
#include <cstring>

bool UClass::IsChildOf(const UClass* Base) const
{
    for (const UClass* C = this; C; C = C->SuperClass)
        if (C == Base)
            return true;
    return false;
}

// An interface derived from the one asked for counts too, because each listed interface is tested
// with IsChildOf.
bool UClass::ImplementsInterface(const UClass* Interface) const
{
    for (const UClass* C = this; C; C = C->SuperClass)
        for (const UClass* I : C->Interfaces)
            if (I->IsChildOf(Interface))
                return true;
    return false;
}

// Content classes lack CLASS_Native, so this climbs to the C++ class whose factory can construct
// their objects.
UClass* UClass::GetNativeClass()
{
    UClass* C = this;
    while (C && !C->HasAnyClassFlags(CLASS_Native))
        C = C->SuperClass;
    return C;
}

void UClass::ClearFunctionCaches()
{
    FunctionCache.clear();
    for (FFunctionCacheEntry& E : FastFunctionCache)
        E = FFunctionCacheEntry();
}

// Fills two caches: FunctionCache, and the one FastFunctionCache slot the name maps to, which
// another name with the same slot overwrites. Each class is searched before its superclass, and
// its own functions before its interfaces, so an override hides the inherited function.
UFunction* UClass::FindFunctionByNameSlow(FName FuncName) const
{
    FFunctionCacheEntry& Fast = FastFunctionCache[FastCacheSlot(FuncName)];
    if (auto It = FunctionCache.find(FuncName); It != FunctionCache.end())
    {
        Fast = {FuncName, true, It->second};
        return It->second;
    }
    UFunction* Found = nullptr;
    for (const UClass* C = this; C && !Found; C = C->SuperClass)
    {
        for (UFunction* F : C->FunctionList)
            if (F->Name == FuncName)
            {
                Found = F;
                break;
            }
        for (size_t I = 0; !Found && I < C->Interfaces.size(); ++I)
            Found = C->Interfaces[I]->FindFunctionByName(FuncName);
    }
    // A null result is stored too, so a missing name costs only one walk.
    FunctionCache.emplace(FuncName, Found);
    Fast = {FuncName, true, Found};
    return Found;
}

const FProperty* UClass::FindPropertyByName(FName PropName) const
{
    for (const FProperty* P : PropertyList)
        if (P->Name == PropName)
            return P;
    return nullptr;
}

const FContentOverride* UClass::FindContentOverrideSlow(FName EventName) const
{
    if (auto It = OverrideCache.find(EventName); It != OverrideCache.end())
        return It->second;
    const FContentOverride* Found = nullptr;
    // The nearest override wins, and the walk ends at the first class that is not a content class.
    for (const UClass* C = this; C && C->IsContentClass() && !Found; C = C->SuperClass)
        if (auto It = C->ContentOverrides.find(EventName); It != C->ContentOverrides.end())
            Found = &It->second;
    OverrideCache.emplace(EventName, Found);
    return Found;
}

void UClass::AddFunction(std::unique_ptr<UFunction> F)
{
    for (const UFunction* Old : FunctionList)
        if (Old->Name == F->Name)
            UE::Reflection::RegistrationError(*this, "function " + F->GetName() + " is registered twice");
    F->Owner = this;
    FunctionList.Add(F.get());
    OwnedFunctions.push_back(std::move(F));
    ClearFunctionCaches();
}

void UClass::AddProperty(std::unique_ptr<FProperty> P)
{
    for (const FProperty* Old : PropertyList)
        if (Old->Name == P->Name)
            UE::Reflection::RegistrationError(*this, "property " + P->GetName() + " is registered twice");
    PropertyList.Add(P.get());
    OwnedProperties.push_back(std::move(P));
}

void UClass::AddInterface(UClass* Interface, FInterfaceCast)
{
    Interfaces.AddUnique(Interface);
    ClearFunctionCaches();
}

void UClass::AddContentOverride(FName EventName, FContentOverride Override)
{
    ContentOverrides[EventName] = std::move(Override);
    // Classes derived from this one may have cached a miss.
    for (UClass* C : UE::Reflection::AllClasses())
        C->OverrideCache.clear();
    // Covers this class when it is not yet in the list of built classes.
    OverrideCache.clear();
}

// Puts inherited properties ahead of the class's own: a parent's A and B and an own C give A, B,
// C. It must run once per class, after the superclass is finished; a second run would add the
// inherited ones again.
void UClass::FinishBuilding()
{
    if (SuperClass)
    {
        TArray<const FProperty*> Own = std::move(PropertyList);
        PropertyList = SuperClass->PropertyList;
        PropertyList.Append(Own);
    }
    ReferenceList.Empty();
    for (const FProperty* P : PropertyList)
        if (P->VisitReferences)
            ReferenceList.Add(P);
    bAnyContentOverride = IsContentClass();
    bBuilt = true;
}

// Runs the steps of the topmost content class first, so a derived class can change what its parent
// set up.
void UClass::ApplyConstructionSteps(UObject* Object) const
{
    if (!IsContentClass())
        return;
    if (SuperClass)
        SuperClass->ApplyConstructionSteps(Object);
    for (const auto& Step : ConstructionSteps)
        Step(Object);
}

namespace
{
struct FRegistry
{
    std::vector<UClass* (*)()> Pending;
    TArray<UClass*> Built;
    bool bBuilt = false;
};

// Created on first use, because registrars in other source files may run during static
// initialisation before this file's globals exist.
FRegistry& Registry()
{
    static FRegistry R;
    return R;
}

void Build(UClass* C)
{
    if (C->IsBuilt())
        return;
    // The superclass must be complete first, as FinishBuilding copies its property list. This also
    // puts parents before children in Built.
    if (C->SuperClass)
        Build(C->SuperClass);
    if (C->RegisterFn)
        C->RegisterFn(C);
    C->FinishBuilding();
    Registry().Built.Add(C);
}
} // namespace

void UE::Reflection::RegistrationError(const UClass& Class, const FString& Message)
{
    UE_LOG(LogEngine, Fatal, "Registration error in %s: %s", *Class.GetName(), *Message);
    std::abort();
}

// Runs each own function's Probe on the default object to learn which event it raises and with
// what parameter block, and aborts if either differs from the registration. Without a default
// object nothing is checked.
void UE::Reflection::CheckEventRegistrations(UClass* Class)
{
    UObject* Default = Class->GetDefaultObject();
    if (!Default)
        return;
    for (const UFunction* F : Class->GetOwnFunctions())
    {
        if (!F->Probe)
            continue;
        const std::type_info* Block = nullptr;
        const FName Raised = F->Probe(Default, Block);
        if (Raised.IsNone())
            continue; // a body that raises nothing by name
        if (!(Raised == F->Name))
            RegistrationError(*Class, "event " + F->GetName() + " is registered with the member that raises " +
                                          Raised.ToString());
        if (Block && F->ParamsType != *Block)
            RegistrationError(*Class, "event " + F->GetName() + " raises another parameter block than it registers");
    }
}

void UE::Reflection::ReportEventSignatureMismatch(const UObject* Object, FName EventName)
{
    UE_LOG(LogEngine, Error, "%s: event %s raised with parameters its implementation does not take; not run",
           *Object->GetClass()->GetName(), *EventName.ToString());
}

UE::Reflection::FClassRegistrar::FClassRegistrar(UClass* (*StaticClassFn)())
{
    FRegistry& R = Registry();
    R.Pending.push_back(StaticClassFn);
    if (R.bBuilt) // a class registered after start-up (a test's own class)
    {
        UClass* Class = StaticClassFn();
        Build(Class);
        // Before the object system is initialised the default object is left to Initialize, which
        // creates the ones still lacking.
        if (UE::ObjectSystem::IsInitialized() && !Class->GetDefaultObject())
        {
            Class->SetDefaultObject(StaticConstructObject(Class, nullptr, NAME_None, RF_ClassDefaultObject));
            CheckEventRegistrations(Class);
        }
    }
}

void UE::Reflection::BuildAllClasses()
{
    FRegistry& R = Registry();
    for (auto Fn : R.Pending)
        Build(Fn());
    R.bBuilt = true;
}

bool UE::Reflection::AreClassesBuilt() { return Registry().bBuilt; }

const TArray<UClass*>& UE::Reflection::AllClasses() { return Registry().Built; }

UClass* UE::Reflection::FindClass(FName Name)
{
    for (UClass* C : Registry().Built)
        if (C->GetFName() == Name)
            return C;
    return nullptr;
}

UClass* UE::Reflection::FindClassByPath(const FString& Path)
{
    for (UClass* C : Registry().Built)
        if (C->GetPathName().Equals(Path))
            return C;
    return nullptr;
}

void UE::Reflection::RegisterContentClass(UClass* Class) { Build(Class); }

void UE::Reflection::EnsureBuilt(UClass* Class)
{
    if (Class)
        Build(Class);
}

// EMode gives Mode, while Actor stays whole because its second letter is lower case. The test for
// an empty name is needed because strchr also matches the terminating zero.
FString UE::Reflection::ReflectedNameOf(const char* NativeName)
{
    // AFoo, UFoo, FFoo -> Foo; other names stay as they are.
    if (NativeName[0] && std::strchr("AUFIE", NativeName[0]) && std::isupper(static_cast<unsigned char>(NativeName[1])))
        return FString(NativeName + 1);
    return FString(NativeName);
}

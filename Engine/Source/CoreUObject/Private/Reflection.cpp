/*
 * Keeps the run-time registries of enumerations, records, modules and content definitions, and
 * looks things up in them by name or type. Modules are created by their factory on first load and
 * shut down in reverse order of registration. Content definitions are queued until start-up runs
 * them; they add classes below existing parents, using helpers that check the properties and
 * events they name. A failed content check aborts, whereas a failed lookup or binding returns
 * null.
 */
#include "UObjectGlobals.h"
#include <cxxabi.h>
#include <cstdlib>
#include <cstring>

FString UE::Reflection::TypeNameOf(std::type_index Type)
{
    int Status = 0;
    // The demangler allocates its result with malloc, so it is released with free, which accepts
    // the null of a failed call. The raw type name is used in that case.
    char* Demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
    FString Out(Status == 0 && Demangled ? Demangled : Type.name());
    std::free(Demangled);
    return Out;
}

// Keeps what follows the last "::", so "&AFoo::Bar" gives Bar. The second loop strips the & and
// spaces from text without a qualifier, such as "&Bar".
FName UE::Reflection::FunctionNameFromText(const char* QualifiedText)
{
    const char* Name = QualifiedText;
    for (const char* P = QualifiedText; (P = std::strstr(P, "::")); P += 2)
        Name = P + 2;
    while (*Name == '&' || *Name == ' ')
        ++Name;
    return FName(Name);
}

// A null object returns null silently, while an unknown name or a different parameter block is
// logged. The block types must be identical, not merely convertible.
UFunction* UE::Reflection::FindBindableFunction(UObject* Object, FName Name, const std::type_info& BlockType,
                                                const char* DelegateName)
{
    if (!Object)
        return nullptr;
    UFunction* F = Object->FindFunction(Name);
    if (!F)
    {
        UE_LOG(LogEngine, Error, "Cannot bind %s to %s::%s: no such reflected function", DelegateName,
               *Object->GetClass()->GetName(), *Name.ToString());
        return nullptr;
    }
    if (F->ParamsType != BlockType)
    {
        UE_LOG(LogEngine, Error, "Cannot bind %s to %s::%s: the signatures differ", DelegateName,
               *Object->GetClass()->GetName(), *Name.ToString());
        return nullptr;
    }
    return F;
}

// Enumerations ------------------------------------------------------------------------------

namespace
{
TArray<UEnum*>& Enums()
{
    static TArray<UEnum*> E;
    return E;
}

TArray<UScriptStruct*>& Structs()
{
    static TArray<UScriptStruct*> S;
    return S;
}
} // namespace

// Stores each entry as "Enum::Entry" and appends a generated one. In EMode, MOVE_Walk = 0 and
// MOVE_Fly = 5 share MOVE_, which adds EMode::MOVE_MAX with the value 6. Red and Green have no
// underscore, so EColour gets EColour::EColour_MAX.
UEnum::UEnum(FString InName, const char* InModule, std::initializer_list<std::pair<const char*, int64>> InEntries)
    : Name(std::move(InName)), ModuleName(InModule)
{
    // The generated last entry: the entries' shared "XX_" prefix + "MAX", else "<Enum>_MAX".
    FString Prefix;
    bool bFirst = true;
    for (const auto& [Text, Value] : InEntries)
    {
        FString Entry(Text);
        const int32 Underscore = Entry.Find("_", true);
        FString Mine = Underscore > 0 ? Entry.Left(Underscore + 1) : FString();
        if (bFirst)
            Prefix = Mine;
        else if (!(Mine == Prefix))
            Prefix.Empty();
        bFirst = false;
    }
    // Starting at 0 means that an empty enumeration, or one with only negative values, gets 0 for
    // its last entry.
    int64 Max = 0;
    for (const auto& [Text, Value] : InEntries)
    {
        Entries.Add({FName(Name + "::" + Text), Value});
        Max = std::max(Max, Value + 1);
    }
    const FString MaxName = Prefix.IsEmpty() ? Name + "_MAX" : Prefix + "MAX";
    Entries.Add({FName(Name + "::" + MaxName), Max});
}

FName UEnum::GetNameByValue(int64 Value) const
{
    // The first entry wins when several share a value.
    for (const auto& [EntryName, V] : Entries)
        if (V == Value)
            return EntryName;
    return NAME_None;
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
    const FName N = GetNameByValue(Value);
    if (N.IsNone())
        return FString();
    const FString S = N.ToString();
    const int32 Sep = S.Find("::", true);
    return Sep == INDEX_NONE ? S : S.Mid(Sep + 2);
}

// Accepts "EMode::MOVE_Fly" and "MOVE_Fly" alike, by trying the name as given and with the
// enumeration's name in front. INDEX_NONE means not found, so an entry with that very value looks
// the same as a miss.
int64 UEnum::GetValueByName(FName QualifiedOrShort) const
{
    const FName Qualified(Name + "::" + QualifiedOrShort.ToString());
    for (const auto& [EntryName, V] : Entries)
        if (EntryName == QualifiedOrShort || EntryName == Qualified)
            return V;
    return INDEX_NONE;
}

// The generated last entry is in the list, so its value counts as valid as well.
bool UEnum::IsValidEnumValue(int64 Value) const { return !GetNameByValue(Value).IsNone(); }

void UE::Reflection::RegisterEnum(UEnum* Enum) { Enums().Add(Enum); }

UEnum* UE::Reflection::FindEnum(const FString& Name)
{
    for (UEnum* E : Enums())
        if (E->GetName() == Name)
            return E;
    return nullptr;
}

const TArray<UEnum*>& UE::Reflection::AllEnums() { return Enums(); }

// Records -------------------------------------------------------------------------------------

UScriptStruct::UScriptStruct(FString InNativeName, const char* InModule, std::type_index InType)
    : NativeName(InNativeName), Name(UE::Reflection::ReflectedNameOf(*InNativeName)), ModuleName(InModule), Type(InType)
{}

void UScriptStruct::Add(std::unique_ptr<FProperty> P)
{
    Fields.Add(P.get());
    if (P->VisitReferences)
        ReferenceFields.Add(P.get());
    Owned.Add(std::move(P));
}

const FProperty* UScriptStruct::FindField(FName FieldName) const
{
    for (const FProperty* P : Fields)
        if (P->Name == FieldName)
            return P;
    return nullptr;
}

void UE::Reflection::RegisterStruct(UScriptStruct* Struct) { Structs().Add(Struct); }

UScriptStruct* UE::Reflection::FindStructByType(std::type_index Type)
{
    for (UScriptStruct* S : Structs())
        if (S->GetType() == Type)
            return S;
    return nullptr;
}

// Gives null both for an unregistered type and for a record without reference fields, as neither
// has anything to visit.
const UScriptStruct* UE::GC::FindStructWithReferences(std::type_index Type)
{
    const UScriptStruct* S = UE::Reflection::FindStructByType(Type);
    return S && !S->GetReferenceFields().empty() ? S : nullptr;
}

void UE::GC::VisitStructReferences(const UScriptStruct* Struct, void* Record, FReferenceCollector& Collector)
{
    // The record need not be a UObject; the cast only supplies the start address for locating each
    // field.
    for (const FProperty* P : Struct->GetReferenceFields())
        P->VisitReferences(P->AddressOf(static_cast<UObject*>(Record)), Collector);
}

UScriptStruct* UE::Reflection::FindStruct(const FString& Name)
{
    for (UScriptStruct* S : Structs())
        if (S->GetName() == Name || S->GetNativeName() == Name)
            return S;
    return nullptr;
}

// Modules --------------------------------------------------------------------------------------

FModuleManager& FModuleManager::Get()
{
    static FModuleManager M;
    return M;
}

FModuleManager::FEntry* FModuleManager::Find(FName Name) const
{
    for (const auto& E : Entries)
        if (E->Name == Name)
            return E.get();
    return nullptr;
}

// The first registration of a name keeps its factory and a repeat is ignored, but the primary game
// is the last name registered with bPrimaryGame set.
void FModuleManager::RegisterStaticModule(FName Name, FFactory Factory, bool bPrimaryGame)
{
    if (!Find(Name))
        Entries.Add(std::make_shared<FEntry>(FEntry{Name, Factory, nullptr}));
    if (bPrimaryGame)
        PrimaryGame = Name;
}

IModuleInterface* FModuleManager::LoadModule(FName Name)
{
    FEntry* E = Find(Name);
    if (!E)
        return nullptr;
    if (!E->Module)
    {
        // Stored before StartupModule runs, so a module that asks for itself during start-up gets
        // this instance rather than a second one.
        E->Module = E->Factory();
        E->Module->StartupModule();
    }
    return E->Module.get();
}

void FModuleManager::LoadAllRegisteredModules()
{
    for (const auto& E : Entries)
        LoadModule(E->Name);
}

bool FModuleManager::IsModuleLoaded(FName Name) const
{
    FEntry* E = Find(Name);
    return E && E->Module;
}

bool FModuleManager::IsModuleRegistered(FName Name) const { return Find(Name) != nullptr; }

bool FModuleManager::UnloadModule(FName Name)
{
    FEntry* E = Find(Name);
    if (!E || !E->Module)
        return false;
    E->Module->ShutdownModule();
    // The entry stays registered, so a later LoadModule creates a fresh module from the factory.
    E->Module.reset();
    return true;
}

void FModuleManager::ShutdownAll()
{
    // Later registrations shut down first, so a module can still use the ones registered before
    // it. The decrement sits in the condition because size_t cannot go below zero.
    for (size_t I = Entries.size(); I-- > 0;)
        if (Entries[I]->Module)
        {
            Entries[I]->Module->ShutdownModule();
            Entries[I]->Module.reset();
        }
}

// Content classes --------------------------------------------------------------------------------

namespace
{
struct FContentDefinitions
{
    std::vector<void (*)()> Pending;
    bool bRan = false;
};

FContentDefinitions& ContentDefinitions()
{
    static FContentDefinitions D;
    return D;
}
} // namespace

UClass* UE::Content::MakeContentClass(const FString& Name, const FString& Path, UClass* Parent)
{
    if (!Parent)
        DefinitionError(Name + ": no parent class");
    if (UE::Reflection::FindClass(FName(Name)))
        DefinitionError(Name + ": a class of this name exists already");
    auto* Class = new UClass(Name, Name, "Game");
    Class->SuperClass = Parent;
    // Only the interface flag is inherited. Without CLASS_Native, construction uses the nearest
    // native ancestor's factory, and without CLASS_Abstract a content class can be constructed
    // even if its parent cannot.
    Class->ClassFlags = CLASS_CompiledFromBlueprint | (Parent->ClassFlags & CLASS_Interface);
    Class->PathName = Path;
    UE::Reflection::RegisterContentClass(Class);
    if (UE::ObjectSystem::IsInitialized() && UE::Reflection::AreClassesBuilt() && ContentDefinitions().bRan)
        Class->SetDefaultObject(StaticConstructObject(Class, nullptr, NAME_None, RF_ClassDefaultObject));
    return Class;
}

// Aborts rather than returns, which is why the checks below use their pointers without a further
// test.
void UE::Content::DefinitionError(const FString& Message)
{
    UE_LOG(LogEngine, Fatal, "Content definition error: %s", *Message);
    std::abort();
}

const FProperty* UE::Content::FindPropertyChecked(UClass* Class, const char* Name, std::type_index Type)
{
    const FProperty* P = Class->FindPropertyByName(FName(Name));
    if (!P)
        DefinitionError(Class->GetName() + ": no property " + Name);
    // The type must match exactly: an integer default for a float property is rejected, not
    // converted.
    if (P->ValueType != Type)
        DefinitionError(Class->GetName() + "." + Name + ": default of type " + UE::Reflection::TypeNameOf(Type) +
                        " for a property of type " + P->TypeName);
    return P;
}

UFunction* UE::Content::FindEventChecked(UClass* Class, const char* Name, std::type_index BlockType)
{
    UFunction* F = Class->FindFunctionByName(FName(Name));
    if (!F)
        DefinitionError(Class->GetName() + ": no event " + Name);
    if (!F->HasAnyFunctionFlags(FUNC_BlueprintEvent | FUNC_BlueprintNativeEvent))
        DefinitionError(Class->GetName() + "." + Name + " is not an event content can implement");
    if (F->ParamsType != BlockType)
        DefinitionError(Class->GetName() + "." + Name + ": the implementation's parameters differ from the event's");
    return F;
}

// Queues the definition for start-up; once the definitions have been started, it also runs it at
// once.
UE::Content::FContentRegistrar::FContentRegistrar(void (*Define)())
{
    FContentDefinitions& D = ContentDefinitions();
    D.Pending.push_back(Define);
    if (D.bRan)
        Define();
}

void UE::Content::RunContentDefinitions()
{
    FContentDefinitions& D = ContentDefinitions();
    if (D.bRan)
        return;
    // Set before the loop, so a nested call returns at once and MakeContentClass can already give
    // each new class its default object.
    D.bRan = true;
    for (auto Define : D.Pending)
        Define();
}

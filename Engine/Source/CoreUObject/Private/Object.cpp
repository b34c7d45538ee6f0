/*
 * Creates, names, tracks and destroys objects, and starts the object system. StaticConstructObject
 * leaves the class, outer, name and flags in a thread-local record and calls the native factory;
 * the UObject constructor picks the record up and takes a slot in a global table. Slots are reused
 * after destruction, with a serial number that tells successive occupants apart.
 */
#include "Class.h"
#include "ClassBuilder.h"
#include "UObjectGlobals.h"
#include "GarbageCollectionPrivate.h"

IMPLEMENT_CLASS(UObject);
IMPLEMENT_CLASS(UInterface);

void UObject::Register(TClassBuilder<UObject>&) {}
void UInterface::Register(TClassBuilder<UInterface>& B) { B.ClassFlags(CLASS_Abstract | CLASS_Interface); }

namespace
{
using GUObjectArray::FSlot;

struct FObjectTable
{
    std::vector<FSlot> Slots;
    std::vector<int32> Free;
    int32 Live = 0;
};

FObjectTable& Table()
{
    static FObjectTable T;
    return T;
}

struct FPendingConstruction
{
    UClass* Class = nullptr;
    UObject* Outer = nullptr;
    FName Name;
    uint32 Flags = RF_NoFlags;
};
// Lets the base constructor receive these values without each derived constructor passing them on,
// so they are already set when derived constructor bodies run.
thread_local FPendingConstruction* Pending = nullptr;
} // namespace

struct FObjectConstruction
{
    // An unnamed object is called after its class and a number, such as Foo_3; an unnamed default
    // object of Foo is Default__Foo.
    static void Apply(UObject* Object, FPendingConstruction& P)
    {
        Object->ClassPrivate = P.Class;
        Object->OuterPrivate = P.Outer;
        Object->ObjectFlags = P.Flags;
        // Class and number: nothing is interned per object.
        if (P.Name.IsNone() && P.Class)
            P.Name = (P.Flags & RF_ClassDefaultObject) ? FName(FString("Default__") + P.Class->GetName())
                                                       : FName(P.Class->GetFName(), P.Class->NextInstanceNumber());
        Object->NamePrivate = P.Name;
    }
};

UObject::UObject()
{
    if (FPendingConstruction* P = Pending)
    {
        Pending = nullptr; // nested constructions set their own
        FObjectConstruction::Apply(this, *P);
    }
    FObjectTable& T = Table();
    if (!T.Free.empty())
    {
        InternalIndex = T.Free.back();
        T.Free.pop_back();
    }
    else
    {
        InternalIndex = static_cast<int32>(T.Slots.size());
        T.Slots.emplace_back();
        // Growing the vector may move its storage, so the published pointer and count are
        // refreshed here.
        GUObjectArray::GSlots = {T.Slots.data(), static_cast<int32>(T.Slots.size())};
    }
    T.Slots[static_cast<size_t>(InternalIndex)].Object = this;
    ++T.Live;
}

UObject::~UObject()
{
    FObjectTable& T = Table();
    FSlot& S = T.Slots[static_cast<size_t>(InternalIndex)];
    S.Object = nullptr;
    // Lets a reused slot be told apart from the time when this object held it.
    ++S.Serial;
    T.Free.push_back(InternalIndex);
    --T.Live;
}

UWorld* UObject::GetWorld() const { return OuterPrivate ? OuterPrivate->GetWorld() : nullptr; }

bool UObject::IsA(const UClass* SomeBase) const { return ClassPrivate && ClassPrivate->IsChildOf(SomeBase); }

UFunction* UObject::FindFunction(FName Name) const
{
    return ClassPrivate ? ClassPrivate->FindFunctionByName(Name) : nullptr;
}

bool IsValid(const UObject* Object) { return Object && !Object->IsPendingKill(); }

GUObjectArray::FSlotView GUObjectArray::GSlots;

int32 GUObjectArray::NumLive() { return Table().Live; }

int32 GUObjectArray::NumSlots() { return static_cast<int32>(Table().Slots.size()); }

UObject* UE::GC::Private::ObjectAt(int32 Index) { return Table().Slots[static_cast<size_t>(Index)].Object; }

void GUObjectArray::Destroy(UObject* Object) { delete Object; }

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, uint32 Flags)
{
    if (!Class)
    {
        UE_LOG(LogEngine, Error, "Cannot construct an object of a null class%s%s", Outer ? " in " : "",
               Outer ? *Outer->GetName() : "");
        return nullptr;
    }
    // An abstract class still gets a default object, hence the exception for that flag.
    if (Class->HasAnyClassFlags(CLASS_Abstract) && !(Flags & RF_ClassDefaultObject))
    {
        UE_LOG(LogEngine, Error, "Cannot construct an object of the abstract class %s", *Class->GetName());
        return nullptr;
    }
    UClass* Native = Class->GetNativeClass();
    if (!Native || !Native->Factory)
        return nullptr;
    FPendingConstruction P{Class, Outer, Name, Flags};
    FPendingConstruction* Saved = Pending;
    Pending = &P;
    UObject* Object = Native->Factory();
    // Puts back whatever record was pending before this call, also when the factory did not
    // consume P.
    Pending = Saved;
    // Runs after the C++ constructor has finished, so content steps work on a complete native
    // object and can replace its values.
    Class->ApplyConstructionSteps(Object);
    return Object;
}

namespace
{
bool GInitialized = false;
}

void UE::ObjectSystem::Initialize()
{
    if (GInitialized)
        return;
    GInitialized = true;
    // The order matters: content definitions need their parent classes built, and default objects
    // need the factories of built classes. The event checks form a separate last pass because they
    // probe the default objects.
    UE::Reflection::BuildAllClasses();
    FModuleManager::Get().LoadAllRegisteredModules();
    UE::Content::RunContentDefinitions();
    for (UClass* Class : UE::Reflection::AllClasses())
        if (!Class->GetDefaultObject())
            Class->SetDefaultObject(StaticConstructObject(Class, nullptr, NAME_None, RF_ClassDefaultObject));
    for (UClass* Class : UE::Reflection::AllClasses())
        UE::Reflection::CheckEventRegistrations(Class);
}

bool UE::ObjectSystem::IsInitialized() { return GInitialized; }

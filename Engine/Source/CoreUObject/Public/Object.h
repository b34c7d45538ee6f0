#pragma once
#include "CoreMinimal.h"
#include "ObjectMacros.h"
#include <type_traits>

class UClass;
class UFunction;
class UWorld;

enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    RF_ClassDefaultObject = 1u << 0,
    RF_PendingKill = 1u << 1,
    RF_RootSet = 1u << 2, // kept by the collector until removed from the root set
};

// Base of every reflected object. Objects are made by NewObject (or spawned by a world),
// never with a plain new, so that each knows its class.
class UObject
{
public:
    using ThisClass = UObject;
    static UClass* StaticClass();
    static void Register(TClassBuilder<UObject>& B);

    UObject();
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    UClass* GetClass() const { return ClassPrivate; }
    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    UObject* GetOuter() const { return OuterPrivate; }
    virtual UWorld* GetWorld() const;
    int32 GetUniqueID() const { return InternalIndex; }

    bool IsA(const UClass* SomeBase) const;
    template<typename T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }
    bool HasAnyFlags(uint32 Flags) const { return (ObjectFlags & Flags) != 0; }
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject); }
    bool IsPendingKill() const { return HasAnyFlags(RF_PendingKill); }
    // Marks the object for destruction: IsValid is false from now on, reflected references to
    // it read null after the next collection, which reclaims its memory.
    void MarkPendingKill() { ObjectFlags |= RF_PendingKill; }
    // A rooted object is kept by the collector, with everything it references.
    void AddToRoot() { ObjectFlags |= RF_RootSet; }
    void RemoveFromRoot() { ObjectFlags &= ~uint32(RF_RootSet); }
    bool IsRooted() const { return HasAnyFlags(RF_RootSet); }
    // Called by the collector on every object it is about to free, before any of them is freed:
    // the place to let go of other objects (a destructor must not touch another object).
    virtual void BeginDestroy() {}
    // True while a reflected call on this object runs; the collector never frees it then.
    bool IsInCall() const { return CallDepth != 0; }

    // Reflection: the function of that name on this object's class (content first), or null.
    UFunction* FindFunction(FName Name) const;
    // Runs a reflected function with a parameter block built for its signature:
    // the content implementation when there is one, else the native body, else nothing. It is
    // the one dispatch of every reflected call and delegate broadcast, so it is inline (defined in
    // Class.h, which every caller includes for UFunction) and not virtual: nothing overrides it.
    void ProcessEvent(UFunction* Function, void* Parms);

private:
    friend struct FObjectConstruction;
    friend struct FObjectCallScope;
    UClass* ClassPrivate = nullptr;
    UObject* OuterPrivate = nullptr;
    FName NamePrivate;
    uint32 ObjectFlags = RF_NoFlags;
    int32 InternalIndex = INDEX_NONE;
    uint32 CallDepth = 0;
};

// Held while a reflected call on an object runs (ProcessEvent, a raised event): the collector
// keeps the object until the call has returned, even when it was marked for destruction.
struct FObjectCallScope
{
    explicit FObjectCallScope(UObject* InObject) : Object(InObject) { ++Object->CallDepth; }
    ~FObjectCallScope() { --Object->CallDepth; }
    FObjectCallScope(const FObjectCallScope&) = delete;
    FObjectCallScope& operator=(const FObjectCallScope&) = delete;
    UObject* Object;
};

// True while the object exists and is not marked for destruction.
bool IsValid(const UObject* Object);

// The process-wide table of live objects; weak pointers name a slot and its serial number.
namespace GUObjectArray
{
struct FSlot
{
    UObject* Object = nullptr;
    int32 Serial = 1;
};
// The table's slots as weak pointers read them (kept current by the table).
struct FSlotView
{
    const FSlot* Data = nullptr;
    int32 Num = 0;
};
extern FSlotView GSlots;

inline UObject* Resolve(int32 Index, int32 Serial) // null when gone
{
    if (static_cast<uint32>(Index) >= static_cast<uint32>(GSlots.Num))
        return nullptr;
    const FSlot& S = GSlots.Data[Index];
    return S.Serial == Serial ? S.Object : nullptr;
}
inline int32 SerialOf(int32 Index)
{
    return static_cast<uint32>(Index) < static_cast<uint32>(GSlots.Num) ? GSlots.Data[Index].Serial : 0;
}
int32 NumLive();
int32 NumSlots(); // live and free slots; Resolve(I, SerialOf(I)) for I below it walks the table
// Deletes now, bypassing the collector; weak pointers to it go null. Reflected references to it
// are left dangling: prefer MarkPendingKill and CollectGarbage.
void Destroy(UObject* Object);
} // namespace GUObjectArray

template<typename T>
class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    TWeakObjectPtr(const T* Object)
    {
        if (Object)
        {
            Index = static_cast<const UObject*>(Object)->GetUniqueID();
            Serial = GUObjectArray::SerialOf(Index);
        }
    }
    T* Get() const
    {
        UObject* O = Index == INDEX_NONE ? nullptr : GUObjectArray::Resolve(Index, Serial);
        return O && !O->IsPendingKill() ? static_cast<T*>(O) : nullptr;
    }
    // Get, for a caller that kept the address this pointer was made from: the slot's serial alone
    // tells whether that object is still there (the address is read only when it is).
    T* Get(T* Known) const
    {
        return Index != INDEX_NONE && GUObjectArray::SerialOf(Index) == Serial && !Known->IsPendingKill() ? Known
                                                                                                          : nullptr;
    }
    bool IsValid() const { return Get() != nullptr; }
    bool IsStale() const { return Index != INDEX_NONE && Get() == nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TWeakObjectPtr& O) const { return Index == O.Index && Serial == O.Serial; }
    void Reset()
    {
        Index = INDEX_NONE;
        Serial = 0;
    }

private:
    int32 Index = INDEX_NONE;
    int32 Serial = 0;
};

// Object creation: the class may be T or any class derived from it, content classes included.
// A null class is reported and gives null.
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, uint32 Flags = RF_NoFlags);

template<typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = T::StaticClass(), FName Name = NAME_None)
{
    return static_cast<T*>(StaticConstructObject(Class, Outer, Name));
}

template<typename To, typename From>
To* Cast(From* Object)
{
    return Object ? dynamic_cast<To*>(Object) : nullptr;
}

template<typename To, typename From>
To* CastChecked(From* Object)
{
    To* Result = Cast<To>(Object);
    if (!Result)
        std::abort();
    return Result;
}

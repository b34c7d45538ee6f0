#pragma once
// The object collector: mark and sweep over the object table.
//
// Roots: class default objects, objects in the root set (AddToRoot; the engine object and every
// world put themselves there, a world leaves it when it ends), and objects with a reflected call
// running on them. From the roots the collector follows the strong references: each object's
// outer, and its reflected properties that hold objects (a UObject pointer, a TArray, TMap or
// TSet of them, a reflected struct holding them, nested as deep as the types go). The visitor of
// a property is made from its C++ type where the class builder registers it (Property<&X::y>),
// so no class writes one by hand. Weak object pointers, delegate bindings and plain C++ members
// are not references: they never keep an object alive.
//
// A reference to an object marked for destruction (MarkPendingKill, AActor::Destroy) reads null
// after the collection, an array entry included; a map or set entry keyed by it is removed.
// Every object not reached is freed: first BeginDestroy on all of them, then their destructors.
//
// Collection runs on the game thread between frames: from the frame loop once the interval has
// passed (engine time, 60 s unless set), and at CollectGarbage. A request made during a frame
// or from another thread runs at the end of the current or next frame.
#include "Object.h"
#include <map>
#include <set>
#include <type_traits>
#include <typeindex>

class FReferenceCollector
{
public:
    virtual ~FReferenceCollector() = default;
    // One strong reference; the collector may set it to null (its object is marked for destruction).
    virtual void AddReferencedObject(UObject*& Object) = 0;
};

template<typename T>
class TSubclassOf;
class UScriptStruct;

namespace UE::GC
{
using FVisitReferences = void (*)(void* Value, FReferenceCollector& Collector);

// The reflected struct of that C++ type when it has fields that can hold objects, else null.
const UScriptStruct* FindStructWithReferences(std::type_index Type);
void VisitStructReferences(const UScriptStruct* Struct, void* Record, FReferenceCollector& Collector);

// Seconds of engine time between collections from the frame loop; 0 or less: only on request.
float GetTimeBetweenCollections();
void SetTimeBetweenCollections(float Seconds);
int32 NumCollections(); // collections run since the process started

// The frame loop brackets each frame with these; a request during a frame waits for its end.
void BeginFrame();
void EndFrame(float DeltaSeconds);

template<typename V>
struct TIsPlainValue : std::bool_constant<!std::is_class_v<V>>
{};
template<>
struct TIsPlainValue<FString> : std::true_type
{};
template<>
struct TIsPlainValue<FName> : std::true_type
{};
template<typename T>
struct TIsPlainValue<TWeakObjectPtr<T>> : std::true_type
{};
template<typename T>
struct TIsPlainValue<TSubclassOf<T>> : std::true_type
{};

// How a value of type V holds references. bMay is known at compile time; MayHold() also asks
// the struct registry for class types.
template<typename V>
struct TReferences
{
    static constexpr bool bMay = !TIsPlainValue<V>::value;
    static const UScriptStruct* Struct()
    {
        static const UScriptStruct* S = FindStructWithReferences(typeid(V));
        return S;
    }
    static bool MayHold()
    {
        if constexpr (bMay)
            return Struct() != nullptr;
        else
            return false;
    }
    static void Visit(V& Value, FReferenceCollector& C)
    {
        if constexpr (bMay)
            if (const UScriptStruct* S = Struct())
                VisitStructReferences(S, &Value, C);
    }
};

template<typename T>
struct TReferences<T*>
{
    static_assert(
        !std::is_class_v<T> || requires { sizeof(T); },
        "a reflected pointer needs the definition of its class: include its header where it is registered");
    static constexpr bool bMay = std::is_base_of_v<UObject, std::remove_cv_t<T>>;
    static bool MayHold() { return bMay; }
    static void Visit(T*& Value, FReferenceCollector& C)
    {
        if constexpr (bMay)
            if (Value)
            {
                UObject* O = const_cast<std::remove_cv_t<T>*>(Value);
                C.AddReferencedObject(O);
                if (!O)
                    Value = nullptr;
            }
    }
};

template<typename T>
struct TReferences<TArray<T>>
{
    static constexpr bool bMay = TReferences<T>::bMay;
    static bool MayHold() { return TReferences<T>::MayHold(); }
    static void Visit(TArray<T>& Value, FReferenceCollector& C)
    {
        if constexpr (bMay)
            if (MayHold())
                for (T& E : Value)
                    TReferences<T>::Visit(E, C);
    }
};

// Keys that hold references: an entry whose key is cleared is removed.
template<typename K>
bool VisitKey(const K& Key, FReferenceCollector& C)
{
    K Copy = Key;
    TReferences<K>::Visit(Copy, C);
    if constexpr (std::is_pointer_v<K>)
        return Copy != nullptr;
    else
        return true;
}

template<typename K, typename V>
struct TReferences<TMap<K, V>>
{
    static constexpr bool bMay = TReferences<K>::bMay || TReferences<V>::bMay;
    static bool MayHold() { return TReferences<K>::MayHold() || TReferences<V>::MayHold(); }
    static void Visit(TMap<K, V>& Value, FReferenceCollector& C)
    {
        if constexpr (bMay)
        {
            const bool bKeys = TReferences<K>::MayHold(), bValues = TReferences<V>::MayHold();
            for (auto It = Value.begin(); It != Value.end();)
            {
                if (bKeys && !VisitKey(It->first, C))
                {
                    It = Value.erase(It);
                    continue;
                }
                if (bValues)
                    TReferences<V>::Visit(It->second, C);
                ++It;
            }
        }
    }
};

template<typename T>
struct TReferences<TSet<T>>
{
    static constexpr bool bMay = TReferences<T>::bMay;
    static bool MayHold() { return TReferences<T>::MayHold(); }
    static void Visit(TSet<T>& Value, FReferenceCollector& C)
    {
        if constexpr (bMay)
            if (MayHold())
                for (auto It = Value.begin(); It != Value.end();)
                    It = VisitKey(*It, C) ? std::next(It) : Value.erase(It);
    }
};

// The visitor stored with a reflected property or struct field; null when its type cannot hold one.
template<typename V>
constexpr FVisitReferences VisitorOf()
{
    if constexpr (TReferences<V>::bMay)
        return [](void* Value, FReferenceCollector& C) { TReferences<V>::Visit(*static_cast<V*>(Value), C); };
    else
        return nullptr;
}
} // namespace UE::GC

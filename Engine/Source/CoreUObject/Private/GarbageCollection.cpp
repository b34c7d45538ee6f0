/*
 * Frees objects that nothing reaches any more, by mark and sweep over the object table. Marking
 * starts at default objects, rooted objects and objects in a call, then follows outers and
 * reflected reference properties; what stays unmarked is destroyed. CollectGarbage collects at
 * once only on the main thread and outside a frame; otherwise the request is remembered, and
 * EndFrame serves it when the outermost frame closes.
 */
#include "GarbageCollectionPrivate.h"
#include "UObjectGlobals.h"
#include <atomic>
#include <thread>
#include <vector>

namespace
{
float GTimeBetweenCollections = 60.f;
float GTimeSinceCollection = 0.f;
int32 GFrameDepth = 0;
bool GCollecting = false;
int32 GCollections = 0;
std::atomic<bool> GRequested{false};
const std::thread::id GGameThread = std::this_thread::get_id(); // static initialisation runs on the main thread

class FMarker final : public FReferenceCollector
{
public:
    std::vector<uint8> Reached;
    // A work list instead of recursion, so long chains of references cannot exhaust the call
    // stack.
    std::vector<UObject*> Pending;

    void Reach(UObject* Object)
    {
        uint8& Mark = Reached[static_cast<size_t>(Object->GetUniqueID())];
        if (!Mark)
        {
            Mark = 1;
            Pending.push_back(Object);
        }
    }

    void AddReferencedObject(UObject*& Object) override
    {
        if (!Object)
            return;
        if (Object->IsPendingKill())
        {
            Object = nullptr; // kept only by its roots, if any; references read null
            return;
        }
        Reach(Object);
    }

    void Trace()
    {
        while (!Pending.empty())
        {
            UObject* Object = Pending.back();
            Pending.pop_back();
            if (UObject* Outer = Object->GetOuter())
                Reach(Outer); // an outer stays, even when marked for destruction
            if (const UClass* Class = Object->GetClass())
                for (const FProperty* P : Class->GetReferenceProperties())
                    P->VisitReferences(P->AddressOf(Object), *this);
        }
    }
};

void Collect()
{
    GCollecting = true;
    // Cleared at the start, so a request made from a BeginDestroy below survives and leads to
    // another collection.
    GRequested = false;
    GTimeSinceCollection = 0.f;
    const int32 Slots = GUObjectArray::NumSlots();
    FMarker Marker;
    Marker.Reached.assign(static_cast<size_t>(Slots), 0);
    Marker.Pending.reserve(1024);
    for (int32 I = 0; I < Slots; ++I)
        if (UObject* O = UE::GC::Private::ObjectAt(I);
            O && (O->HasAnyFlags(RF_ClassDefaultObject | RF_RootSet) || O->IsInCall()))
            Marker.Reach(O);
    Marker.Trace();

    std::vector<UObject*> Garbage;
    for (int32 I = 0; I < Slots; ++I)
        if (UObject* O = UE::GC::Private::ObjectAt(I); O && !Marker.Reached[static_cast<size_t>(I)])
            Garbage.push_back(O);
    // All garbage gets BeginDestroy before any of it is deleted, so objects that refer to each
    // other are still in memory during that call.
    for (UObject* O : Garbage)
        O->BeginDestroy();
    for (size_t I = Garbage.size(); I-- > 0;)
        delete Garbage[I];
    ++GCollections;
    GCollecting = false;
}
} // namespace

void CollectGarbage()
{
    if (GFrameDepth > 0 || GCollecting || std::this_thread::get_id() != GGameThread)
    {
        GRequested = true;
        return;
    }
    Collect();
}

float UE::GC::GetTimeBetweenCollections() { return GTimeBetweenCollections; }
void UE::GC::SetTimeBetweenCollections(float Seconds) { GTimeBetweenCollections = Seconds; }
int32 UE::GC::NumCollections() { return GCollections; }

void UE::GC::BeginFrame() { ++GFrameDepth; }

void UE::GC::EndFrame(float DeltaSeconds)
{
    if (--GFrameDepth > 0)
        return;
    GTimeSinceCollection += DeltaSeconds;
    // An interval of zero or less turns off timed collection; explicit requests still run.
    if (GRequested || (GTimeBetweenCollections > 0.f && GTimeSinceCollection >= GTimeBetweenCollections))
        Collect();
}

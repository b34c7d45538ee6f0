// Cost of raising events and broadcasting delegates, each beside a direct std::function call.
#include "ClassBuilder.h"
#include "ContentClass.h"
#include "Delegates.h"
#include "EngineLoop.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

// Times the ways of reaching a small handler on one actor class: an event with and without a
// content override, a multicast delegate and a lookup by name, followed by garbage collection over
// live and short-lived objects. The rows that need a world share one, built on first use, and the
// actors they spawn are not destroyed here, so later rows start from a fuller world. Some rows
// stand alone; the others form pairs whose names end in ours and reference and are read against
// one another.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FBenchDelegate, int32, value);

class ABenchActor : public AActor
{
    UCLASS_BODY(ABenchActor, AActor)
public:
    int64 Sum = 0;
    void OnValue(int32 value) { BLUEPRINT_EVENT_BODY(OnValue, value); }
    void Receive(int32 value) { Sum += value; }
};
IMPLEMENT_CLASS(ABenchActor);
// These names are keys used elsewhere: the content class overrides "OnValue" by that text and
// CallByName looks up "Receive", so a rename here must be made there too.
void ABenchActor::Register(TClassBuilder<ABenchActor>& B)
{
    B.Event<&ABenchActor::OnValue>("OnValue", {"value"}).Function<&ABenchActor::Receive>("Receive", {"value"});
}

class UBenchDummy : public UObject
{
    UCLASS_BODY(UBenchDummy, UObject)
public:
    struct FPlain
    {
        char Bytes[sizeof(UObject)];
    };
};
IMPLEMENT_CLASS(UBenchDummy);
void UBenchDummy::Register(TClassBuilder<UBenchDummy>&) {}

// Null until the registrar's callback below has run; the override row reads it only after calling
// World().
static UClass* GOverriding = nullptr;
static const UE::Content::FContentRegistrar BenchContent([] {
    GOverriding =
        TContentClass<ABenchActor>("BP_BenchActor").On("OnValue", [](ABenchActor* Self, int32 V) { Self->Sum += V; });
});

namespace
{
struct FBenchWorld
{
    FBenchWorld()
    {
        FEngineLoop::PreInit(FString());
        Loop.StartWorld({});
    }
    FEngineLoop Loop;
};
FBenchWorld& World()
{
    // Built on the first call and reused afterwards, so no world starts during static
    // initialisation, and the start-up falls outside the timed loops.
    static FBenchWorld W;
    return W;
}

void BM_DirectStdFunction(benchmark::State& State)
{
    int64 Sum = 0;
    std::function<void(int32)> F = [&Sum](int32 V) { Sum += V; };
    // Makes the compiler assume F may have changed, so it cannot resolve the target and inline the
    // lambda into the loop.
    benchmark::DoNotOptimize(F);
    for (auto _ : State)
        F(static_cast<int32>(State.iterations()));
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_DirectStdFunction);

void BM_EventWithoutOverride(benchmark::State& State)
{
    ABenchActor* A = World().Loop.GetWorld()->SpawnActor<ABenchActor>(ABenchActor::StaticClass());
    for (auto _ : State)
        A->OnValue(1);
    benchmark::DoNotOptimize(A->Sum);
}
BENCHMARK(BM_EventWithoutOverride);

void BM_EventWithContentOverride(benchmark::State& State)
{
    ABenchActor* A = World().Loop.GetWorld()->SpawnActor<ABenchActor>(GOverriding);
    for (auto _ : State)
        A->OnValue(1);
    benchmark::DoNotOptimize(A->Sum);
}
BENCHMARK(BM_EventWithContentOverride);

void BM_MulticastBroadcastOneBinding(benchmark::State& State)
{
    ABenchActor* A = World().Loop.GetWorld()->SpawnActor<ABenchActor>(ABenchActor::StaticClass());
    FBenchDelegate D;
    D.AddDynamic(A, &ABenchActor::Receive);
    for (auto _ : State)
        D.Broadcast(1);
    benchmark::DoNotOptimize(A->Sum);
}
BENCHMARK(BM_MulticastBroadcastOneBinding);

// Compared rows: each beside a direct call of the same work through a std::function.
void DirectCall(benchmark::State& State)
{
    int64 Sum = 0;
    std::function<void(int32)> F = [&Sum](int32 V) { Sum += V; };
    benchmark::DoNotOptimize(F);
    for (auto _ : State)
        F(1);
    benchmark::DoNotOptimize(Sum);
}

void MulticastBroadcast(benchmark::State& State)
{
    ABenchActor* A = World().Loop.GetWorld()->SpawnActor<ABenchActor>(ABenchActor::StaticClass());
    FBenchDelegate D;
    D.AddDynamic(A, &ABenchActor::Receive);
    for (auto _ : State)
        D.Broadcast(1);
    benchmark::DoNotOptimize(A->Sum);
}
BENCHMARK(MulticastBroadcast)->Name("MulticastBroadcast/ours");
// DirectCall is the reference of two pairs; Name alone tells its rows apart.
BENCHMARK(DirectCall)->Name("MulticastBroadcast/reference");

// A call by name given as text, as content makes it.
void CallByName(benchmark::State& State)
{
    ABenchActor* A = World().Loop.GetWorld()->SpawnActor<ABenchActor>(ABenchActor::StaticClass());
    for (auto _ : State)
        CallFunctionByName<void(int32)>(A, "Receive", 1);
    benchmark::DoNotOptimize(A->Sum);
}
BENCHMARK(CallByName)->Name("CallByName/ours");
BENCHMARK(DirectCall)->Name("CallByName/reference");

// The collector over a world of 10,000 live actors, beside one plain pass over the same
// actors (a virtual call each), the least any traversal of them costs.
constexpr int32 WorldSize = 10000;
void EnsureWorldOf(int32 N)
{
    UWorld* W = World().Loop.GetWorld();
    // Tops up instead of adding N: with 40 actors left by earlier rows it spawns 9,960, and a
    // second call spawns none. N is a minimum, as a fuller world is not trimmed.
    while (W->GetActors().Num() < N)
        W->SpawnActor<ABenchActor>(ABenchActor::StaticClass());
}

void CollectLiveWorld(benchmark::State& State)
{
    EnsureWorldOf(WorldSize);
    for (auto _ : State)
        CollectGarbage();
    State.counters["live"] = GUObjectArray::NumLive();
}
BENCHMARK(CollectLiveWorld)->Name("Collect10kLive/ours")->Unit(benchmark::kMicrosecond);

void VisitLiveWorld(benchmark::State& State)
{
    EnsureWorldOf(WorldSize);
    const TArray<AActor*>& Actors = World().Loop.GetWorld()->GetActors();
    for (auto _ : State)
    {
        int32 N = 0;
        for (AActor* A : Actors)
            N += A->GetWorld() != nullptr;
        benchmark::DoNotOptimize(N);
    }
}
BENCHMARK(VisitLiveWorld)->Name("Collect10kLive/reference")->Unit(benchmark::kMicrosecond);

// 100,000 short-lived objects with a collection after every 1,000: the live count stays bounded.
// Beside it, the same number of plain heap objects of the same size made and freed.
void DummyObjects(benchmark::State& State)
{
    int32 MostLive = 0;
    for (auto _ : State)
    {
        for (int32 I = 0; I < 100000; ++I)
        {
            // The result is dropped, so no reference from here keeps the object alive at the next
            // collection.
            NewObject<UBenchDummy>();
            if (I % 1000 == 999)
            {
                // Sampled just before collecting, where the count peaks: at I = 999, 1,999 and so
                // on to 99,999. That makes 100 collections per iteration and leaves no partial
                // batch.
                MostLive = std::max(MostLive, GUObjectArray::NumLive());
                CollectGarbage();
            }
        }
    }
    State.counters["most_live"] = MostLive;
    State.counters["live_after"] = GUObjectArray::NumLive();
}
BENCHMARK(DummyObjects)->Name("DummyObjects100k/ours")->Unit(benchmark::kMillisecond);

void DummyHeapObjects(benchmark::State& State)
{
    for (auto _ : State)
    {
        std::vector<std::unique_ptr<UBenchDummy::FPlain>> Batch;
        // clear() keeps the capacity, so the vector allocates once per iteration and its growth
        // does not mix with the object allocations.
        Batch.reserve(1000);
        for (int32 I = 0; I < 100000; ++I)
        {
            Batch.push_back(std::make_unique<UBenchDummy::FPlain>());
            // Makes the pointer escape, so the allocation and its matching free cannot be
            // optimised away.
            benchmark::DoNotOptimize(Batch.back().get());
            if (I % 1000 == 999)
                Batch.clear();
        }
    }
}
BENCHMARK(DummyHeapObjects)->Name("DummyObjects100k/reference")->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

// Cost of raising events and broadcasting delegates, each beside a direct std::function call.
#include "ClassBuilder.h"
#include "ContentClass.h"
#include "Delegates.h"
#include "EngineLoop.h"
#include <benchmark/benchmark.h>
#include <functional>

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
void ABenchActor::Register(TClassBuilder<ABenchActor>& B)
{
    B.Event<&ABenchActor::OnValue>("OnValue", {"value"}).Function<&ABenchActor::Receive>("Receive", {"value"});
}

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
    static FBenchWorld W;
    return W;
}

void BM_DirectStdFunction(benchmark::State& State)
{
    int64 Sum = 0;
    std::function<void(int32)> F = [&Sum](int32 V) { Sum += V; };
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
} // namespace

BENCHMARK_MAIN();

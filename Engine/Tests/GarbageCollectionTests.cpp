#include "AllocatedBytes.h"
#include "ClassBuilder.h"
#include "Delegates.h"
#include "TestWorld.h"
#include "UnrealClient.h"
#include <functional>

// Objects that hold others in every reflected way the collector follows, and a recorder that
// is only ever bound weakly.
struct FGcTestRecord
{
    UObject* Held = nullptr;
    int32 Count = 0;
};
IMPLEMENT_STRUCT(FGcTestRecord, { S.Field<&FGcTestRecord::Held>("Held").Field<&FGcTestRecord::Count>("Count"); });

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FGcTestMulticast, int32, value);
DECLARE_DYNAMIC_DELEGATE_OneParam(FGcTestSingle, int32, value);

class UGcTestHolder : public UObject
{
    UCLASS_BODY(UGcTestHolder, UObject)
public:
    AActor* Target = nullptr;
    TArray<AActor*> Targets;
    TMap<FString, UObject*> ByName;
    TSet<UObject*> Members;
    FGcTestRecord Record;
    TArray<FGcTestRecord> Records;
    UObject* Unreflected = nullptr; // a plain member: not a reference
};
IMPLEMENT_CLASS(UGcTestHolder);
void UGcTestHolder::Register(TClassBuilder<UGcTestHolder>& B)
{
    B.Property<&UGcTestHolder::Target>("Target")
        .Property<&UGcTestHolder::Targets>("Targets")
        .Property<&UGcTestHolder::ByName>("ByName")
        .Property<&UGcTestHolder::Members>("Members")
        .Property<&UGcTestHolder::Record>("Record")
        .Property<&UGcTestHolder::Records>("Records");
}

class UGcTestRecorder : public UObject
{
    UCLASS_BODY(UGcTestRecorder, UObject)
public:
    TArray<int32> Seen;
    void Receive(int32 value) { Seen.Add(value); }
    void OnShot(int32, int32, const TArray<FColor>&) { Seen.Add(-1); }
};
IMPLEMENT_CLASS(UGcTestRecorder);
void UGcTestRecorder::Register(TClassBuilder<UGcTestRecorder>& B)
{
    B.Function<&UGcTestRecorder::Receive>("Receive", {"value"});
}

// An actor that destroys itself from inside its own event and runs a collection there.
class AGcSelfDestroyer : public AActor
{
    UCLASS_BODY(AGcSelfDestroyer, AActor)
public:
    TArray<int32> Steps;
    bool bCollectInTick = false;
    void Boom(int32 value)
    {
        Steps.Add(value);
        Destroy();
        CollectGarbage();
        Steps.Add(value + 1); // the object is still here: the call runs on it
    }
    void Tick(float) override
    {
        if (bCollectInTick)
        {
            Destroy();
            CollectGarbage();
            Steps.Add(99);
        }
    }
};
IMPLEMENT_CLASS(AGcSelfDestroyer);
void AGcSelfDestroyer::Register(TClassBuilder<AGcSelfDestroyer>& B)
{
    B.Function<&AGcSelfDestroyer::Boom>("Boom", {"value"});
}

namespace
{
AGcSelfDestroyer* SpawnTicking(FTestWorld& W)
{
    auto* A = W.Spawn<AGcSelfDestroyer>();
    A->PrimaryActorTick.bCanEverTick = true;
    return A;
}
} // namespace

TEST(GarbageCollection, ADestroyedActorIsReclaimedByTheNextCollectionAndEveryReferenceReadsNull)
{
    FTestWorld W;
    auto* Holder = NewObject<UGcTestHolder>();
    Holder->AddToRoot();
    AActor* Doomed = W.Spawn<AActor>();
    AActor* Kept = W.Spawn<AActor>();
    Holder->Target = Doomed;
    Holder->Targets = {Kept, Doomed, Kept};
    Holder->ByName.Add("doomed", Doomed);
    Holder->ByName.Add("kept", Kept);
    Holder->Members.Add(Doomed);
    Holder->Members.Add(Kept);
    Holder->Record.Held = Doomed;
    Holder->Records = {FGcTestRecord{Kept, 1}, FGcTestRecord{Doomed, 2}};
    const TWeakObjectPtr<AActor> Weak(Doomed);
    const int32 Before = GUObjectArray::NumLive();

    EXPECT_TRUE(Doomed->Destroy());
    // At once: not valid, out of the world's lists; its memory waits for the collector.
    EXPECT_FALSE(IsValid(Doomed));
    EXPECT_FALSE(W.World()->GetActors().Contains(Doomed));
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(GUObjectArray::NumLive(), Before);
    W.Frames(3); // the interval has not passed: nothing is collected yet
    EXPECT_EQ(GUObjectArray::NumLive(), Before);

    CollectGarbage();
    EXPECT_EQ(GUObjectArray::NumLive(), Before - 1);
    EXPECT_EQ(Holder->Target, nullptr);
    EXPECT_EQ(Holder->Targets, (TArray<AActor*>{Kept, nullptr, Kept}));
    ASSERT_TRUE(Holder->ByName.Contains("doomed"));
    EXPECT_EQ(*Holder->ByName.Find("doomed"), nullptr);
    EXPECT_EQ(*Holder->ByName.Find("kept"), Kept);
    EXPECT_EQ(Holder->Members.Num(), 1);
    EXPECT_TRUE(Holder->Members.Contains(Kept));
    EXPECT_EQ(Holder->Record.Held, nullptr);
    EXPECT_EQ(Holder->Records[0].Held, Kept);
    EXPECT_EQ(Holder->Records[1].Held, nullptr);
    EXPECT_EQ(Holder->Records[1].Count, 2);
    EXPECT_TRUE(IsValid(Kept));
    Holder->RemoveFromRoot();
}

TEST(GarbageCollection, ReflectedReferencesAndOutersKeepObjectsAliveAndNothingElseDoes)
{
    FTestWorld W;
    auto* Root = NewObject<UGcTestHolder>();
    Root->AddToRoot();
    auto* InArray = NewObject<UGcTestHolder>();
    auto* InMapKey = NewObject<UGcTestHolder>();
    auto* InStruct = NewObject<UGcTestHolder>();
    auto* Outer = NewObject<UGcTestHolder>();
    auto* Inner = NewObject<UGcTestHolder>(Outer); // kept through the chain, keeps its outer
    auto* OnlyPlain = NewObject<UGcTestHolder>();
    auto* Nothing = NewObject<UGcTestHolder>();
    Root->Targets.Add(W.Spawn<AActor>());
    Root->Members.Add(InArray);
    InArray->ByName.Add("inner", Inner);
    Root->Records.Add({InStruct, 0});
    InStruct->Members.Add(InMapKey);
    Root->Unreflected = OnlyPlain;
    TArray<TWeakObjectPtr<UGcTestHolder>> Weak{InArray, InMapKey, InStruct, Outer, Inner, OnlyPlain, Nothing};

    CollectGarbage();
    for (int32 I = 0; I < 5; ++I)
        EXPECT_TRUE(Weak[I].IsValid()) << "object " << I;
    EXPECT_EQ(Inner->GetOuter(), Outer);
    EXPECT_FALSE(Weak[5].IsValid()) << "a plain C++ member does not keep an object";
    EXPECT_FALSE(Weak[6].IsValid());

    Root->RemoveFromRoot();
    EXPECT_FALSE(Root->IsRooted());
    CollectGarbage();
    for (int32 I = 0; I < 5; ++I)
        EXPECT_FALSE(Weak[I].IsValid()) << "object " << I;
    EXPECT_TRUE(IsValid(UGcTestHolder::StaticClass()->GetDefaultObject())); // class default objects stay
}

TEST(GarbageCollection, WeakPointersAndDelegateBindingsDoNotKeepAnObjectAndReadUnboundAfterwards)
{
    FTestWorld W;
    auto* Recorder = NewObject<UGcTestRecorder>();
    TWeakObjectPtr<UGcTestRecorder> Weak(Recorder);
    FGcTestMulticast Multicast;
    FGcTestSingle Single;
    Multicast.AddDynamic(Recorder, &UGcTestRecorder::Receive);
    Single.BindDynamic(Recorder, &UGcTestRecorder::Receive);
    FOnScreenshotCaptured Shots;
    Shots.AddUObject(Recorder, &UGcTestRecorder::OnShot);
    Multicast.Broadcast(1);
    Single.ExecuteIfBound(2);
    Shots.Broadcast(1, 1, {FColor(0, 0, 0, 255)});
    EXPECT_EQ(Recorder->Seen, (TArray<int32>{1, 2, -1}));

    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_FALSE(Multicast.IsBound());
    EXPECT_EQ(Multicast.NumBindings(), 0);
    EXPECT_FALSE(Single.IsBound());
    EXPECT_FALSE(Single.ExecuteIfBound(3));
    EXPECT_FALSE(Shots.IsBound());
    Multicast.Broadcast(4); // skips the gone binding
    Shots.Broadcast(1, 1, {FColor(0, 0, 0, 255)});
    EXPECT_EQ(Shots.NumBindings(), 0);
}

namespace
{
// A receiver that records its name and may act on other bindings while it runs.
class UGcBroadcastProbe : public UObject
{
    UCLASS_BODY(UGcBroadcastProbe, UObject)
public:
    FString Tag;
    TArray<FString>* Log = nullptr;
    std::function<void()> OnReceive;
    void Receive(int32 value)
    {
        Log->Add(Tag + FString::FromInt(value));
        if (OnReceive)
            OnReceive();
    }
};
} // namespace
IMPLEMENT_CLASS(UGcBroadcastProbe);
void UGcBroadcastProbe::Register(TClassBuilder<UGcBroadcastProbe>& B)
{
    B.Function<&UGcBroadcastProbe::Receive>("Receive", {"value"});
}

TEST(GarbageCollection, ABroadcastCallsTheLiveBindingsItStartedWith)
{
    FTestWorld W;
    TArray<FString> Log;
    const auto Probe = [&](const char* Tag) {
        auto* P = NewObject<UGcBroadcastProbe>();
        P->AddToRoot();
        P->Tag = Tag;
        P->Log = &Log;
        return P;
    };
    UGcBroadcastProbe *A = Probe("a"), *B = Probe("b"), *C = Probe("c");
    FGcTestMulticast D;

    // Added during a broadcast: called from the next one on.
    D.AddDynamic(A, &UGcBroadcastProbe::Receive);
    A->OnReceive = [&] { D.AddDynamic(B, &UGcBroadcastProbe::Receive); };
    D.Broadcast(1);
    EXPECT_EQ(Log, (TArray<FString>{"a1"}));
    A->OnReceive = nullptr;
    D.Broadcast(2);
    EXPECT_EQ(Log, (TArray<FString>{"a1", "a2", "b2"}));

    // Removed, or marked for destruction, during a broadcast before its turn: not called.
    D.AddDynamic(C, &UGcBroadcastProbe::Receive);
    A->OnReceive = [&] { D.RemoveDynamic(B, &UGcBroadcastProbe::Receive); };
    B->OnReceive = [&] { C->MarkPendingKill(); };
    Log.Empty();
    D.Broadcast(3);
    EXPECT_EQ(Log, (TArray<FString>{"a3", "c3"}));
    A->OnReceive = [&] { C->MarkPendingKill(); };
    Log.Empty();
    D.Broadcast(4);
    EXPECT_EQ(Log, (TArray<FString>{"a4"}));
    EXPECT_EQ(D.NumBindings(), 1);

    // Collected, and its slot taken by a new object of the same class: the binding is gone and
    // the newcomer is not called in its place.
    A->RemoveFromRoot();
    const int32 Slot = A->GetUniqueID();
    CollectGarbage();
    UGcBroadcastProbe* Newcomer = Probe("n");
    ASSERT_EQ(Newcomer->GetUniqueID(), Slot); // the freed slot is the next one given out
    Log.Empty();
    D.Broadcast(5);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(D.NumBindings(), 0);
    for (UGcBroadcastProbe* P : {B, C, Newcomer})
        P->RemoveFromRoot();
}

TEST(GarbageCollection, AnObjectDestroyedInsideItsOwnCallFinishesItAndIsFreedAfterwards)
{
    FTestWorld W;
    auto* A = W.Spawn<AGcSelfDestroyer>();
    const TWeakObjectPtr<AGcSelfDestroyer> Weak(A);
    FGcTestMulticast Multicast;
    Multicast.AddByName(A, "Boom");
    const int32 Index = A->GetUniqueID(), Serial = GUObjectArray::SerialOf(Index);
    Multicast.Broadcast(10);
    ASSERT_EQ(GUObjectArray::Resolve(Index, Serial), A); // not freed by the collection it ran
    EXPECT_EQ(A->Steps, (TArray<int32>{10, 11}));
    EXPECT_FALSE(Weak.IsValid());
    CollectGarbage();
    EXPECT_TRUE(Weak.IsStale());
    EXPECT_EQ(GUObjectArray::Resolve(Index, Serial), nullptr);
    Multicast.Broadcast(12);
    EXPECT_EQ(Multicast.NumBindings(), 0);
}

TEST(GarbageCollection, ACollectionAskedDuringAFrameRunsAtItsEnd)
{
    FTestWorld W;
    AGcSelfDestroyer* A = SpawnTicking(W);
    A->bCollectInTick = true;
    const int32 Collections = UE::GC::NumCollections();
    const int32 Before = GUObjectArray::NumLive();
    W.Frames(1);
    EXPECT_EQ(UE::GC::NumCollections(), Collections + 1);
    EXPECT_EQ(GUObjectArray::NumLive(), Before - 1);
}

TEST(GarbageCollection, TheFrameLoopCollectsOnceTheIntervalHasPassed)
{
    EXPECT_EQ(UE::GC::GetTimeBetweenCollections(), 60.f);
    FTestWorld W;
    TWeakObjectPtr<UGcTestRecorder> Weak(NewObject<UGcTestRecorder>());
    W.Frames(1, 30.f);
    W.Frames(1, 29.f);
    EXPECT_TRUE(Weak.IsValid());
    W.Frames(1, 1.f);
    EXPECT_FALSE(Weak.IsValid());

    UE::GC::SetTimeBetweenCollections(0.5f);
    Weak = NewObject<UGcTestRecorder>();
    W.Frames(1, 0.25f);
    EXPECT_TRUE(Weak.IsValid());
    W.Frames(1, 0.25f);
    EXPECT_FALSE(Weak.IsValid());
    UE::GC::SetTimeBetweenCollections(60.f);
}

TEST(GarbageCollection, EndingTheWorldFreesItAndItsActors)
{
    FEngineLoop::PreInit(FString()); // class default objects and the engine object stay
    const int32 Before = GUObjectArray::NumLive();
    TWeakObjectPtr<UWorld> World;
    TWeakObjectPtr<AActor> Actor;
    {
        FTestWorld W;
        World = W.World();
        Actor = W.Spawn<AActor>();
        EXPECT_GT(GUObjectArray::NumLive(), Before);
    }
    EXPECT_TRUE(World.IsStale());
    EXPECT_TRUE(Actor.IsStale());
    EXPECT_EQ(GUObjectArray::NumLive(), Before);
}

TEST(GarbageCollection, ManyShortLivedObjectsWithCollectionsBetweenThemKeepTheCountBounded)
{
    FTestWorld W;
    const int32 Before = GUObjectArray::NumLive();
    for (int32 Round = 0; Round < 20; ++Round)
    {
        for (int32 I = 0; I < 500; ++I)
            NewObject<UGcTestRecorder>();
        CollectGarbage();
        EXPECT_EQ(GUObjectArray::NumLive(), Before);
    }
    EXPECT_LE(GUObjectArray::NumSlots(), Before + 1000); // slots are reused
}

TEST(GarbageCollection, ObjectsAreNamedByClassAndNumberAndLeaveNothingBehind)
{
    FTestWorld W;
    UGcTestRecorder* First = NewObject<UGcTestRecorder>();
    UGcTestRecorder* Second = NewObject<UGcTestRecorder>();
    const int32 N = First->GetFName().GetNumber();
    EXPECT_EQ(First->GetName(), FString::Printf("GcTestRecorder_%d", N));
    EXPECT_EQ(Second->GetName(), FString::Printf("GcTestRecorder_%d", N + 1));
    EXPECT_EQ(FName(Second->GetName()), Second->GetFName()); // the text names the same name
    EXPECT_EQ(NewObject<UGcTestRecorder>(nullptr, UGcTestRecorder::StaticClass(), "Kept")->GetName(), "Kept");

    // 200,000 objects made and collected: the allocator holds no more than 64 KiB more at the end
    // (a third of a byte per object), once a first round has grown the tables to a round's size.
    constexpr int32 Rounds = 200, PerRound = 1000;
    const auto Round = [] {
        for (int32 I = 0; I < PerRound; ++I)
            NewObject<UGcTestRecorder>();
        CollectGarbage();
    };
    Round();
    const int32 Live = GUObjectArray::NumLive();
    const FAllocatedBytesSince Memory;
    for (int32 R = 0; R < Rounds; ++R)
        Round();
    EXPECT_EQ(GUObjectArray::NumLive(), Live);
    EXPECT_LT(Memory.Growth(), 64 * 1024);
}

/*
 * Exercises a running world: the order of an actor's callbacks, the placing of attached actors,
 * and the on-screen messages with their history. Each test builds its own world, and the
 * destructor of that world ends play. The actor class defined here notes its begin and end in a
 * static log, which can still be read when the actors and their world are gone.
 */
#include "ClassBuilder.h"
#include "GameplayStatics.h"
#include "TestWorld.h"

class ALifeActor : public AActor
{
    UCLASS_BODY(ALifeActor, AActor)
public:
    // The tick counts expected below depend on this flag.
    ALifeActor() { PrimaryActorTick.bCanEverTick = true; }
    // Shared by all instances, so a test has to empty it before it starts a world.
    static inline TArray<FString> Log;
    void BeginPlay() override
    {
        AActor::BeginPlay();
        Log.Add(GetName() + ":begin");
    }
    void Tick(float) override { ++Ticks; }
    void EndPlay(const EEndPlayReason::Type R) override
    {
        // Any reason other than destruction, such as the end of the world, is logged as ":ended".
        Log.Add(GetName() + (R == EEndPlayReason::Destroyed ? ":destroyed" : ":ended"));
        AActor::EndPlay(R);
    }
    int32 Ticks = 0;
};
IMPLEMENT_CLASS(ALifeActor);
void ALifeActor::Register(TClassBuilder<ALifeActor>&) {}

TEST(World, ActorsLiveThroughBeginTickAndEndPlay)
{
    ALifeActor::Log.Empty();
    // This actor is part of the level and exists as soon as the world starts, unlike the one
    // spawned later.
    FLevelDescription Level{"L", {{ALifeActor::StaticClass(), {}, {}, {}}}};
    {
        // The inner scope matters: the fourth log entry is written when W is destroyed, so the log
        // is checked after the closing brace.
        FTestWorld W(Level);
        TArray<AActor*> All;
        UGameplayStatics::GetAllActorsOfClass(W.World(), ALifeActor::StaticClass(), All);
        ASSERT_EQ(All.Num(), 1);
        auto* Placed = static_cast<ALifeActor*>(All[0]);
        auto* Spawned = W.Spawn<ALifeActor>(); // spawned during play: begins at once
        EXPECT_EQ(ALifeActor::Log.Num(), 2);
        W.Frames(3);
        EXPECT_EQ(Placed->Ticks, 3);
        EXPECT_EQ(Spawned->Ticks, 3);
        Spawned->Destroy();
        W.Frames(1);
        EXPECT_EQ(Spawned->IsPendingKill(), true);
        UGameplayStatics::GetAllActorsOfClass(W.World(), ALifeActor::StaticClass(), All);
        // The same array is passed again. The query must replace its contents, or Placed would be
        // listed twice.
        EXPECT_EQ(All, TArray<AActor*>{Placed});
        EXPECT_EQ(UGameplayStatics::GetActorOfClass(W.World(), ALifeActor::StaticClass()), Placed);
    }
    ASSERT_EQ(ALifeActor::Log.Num(), 4);
    EXPECT_TRUE(ALifeActor::Log[2].EndsWith(":destroyed"));
    EXPECT_TRUE(ALifeActor::Log[3].EndsWith(":ended"));
}

TEST(World, AttachKeepRelativePlacesTheChildInTheParentsFrame)
{
    FTestWorld W;
    AActor* Parent = W.Spawn<AActor>();
    AActor* Child = W.Spawn<AActor>();
    Parent->SetActorLocation({100, 0, 0});
    // The order is pitch, yaw, roll: a yaw of 90 degrees points the parent's X axis along the
    // world's Y.
    Parent->SetActorRotation({0, 90, 0});
    Child->SetActorLocation({5, 5, 5});
    Child->AttachToActor(Parent, FAttachmentTransformRules::KeepRelativeTransform);
    // Turned by the parent's yaw, (10, 0, 0) becomes (0, 10, 0); added to the parent's (100, 0, 0)
    // that gives (100, 10, 0).
    Child->SetActorRelativeLocation({10, 0, 0});
    EXPECT_NEAR(Child->GetActorLocation().X, 100, 1e-3);
    EXPECT_NEAR(Child->GetActorLocation().Y, 10, 1e-3);
    // Both turns are about the same axis, so they add up: 90 + 90 = 180.
    Child->SetActorRelativeRotation({0, 90, 0});
    EXPECT_NEAR(Child->GetActorRotation().Yaw, 180, 1e-3);

    AActor* Kept = W.Spawn<AActor>();
    Kept->SetActorLocation({5, 5, 5});
    Kept->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
    EXPECT_NEAR(Kept->GetActorLocation().X, 5, 1e-3);
    EXPECT_NEAR(Kept->GetActorLocation().Y, 5, 1e-3);
    TArray<AActor*> Attached;
    Parent->GetAttachedActors(Attached);
    EXPECT_EQ(Attached, (TArray<AActor*>{Child, Kept}));
}

TEST(World, OnScreenMessagesStackNewestFirstAndExpire)
{
    FTestWorld W;
    // The key -1 stands for no key: such a message gets a line of its own and replaces none.
    GEngine->AddOnScreenDebugMessage(-1, 20.f, FColor::Green(), "first");
    GEngine->AddOnScreenDebugMessage(-1, 1.f, FColor::Red(), "second");
    GEngine->AddOnScreenDebugMessage(7, 20.f, FColor::Red(), "keyed");
    GEngine->AddOnScreenDebugMessage(7, 20.f, FColor::Red(), "keyed again"); // replaces its key
    const auto& M = GEngine->GetOnScreenMessages();
    ASSERT_EQ(M.Num(), 3);
    EXPECT_EQ(M[0].Text, "keyed again");
    EXPECT_EQ(M[1].Text, "second");
    EXPECT_EQ(M[2].Text, "first");
    // Two frames of 0.6 s pass the 1 s of "second" and stay far below the 20 s of the others.
    W.Frames(2, 0.6f);
    ASSERT_EQ(GEngine->GetOnScreenMessages().Num(), 2);
    EXPECT_EQ(GEngine->GetOnScreenMessages()[1].Text, "first");
    // The history ignores replacement and expiry and runs oldest first, the reverse of the screen.
    EXPECT_EQ(W.MessageTexts(), (TArray<FString>{"first", "second", "keyed", "keyed again"}));
}

TEST(World, TheMessageHistoryKeepsAWindowOfTheNewest)
{
    FTestWorld W;
    constexpr int32 Window = UEngine::MessageHistoryLines;
    const int32 Added = 2 * Window;
    for (int32 I = 0; I < Added; ++I)
    {
        GEngine->AddOnScreenDebugMessage(-1, 20.f, FColor::Green(), FString::FromInt(I));
        // The screen is empty after the loop because the last line falls on this step, which needs
        // Added to be a multiple of 256.
        if (I % 256 == 255)
            W.Frames(1, 20.f); // the lines shown so far expire; the history keeps them
    }
    EXPECT_TRUE(GEngine->GetOnScreenMessages().empty());
    const TArray<FString> Kept = W.MessageTexts();
    ASSERT_GE(Kept.Num(), Window);
    // The history may overshoot by an eighth, so old lines can go in batches.
    ASSERT_LE(Kept.Num(), Window + Window / 8);
    // With 2000 lines added and 1100 kept, Kept[0] would have to be "900" and the last "1999".
    for (int32 I = 0; I < Kept.Num(); ++I) // the newest, in order, none missing
        ASSERT_EQ(Kept[I], FString::FromInt(Added - Kept.Num() + I));
}

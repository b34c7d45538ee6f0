/*
 * Feeds key presses and stick values to a player controller in a small test world and checks which
 * input operations reach an actor that implements the input interface. A content class built here
 * appends the name of each operation it receives to one static log, which the tests compare with
 * the expected sequence. That log outlives a single test, so the fixture and the tests without it
 * empty it first. Tests that send keys map them before they build their world.
 */
#include "InputSettings.h"
#include "PlayerController.h"
#include "QVNInputInterface.h"
#include "WispenPawn.h"
#include "WispenTestLevel.h"

namespace
{
// A content actor that implements the input interface and records what it receives.
struct FInputLog
{
    static inline TArray<FString> Calls;
};
UClass* RecordingInputActorClass()
{
    // Built on the first call and kept, so the level description and a later spawn share one
    // class.
    static UClass* C = [] {
        TContentClass<AActor> Def("BP_RecordingInput");
        Def.Implements(UQVNInputInterface::StaticClass());
        for (const char* Op : {"OnInputDown", "OnInputUp", "OnInputRight", "OnInputLeft", "OnInputNo", "OnInputYes"})
        {
            const FString Name(Op);
            // Name is captured by value because the handler runs long after this loop has ended.
            // The actor is ignored, so the log tells what was called but not on whom.
            Def.On(Op, [Name](AActor*) { FInputLog::Calls.Add(Name); });
        }
        return Def.Get();
    }();
    return C;
}

void MapKeys()
{
    UInputSettings* S = UInputSettings::GetInputSettings();
    S->AddActionMapping({"KeyUp", EKeys::Up});
    S->AddActionMapping({"KeyDown", EKeys::Down});
    S->AddActionMapping({"KeyLeft", EKeys::Left});
    S->AddActionMapping({"KeyRight", EKeys::Right});
    S->AddActionMapping({"KeyYes", EKeys::Enter});
    S->AddActionMapping({"KeyNo", EKeys::Escape});
    S->AddAxisMapping({"KeyX", EKeys::Gamepad_LeftX});
    S->AddAxisMapping({"KeyY", EKeys::Gamepad_LeftY});
}

class Pawn : public ::testing::Test
{
protected:
    // Level() runs before the body, so the keys are mapped when W is built and anything logged
    // during its construction is dropped.
    Pawn() : W(Level()) { FInputLog::Calls.Empty(); }
    static FLevelDescription Level()
    {
        MapKeys();
        FLevelDescription L;
        L.Actors.Add({ASelvarActorUtil::StaticClass(), {}, {}, {}});
        L.Actors.Add({AWispenPawn::StaticClass(), {}, {}, {}});
        L.Actors.Add({RecordingInputActorClass(), {}, {}, {}});
        return L;
    }
    APlayerController* PC() { return W.World()->GetFirstPlayerController(); }
    void Press(FKey Key)
    {
        PC()->InputKey(Key, IE_Pressed);
        // A frame runs with the key down and another after the release, so the next press starts
        // from a key that is up.
        W.Frames(1);
        PC()->InputKey(Key, IE_Released);
        W.Frames(1);
    }
    FTestWorld W;
};
} // namespace

TEST_F(Pawn, EachActionCallsItsOperationOnceOnEveryImplementer)
{
    ASSERT_NE(PC(), nullptr);
    EXPECT_EQ(PC()->GetPawn(), FirstActor<AWispenPawn>(W));
    Press(EKeys::Up);
    Press(EKeys::Down);
    Press(EKeys::Left);
    Press(EKeys::Right);
    Press(EKeys::Escape);
    Press(EKeys::Enter);
    // Comparing the whole array checks order and count together: an operation fired again on
    // release would add a seventh entry.
    EXPECT_EQ(FInputLog::Calls,
              (TArray<FString>{"OnInputUp", "OnInputDown", "OnInputLeft", "OnInputRight", "OnInputNo", "OnInputYes"}));

    // Held keys do not repeat.
    FInputLog::Calls.Empty();
    PC()->InputKey(EKeys::Enter, IE_Pressed);
    W.Frames(30);
    EXPECT_EQ(FInputLog::Calls, TArray<FString>{"OnInputYes"});
}

TEST_F(Pawn, HeldStickFiresAtOnceThenEvery200Ms)
{
    PC()->InputAxis(EKeys::Gamepad_LeftX, 1.0f);
    // The first fire comes in frame 1, at 50 ms. Frames 2 to 4 reach 200 ms, only 150 ms later;
    // frame 5, at 250 ms, is exactly 200 ms after it and must fire.
    W.Frames(1, 0.05f);
    EXPECT_EQ(FInputLog::Calls.Num(), 1);
    W.Frames(3, 0.05f); // 150 ms: nothing more
    EXPECT_EQ(FInputLog::Calls.Num(), 1);
    W.Frames(1, 0.05f); // 200 ms since the fire
    EXPECT_EQ(FInputLog::Calls, (TArray<FString>{"OnInputRight", "OnInputRight"}));

    // Swinging to the other side fires at once.
    PC()->InputAxis(EKeys::Gamepad_LeftX, -1.0f);
    // Only 10 ms have passed since the last fire, so the repeat interval must not hold back a
    // change of direction.
    W.Frames(1, 0.01f);
    EXPECT_EQ(FInputLog::Calls.Last(), "OnInputLeft");
}

TEST_F(Pawn, SinglePrecisionNinetyHundredthsIsRestAndRestartsTheClock)
{
    // As a float, 0.9 is about 0.89999998, just under the decimal value. Twenty frames of 50 ms
    // make one second, long enough for several repeats if it counted as held.
    for (float V : {0.9f, -0.9f})
    {
        FInputLog::Calls.Empty();
        PC()->InputAxis(EKeys::Gamepad_LeftY, V);
        W.Frames(20, 0.05f);
        EXPECT_TRUE(FInputLog::Calls.Num() == 0) << V;
    }
    PC()->InputAxis(EKeys::Gamepad_LeftY, 1.0f);
    W.Frames(1, 0.05f);
    PC()->InputAxis(EKeys::Gamepad_LeftY, -1.0f);
    W.Frames(1, 0.05f);
    EXPECT_EQ(FInputLog::Calls, (TArray<FString>{"OnInputUp", "OnInputDown"}));

    // A dead-zone frame restarts the repeat clock.
    auto* P = FirstActor<AWispenPawn>(W);
    P->OnAxisY(-1.0f); // held: within 200 ms, no fire
    EXPECT_EQ(FInputLog::Calls.Num(), 2);
    const FDateTime Before = P->LastFireTimeY;
    // Without this step the restarted time could equal Before, and the strict comparison below
    // would fail.
    W.GetClock().AdvanceSeconds(0.03);
    P->OnAxisY(0.0f);
    EXPECT_GT(P->LastFireTimeY, Before);
}

TEST(PawnWithoutImplementers, InputChangesOnlyTheStickFields)
{
    FInputLog::Calls.Empty();
    MapKeys();
    FLevelDescription L;
    L.Actors.Add({AWispenPawn::StaticClass(), {}, {}, {}});
    FTestWorld W(L);
    APlayerController* PC = W.World()->GetFirstPlayerController();
    PC->InputKey(EKeys::Enter, IE_Pressed);
    PC->InputAxis(EKeys::Gamepad_LeftX, -1.0f);
    W.Frames(3);
    EXPECT_TRUE(FInputLog::Calls.Num() == 0);
    // The stick value is stored even though no actor took the call.
    EXPECT_FLOAT_EQ(FirstActor<AWispenPawn>(W)->LastAxisX, -1.0f);
}

TEST(InputInterface, DispatchRunsContentThenNativeThenNothing)
{
    FTestWorld W(WispenTestLevel());
    FInputLog::Calls.Empty();
    AWispenGameManager* Native = FirstActor<AWispenGameManager>(W);
    Native->InputActive = true;
    Native->SelectionState = 0;
    IQVNInputInterface::Execute_OnInputYes(Native); // native: idle, so nothing visible, and no crash
    AActor* Content = W.Spawn<AActor>(RecordingInputActorClass());
    IQVNInputInterface::Execute_OnInputNo(Content);
    AActor* Plain = W.Spawn<AActor>();
    IQVNInputInterface::Execute_OnInputNo(Plain);
    // The single entry comes from Content: the native call writes nothing here, and the plain
    // actor has no implementation to run.
    EXPECT_EQ(FInputLog::Calls, TArray<FString>{"OnInputNo"});
    EXPECT_TRUE(AWispenGameManager::StaticClass()->ImplementsInterface(UQVNInputInterface::StaticClass()));
    EXPECT_EQ(UQVNInputInterface::StaticClass()->GetName(), "QVNInputInterface");
}

/*
 * Drives a state manager through its queue of timed phases and checks what comes out and when.
 * Tests put phases in by calling reflected functions by name, move the world on by frames or clock
 * steps, and read the raised phases back from the static list FRecordedPhases::Phases. Because
 * that list is shared by all tests in the process, it has to be emptied before a test relies on
 * its contents. The remaining tests cover player records, process-wide flags, and the names, flags
 * and values that reflection exposes.
 */
#include "WispenTestLevel.h"

namespace
{
// Content calls the protected match functions by name; so do these tests.
void Enqueue(AWispenStateManager* S, ENetworkSequence Seq, FDateTime At)
{
    // The extra parentheses keep the commas in the template arguments from splitting the macro's
    // arguments. A failed ASSERT here returns from this helper only, so the calling test carries
    // on.
    ASSERT_EQ((CallFunctionByName<void(ENetworkSequence, FDateTime)>(S, FName("EnqueueNetworkSequence"), Seq, At)),
              ECallResult::Ran);
}
void Request(AWispenStateManager* S, ENetworkSequence Seq, FDateTime At)
{
    ASSERT_EQ((CallFunctionByName<void(ENetworkSequence, FDateTime)>(S, FName("ReqNetworkSequenceRPC"), Seq, At)),
              ECallResult::Ran);
}

class StateManager : public ::testing::Test
{
protected:
    explicit StateManager(bool bOffline = true) : W(WispenTestLevel(bOffline)) {}
    void SetUp() override
    {
        S = FirstActor<AWispenStateManager>(W);
        ASSERT_NE(S, nullptr);
        W.Frames(1); // raises Initial
        // Emptied after the first frame, not before it, so that Initial is gone and Raised() holds
        // only what the test itself causes.
        FRecordedPhases::Phases.Empty();
    }
    // The due-time tests need this to follow the world's clock, since they compare it with time
    // advanced by frames.
    FDateTime Now() const { return FDateTime::UtcNow(); }
    TArray<ENetworkSequence>& Raised() { return FRecordedPhases::Phases; }

    FTestWorld W;
    AWispenStateManager* S = nullptr;
};

class OnlineStateManager : public StateManager
{
protected:
    OnlineStateManager() : StateManager(false) {}
};

using ES = ENetworkSequence;
} // namespace

TEST(StateManagerStart, FirstFrameRaisesInitialExactlyOnce)
{
    // There is no fixture here, so phases recorded by an earlier test would still be in the list.
    FRecordedPhases::Phases.Empty();
    FTestWorld W(WispenTestLevel());
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0); // nothing before the first frame
    W.Frames(5);
    EXPECT_EQ(FRecordedPhases::Phases, TArray<ES>{ES::Initial});
}

TEST_F(StateManager, PhasesLeaveInQueueOrderOnePerFrame)
{
    // Both entries are overdue from the start, so only the one-per-frame rule can keep Arranging
    // back until the second frame.
    const FDateTime Past = Now() - FTimespan::FromSeconds(3);
    Enqueue(S, ES::Summons, Past);
    Enqueue(S, ES::Arranging, Past);
    W.Frames(1);
    EXPECT_EQ(Raised(), TArray<ES>{ES::Summons});
    W.Frames(1);
    EXPECT_EQ(Raised(), (TArray<ES>{ES::Summons, ES::Arranging}));
    // Extra frames show that a raised entry has left the queue and is not raised again.
    W.Frames(3);
    EXPECT_EQ(Raised().Num(), 2);
}

TEST_F(StateManager, APhaseNotYetDueHoldsBackEveryLaterOne)
{
    Enqueue(S, ES::Game, Now() + FTimespan::FromSeconds(10));
    Enqueue(S, ES::Loading, Now());
    // 599 frames of 1/60 s make about 9.983 s, just short of the 10 s at which Game is due.
    // Loading is due already but sits behind it.
    W.Frames(599, 1.f / 60.f); // 9.98 s
    EXPECT_TRUE(Raised().Num() == 0);
    // Brings the total to about 10.083 s without running a frame; the frame that follows adds no
    // time of its own.
    W.GetClock().AdvanceSeconds(0.1);
    W.FrameAtSameTime();
    EXPECT_EQ(Raised(), TArray<ES>{ES::Game});
    W.FrameAtSameTime();
    EXPECT_EQ(Raised(), (TArray<ES>{ES::Game, ES::Loading}));
}

TEST_F(StateManager, APhaseDueExactlyNowIsRaised)
{
    Enqueue(S, ES::ReadyStartGame, Now());
    // The clock stands still for this frame, so the due time equals the current time and the
    // comparison has to be inclusive.
    W.FrameAtSameTime();
    EXPECT_EQ(Raised(), TArray<ES>{ES::ReadyStartGame});
    // The queue does not validate: an out-of-range phase comes out too.
    Enqueue(S, static_cast<ES>(9), Now() - FTimespan::FromSeconds(1));
    W.FrameAtSameTime();
    EXPECT_EQ(static_cast<int>(Raised().Last()), 9);
}

TEST_F(StateManager, ConsumeByContentTakesAtMostOneEntry)
{
    Enqueue(S, ES::Summons, Now());
    Enqueue(S, ES::Arranging, Now());
    // Called directly, with no frame run; both entries are due, yet just the first is taken.
    EXPECT_EQ(CallFunctionByName<void()>(S, FName("ConsumeNetworkSequence")), ECallResult::Ran);
    EXPECT_EQ(Raised(), TArray<ES>{ES::Summons});
}

TEST_F(StateManager, OfflineRequestQueuesTheGivenTime)
{
    Request(S, ES::Summons, Now() - FTimespan::FromSeconds(60));
    W.Frames(1);
    EXPECT_EQ(Raised(), TArray<ES>{ES::Summons});
    Request(S, ES::Arranging, Now() + FTimespan::FromSeconds(2));
    // 119 frames must fall short of the 2 s delay and 121 must reach it. With a step of 1/60 s
    // that is about 1.983 s and then 2.017 s.
    W.Frames(119);
    EXPECT_EQ(Raised().Num(), 1);
    W.Frames(2);
    EXPECT_EQ(Raised(), (TArray<ES>{ES::Summons, ES::Arranging}));
}

TEST_F(OnlineStateManager, OnlineRequestWithoutAPeerQueuesNothing)
{
    // The time is already past, so an empty result means the phase was never queued, not that it
    // is still waiting.
    Request(S, ES::Summons, Now() - FTimespan::FromSeconds(1));
    W.Frames(10);
    EXPECT_TRUE(Raised().Num() == 0);
}

TEST_F(StateManager, PlayerRecordsAndProcessFlags)
{
    EXPECT_EQ(S->GetPlayerType(true), EPlayerType::CT_Mireyo);
    S->SetPlayerInfo("Ann", EPlayerType::CT_Bort, true);
    EXPECT_EQ(S->GetPlayerType(true), EPlayerType::CT_Bort);
    // Setting the record for true must leave the one for false at its default type.
    EXPECT_EQ(S->GetPlayerType(false), EPlayerType::CT_Mireyo);
    S->SetPlayerInfo("Bo", EPlayerType::CT_Bort, false);
    EXPECT_EQ(S->GetPlayerType(false), EPlayerType::CT_Bort);

    const FPlayerInfo Unset;
    EXPECT_EQ(Unset.PlayerNumber, -1);
    EXPECT_TRUE(Unset.Name.IsEmpty());
    EXPECT_EQ(Unset.PlayerType, EPlayerType::CT_Mireyo);

    S->SetInitialized();
    S->SetInitialized();
    EXPECT_TRUE(S->GetInitialized());
    AWispenStateManager::SetIsCutscenePlayedOnce(true);
    EXPECT_TRUE(AWispenStateManager::GetIsCutscenePlayedOnce());
    // The flag is static and outlives this world, so it is put back to false for later tests.
    AWispenStateManager::SetIsCutscenePlayedOnce(false);
    EXPECT_FALSE(AWispenStateManager::GetIsCutscenePlayedOnce());
}

TEST_F(StateManager, ReflectedSurfaceNamesAndAccess)
{
    UClass* C = AWispenStateManager::StaticClass();
    EXPECT_EQ(C->GetName(), "WispenStateManager");
    struct FRow
    {
        const char* Name;
        uint32 Flags;
    };
    const FRow Rows[] = {
        {"EnqueueNetworkSequence", FUNC_Protected | FUNC_BlueprintCallable},
        {"ReqNetworkSequenceRPC", FUNC_Protected | FUNC_BlueprintCallable},
        {"SetPlayerInfo", FUNC_Public | FUNC_BlueprintCallable},
        {"GetIsCutscenePlayedOnce", FUNC_Public | FUNC_Static},
        {"EventExecuteNetworkSequenceAction", FUNC_Protected | FUNC_BlueprintEvent},
        {"ExecuteEndGameEvent", FUNC_Protected | FUNC_BlueprintEvent | FUNC_BlueprintCallable},
    };
    for (const FRow& R : Rows)
    {
        UFunction* F = C->FindFunctionByName(FName(R.Name));
        ASSERT_NE(F, nullptr) << R.Name;
        // Masking with the expected flags lets a function carry further flags without failing the
        // row.
        EXPECT_EQ(F->FunctionFlags & R.Flags, R.Flags) << R.Name;
    }
    EXPECT_EQ(C->FindFunctionByName(FName("EnqueueNetworkSequence"))->ParamNames,
              (TArray<FName>{FName("seq"), FName("dateTime2beExecuted")}));
    EXPECT_TRUE(C->FindPropertyByName(FName("ARRANGEMENT_TIME"))->PropertyFlags & CPF_BlueprintReadOnly);
    EXPECT_FLOAT_EQ(S->ARRANGEMENT_TIME, 30.0f);

    // An event content does not implement does nothing when raised.
    AWispenStateManager* Plain = W.Spawn<AWispenStateManager>();
    EXPECT_EQ(CallFunctionByName<void(bool)>(Plain, FName("ExecuteEndGameEvent"), true), ECallResult::NotImplemented);
}

namespace
{
// Inside a requires-expression on a template parameter, an inaccessible member makes the concept
// false instead of breaking the build. Making the event public would therefore trip the
// static_assert below.
template<typename T>
concept CanRaiseEndGameFromOutside = requires(T* S)
{
    S->ExecuteEndGameEvent(true);
};
} // namespace

// The game-end event is protected in native code as in its reflected declaration.
static_assert(!CanRaiseEndGameFromOutside<AWispenStateManager>);

TEST(WispenModule, EnumerationsAndRecordsRegisterUnderTheirNames)
{
    FTestWorld W;
    struct FRow
    {
        UEnum* Enum;
        int64 Value;
        const char* Name;
    };
    // The _MAX rows pin the value one past the last enumerator, so adding a phase moves
    // ENetworkSequence_MAX from 6 and fails here. The EFindResult rows expect the enclosing
    // namespace as prefix, not the inner name Type.
    const FRow Rows[] = {
        {StaticEnum<ENetworkSequence>(), 0, "ENetworkSequence::Initial"},
        {StaticEnum<ENetworkSequence>(), 6, "ENetworkSequence::ENetworkSequence_MAX"},
        {StaticEnum<EPlayerType>(), 2, "EPlayerType::CT_MAX"},
        {StaticEnum<ECharacterType>(), 1, "ECharacterType::CT_Vos"},
        {StaticEnum<EReachReason>(), 5, "EReachReason::EReachReason_MAX"},
        {StaticEnum<ESquareHighlightType>(), 4, "ESquareHighlightType::SH_MAX"},
        {StaticEnum<EFindResult::Type>(), 1, "EFindResult::NotFound"},
        {StaticEnum<EFindResult::Type>(), 2, "EFindResult::EFindResult_MAX"},
    };
    for (const FRow& R : Rows)
        EXPECT_EQ(R.Enum->GetNameByValue(R.Value), FName(R.Name));
    EXPECT_EQ(sizeof(ENetworkSequence), 1u);
    EXPECT_EQ(sizeof(TEnumAsByte<EFindResult::Type>), 1u);
    EXPECT_EQ(StaticEnum<ENetworkSequence>()->GetPackageName(), "/Script/Wispen");
    // Unreal registers structs without their F prefix, so the lookup uses the bare name.
    EXPECT_NE(UE::Reflection::FindStruct("NetworkSequence"), nullptr);
    EXPECT_NE(UE::Reflection::FindStruct("PawnData"), nullptr);
    EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(FName("Wispen")));
    EXPECT_EQ(FModuleManager::Get().GetPrimaryGameModuleName(), FName("Wispen"));
}

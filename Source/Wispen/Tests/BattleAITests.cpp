#include "Battle/BattleAITypeB.h"
#include "Battle/MyBattleAITypeA.h"
#include "BattleAIRuleFixture.h"
#include <cstdlib>
#include <limits>
#include <map>

// Ghost ids: player 1 (the AI's opponent) holds 0-7, the AI 8-15; even ids are blue, odd ids red.
// Goals the AI wins on: (0,0) and (7,0); its own goals: (0,5) and (7,5).
namespace
{
struct FShuffleProbe : ABattleAIBase
{
    using ABattleAIBase::Shuffle;
};
} // namespace

// The shared AI board (ghosts by id, SetBoard, At) with this file's helpers.
class BattleAITest : public BattleAIRuleTest
{
protected:
    AWispenStateManager* State() { return FirstActor<AWispenStateManager>(W); }

    template<typename T>
    T* SpawnAI()
    {
        T* AI = W.Spawn<T>();
        AI->init();
        return AI;
    }
    using BattleAIRuleTest::SpawnAI;
    void Prohibit(const TArray<std::pair<int32, int32>>& Squares)
    {
        for (auto [C, R] : Squares)
            Cell(C, R)->SquareActor->ItemOnSquare = EItemTypeOnSquare::PROHIBIT;
    }

    static FString Choice(const ABattleAIBase* AI)
    {
        return AI->SourceCell && AI->TargetCell ? At(AI->SourceCell) + ">" + At(AI->TargetCell) : FString("none");
    }
    // One turn's reading, from fresh lists.
    static void Read(ABattleAIBase* AI)
    {
        AI->OwnCells.Empty();
        AI->OpponentCells.Empty();
        AI->EmptyCells.Empty();
        AI->recept();
    }
    // One turn's reading and choice, without moving.
    static FString Think(ABattleAIBase* AI)
    {
        Read(AI);
        AI->think();
        return Choice(AI);
    }
};

// ---------------------------------------------------------------------------------------------
// Life cycle: init, recept, select, act

TEST_F(BattleAITest, InitFindsTheGoalsOnceAndTheActorDoesNotTick)
{
    ABattleAITypeB* AI = W.Spawn<ABattleAITypeB>();
    EXPECT_FALSE(AI->PrimaryActorTick.bCanEverTick);
    EXPECT_FALSE(AI->IsInitialized);
    EXPECT_TRUE(!AI->BoardManagerRef && !AI->GameManagerRef && !AI->StateManagerRef && !AI->SourceCell &&
                !AI->TargetCell);

    AI->init();
    AI->init();
    EXPECT_TRUE(AI->IsInitialized);
    EXPECT_EQ(AI->BoardManagerRef, Board);
    EXPECT_EQ(At(AI->GoalCellsPlayer1Side), (TArray<FString>{"0,0", "7,0"}));
    EXPECT_EQ(At(AI->GoalCellsPlayer2Side), (TArray<FString>{"0,5", "7,5"}));
}

TEST_F(BattleAITest, ReceptSortsTheCellsByOwnerInBoardOrderAndAppendsOnEveryCall)
{
    ABattleAIBase* AI = SpawnAI<ABattleAIBase>();
    AI->recept();
    EXPECT_EQ(AI->GameManagerRef, GM);
    EXPECT_EQ(AI->StateManagerRef, State());
    const TArray<FString> Own{"2,4", "3,4", "4,4", "5,4", "2,5", "3,5", "4,5", "5,5"};
    const TArray<FString> Opponent{"2,0", "3,0", "4,0", "5,0", "2,1", "3,1", "4,1", "5,1"};
    EXPECT_EQ(At(AI->OwnCells), Own);
    EXPECT_EQ(At(AI->OpponentCells), Opponent);
    ASSERT_EQ(AI->EmptyCells.Num(), 32);
    EXPECT_EQ(At(AI->EmptyCells[0]), "0,0"); // goals and fillers are listed too
    EXPECT_EQ(At(AI->EmptyCells.Last()), "7,5");

    const TArray<ACellActor*> FirstEmpty = AI->EmptyCells;
    AI->recept();
    TArray<FString> OwnTwice = Own, OpponentTwice = Opponent;
    OwnTwice.Append(Own);
    OpponentTwice.Append(Opponent);
    TArray<ACellActor*> EmptyTwice = FirstEmpty;
    EmptyTwice.Append(FirstEmpty);
    EXPECT_EQ(At(AI->OwnCells), OwnTwice);
    EXPECT_EQ(At(AI->OpponentCells), OpponentTwice);
    EXPECT_EQ(AI->EmptyCells, EmptyTwice);
}

TEST_F(BattleAITest, SelectAndActMakeTheChosenMoveAsTheRemotePlayers)
{
    SetBoard({{8, 3, 3}, {1, 3, 2}}); // the AI's blue next to player 1's red: the only move is the capture
    ABattleAIBase* AI = SpawnAI<ABattleAIBase>();
    AI->recept();
    AI->think();
    ASSERT_EQ(Choice(AI), "3,3>3,2");
    GM->InputActive = true;

    AI->select();
    EXPECT_EQ(FBoardEvents::Matching("gh"), TArray<FString>{"gh8:OnSelected true"});
    EXPECT_TRUE(GhostAt(3, 3)->IsSelected);

    FBoardEvents::Log.Empty();
    AI->act();
    EXPECT_EQ(State()->TurnPlayerNumber, 2);
    EXPECT_EQ(GhostAt(3, 2)->GhostId, 8);
    EXPECT_EQ(GhostAt(3, 3), nullptr);
    EXPECT_EQ(FBoardEvents::Matching("gh"), (TArray<FString>{"gh1:OnDie", "gh8:OnMove false true"}));
    EXPECT_EQ(GM->Player2BattleState->KillRedNum, 1);
    EXPECT_EQ(GM->Player1BattleState->DeathRedNum, 1);
    EXPECT_FALSE(GM->InputActive);
    EXPECT_TRUE(Sent.Num() == 0) << "select and act send nothing";
    EXPECT_TRUE(AI->OwnCells.Num() == 0 && AI->OpponentCells.Num() == 0 && AI->EmptyCells.Num() == 0);
    EXPECT_EQ(Choice(AI), "3,3>3,2");
}

TEST_F(BattleAITest, SelectAndActWithoutAMoveToMakeDoNothing)
{
    struct FRow
    {
        const char* What;
        ACellActor* Source;
        ACellActor* Target;
    };
    const FRow Rows[] = {
        {"nothing chosen", nullptr, nullptr},
        {"no target", Cell(2, 4), nullptr},
        {"stale: the source is empty", Cell(3, 3), Cell(3, 2)},
        {"stale: the source holds player 1's ghost", Cell(2, 1), Cell(2, 2)},
        {"stale: the target holds the AI's own ghost", Cell(2, 4), Cell(2, 5)},
    };
    ABattleAIBase* AI = SpawnAI<ABattleAIBase>();
    for (const FRow& R : Rows)
    {
        Read(AI);
        AI->SourceCell = R.Source;
        AI->TargetCell = R.Target;
        FBoardEvents::Log.Empty();
        AI->select();
        AI->act();
        EXPECT_EQ(State()->TurnPlayerNumber, 0) << R.What;
        EXPECT_TRUE(FBoardEvents::Log.Num() == 0) << R.What;
        EXPECT_EQ(AI->OwnCells.Num(), 0) << R.What; // emptied all the same
    }
    EXPECT_TRUE(Sent.Num() == 0);
}

// act empties the lists before anything else, so a turn without a move leaves nothing behind
// for the next turn's think.
TEST_F(BattleAITest, ActEmptiesTheListsSoTheNextTurnReadsOnlyItsOwnBoard)
{
    ABattleAIBase* AI = SpawnAI<ABattleAIBase>();
    SetBoard({{8, 3, 3}, {1, 3, 2}});
    AI->recept();
    AI->act(); // nothing chosen: no move
    EXPECT_TRUE(AI->OwnCells.Num() == 0 && AI->OpponentCells.Num() == 0 && AI->EmptyCells.Num() == 0);

    SetBoard({{10, 5, 4}, {1, 3, 2}}); // the AI's ghost is now elsewhere
    AI->recept();
    EXPECT_EQ(At(AI->OwnCells), TArray<FString>{"5,4"});
    EXPECT_EQ(At(AI->OpponentCells), TArray<FString>{"3,2"});
    EXPECT_EQ(AI->EmptyCells.Num(), 46);
    AI->think();
    ASSERT_NE(AI->SourceCell, nullptr);
    EXPECT_EQ(At(AI->SourceCell), "5,4");
}

TEST(BattleAIWithoutBoard, EveryOperationLeavesTheWorldAsItIs)
{
    FTestWorld W(WispenTestLevel());
    for (UClass* Class : {ABattleAIBase::StaticClass(), ABattleAITypeA::StaticClass(), ABattleAITypeB::StaticClass()})
    {
        auto* AI = static_cast<ABattleAIBase*>(W.World()->SpawnActor(Class));
        AI->init();
        EXPECT_FALSE(AI->IsInitialized) << "a later init can still find a board";
        AI->recept();
        AI->think();
        AI->select();
        AI->act();
        EXPECT_TRUE(AI->OwnCells.Num() == 0 && AI->EmptyCells.Num() == 0);
        EXPECT_EQ(AI->SourceCell, nullptr);
        EXPECT_EQ(FirstActor<AWispenStateManager>(W)->TurnPlayerNumber, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Reflection and the game manager's getter

TEST_F(BattleAITest, TheOperationsAreBlueprintCallableAndThinkRunsEachClasssOwnRule)
{
    struct FClassRow
    {
        UClass* Class;
        const char* Name;
        UClass* Super;
        UClass* ThinkOwner;
        uint32 ThinkAccess;
    };
    UClass* Base = ABattleAIBase::StaticClass();
    const FClassRow Classes[] = {
        {Base, "BattleAIBase", AActor::StaticClass(), Base, FUNC_Public},
        {AMyBattleAITypeA::StaticClass(), "MyBattleAITypeA", Base, Base, FUNC_Public},
        {ABattleAITypeA::StaticClass(), "BattleAITypeA", Base, ABattleAITypeA::StaticClass(), FUNC_Public},
        {ABattleAITypeB::StaticClass(), "BattleAITypeB", ABattleAITypeA::StaticClass(), ABattleAITypeB::StaticClass(),
         FUNC_Private},
    };
    for (const FClassRow& R : Classes)
    {
        EXPECT_EQ(R.Class->GetName(), R.Name);
        EXPECT_EQ(R.Class->GetSuperClass(), R.Super) << R.Name;
        EXPECT_EQ(R.Class->GetProperties().Num(), AActor::StaticClass()->GetProperties().Num()) << R.Name;
        for (const char* Op : {"init", "recept", "think", "select", "act"})
        {
            UFunction* F = R.Class->FindFunctionByName(FName(Op));
            ASSERT_NE(F, nullptr) << R.Name << "." << Op;
            const bool bThink = FName(Op) == FName("think");
            EXPECT_EQ(F->Owner, bThink ? R.ThinkOwner : Base) << R.Name << "." << Op;
            const uint32 Access = bThink ? R.ThinkAccess : uint32(FUNC_Public);
            EXPECT_EQ(F->FunctionFlags & (FUNC_BlueprintCallable | FUNC_Native | FUNC_Public | FUNC_Private),
                      FUNC_BlueprintCallable | FUNC_Native | Access)
                << R.Name << "." << Op;
        }
    }

    // A red ghost of the AI next to a goal, boxed in by player 1's red ghosts (all four, none
    // blue, so no chance gate ever captures): the base rule captures, type A steps onto the
    // goal, type B never moves a red ghost there and finds nothing.
    SetBoard({{9, 1, 0}, {1, 2, 0}, {3, 1, 1}, {5, 4, 1}, {7, 5, 1}});
    struct FRuleRow
    {
        UClass* Class;
        TArray<FString> Allowed;
    };
    const FRuleRow Rules[] = {
        {Base, {"1,0>2,0", "1,0>1,1"}},
        {AMyBattleAITypeA::StaticClass(), {"1,0>2,0", "1,0>1,1"}},
        {ABattleAITypeA::StaticClass(), {"1,0>0,0"}},
        {ABattleAITypeB::StaticClass(), {"none"}},
    };
    for (const FRuleRow& R : Rules)
    {
        ABattleAIBase* AI = SpawnAI(R.Class);
        for (int32 Seed = 1; Seed <= 20; ++Seed)
        {
            std::srand(Seed);
            Read(AI);
            ASSERT_EQ(CallFunctionByName<void()>(AI, FName("think")), ECallResult::Ran);
            EXPECT_TRUE(R.Allowed.Contains(Choice(AI))) << R.Class->GetName() << " chose " << *Choice(AI);
        }
    }
}

TEST_F(BattleAITest, GetBattleAIFindsOnlyTypeBAndKeepsWhatItFound)
{
    UFunction* F = AWispenGameManager::StaticClass()->FindFunctionByName(FName("getBattleAI"));
    ASSERT_NE(F, nullptr);
    EXPECT_TRUE(F->HasAnyFunctionFlags(FUNC_BlueprintCallable));

    EXPECT_EQ(GM->getBattleAI(), nullptr);
    W.Spawn<ABattleAIBase>();
    W.Spawn<AMyBattleAITypeA>();
    W.Spawn<ABattleAITypeA>();
    EXPECT_EQ(GM->getBattleAI(), nullptr);
    EXPECT_EQ(GM->BattleAIRef, nullptr);

    ABattleAITypeB* First = W.Spawn<ABattleAITypeB>();
    TFunctionCall<ABattleAITypeB*()>::Block Call;
    ASSERT_EQ(TFunctionCall<ABattleAITypeB*()>::Run(GM, FName("getBattleAI"), Call), ECallResult::Ran);
    EXPECT_EQ(Call.ReturnValue, First);
    EXPECT_EQ(GM->BattleAIRef, First);

    GM->BattleAIRef = nullptr;
    ABattleAITypeB* Second = W.Spawn<ABattleAITypeB>();
    EXPECT_EQ(GM->getBattleAI(), First) << "the first in spawn order";
    GM->BattleAIRef = Second;
    EXPECT_EQ(GM->getBattleAI(), Second) << "a kept reference is not searched again";
}

// ---------------------------------------------------------------------------------------------
// Helpers: random draws, shuffle, distance

TEST(BattleAIRandom, RandomUpToStaysInRangeAndDrawsNothingForAnEmptyRange)
{
    std::srand(7);
    TArray<int32> Seen(5, 0);
    for (int32 I = 0; I < 2000; ++I)
    {
        const int32 V = ABattleAIBase::RandomUpTo(4);
        ASSERT_TRUE(V >= 0 && V <= 4) << V;
        ++Seen[V];
    }
    for (int32 V = 0; V <= 4; ++V)
        EXPECT_GT(Seen[V], 300) << V;

    for (int32 N : {-1, -5, std::numeric_limits<int32>::min()})
    {
        std::srand(3);
        const int First = std::rand();
        std::srand(3);
        EXPECT_EQ(ABattleAIBase::RandomUpTo(N), 0) << N;
        EXPECT_EQ(std::rand(), First) << N << " must not draw";
    }
    std::srand(3);
    std::rand();
    const int Second = std::rand();
    std::srand(3);
    EXPECT_EQ(ABattleAIBase::RandomUpTo(0), 0);
    EXPECT_EQ(std::rand(), Second) << "a range of one value still draws";

    const int32 Max = std::numeric_limits<int32>::max();
    for (int32 I = 0; I < 100; ++I)
        ASSERT_GE(ABattleAIBase::RandomUpTo(Max), 0);
}

TEST_F(BattleAITest, ShuffleGivesEveryOrderAlikeAndGetDistanceMeasuresSquares)
{
    // A swap with any position, instead of one among 0..k, favours some orders of three by a fifth.
    std::mt19937 Generator(12345);
    std::map<FString, int32> Orders;
    constexpr int32 Trials = 60000;
    for (int32 I = 0; I < Trials; ++I)
    {
        TArray<ACellActor*> L{Cell(1, 1), Cell(2, 1), Cell(3, 1)};
        FShuffleProbe::Shuffle(L, Generator);
        ++Orders[At(L[0]) + " " + At(L[1]) + " " + At(L[2])];
    }
    ASSERT_EQ(Orders.size(), 6u);
    for (const auto& [Order, Count] : Orders)
        EXPECT_NEAR(Count, Trials / 6, 400) << *Order;

    EXPECT_EQ(ABattleAIBase::GetDistance(Cell(0, 0), Cell(7, 5)), 12);
    EXPECT_EQ(ABattleAIBase::GetDistance(Cell(3, 2), Cell(3, 2)), 0);
    EXPECT_TRUE(ABattleAIBase::IsAdjacent(Cell(2, 2), Cell(2, 3)));
    EXPECT_FALSE(ABattleAIBase::IsAdjacent(Cell(2, 2), Cell(3, 3))) << "diagonal";
    EXPECT_FALSE(ABattleAIBase::IsAdjacent(Cell(1, 2), Cell(0, 2))) << "onto a filler";
    EXPECT_TRUE(ABattleAIBase::IsAdjacent(Cell(0, 2), Cell(1, 2)));
    EXPECT_TRUE(ABattleAIBase::IsAdjacent(Cell(1, 0), Cell(0, 0)));
}

// ---------------------------------------------------------------------------------------------
// The base rule

TEST_F(BattleAITest, BaseRuleCapturesOnlyAheadOfTheSameGhostsSteps)
{
    // Ghost 8 can capture or step; ghost 10 can only step. Whichever comes first in the shuffled
    // order moves, and ghost 8 never steps while it can capture.
    SetBoard({{8, 3, 3}, {0, 3, 2}, {10, 5, 4}});
    const TArray<FString> Allowed{"3,3>3,2", "5,4>4,4", "5,4>6,4", "5,4>5,5", "5,4>5,3"};
    for (UClass* Class : {ABattleAIBase::StaticClass(), AMyBattleAITypeA::StaticClass()})
    {
        ABattleAIBase* AI = SpawnAI(Class);
        int32 Captures = 0, Steps = 0;
        for (int32 I = 0; I < 200; ++I)
        {
            const FString C = Think(AI);
            ASSERT_TRUE(Allowed.Contains(C)) << *C;
            ++(C == "3,3>3,2" ? Captures : Steps);
        }
        EXPECT_GT(Captures, 0);
        EXPECT_GT(Steps, 0);
    }
}

TEST_F(BattleAITest, BaseRuleNeverStepsOntoFillersOwnGoalsOrProhibitedSquares)
{
    struct FRow
    {
        const char* What;
        FPiece Ghost;
        TArray<std::pair<int32, int32>> Prohibited;
        const char* Expected; // "6,2>6,3" is the earlier choice, kept when nothing is found
    };
    const FRow Rows[] = {
        {"only a filler is left", {8, 1, 2}, {{2, 2}, {1, 1}, {1, 3}}, "6,2>6,3"},
        {"only the AI's own goal is left", {8, 1, 5}, {{2, 5}, {1, 4}}, "6,2>6,3"},
        {"prohibited squares are passed over", {8, 3, 3}, {{2, 3}, {4, 3}, {3, 4}}, "3,3>3,2"},
        {"a red ghost may step onto a goal of player 1's side", {9, 1, 0}, {{2, 0}, {1, 1}}, "1,0>0,0"},
    };
    ABattleAIBase* AI = SpawnAI<ABattleAIBase>();
    for (const FRow& R : Rows)
    {
        SetBoard({R.Ghost});
        Prohibit(R.Prohibited);
        for (int32 I = 0; I < 20; ++I)
        {
            AI->SourceCell = Cell(6, 2);
            AI->TargetCell = Cell(6, 3);
            EXPECT_EQ(Think(AI), R.Expected) << R.What;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Type A and type B

TEST_F(BattleAITest, DecisiveStepsComeFirstWhateverTheOrder)
{
    struct FRow
    {
        const char* What;
        TArray<FPiece> Pieces;
        const char* Expected;
    };
    // Besides the decisive move, each board offers a capture and a defence.
    const FRow Rows[] = {
        {"a blue ghost wins at (0,0)", {{8, 1, 0}, {0, 2, 0}, {10, 2, 5}, {2, 1, 5}, {12, 3, 4}, {4, 3, 5}}, "1,0>0,0"},
        {"a blue ghost wins at (7,0)", {{8, 6, 0}, {0, 5, 0}, {10, 2, 5}, {2, 1, 5}, {12, 3, 4}, {4, 3, 5}}, "6,0>7,0"},
        {"a ghost next to the AI's goal is captured",
         {{10, 2, 5}, {2, 1, 5}, {12, 3, 4}, {4, 3, 5}, {14, 5, 2}},
         "2,5>1,5"},
    };
    for (UClass* Class : {ABattleAITypeA::StaticClass(), ABattleAITypeB::StaticClass()})
    {
        ABattleAIBase* AI = SpawnAI(Class);
        for (const FRow& R : Rows)
        {
            SetBoard(R.Pieces);
            for (int32 Seed = 1; Seed <= 20; ++Seed)
            {
                std::srand(Seed);
                EXPECT_EQ(Think(AI), R.Expected) << Class->GetName() << ": " << R.What;
            }
        }
    }
}

TEST_F(BattleAITest, TypeANeverStepsOntoAGoalItsOwnGhostHolds)
{
    // Type A may park a red ghost on (0,0); a blue ghost beside it must not capture its own ghost.
    SetBoard({{9, 0, 0}, {8, 1, 0}, {10, 6, 0}, {0, 4, 3}});
    ABattleAITypeA* AI = SpawnAI<ABattleAITypeA>();
    for (int32 Seed = 1; Seed <= 30; ++Seed)
    {
        std::srand(Seed);
        EXPECT_EQ(Think(AI), "6,0>7,0");
    }
}

TEST_F(BattleAITest, TypeACapturesANeighbourByChance)
{
    // Four blue ghosts and one red left to player 1, one of them on row 5 beside the AI's ghost:
    // X from 0 to 5 + 4, Y from 0 to 1; the capture needs X > 1 + Y.
    SetBoard({{8, 3, 4}, {0, 3, 5}, {2, 2, 0}, {4, 4, 0}, {6, 5, 0}, {1, 3, 0}});
    ABattleAITypeA* AI = SpawnAI<ABattleAITypeA>();
    int32 Captures = 0, Steps = 0;
    for (int32 Seed = 1; Seed <= 40; ++Seed)
    {
        std::srand(Seed);
        const int32 X = ABattleAIBase::RandomUpTo(9);
        const int32 Y = ABattleAIBase::RandomUpTo(1);
        const bool bCapture = X > 1 + Y;
        ++(bCapture ? Captures : Steps);
        std::srand(Seed);
        const FString C = Think(AI);
        EXPECT_EQ(C == "3,4>3,5", bCapture) << "seed " << Seed << ": " << *C;
        EXPECT_TRUE(C.StartsWith("3,4>")) << *C;
    }
    EXPECT_GT(Captures, 0);
    EXPECT_GT(Steps, 0);
}

TEST_F(BattleAITest, TypeBCapturesByChanceDependingOnPlayer1sGhostsLeft)
{
    // The AI's ghost on (3,4) beside player 1's blue ghost 0 on row 5: X = RandomUpTo(blue) + 5,
    // Y = RandomUpTo(c); the capture needs X > Y + 5.
    struct FRow
    {
        const char* What;
        TArray<FPiece> Others; // player 1's other ghosts, none near
        int32 Blue;
        int32 C;
        int32 FourMinusRed; // the c that 4 - red would give
    };
    const FRow Rows[] = {
        // Y is 0: the capture fails only when the draw for X is 0.
        {"four blue, four red", {{2, 2, 0}, {4, 4, 0}, {6, 5, 0}, {1, 2, 1}, {3, 3, 1}, {5, 4, 1}, {7, 5, 1}}, 4, 0, 0},
        {"four blue, one red", {{2, 2, 0}, {4, 4, 0}, {6, 5, 0}, {1, 2, 1}}, 4, 8, 3},
        {"two blue, two red", {{2, 2, 0}, {1, 2, 1}, {3, 3, 1}}, 2, 2, 2},
    };
    ABattleAITypeB* AI = SpawnAI<ABattleAITypeB>();
    auto Captures = [](int32 Seed, int32 Blue, int32 C) {
        std::srand(Seed);
        const int32 X = ABattleAIBase::RandomUpTo(Blue) + 5;
        return X > ABattleAIBase::RandomUpTo(C) + 5;
    };
    for (const FRow& R : Rows)
    {
        TArray<FPiece> Pieces{{8, 3, 4}, {0, 3, 5}};
        Pieces.Append(R.Others);
        SetBoard(Pieces);
        int32 Hits = 0, Misses = 0, Telling = 0;
        for (int32 Seed = 1; Seed <= 60; ++Seed)
        {
            const bool bCapture = Captures(Seed, R.Blue, R.C);
            ++(bCapture ? Hits : Misses);
            Telling += bCapture != Captures(Seed, R.Blue, R.FourMinusRed);
            std::srand(Seed);
            EXPECT_EQ(Think(AI) == "3,4>3,5", bCapture) << R.What << ", seed " << Seed;
        }
        EXPECT_GT(Hits, 0) << R.What;
        EXPECT_GT(Misses, 0) << R.What;
        if (R.C != R.FourMinusRed)
        {
            EXPECT_GT(Telling, 0) << R.What << ": some seed must tell the two apart";
        }
    }

    // A neighbour on row 1 is never captured by chance.
    SetBoard({{8, 3, 2}, {5, 3, 1}, {0, 2, 0}, {2, 4, 0}, {1, 5, 0}});
    for (int32 Seed = 1; Seed <= 30; ++Seed)
    {
        std::srand(Seed);
        EXPECT_NE(Think(AI), "3,2>3,1") << "seed " << Seed;
    }
}

TEST_F(BattleAITest, TypeBKeepsBlueGhostsAwayFromOpponentsUntilNoOtherStepIsLeft)
{
    ABattleAITypeB* AI = SpawnAI<ABattleAITypeB>();
    // (3,3) is alone, 6 from (0,0): the advance is tried only when RandomUpTo(6) draws 0.
    auto AdvanceTried = [](int32 Seed) {
        std::srand(Seed);
        return ABattleAIBase::RandomUpTo(6) == 0;
    };

    // Free board: the advance goes along the column toward (0,0); otherwise any safe step.
    SetBoard({{8, 3, 3}});
    int32 Tried = 0;
    for (int32 Seed = 1; Seed <= 60; ++Seed)
    {
        const bool bTried = AdvanceTried(Seed);
        Tried += bTried;
        std::srand(Seed);
        const FString C = Think(AI);
        if (bTried)
        {
            EXPECT_EQ(C, "3,3>2,3") << "seed " << Seed;
        }
        else
        {
            EXPECT_TRUE(C.StartsWith("3,3>")) << *C;
        }
    }
    EXPECT_GT(Tried, 0);

    // Player 1's ghosts on (2,2) and (5,3) watch every neighbour but (3,4): advance and safe
    // step both leave the watched squares alone.
    SetBoard({{8, 3, 3}, {0, 2, 2}, {2, 5, 3}});
    for (int32 Seed = 1; Seed <= 60; ++Seed)
    {
        std::srand(Seed);
        EXPECT_EQ(Think(AI), "3,3>3,4") << "seed " << Seed;
    }

    // With (4,4) watched as well, only the last resort moves, onto a watched square.
    SetBoard({{8, 3, 3}, {0, 2, 2}, {2, 4, 4}});
    const TArray<FString> Watched{"3,3>2,3", "3,3>4,3", "3,3>3,2", "3,3>3,4"};
    for (int32 Seed = 1; Seed <= 20; ++Seed)
    {
        std::srand(Seed);
        const FString C = Think(AI);
        EXPECT_TRUE(Watched.Contains(C)) << *C;
    }

    // A red ghost is not held back by watching ghosts.
    SetBoard({{9, 3, 3}, {0, 2, 2}, {2, 5, 3}});
    int32 Watchful = 0;
    for (int32 Seed = 1; Seed <= 40; ++Seed)
    {
        std::srand(Seed);
        Watchful += Think(AI) != "3,3>3,4";
    }
    EXPECT_GT(Watchful, 0);
}

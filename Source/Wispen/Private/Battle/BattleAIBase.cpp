#include "Battle/BattleAIBase.h"
#include "BoardManager.h"
#include "ClassBuilder.h"
#include "PlatformMath.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenStateManager.h"
#include <algorithm>

IMPLEMENT_CLASS(ABattleAIBase);
void ABattleAIBase::Register(TClassBuilder<ABattleAIBase>& B)
{
    B.Function<&ABattleAIBase::init>("init")
        .Function<&ABattleAIBase::recept>("recept")
        .Function<&ABattleAIBase::think>("think")
        .Function<&ABattleAIBase::select>("select")
        .Function<&ABattleAIBase::act>("act");
}

ABattleAIBase::ABattleAIBase() { PrimaryActorTick.bCanEverTick = false; }

// Without a board nothing is kept, so a later call can still fill the goals.
void ABattleAIBase::init()
{
    if (IsInitialized)
        return;
    BoardManagerRef = FindActorOfClass<ABoardManager>(ASelvarActorUtil::Instance);
    if (!BoardManagerRef)
        return;
    for (ACellActor* Cell : BoardManagerRef->GetGoalCells())
    {
        if (Cell->SquareActor->SquareType == ESquareType::SQ_GoalPlayer1Side)
            GoalCellsPlayer1Side.Add(Cell);
        else if (Cell->SquareActor->SquareType == ESquareType::SQ_GoalPlayer2Side)
            GoalCellsPlayer2Side.Add(Cell);
    }
    IsInitialized = true;
}

void ABattleAIBase::recept()
{
    GameManagerRef = FindActorOfClass<AWispenGameManager>(ASelvarActorUtil::Instance);
    StateManagerRef = FindActorOfClass<AWispenStateManager>(ASelvarActorUtil::Instance);
    ABoardManager* Board = GameManagerRef ? GameManagerRef->GetBoardManager() : nullptr;
    if (!Board)
        return;
    for (ACellActor* Cell : Board->Cells)
    {
        if (!Cell || !Cell->SquareActor)
            continue;
        if (!Cell->GhostActor)
            EmptyCells.Add(Cell);
        else if (Cell->GhostActor->OwnerPlayerId == OpponentPlayerId)
            OpponentCells.Add(Cell);
        else
            OwnCells.Add(Cell);
    }
}

// A capture is preferred only over the steps of the same ghost.
void ABattleAIBase::think()
{
    std::mt19937 Generator = MakeGenerator();
    Shuffle(OpponentCells, Generator);
    Shuffle(OwnCells, Generator);
    Shuffle(EmptyCells, Generator);
    for (ACellActor* Own : OwnCells)
    {
        for (ACellActor* Opponent : OpponentCells)
            if (IsAdjacent(Own, Opponent))
                return Choose(Own, Opponent);
        for (ACellActor* Empty : EmptyCells)
            if (IsStepTarget(Empty) && IsAdjacent(Own, Empty))
                return Choose(Own, Empty);
    }
}

void ABattleAIBase::select()
{
    ABoardManager* Board = GameManagerRef ? GameManagerRef->GetBoardManager() : nullptr;
    if (Board && HasMoveToMake())
        Board->SelectGhostById(SourceCell->GhostActor->GhostId);
}

// The lists are emptied first, also when there is no move to make, so the next turn's think
// reads only the cells its own recept listed.
void ABattleAIBase::act()
{
    OwnCells.Empty();
    OpponentCells.Empty();
    EmptyCells.Empty();
    if (!GameManagerRef || !StateManagerRef || !HasMoveToMake())
        return;
    StateManagerRef->TurnPlayerNumber = 2;
    GameManagerRef->MoveGhost(SourceCell->SquareActor->SquareId, TargetCell->SquareActor->SquareId, true);
}

int32 ABattleAIBase::RandomUpTo(int32 n)
{
    const int64 Range = int64(n) + 1;
    if (Range <= 0)
        return 0;
    // The rule is written for draws of 0 to 32767; a wider generator is scaled down to that.
    const int32 Draw = FPlatformMath::Rand();
    const float Scaled = float(Draw) * (1.0f / 32767.0f) * float(Range);
    return static_cast<int32>(std::min<int64>(static_cast<int64>(Scaled), n));
}

int32 ABattleAIBase::GetDistance(const ACellActor* a, const ACellActor* b)
{
    return BoardRules::Distance(SquareFacts(a).At, SquareFacts(b).At);
}

bool ABattleAIBase::IsAdjacent(const ACellActor* a, const ACellActor* b)
{
    return !BoardRules::IsFiller(b->SquareActor->SquareType) && GetDistance(a, b) == 1;
}

std::mt19937 ABattleAIBase::MakeGenerator()
{
    std::random_device Device;
    return std::mt19937(Device());
}

void ABattleAIBase::Shuffle(TArray<ACellActor*>& Cells, std::mt19937& Generator)
{
    BoardRules::Shuffle(Cells, Generator);
}

bool ABattleAIBase::IsRed(const ACellActor* Cell)
{
    return Cell->GhostActor && BoardRules::IsRed(Cell->GhostActor->Color);
}

bool ABattleAIBase::HoldsOwnGhost(const ACellActor* Cell)
{
    return Cell && Cell->GhostActor && Cell->GhostActor->OwnerPlayerId != OpponentPlayerId;
}

// Colours aside: unlike the move cursor, a red ghost may step onto a goal of player 1's side here.
bool ABattleAIBase::IsStepTarget(const ACellActor* Cell)
{
    const ASquareActor* Square = Cell->SquareActor;
    return !BoardRules::IsFiller(Square->SquareType) && Square->SquareType != BoardRules::OwnGoalType(SeatIsPlayer1) &&
           !BoardRules::IsProhibited(Square->ItemOnSquare);
}

// Content calls select and act only after a think that chose; without a choice, or with a stale
// one (its source no longer holds one of the AI's ghosts, or its target does), they do nothing.
bool ABattleAIBase::HasMoveToMake() const
{
    return HoldsOwnGhost(SourceCell) && TargetCell && !HoldsOwnGhost(TargetCell);
}

bool ABattleAIBase::HasGoalCells() const { return GoalCellsPlayer1Side.Num() >= 2 && GoalCellsPlayer2Side.Num() >= 2; }

void ABattleAIBase::Choose(ACellActor* Source, ACellActor* Target)
{
    SourceCell = Source;
    TargetCell = Target;
}

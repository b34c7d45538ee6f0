#pragma once
#include "Actor.h"
#include <random>

class ABoardManager;
class ACellActor;
class AWispenGameManager;
class AWispenStateManager;

// The battle AI: plays player 2 against player 1 on this machine, its moves made as the remote
// player's. Content calls init once per match, then recept, think, select and act each AI turn.
// The AI's ghosts are all those not owned by player 1.
class ABattleAIBase : public AActor
{
    UCLASS_BODY(ABattleAIBase, AActor)

public:
    ABattleAIBase();

    // Finds the board and its goal cells; later calls change nothing.
    virtual void init();
    // Appends the board's cells to the own, opponent and empty lists (act empties them).
    virtual void recept();
    // Chooses SourceCell and TargetCell; finding nothing leaves the previous choice.
    // This rule: the first own ghost, in random order, that can capture or step.
    virtual void think();
    // Shows the chosen ghost as selected; nothing is sent to a peer.
    virtual void select();
    // Empties the lists, then makes the chosen move as the remote player's move.
    virtual void act();

    // A random integer from 0 to n drawn from the C library's generator; 0, without a draw,
    // when n + 1 <= 0.
    static int32 RandomUpTo(int32 n);
    // Manhattan distance of the squares of two cells.
    static int32 GetDistance(const ACellActor* a, const ACellActor* b);
    // Orthogonal neighbours; never when b's square is a filler.
    static bool IsAdjacent(const ACellActor* a, const ACellActor* b);

    static constexpr int32 OpponentPlayerId = 1;
    // The AI plays player 2's seat.
    static constexpr bool SeatIsPlayer1 = false;

    // Found by the lookups; each reads null once its actor is gone.
    TWeakObjectPtr<AWispenGameManager> GameManagerRef;
    TWeakObjectPtr<AWispenStateManager> StateManagerRef;
    TWeakObjectPtr<ABoardManager> BoardManagerRef;
    TArray<ACellActor*> OwnCells;
    TArray<ACellActor*> OpponentCells;
    TArray<ACellActor*> EmptyCells;
    ACellActor* SourceCell = nullptr;
    ACellActor* TargetCell = nullptr;
    TArray<ACellActor*> GoalCellsPlayer1Side; // the goals the AI wins on, board order
    TArray<ACellActor*> GoalCellsPlayer2Side; // the AI's own goals, board order
    bool IsInitialized = false;

protected:
    // One generator per think, seeded from the system's random device.
    static std::mt19937 MakeGenerator();
    // The rules' standard shuffle (BoardRules::Shuffle).
    static void Shuffle(TArray<ACellActor*>& Cells, std::mt19937& Generator);
    static bool IsRed(const ACellActor* Cell);
    static bool HoldsOwnGhost(const ACellActor* Cell);
    // An empty cell a plain step may end on: not a filler, not player 2's goal, not prohibited.
    static bool IsStepTarget(const ACellActor* Cell);
    bool HasMoveToMake() const;
    // Both goal arrays are filled (init found a board).
    bool HasGoalCells() const;
    void Choose(ACellActor* Source, ACellActor* Target);
};

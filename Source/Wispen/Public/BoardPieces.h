#pragma once
#include "Actor.h"
#include "BoardRules.h"
#include "ItemTypes.h"

class AGhostActor;
class ASquareActor;

// One position of the board: its square and the ghost standing on it.
class ACellActor : public AActor
{
    UCLASS_BODY(ACellActor, AActor)

public:
    ACellActor();

    AGhostActor* GhostActor = nullptr;
    ASquareActor* SquareActor = nullptr;
    // While a ghost is selected in move mode: 0 reachable, 1 not reachable, 2 the ghost's own cell.
    int32 MovePatternValue = 1;
};

class ASquareActor : public AActor
{
    UCLASS_BODY(ASquareActor, AActor)

public:
    ASquareActor();

    // Sets HighlightType, then tells content.
    void Highlight(ESquareHighlightType Type);

    int32 SquareId = -1;
    int32 Column = 0;
    int32 Row = 0;
    int32 SquareType = ESquareType::SQ_Dummy;
    EItemTypeOnSquare ItemOnSquare = EItemTypeOnSquare::NONE;
    ESquareHighlightType HighlightType = ESquareHighlightType::SH_None;

    void OnHighlighted(ESquareHighlightType squareHighLightType)
    {
        BLUEPRINT_EVENT_BODY(OnHighlighted, squareHighLightType);
    }
    void OnSetAsDummy() { BLUEPRINT_EVENT_BODY(OnSetAsDummy); }
    void OnSetAsGoal(bool isMyGoal) { BLUEPRINT_EVENT_BODY(OnSetAsGoal, isMyGoal); }
    void OnSetAsGoalBefore(bool isMyGoal) { BLUEPRINT_EVENT_BODY(OnSetAsGoalBefore, isMyGoal); }
};

class AGhostActor : public AActor
{
    UCLASS_BODY(AGhostActor, AActor)

public:
    using FMovementPattern = TArray<TArray<int32>>;

    AGhostActor();

    // Content reports the end of the ghost's move or exchange animation.
    void OnGhostMovementFinished(AGhostActor* ghostActor);
    // One step up, down, left or right: 0 reachable, 1 not, 2 the ghost's own cell.
    FMovementPattern GetMovementPattern() const;
    // Sets Color and shows it: (0, 0, 1) for blue, (1, 0, 0) for red, nothing for other codes.
    void SetColor(int32 NewColor);

    int32 OwnerPlayerId = -1;
    int32 GhostId = -1;
    bool IsSelected = false;
    int32 Color = 0;
    EItemTypeOnGhost ItemOnGhost = EItemTypeOnGhost::NONE;
    FGhostActorDelegate DelegateOnGhostMovementFinished;

    void OnChangeCharacterType(ECharacterType characterType, bool IsMine)
    {
        BLUEPRINT_EVENT_BODY(OnChangeCharacterType, characterType, IsMine);
    }
    void OnChangeColor(FVector rgb) { BLUEPRINT_EVENT_BODY(OnChangeColor, rgb); }
    void OnDeselected(bool IsMine) { BLUEPRINT_EVENT_BODY(OnDeselected, IsMine); }
    void OnDie(FVector attacker) { BLUEPRINT_EVENT_BODY(OnDie, attacker); }
    void OnFinish(bool isWin) { BLUEPRINT_EVENT_BODY(OnFinish, isWin); }
    void OnGameStart() { BLUEPRINT_EVENT_BODY(OnGameStart); }
    void OnMove(bool IsMine, FVector start, FVector end, bool isAttack)
    {
        BLUEPRINT_EVENT_BODY(OnMove, IsMine, start, end, isAttack);
    }
    void OnPositioningStart() { BLUEPRINT_EVENT_BODY(OnPositioningStart); }
    void OnSelected(bool IsMine) { BLUEPRINT_EVENT_BODY(OnSelected, IsMine); }
};

// What the rules read of a cell: its square and the ghost on it; a null cell or one without a
// square is no square.
BoardRules::FSquare SquareFacts(const ACellActor* Cell);

// The score of one player.
class APlayerBattleState : public AActor
{
    UCLASS_BODY(APlayerBattleState, AActor)

public:
    int32 PlayerId = -1;
    FString Name;
    int32 KillRedNum = 0;
    int32 KillBlueNum = 0;
    int32 DeathRedNum = 0;
    int32 DeathBlueNum = 0;
    EReachReason ReachReason = EReachReason::None;
    int32 WinNum = 0;
};

// The score display; content shows what these events carry.
class ABattleStateWidgetActor : public AActor
{
    UCLASS_BODY(ABattleStateWidgetActor, AActor)

public:
    ABattleStateWidgetActor();

    void OnSetKillDeathNum(int32 redkill, int32 bluekill, int32 reddeath, int32 blueDeath)
    {
        BLUEPRINT_EVENT_BODY(OnSetKillDeathNum, redkill, bluekill, reddeath, blueDeath);
    }
    void OnSetName(FString name) { BLUEPRINT_EVENT_BODY(OnSetName, name); }
};

#pragma once
#include "BoardPieces.h"
#include "ItemTypes.h"
#include "QVNInputInterface.h"
#include <functional>

class ABoardManager;
class AItemManager;
class ABattleAITypeB;
class ACameraActor;

// The rules controller of a match: the score actors, the cursor, the selection, moves,
// exchanges, captures and the end-of-game checks.
class AWispenGameManager : public AActor, public IQVNInputInterface
{
    UCLASS_BODY(AWispenGameManager, AActor)

public:
    AWispenGameManager();

    // Input operations (native side of the input interface).
    void OnInputDown_Implementation() override;
    void OnInputUp_Implementation() override;
    void OnInputRight_Implementation() override;
    void OnInputLeft_Implementation() override;
    void OnInputNo_Implementation() override;
    void OnInputYes_Implementation() override;

    void StartGhostSelection(int32 mode);
    void StartGhostSelectionFromBP();
    void MoveCursorOnBoard(int32 step);
    void MoveCursorInPattern(AGhostActor* ghost, int32 step);
    void ShowMovableCells(AGhostActor* ghost);
    bool SelectGhost(int32 ghostId, bool isRPC);
    bool DeselectGhost(int32 ghostId, bool isRPC);

    bool MoveGhost(int32 fromSquareId, int32 toSquareId, bool isRPC);
    bool ExchangeGhosts(int32 ghostIdA, int32 ghostIdB, bool isRPC);
    void EventOnGhostMovementFinished(AGhostActor* ghostActor);
    bool CheckGameEnd(int32& winnerId, int32& loserId, bool localIsTurnPlayer);
    bool CheckReach(bool& isPlayer1Reach, bool& isPlayer2Reach);
    void InitBattle(FPlayerInfo player1, FPlayerInfo player2, bool isPlayer1Side);
    void SummonPlayer1Ghosts(ECharacterType characterType);
    void SummonPlayer2Ghosts(ECharacterType characterType);
    // The summons of player 1's ghosts (bPlayer1) or player 2's.
    void SummonGhostsOfSeat(bool bPlayer1, ECharacterType characterType);
    void NotifyGameStart();
    void StartPositioning();
    void ApplyArrangement(const TArray<std::pair<int32, int32>>& pairs);
    void setItem(EItemType itemType, bool isRPC);
    void UseItem(int32 target, int32 p1, int32 p2, bool isRPC);

    ABattleAITypeB* getBattleAI();
    APlayerBattleState* getBattleState(bool isLocal);
    bool getInputActive();
    void setInputActive(bool isActive);
    ABoardManager* GetBoardManager();
    AItemManager* GetItemManager();

    // The peer's commands, checked by the rules before they are carried out: why the rules refuse
    // one, or None. The remote player sits on the other seat; it moves and uses items only in its
    // own turn, and exchanges only before its first move.
    BoardRules::ERefusal CheckRemoteMove(int32 fromSquareId, int32 toSquareId);
    BoardRules::ERefusal CheckRemoteExchange(int32 ghostIdA, int32 ghostIdB);
    BoardRules::ERefusal CheckRemoteItem(int32 itemType, int32 target);
    // Why the local player (bLocal) or the opponent wins on the board as it stands: its counters,
    // then one of its blue ghosts on a goal its seat wins on (that goal's cell in Goal); None
    // when it does not win.
    BoardRules::EWin WhyWins(bool bLocal, const ACellActor** Goal = nullptr);

    void SwitchCamera(ACameraActor* targetCamera) { BLUEPRINT_EVENT_BODY(SwitchCamera, targetCamera); }

    APlayerBattleState* Player1BattleState = nullptr;
    APlayerBattleState* Player2BattleState = nullptr;
    bool IsPlayer1Side = true;
    // Lookup caches: a null result is not kept, and a cache whose actor is gone reads null, so
    // the next use searches again.
    TWeakObjectPtr<ABoardManager> BoardManagerRef;
    TWeakObjectPtr<ABattleAITypeB> BattleAIRef;
    TWeakObjectPtr<AItemManager> ItemManagerRef;
    int32 WinDeathRedNum = BoardRules::DefaultWinDeathRed;
    int32 WinKillBlueNum = BoardRules::DefaultWinKillBlue;
    ACellActor* CursorCell = nullptr;
    ACellActor* SelectedCell = nullptr;
    // The moves of this match, by seat, as MoveGhost made them.
    BoardRules::FMoveRecord MovesMade;

private:
    TSubclassOf<APlayerBattleState> PlayerBattleStateBlueprint;

public:
    bool InputActive = true;
    int32 LocalPlayerId = 0;
    int32 SelectionMode = 0;  // 0 exchange, 1 move
    int32 SelectionState = 0; // 0 idle, 1 choosing an own ghost, 2 choosing the target
    ABattleStateWidgetActor* BattleStateWidget = nullptr;
    ACameraActor* CameraPlayer1 = nullptr;
    ACameraActor* CameraPlayer2 = nullptr;

    // Local actions only; rebound by the match flow to the command senders.
    std::function<void(int32 ghostIdA, int32 ghostIdB)> OnLocalExchange = [](int32, int32) {};
    std::function<void(int32 fromSquareId, int32 toSquareId)> OnLocalMove = [](int32, int32) {};
    std::function<void(int32 ghostId)> OnLocalSelectGhost = [](int32) {};
    std::function<void(int32 ghostId)> OnLocalDeselectGhost = [](int32) {};
    std::function<void(int32 itemId, int32 target, int32 p1, int32 p2)> OnLocalUseItem = [](int32, int32, int32,
                                                                                            int32) {};
    // A local input the rules refused (a cursor step, a selection, an item's cursor step or target):
    // why, the square it named (off the board for a step past the edge) and the item being aimed,
    // or -1. The input changed nothing; content tells the player.
    std::function<void(BoardRules::ERefusal Why, BoardRules::FPosition At, int32 itemType)> OnLocalRefusal =
        [](BoardRules::ERefusal, BoardRules::FPosition, int32) {};

    FGameManagerDelegate DelegateOnGhostMovementFinished;

private:
    void DirectionInput(EDirectionU Direction);
    bool IsCursorShown();
    // Lays the movement pattern over the board around SelectedCell: (cell, entry) for each covered cell.
    TArray<std::pair<ACellActor*, int32>> LayPatternOverBoard();
    // A ghost of the local player stepping, as the rules read it.
    BoardRules::FMover LocalMover(const AGhostActor* Ghost) const;
    APlayerBattleState* BattleStateOf(bool bPlayer1) const
    {
        return bPlayer1 ? Player1BattleState : Player2BattleState;
    }
    APlayerBattleState* LocalBattleState() const { return BattleStateOf(IsPlayer1Side); }
    BoardRules::EWin WinOf(const APlayerBattleState* P, int32 GoalType, const ACellActor** Goal);
    bool CheckPlayerWin(APlayerBattleState* P, APlayerBattleState* O, int32 GoalType, int32& winnerId, int32& loserId);
    // The local player's selection: why it may not select the ghost on Cell (told to the player), or None.
    BoardRules::ERefusal SelectionRefusal(const ACellActor* Cell);
    bool CheckPlayerReach(APlayerBattleState* P, int32 GoalType);
};

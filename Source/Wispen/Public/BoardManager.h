#pragma once
#include "BoardPieces.h"

// Builds the 8 x 6 board, summons both players' ghosts and answers the board queries.
// Every list and every search for a first match follows board order (row-major).
class ABoardManager : public AActor
{
    UCLASS_BODY(ABoardManager, AActor)

public:
    ABoardManager();
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    void CreateBoard(bool isPlayer1Side);
    void SummonPlayer1Ghosts(int32 playerId, ECharacterType characterType, bool isPlayer1Side);
    void SummonPlayer2Ghosts(int32 playerId, ECharacterType characterType, bool isPlayer1Side);
    void AssignGhostColors(int32 playerId, bool shuffle);
    // The deal of AssignGhostColors: along the list, the ghosts at even positions blue, the others red.
    void DealColours(const TArray<AGhostActor*>& Ghosts);
    void SetGhostColor(int32 ghostId, int32 color);
    void SelectGhostById(int32 ghostId);
    void DeselectGhostById(int32 ghostId);
    void DeselectAllGhosts();
    void SetAllHighlights(ESquareHighlightType type);

    TArray<AGhostActor*> GetAllGhosts() const;
    TArray<AGhostActor*> GetGhostsOfPlayer(int32 playerId) const;
    TArray<ACellActor*> GetGoalCells() const;
    ACellActor* FindCell(int32 column, int32 row) const;
    // Ids that name no square count as position (0, 0).
    int32 GetManhattanDistance(int32 squareIdA, int32 squareIdB) const;

    // Lookups of the rules and the items, in board order.
    ACellActor* FindCellBySquareId(int32 squareId) const;
    ACellActor* FindCellOfGhost(int32 ghostId) const;
    AGhostActor* FindGhost(int32 ghostId) const;

    static constexpr const auto& BoardLayout = BoardRules::Layout;

    int32 BoardWidth = BoardRules::Width;
    int32 BoardHeight = BoardRules::Height;
    TArray<ACellActor*> Cells;
    float SquareMargin = 0;
    TSubclassOf<ACellActor> CellBlueprint;
    TSubclassOf<ASquareActor> SquareBlueprint;
    TSubclassOf<AGhostActor> GhostBlueprint;

private:
    void SummonGhosts(int32 SquareType, int32 FirstId, int32 playerId, ECharacterType characterType, bool IsMine,
                      bool bTurn);
    int32 CountSquaresOfType(int32 SquareType) const;
};

/*
 * Builds the board of cells and squares, puts the ghosts on it and answers lookups about both.
 * CreateBoard has to run first, because the summon methods walk Cells for start squares and the
 * colours are then dealt to the ghosts found there. Cells is the shared state: a ghost is on the
 * board only as long as a cell points to it, and the lookups scan the array anew on each call.
 * EndPlay destroys what the cells still hold.
 */
#include "BoardManager.h"
#include "ClassBuilder.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include <random>

IMPLEMENT_CLASS(ABoardManager);
void ABoardManager::Register(TClassBuilder<ABoardManager>& B)
{
    B.Property<&ABoardManager::SquareMargin>("SquareMargin", CPF_EditAnywhere)
        .Property<&ABoardManager::CellBlueprint>("CellBlueprint", CPF_EditAnywhere)
        .Property<&ABoardManager::SquareBlueprint>("SquareBlueprint", CPF_EditAnywhere)
        .Property<&ABoardManager::GhostBlueprint>("GhostBlueprint", CPF_EditAnywhere);
}

namespace
{
// The layout names goals by player, while the events ask whether the goal is the local player's
// own. Code 1 seen from player 2's side therefore raises OnSetAsGoal(false), and code 2 raises
// OnSetAsGoal(true).
void RaiseCreationEvent(ASquareActor* Square, int32 Code, bool isPlayer1Side)
{
    switch (Code)
    {
    case 0: Square->OnSetAsDummy(); break;
    case 1: Square->OnSetAsGoal(isPlayer1Side); break;
    case 2: Square->OnSetAsGoal(!isPlayer1Side); break;
    case 6: Square->OnSetAsGoalBefore(isPlayer1Side); break;
    case 7: Square->OnSetAsGoalBefore(!isPlayer1Side); break;
    default: break;
    }
}

// Tolerates a null cell and a cell without a square, so callers can pass entries of Cells
// unchecked.
bool HasSquareOfType(const ACellActor* Cell, int32 Type)
{
    return Cell && Cell->SquareActor && Cell->SquareActor->SquareType == Type;
}
} // namespace

ABoardManager::ABoardManager() { PrimaryActorTick.bCanEverTick = true; }

// A position whose cell or square fails to spawn stays empty (a null cell, or a cell without a
// square); every lookup skips it.
void ABoardManager::CreateBoard(bool isPlayer1Side)
{
    Cells.Empty();
    // Sized up front so that a position skipped by a failed spawn keeps its null slot and later
    // cells keep their index.
    Cells.SetNum(BoardWidth * BoardHeight);
    int32 SquareId = 0;
    for (int32 Row = 0; Row < BoardHeight; ++Row)
    {
        for (int32 Column = 0; Column < BoardWidth; ++Column)
        {
            const int32 Index = Row * BoardWidth + Column;
            // A board larger than the layout table is filled with code 0 outside it, which also
            // keeps the table from being read past its end.
            const bool bInLayout = Row < BoardRules::Height && Column < BoardRules::Width;
            const int32 Code = bInLayout ? BoardLayout[Row][Column] : 0;
            // Columns run along X and rows along Y: with a margin of 100, column 2 in row 3 gets
            // the offset (200, 300, 0).
            ACellActor* Cell =
                SpawnAttachedActor<ACellActor>(ASelvarActorUtil::Instance, CellBlueprint, this,
                                               FVector(Column * SquareMargin, Row * SquareMargin, 0), FRotator());
            if (!Cell)
            {
                UQVNBlueprintFunctionLibrary::DisplayError(
                    FString::Printf("CreateBoard: cannot spawn the cell at %d,%d", Column, Row));
                continue;
            }
            ASquareActor* Square = SpawnAttachedActor<ASquareActor>(ASelvarActorUtil::Instance, SquareBlueprint, Cell,
                                                                    FVector(), FRotator());
            if (!Square)
                UQVNBlueprintFunctionLibrary::DisplayError(
                    FString::Printf("CreateBoard: cannot spawn the square at %d,%d", Column, Row));
            else
            {
                // Ids are handed out only to squares that were spawned. They equal the index in
                // Cells while no spawn fails; after a failure the later ids are smaller than their
                // index, so look squares up by id instead of indexing with it.
                Square->SquareId = SquareId++;
                Square->Column = Column;
                Square->Row = Row;
                Square->Highlight(ESquareHighlightType::SH_None);
                Square->SquareType = BoardRules::SquareTypeOfLayoutCode(Code);
                // Raised after the square's own fields are set but before the cell and Cells point
                // to it, so a handler cannot yet find this square through the board.
                RaiseCreationEvent(Square, Code, isPlayer1Side);
            }
            Cell->SquareActor = Square;
            Cells[Index] = Cell;
        }
    }
}

int32 ABoardManager::CountSquaresOfType(int32 SquareType) const
{
    int32 N = 0;
    for (ACellActor* Cell : Cells)
        N += HasSquareOfType(Cell, SquareType) ? 1 : 0;
    return N;
}

// Puts one ghost on each square of the given start type, in the order of Cells. Colours are not
// set here; the public summon methods deal them afterwards, when the whole group is in place.
void ABoardManager::SummonGhosts(int32 SquareType, int32 FirstId, int32 playerId, ECharacterType characterType,
                                 bool IsMine, bool bTurn)
{
    // Ids follow the start squares, so a square whose ghost cannot be spawned keeps its id unused.
    int32 N = FirstId;
    for (ACellActor* Cell : Cells)
    {
        if (!HasSquareOfType(Cell, SquareType))
            continue;
        const int32 Id = N++;
        AGhostActor* Ghost =
            SpawnAttachedActor<AGhostActor>(ASelvarActorUtil::Instance, GhostBlueprint, Cell, FVector(), FRotator());
        if (!Ghost)
        {
            UQVNBlueprintFunctionLibrary::DisplayError(
                FString::Printf("SummonGhosts: cannot spawn ghost %d on square %d", Id, Cell->SquareActor->SquareId));
            continue;
        }
        Ghost->OwnerPlayerId = playerId;
        Ghost->OnChangeCharacterType(characterType, IsMine);
        if (bTurn)
            Ghost->SetActorRelativeRotation(FRotator(0, -180, 0));
        Ghost->GhostId = Id;
        Ghost->IsSelected = false;
        // From here on the ghost counts as being on the board: GetAllGhosts and the find methods
        // see it.
        Cell->GhostActor = Ghost;
    }
}

void ABoardManager::SummonPlayer1Ghosts(int32 playerId, ECharacterType characterType, bool isPlayer1Side)
{
    SummonGhosts(BoardRules::StartType(true), 0, playerId, characterType, isPlayer1Side, true);
    AssignGhostColors(playerId, true);
}

void ABoardManager::SummonPlayer2Ghosts(int32 playerId, ECharacterType characterType, bool isPlayer1Side)
{
    // Player 2's ids start after player 1's start squares. With 8 such squares, player 1 has ids 0
    // to 7 and player 2 begins at 8. Squares are counted, not ghosts, so the ids do not depend on
    // which side is summoned first or on failed spawns.
    SummonGhosts(BoardRules::StartType(false), CountSquaresOfType(BoardRules::StartType(true)), playerId, characterType,
                 !isPlayer1Side, false);
    AssignGhostColors(playerId, true);
}

void ABoardManager::AssignGhostColors(int32 playerId, bool shuffle)
{
    TArray<AGhostActor*> Ghosts = GetGhostsOfPlayer(playerId);
    if (shuffle)
    {
        // A new generator seeded from the system's random source, not the clock: both machines
        // summon in the same second, and each player's colours must stay unknown to the other.
        std::mt19937 Generator(std::random_device{}());
        BoardRules::Shuffle(Ghosts, Generator);
    }
    DealColours(Ghosts);
}

// Colours alternate by position in the given array, starting with blue: 8 ghosts give 4 blue and 4
// red, 5 give 3 blue and 2 red. The order of the array therefore decides who gets which colour.
// Entries must not be null, and a ghost that is no longer on a cell is skipped.
void ABoardManager::DealColours(const TArray<AGhostActor*>& Ghosts)
{
    for (int32 I = 0; I < Ghosts.Num(); ++I)
        if (AGhostActor* Ghost = FindGhost(Ghosts[I]->GhostId))
            Ghost->SetColor(I % 2 == 0 ? BoardRules::Blue : BoardRules::Red);
}

void ABoardManager::SetGhostColor(int32 ghostId, int32 color)
{
    if (AGhostActor* Ghost = FindGhost(ghostId))
        Ghost->SetColor(color);
}

void ABoardManager::SelectGhostById(int32 ghostId)
{
    // GetAllGhosts returns a separate array, so an event handler that changes a cell does not
    // disturb this loop.
    for (AGhostActor* Ghost : GetAllGhosts())
        if (Ghost->GhostId == ghostId)
        {
            Ghost->OnSelected(true);
            Ghost->IsSelected = true;
        }
}

void ABoardManager::DeselectGhostById(int32 ghostId)
{
    for (AGhostActor* Ghost : GetAllGhosts())
        if (Ghost->GhostId == ghostId)
        {
            Ghost->OnDeselected(true);
            Ghost->IsSelected = false;
        }
}

void ABoardManager::DeselectAllGhosts()
{
    // Only ghosts marked as selected get the event here, whereas DeselectGhostById raises it
    // whatever the flag says.
    for (AGhostActor* Ghost : GetAllGhosts())
        if (Ghost->IsSelected)
        {
            Ghost->OnDeselected(true);
            Ghost->IsSelected = false;
        }
}

void ABoardManager::SetAllHighlights(ESquareHighlightType type)
{
    for (ACellActor* Cell : Cells)
        if (Cell && Cell->SquareActor)
            Cell->SquareActor->Highlight(type);
}

// Ghosts come in the order of their cells, not of their ids, so the order changes as they move.
TArray<AGhostActor*> ABoardManager::GetAllGhosts() const
{
    TArray<AGhostActor*> Out;
    for (ACellActor* Cell : Cells)
        if (Cell && Cell->GhostActor)
            Out.Add(Cell->GhostActor);
    return Out;
}

TArray<AGhostActor*> ABoardManager::GetGhostsOfPlayer(int32 playerId) const
{
    TArray<AGhostActor*> Out;
    for (AGhostActor* Ghost : GetAllGhosts())
        if (Ghost->OwnerPlayerId == playerId)
            Out.Add(Ghost);
    return Out;
}

TArray<ACellActor*> ABoardManager::GetGoalCells() const
{
    TArray<ACellActor*> Out;
    for (ACellActor* Cell : Cells)
        if (Cell && Cell->SquareActor && BoardRules::IsGoal(Cell->SquareActor->SquareType))
            Out.Add(Cell);
    return Out;
}

// Compares the coordinates stored in the squares instead of computing an index, so a position
// outside the board simply yields null.
ACellActor* ABoardManager::FindCell(int32 column, int32 row) const
{
    for (ACellActor* Cell : Cells)
        if (Cell && Cell->SquareActor && Cell->SquareActor->Column == column && Cell->SquareActor->Row == row)
            return Cell;
    return nullptr;
}

ACellActor* ABoardManager::FindCellBySquareId(int32 squareId) const
{
    for (ACellActor* Cell : Cells)
        if (Cell && Cell->SquareActor && Cell->SquareActor->SquareId == squareId)
            return Cell;
    return nullptr;
}

ACellActor* ABoardManager::FindCellOfGhost(int32 ghostId) const
{
    for (ACellActor* Cell : Cells)
        if (Cell && Cell->GhostActor && Cell->GhostActor->GhostId == ghostId)
            return Cell;
    return nullptr;
}

// Finds a ghost only while a cell holds it; one taken off the board gives null even if its actor
// still exists.
AGhostActor* ABoardManager::FindGhost(int32 ghostId) const
{
    ACellActor* Cell = FindCellOfGhost(ghostId);
    return Cell ? Cell->GhostActor : nullptr;
}

int32 ABoardManager::GetManhattanDistance(int32 squareIdA, int32 squareIdB) const
{
    const ACellActor* A = FindCellBySquareId(squareIdA);
    const ACellActor* B = FindCellBySquareId(squareIdB);
    return BoardRules::Distance(SquareFacts(A).At, SquareFacts(B).At);
}

void ABoardManager::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // Ghost and square go before the cell they were spawned on, since they are reached through its
    // pointers. A ghost that no cell holds any more is not touched here.
    for (int32 I = Cells.Num() - 1; I >= 0; --I)
    {
        ACellActor* Cell = Cells[I];
        if (!Cell)
            continue;
        if (Cell->GhostActor)
            Cell->GhostActor->Destroy();
        if (Cell->SquareActor)
            Cell->SquareActor->Destroy();
        Cell->Destroy();
    }
    Cells.Empty();
    Super::EndPlay(EndPlayReason);
}

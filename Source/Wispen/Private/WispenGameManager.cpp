/*
 * Runs a two-player board match: InitBattle creates the score actors and the board, input moves a
 * cursor and picks ghosts, and the win and reach checks read the board and the scores.
 * SelectionState is 1 while a ghost is being picked and 2 while its target is; SelectionMode 0
 * swaps two ghosts and 1 moves one. Local and remote actions share the same methods, and isRPC
 * false additionally reports the action through an OnLocal hook. The CheckRemote methods judge a
 * remote request without changing the board.
 */
#include "WispenGameManager.h"
#include "Battle/BattleAITypeB.h"
#include "Battle/Item/ItemManager.h"
#include "BoardGeometry.h"
#include "BoardManager.h"
#include "CameraActor.h"
#include "ClassBuilder.h"
#include "ConstructorHelpers.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"

IMPLEMENT_CLASS(AWispenGameManager);
// EventOnGhostMovementFinished must stay registered even though it is flagged FUNC_Public alone:
// MoveGhost and ExchangeGhosts bind it with AddDynamic, which finds its target by reflected
// function name.
void AWispenGameManager::Register(TClassBuilder<AWispenGameManager>& B)
{
    using G = AWispenGameManager;
    B.Property<&G::PlayerBattleStateBlueprint>("PlayerBattleStateBlueprint", CPF_EditAnywhere)
        .Property<&G::BattleStateWidget>("BattleStateWidget", CPF_EditAnywhere)
        .Property<&G::CameraPlayer1>("CameraPlayer1", CPF_EditAnywhere)
        .Property<&G::CameraPlayer2>("CameraPlayer2", CPF_EditAnywhere)
        .Function<&G::StartGhostSelectionFromBP>("StartGhostSelectionFromBP")
        .Function<&G::getInputActive>("getInputActive")
        .Function<&G::setInputActive>("setInputActive", {"isActive"})
        .Function<&G::getBattleAI>("getBattleAI")
        .Function<&G::getBattleState>("getBattleState", {"isLocal"})
        .Function<&G::setItem>("setItem", {"itemType", "isRPC"})
        .Function<&G::EventOnGhostMovementFinished>("EventOnGhostMovementFinished", {"ghostActor"}, FUNC_Public)
        .Event<&G::SwitchCamera>("SwitchCamera", {"targetCamera"})
        .Implements<UQVNInputInterface, IQVNInputInterface>();
}

namespace
{
using BoardGeometry::StepOffset;
using BoardRules::ERefusal;
} // namespace

AWispenGameManager::AWispenGameManager()
{
    PrimaryActorTick.bCanEverTick = true;
    // Class finders work only inside a constructor, and the static makes the asset lookup run
    // once, not for each instance.
    static ConstructorHelpers::FClassFinder<APlayerBattleState> PlayerBattleStateBP(
        "Class'/Game/GameMain/Blueprints/PlayerBattleStateBP.PlayerBattleStateBP_C'");
    // This is null when the asset is not found; InitBattle then spawns the native class.
    PlayerBattleStateBlueprint = PlayerBattleStateBP.Class;
}

BoardRules::FMover AWispenGameManager::LocalMover(const AGhostActor* Ghost) const
{
    // Without a ghost the mover counts as Blue, so the pattern code can still run when the
    // selected cell is empty.
    return {LocalPlayerId, Ghost ? Ghost->Color : BoardRules::Blue, IsPlayer1Side};
}

void AWispenGameManager::OnInputUp_Implementation() { DirectionInput(EDirectionU::Up); }
void AWispenGameManager::OnInputDown_Implementation() { DirectionInput(EDirectionU::Down); }
void AWispenGameManager::OnInputLeft_Implementation() { DirectionInput(EDirectionU::Left); }
void AWispenGameManager::OnInputRight_Implementation() { DirectionInput(EDirectionU::Right); }

void AWispenGameManager::DirectionInput(EDirectionU Direction)
{
    if (!InputActive)
        return;
    // The same key can mean a different board step for each seat, so the seat is applied here,
    // once, and the cursor methods work in board steps only.
    const int32 Step = BoardGeometry::SeatStep(Direction, IsPlayer1Side);
    // While a ghost is being picked, and for both picks of a swap, the cursor roams the board.
    // Only the target of a move is bound to the movement pattern. In any other state the key is
    // ignored.
    if (SelectionState == 1 || (SelectionState == 2 && SelectionMode == 0))
        MoveCursorOnBoard(Step);
    else if (SelectionState == 2 && SelectionMode == 1)
        MoveCursorInPattern(SelectedCell ? SelectedCell->GhostActor : nullptr, Step);
}

// Whether the cursor is shown is not stored but read from the highlights. Clearing all highlights
// therefore also stops cursor movement and Yes in state 1, until a square is marked SH_Selected
// again.
bool AWispenGameManager::IsCursorShown()
{
    ABoardManager* Board = GetBoardManager();
    if (!Board)
        return false;
    for (ACellActor* Cell : Board->Cells)
        if (Cell && Cell->SquareActor && Cell->SquareActor->HighlightType == ESquareHighlightType::SH_Selected)
            return true;
    return false;
}

void AWispenGameManager::MoveCursorOnBoard(int32 step)
{
    int32 DColumn = 0, DRow = 0;
    // IsCursorShown is false without a board, so Board is not tested again below. StepOffset fills
    // both offsets and must succeed before they are used.
    if (!IsCursorShown() || !CursorCell || !CursorCell->SquareActor || !StepOffset(step, DColumn, DRow))
        return;
    ABoardManager* Board = GetBoardManager();
    // From column 2, row 3, an offset of (1, 0) gives the position (3, 3). It is kept apart from
    // Target because the refusal needs a position even when no cell is there.
    const BoardRules::FPosition At{CursorCell->SquareActor->Column + DColumn, CursorCell->SquareActor->Row + DRow};
    ACellActor* Target = Board->FindCell(At.Column, At.Row);
    // Target can be null at the board's edge. The code below uses Target->SquareActor unchecked,
    // so FreeCursorRefusal has to keep refusing a missing cell or square.
    if (const ERefusal Why = BoardRules::FreeCursorRefusal(SquareFacts(Target), IsPlayer1Side); Why != ERefusal::None)
    {
        OnLocalRefusal(Why, At, -1);
        return;
    }
    CursorCell = Target;
    // Clearing comes before marking, so that a single square carries SH_Selected afterwards.
    Board->SetAllHighlights(ESquareHighlightType::SH_None);
    Target->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
}

// Pairs the cells around the selected ghost with their movement pattern entries. Pattern positions
// that fall off the board are left out, and with no board or selection the result is empty, so
// callers can loop over it directly.
TArray<std::pair<ACellActor*, int32>> AWispenGameManager::LayPatternOverBoard()
{
    TArray<std::pair<ACellActor*, int32>> Out;
    ABoardManager* Board = GetBoardManager();
    if (!Board || !SelectedCell || !SelectedCell->SquareActor)
        return Out;
    // The pattern is laid from SelectedCell, not from CursorCell, so it stays in place while the
    // cursor moves within it.
    const BoardRules::FPosition Ghost = SquareFacts(SelectedCell).At;
    for (int32 I = 0; I < BoardRules::PatternSize; ++I)
        for (int32 J = 0; J < BoardRules::PatternSize; ++J)
        {
            const BoardRules::FPosition At = BoardRules::PatternPosition(Ghost, I, J);
            if (ACellActor* Cell = Board->FindCell(At.Column, At.Row))
                Out.Add({Cell, BoardRules::MovementPattern[I][J]});
        }
    return Out;
}

// Moves the cursor to the nearest permitted square in one direction, jumping over refused ones.
// When there is none, the cursor stays where it is.
void AWispenGameManager::MoveCursorInPattern(AGhostActor* ghost, int32 step)
{
    int32 DColumn = 0, DRow = 0;
    if (!IsCursorShown() || !SelectedCell || !CursorCell || !CursorCell->SquareActor ||
        !StepOffset(step, DColumn, DRow))
        return;
    ABoardManager* Board = GetBoardManager();
    // Cells outside the pattern must not keep an entry from an earlier selection. They get 1,
    // which like any non-zero entry is not a square the ghost can move to; the pattern's own
    // entries are then written over it.
    for (ACellActor* Cell : Board->Cells)
        if (Cell)
            Cell->MovePatternValue = 1;
    for (auto& [Cell, Entry] : LayPatternOverBoard())
        Cell->MovePatternValue = Entry;

    const BoardRules::FMover Mover = LocalMover(ghost);
    // When no candidate passes, the player is told why the first one, the square next to the cursor, did not.
    ERefusal FirstRefusal = ERefusal::None;
    // Next stays on the adjacent square while K grows, so a refusal is reported for that square
    // and not for the last one tried.
    const BoardRules::FPosition Next{CursorCell->SquareActor->Column + DColumn, CursorCell->SquareActor->Row + DRow};
    // From column 2 with offset (1, 0), K = 1 tries column 3 and K = 2 column 4. The loop has no
    // upper bound of its own: it ends at a permitted square or when FindCell returns null past the
    // edge.
    for (int32 K = 1;; ++K)
    {
        ACellActor* Candidate =
            Board->FindCell(CursorCell->SquareActor->Column + K * DColumn, CursorCell->SquareActor->Row + K * DRow);
        if (!Candidate)
        {
            // If the adjacent position is already off the board, no refusal was recorded and the
            // key press passes without a message.
            if (FirstRefusal != ERefusal::None)
                OnLocalRefusal(FirstRefusal, Next, -1);
            return;
        }
        // CursorRefusal reads the entry written above, and it must refuse a cell without a square,
        // because Candidate->SquareActor is used unchecked below.
        if (const ERefusal Why = BoardRules::CursorRefusal(Candidate->MovePatternValue, SquareFacts(Candidate), Mover);
            Why != ERefusal::None)
        {
            if (K == 1)
                FirstRefusal = Why;
            continue;
        }
        // The square being left returns to movable instead of to no highlight, so the area painted
        // by ShowMovableCells stays complete.
        CursorCell->SquareActor->Highlight(ESquareHighlightType::SH_Movable);
        CursorCell = Candidate;
        Candidate->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
        return;
    }
}

void AWispenGameManager::ShowMovableCells(AGhostActor* ghost)
{
    if (!IsCursorShown() || !SelectedCell || !CursorCell)
        return;
    const BoardRules::FMover Mover = LocalMover(ghost);
    for (auto& [Cell, Entry] : LayPatternOverBoard())
    {
        // Entry 0 marks a square the ghost can move to; other entries are not painted.
        if (Entry != 0)
            continue;
        const ERefusal Why = BoardRules::EntryRefusal(SquareFacts(Cell), Mover);
        // NoSquare has to be skipped here, since Highlight below is called on the cell's square
        // without a test.
        if (Why == ERefusal::NoSquare || Why == ERefusal::Filler || Why == ERefusal::OwnGoal)
            continue; // the cell keeps its highlight
        // Unlike the cursor, the marking does not test the square's mark: a prohibited square shows movable.
        const bool bMovable = Why == ERefusal::None || Why == ERefusal::Prohibited;
        Cell->SquareActor->Highlight(bMovable ? ESquareHighlightType::SH_Movable : ESquareHighlightType::SH_NotMovable);
    }
}

// Begins picking a ghost. It does not touch InputActive, so the caller has to enable input for the
// keys to have an effect.
void AWispenGameManager::StartGhostSelection(int32 mode)
{
    SelectionMode = mode;
    const APlayerBattleState* Local = LocalBattleState();
    const int32 LocalId = Local ? Local->PlayerId : LocalPlayerId;
    ABoardManager* Board = GetBoardManager();
    // The cursor keeps its place from the previous turn if that cell is empty or holds an own
    // ghost. It is placed anew only if there is no cursor yet or an opposing ghost now stands
    // there.
    const bool bPlace = !CursorCell || (CursorCell->GhostActor && CursorCell->GhostActor->OwnerPlayerId != LocalId);
    if (bPlace && Board)
    {
        const TArray<AGhostActor*> Own = Board->GetGhostsOfPlayer(LocalPlayerId);
        // With no ghosts left CursorCell stays as it was, possibly null, and then nothing is
        // highlighted below.
        if (Own.Num() > 0)
            CursorCell = Board->FindCellOfGhost(Own[0]->GhostId);
    }
    // This highlight is what makes IsCursorShown true and so brings the cursor keys to life.
    if (CursorCell && CursorCell->SquareActor)
        CursorCell->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
    SelectionState = 1;
}

void AWispenGameManager::StartGhostSelectionFromBP()
{
    InputActive = true;
    StartGhostSelection(1);
}

// The return value is true even when there is no board, so it does not tell whether a ghost was
// selected.
bool AWispenGameManager::SelectGhost(int32 ghostId, bool isRPC)
{
    if (ABoardManager* Board = GetBoardManager())
        Board->SelectGhostById(ghostId);
    if (!isRPC)
        OnLocalSelectGhost(ghostId);
    return true;
}

bool AWispenGameManager::DeselectGhost(int32 ghostId, bool isRPC)
{
    if (ABoardManager* Board = GetBoardManager())
        Board->DeselectGhostById(ghostId);
    // Only a local change is reported; a remote one already comes from the other side and must not
    // be sent round again.
    if (!isRPC)
        OnLocalDeselectGhost(ghostId);
    return true;
}

// Confirms the cursor's square. In state 1 this picks a ghost; in state 2 it cancels, swaps or
// moves, depending on the cursor's cell and on SelectionMode.
void AWispenGameManager::OnInputYes_Implementation()
{
    ABoardManager* Board = GetBoardManager();
    if (!InputActive || !Board)
        return;
    if (SelectionState == 1)
    {
        // SelectionRefusal comes last because it also reports the refusal to the player, which
        // should not happen while the cursor is hidden. Ghost is used unchecked below, so an empty
        // cell has to be refused here.
        if (!IsCursorShown() || !CursorCell || SelectionRefusal(CursorCell) != ERefusal::None)
            return;
        AGhostActor* Ghost = CursorCell->GhostActor;
        // Yes on a ghost that is already selected releases it, and the state stays 1.
        if (Ghost->IsSelected)
        {
            DeselectGhost(Ghost->GhostId, false);
            return;
        }
        SelectGhost(Ghost->GhostId, false);
        // SelectedCell must be set before ShowMovableCells, which lays the pattern around it.
        SelectedCell = CursorCell;
        SelectionState = 2;
        if (SelectionMode == 1)
            ShowMovableCells(Ghost);
        return;
    }
    if (SelectionState != 2 || !SelectedCell || !CursorCell)
        return;
    // Yes on the selected ghost's own cell cancels the choice. The highlights are cleared first
    // and the cell is marked again afterwards, so the cursor remains visible in state 1.
    if (CursorCell == SelectedCell)
    {
        if (SelectedCell->GhostActor)
            DeselectGhost(SelectedCell->GhostActor->GhostId, false);
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
        if (SelectedCell->SquareActor)
            SelectedCell->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
        SelectionState = 1;
    }
    else if (SelectionMode == 0)
    {
        // The second ghost of a swap has to pass the same test as the first, including its message
        // on refusal.
        if (SelectionRefusal(CursorCell) != ERefusal::None || !SelectedCell->GhostActor)
            return;
        ExchangeGhosts(SelectedCell->GhostActor->GhostId, CursorCell->GhostActor->GhostId, false);
        // After the swap each cell holds the other's ghost, so both are cleared. The flag is set
        // directly, so no deselect is reported.
        for (ACellActor* Cell : {SelectedCell, CursorCell})
            if (Cell->GhostActor)
                Cell->GhostActor->IsSelected = false;
        // With no square marked SH_Selected, IsCursorShown is now false and the cursor keys do
        // nothing until a new selection starts.
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
    }
    else if (SelectionMode == 1)
    {
        if (!SelectedCell->SquareActor || !CursorCell->SquareActor)
            return;
        // MoveGhost does not test the rules itself. For a local move they were applied earlier,
        // when CursorRefusal limited where the cursor could go.
        MoveGhost(SelectedCell->SquareActor->SquareId, CursorCell->SquareActor->SquareId, false);
        // The target cell is read again because MoveGhost normally puts the moved ghost there.
        if (CursorCell->GhostActor)
            CursorCell->GhostActor->IsSelected = false;
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
    }
}

// Tests and also reports, so call it once per key press, or the player is told twice.
ERefusal AWispenGameManager::SelectionRefusal(const ACellActor* Cell)
{
    const BoardRules::FSquare At = SquareFacts(Cell);
    const ERefusal Why = BoardRules::SelectRefusal(At, LocalPlayerId);
    if (Why != ERefusal::None)
        OnLocalRefusal(Why, At.At, -1);
    return Why;
}

// Takes back the first pick: the cursor returns to the selected ghost and SelectionMode is kept,
// so another ghost can be picked at once. It has no effect in state 1.
void AWispenGameManager::OnInputNo_Implementation()
{
    ABoardManager* Board = GetBoardManager();
    if (!InputActive || SelectionState != 2 || !Board || !SelectedCell)
        return;
    if (SelectedCell->GhostActor)
        DeselectGhost(SelectedCell->GhostActor->GhostId, false);
    Board->SetAllHighlights(ESquareHighlightType::SH_None);
    CursorCell = SelectedCell;
    if (SelectedCell->SquareActor)
        SelectedCell->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
    SelectionState = 1;
}

// A square id that names no cell, or a source without a ghost, changes nothing: a peer can send such ids.
bool AWispenGameManager::MoveGhost(int32 fromSquareId, int32 toSquareId, bool isRPC)
{
    // Input goes off for remote moves too; setInputActive or StartGhostSelectionFromBP can turn it
    // back on.
    InputActive = false;
    ABoardManager* Board = GetBoardManager();
    ACellActor* Source = Board ? Board->FindCellBySquareId(fromSquareId) : nullptr;
    ACellActor* Target = Board ? Board->FindCellBySquareId(toSquareId) : nullptr;
    if (!Source || !Target || !Source->GhostActor)
        return true;
    // Both ghosts are read before the cells are rewritten, since Target's old occupant could not
    // be found afterwards.
    AGhostActor* Mover = Source->GhostActor;
    AGhostActor* Victim = Target->GhostActor;
    const bool bMoverIsPlayer1 = Player1BattleState && Mover->OwnerPlayerId == Player1BattleState->PlayerId;
    // The move is recorded before the item is consulted, so a move that an item takes over still
    // counts when IsTurnOf is asked whose turn it is.
    MovesMade.Add(bMoverIsPlayer1);

    AItemManager* Items = GetItemManager();
    // When beforeMove returns true, the ordinary move, capture, score display and animation are
    // all skipped, but a local move is still reported below.
    if (!Items || !Items->beforeMove(Source, Target, isRPC))
    {
        // Source is emptied before Target is filled. If both ids name the same cell, the ghost is
        // still in it afterwards; the reverse order would lose it. The Victim != Mover test covers
        // the same case, so a ghost does not capture itself.
        Source->GhostActor = nullptr;
        Target->GhostActor = Mover;
        Mover->AttachToActor(Target, FAttachmentTransformRules::KeepWorldTransform);

        if (Victim && Victim != Mover)
        {
            Victim->OnDie(Source->GetActorLocation());
            // The capturer's score comes first and the loser's second. If player 1 moved, that is
            // BattleStateOf(true), then BattleStateOf(false).
            BoardRules::CountCapture(Victim->Color, BattleStateOf(bMoverIsPlayer1), BattleStateOf(!bMoverIsPlayer1));
        }
        const APlayerBattleState* Local = LocalBattleState();
        if (BattleStateWidget && Local)
            BattleStateWidget->OnSetKillDeathNum(Local->KillRedNum, Local->KillBlueNum, Local->DeathRedNum,
                                                 Local->DeathBlueNum);
        // Bound before OnMove, so that a movement that finishes within that call is still noticed.
        Mover->DelegateOnGhostMovementFinished.AddDynamic(this, &AWispenGameManager::EventOnGhostMovementFinished);
        Mover->OnMove(!isRPC, Source->GetActorLocation(), Target->GetActorLocation(), Victim && Victim != Mover);
    }
    if (!isRPC)
        OnLocalMove(fromSquareId, toSquareId);
    return true;
}

// Swaps two ghosts between their cells. If either id is not found it returns false and nothing
// changes. A swap counts no capture and adds nothing to MovesMade, so it does not use up a turn.
bool AWispenGameManager::ExchangeGhosts(int32 ghostIdA, int32 ghostIdB, bool isRPC)
{
    ABoardManager* Board = GetBoardManager();
    ACellActor* CellA = Board ? Board->FindCellOfGhost(ghostIdA) : nullptr;
    ACellActor* CellB = Board ? Board->FindCellOfGhost(ghostIdB) : nullptr;
    if (!CellA || !CellB)
        return false;
    AGhostActor* A = CellA->GhostActor;
    AGhostActor* B = CellB->GhostActor;
    const APlayerBattleState* Local = LocalBattleState();
    // Unlike MoveGhost, this ends input only if the first ghost belongs to the local player, so a
    // swap by the opponent does not interrupt the local player's own arranging.
    if (Local && A->OwnerPlayerId == Local->PlayerId)
        InputActive = false;
    CellA->GhostActor = B;
    CellB->GhostActor = A;
    A->AttachToActor(CellB, FAttachmentTransformRules::KeepWorldTransform);
    B->AttachToActor(CellA, FAttachmentTransformRules::KeepWorldTransform);
    // Only A is bound, so listeners hear of one finished movement per swap, not two.
    A->DelegateOnGhostMovementFinished.AddDynamic(this, &AWispenGameManager::EventOnGhostMovementFinished);
    A->OnMove(!isRPC, CellA->GetActorLocation(), CellB->GetActorLocation(), false);
    B->OnMove(!isRPC, CellB->GetActorLocation(), CellA->GetActorLocation(), false);
    if (!isRPC)
        OnLocalExchange(ghostIdA, ghostIdB);
    return true;
}

void AWispenGameManager::EventOnGhostMovementFinished(AGhostActor* ghostActor)
{
    DelegateOnGhostMovementFinished.Broadcast(ghostActor);
    // Each move binds this handler anew, so it has to be removed here, or a ghost's next move
    // would find it already bound.
    if (ghostActor)
        ghostActor->DelegateOnGhostMovementFinished.RemoveAll(this);
}

BoardRules::EWin AWispenGameManager::WinOf(const APlayerBattleState* P, int32 GoalType, const ACellActor** Goal)
{
    if (!P)
        return BoardRules::EWin::None;
    // Counts are tested before goals. A player who meets both conditions wins by count, and Goal
    // is then not written.
    if (const BoardRules::EWin Win =
            BoardRules::CountWin(P->KillBlueNum, P->DeathRedNum, WinKillBlueNum, WinDeathRedNum);
        Win != BoardRules::EWin::None)
        return Win;
    if (ABoardManager* Board = GetBoardManager())
        for (const ACellActor* Cell : Board->GetGoalCells())
            if (BoardRules::WinsOnGoal(SquareFacts(Cell), P->PlayerId, GoalType))
            {
                // Goal is written only for a goal win, so the caller has to initialise its
                // pointer.
                if (Goal)
                    *Goal = Cell;
                return BoardRules::EWin::Goal;
            }
    return BoardRules::EWin::None;
}

// A pure query: unlike CheckGameEnd it does not call OnFinish, so it can be asked repeatedly for
// the reason and the goal cell.
BoardRules::EWin AWispenGameManager::WhyWins(bool bLocal, const ACellActor** Goal)
{
    const bool bPlayer1 = BoardRules::SeatIsPlayer1(bLocal, IsPlayer1Side);
    return WinOf(BattleStateOf(bPlayer1), BoardRules::WinningGoalType(bPlayer1), Goal);
}

// P may be null, which means no win, but O must be valid because its id is read without a test;
// CheckGameEnd checks both first. The two ids are written only on a win.
bool AWispenGameManager::CheckPlayerWin(APlayerBattleState* P, APlayerBattleState* O, int32 GoalType, int32& winnerId,
                                        int32& loserId)
{
    ABoardManager* Board = GetBoardManager();
    if (WinOf(P, GoalType, nullptr) == BoardRules::EWin::None)
        return false;
    winnerId = P->PlayerId;
    loserId = O->PlayerId;
    if (Board)
    {
        // Each call that finds a win runs OnFinish on the ghosts again, so this is not a
        // repeatable query.
        for (AGhostActor* Ghost : Board->GetGhostsOfPlayer(P->PlayerId))
            Ghost->OnFinish(true);
        for (AGhostActor* Ghost : Board->GetGhostsOfPlayer(O->PlayerId))
            Ghost->OnFinish(false);
    }
    return true;
}

bool AWispenGameManager::CheckGameEnd(int32& winnerId, int32& loserId, bool localIsTurnPlayer)
{
    APlayerBattleState* Local = LocalBattleState();
    APlayerBattleState* Opponent = BattleStateOf(!IsPlayer1Side);
    if (!Local || !Opponent)
        return false;
    // The player who did not make the last move is tested first.
    const int32 LocalGoal = BoardRules::WinningGoalType(IsPlayer1Side);
    const int32 OpponentGoal = BoardRules::WinningGoalType(!IsPlayer1Side);
    // If the local player's move fulfils both players' conditions, the opponent is therefore named
    // winner. The || stops at the first win, so only one pair of ids is written and OnFinish runs
    // for one result.
    if (localIsTurnPlayer)
        return CheckPlayerWin(Opponent, Local, OpponentGoal, winnerId, loserId) ||
               CheckPlayerWin(Local, Opponent, LocalGoal, winnerId, loserId);
    return CheckPlayerWin(Local, Opponent, LocalGoal, winnerId, loserId) ||
           CheckPlayerWin(Opponent, Local, OpponentGoal, winnerId, loserId);
}

bool AWispenGameManager::CheckPlayerReach(APlayerBattleState* P, int32 GoalType)
{
    ABoardManager* Board = GetBoardManager();
    if (!P)
        return false;
    if (Board)
    {
        // The facts are gathered once per cell because the loops below compare each of P's ghosts
        // with all squares.
        TArray<BoardRules::FSquare> Squares;
        Squares.reserve(Board->Cells.Num());
        for (ACellActor* Cell : Board->Cells)
            Squares.Add(SquareFacts(Cell));
        for (const BoardRules::FSquare& Ghost : Squares)
        {
            if (!Ghost.bGhost || Ghost.GhostOwner != P->PlayerId)
                continue;
            for (const BoardRules::FSquare& Goal : Squares)
                if (const EReachReason Reason = BoardRules::GoalReach(Ghost, Goal, GoalType);
                    Reason != EReachReason::None)
                {
                    // The first match in cell order decides the reason. It is written only on
                    // success, so read ReachReason only after a true result.
                    P->ReachReason = Reason;
                    return true;
                }
        }
    }
    // Counts are looked at only if no ghost is within reach of a goal, so a goal reason takes
    // precedence.
    const EReachReason Reason = BoardRules::CountReach(P->KillBlueNum, P->DeathRedNum, WinKillBlueNum, WinDeathRedNum);
    if (Reason == EReachReason::None)
        return false;
    P->ReachReason = Reason;
    return true;
}

bool AWispenGameManager::CheckReach(bool& isPlayer1Reach, bool& isPlayer2Reach)
{
    // Both checks run before the || below, so player 2's flag and ReachReason are also set when
    // player 1 already has reach.
    isPlayer1Reach = CheckPlayerReach(Player1BattleState, BoardRules::WinningGoalType(true));
    isPlayer2Reach = CheckPlayerReach(Player2BattleState, BoardRules::WinningGoalType(false));
    return isPlayer1Reach || isPlayer2Reach;
}

// Without a configured score class the native one is spawned, so the match still has its scores.
void AWispenGameManager::InitBattle(FPlayerInfo player1, FPlayerInfo player2, bool isPlayer1Side)
{
    // A widget assigned in the editor is kept; the level is searched only when none is set.
    if (!BattleStateWidget)
        BattleStateWidget = FindActorOfClass<ABattleStateWidgetActor>(ASelvarActorUtil::Instance);
    const TSubclassOf<APlayerBattleState> Class =
        PlayerBattleStateBlueprint.Get() ? PlayerBattleStateBlueprint
                                         : TSubclassOf<APlayerBattleState>(APlayerBattleState::StaticClass());
    Player1BattleState =
        SpawnAttachedActor<APlayerBattleState>(ASelvarActorUtil::Instance, Class, this, FVector(), FRotator());
    if (Player1BattleState)
    {
        // Ghosts are summoned under this id and ownership tests compare against it, so it must be
        // set before any summoning.
        Player1BattleState->PlayerId = player1.PlayerNumber;
        Player1BattleState->Name = player1.Name;
    }
    Player2BattleState =
        SpawnAttachedActor<APlayerBattleState>(ASelvarActorUtil::Instance, Class, this, FVector(), FRotator());
    if (Player2BattleState)
    {
        Player2BattleState->PlayerId = player2.PlayerNumber;
        Player2BattleState->Name = player2.Name;
    }
    // The seat has to be known before the camera is chosen below, and the score lookups and rule
    // checks depend on it from here on.
    IsPlayer1Side = isPlayer1Side;
    // A fresh record keeps moves of an earlier match from affecting whose turn it is.
    MovesMade = BoardRules::FMoveRecord();
    if (BattleStateWidget)
        BattleStateWidget->OnSetName(player1.Name);
    if (ABoardManager* Board = GetBoardManager())
        Board->CreateBoard(isPlayer1Side);
    if (IsPlayer1Side && CameraPlayer1)
        SwitchCamera(CameraPlayer1);
    else if (!IsPlayer1Side && CameraPlayer2)
        SwitchCamera(CameraPlayer2);
}

void AWispenGameManager::SummonPlayer1Ghosts(ECharacterType characterType)
{
    // Does nothing until InitBattle has spawned the score actor, because the owner id of the
    // ghosts comes from it.
    if (ABoardManager* Board = GetBoardManager(); Board && Player1BattleState)
        Board->SummonPlayer1Ghosts(Player1BattleState->PlayerId, characterType, IsPlayer1Side);
}

void AWispenGameManager::SummonPlayer2Ghosts(ECharacterType characterType)
{
    if (ABoardManager* Board = GetBoardManager(); Board && Player2BattleState)
        Board->SummonPlayer2Ghosts(Player2BattleState->PlayerId, characterType, IsPlayer1Side);
}

void AWispenGameManager::SummonGhostsOfSeat(bool bPlayer1, ECharacterType characterType)
{
    if (bPlayer1)
        SummonPlayer1Ghosts(characterType);
    else
        SummonPlayer2Ghosts(characterType);
}

void AWispenGameManager::NotifyGameStart()
{
    if (ABoardManager* Board = GetBoardManager())
        for (AGhostActor* Ghost : Board->GetAllGhosts())
            Ghost->OnGameStart();
}

// Only the local player's ghosts are told, whereas NotifyGameStart addresses those of both
// players.
void AWispenGameManager::StartPositioning()
{
    ABoardManager* Board = GetBoardManager();
    const APlayerBattleState* Local = LocalBattleState();
    if (Board && Local)
        for (AGhostActor* Ghost : Board->GetGhostsOfPlayer(Local->PlayerId))
            Ghost->OnPositioningStart();
}

void AWispenGameManager::ApplyArrangement(const TArray<std::pair<int32, int32>>& pairs)
{
    if (ABoardManager* Board = GetBoardManager())
        for (const auto& [Colour, GhostId] : pairs)
            Board->SetGhostColor(GhostId, Colour);
}

void AWispenGameManager::setItem(EItemType itemType, bool isRPC)
{
    UQVNBlueprintFunctionLibrary::Display("GameManager::setItem was called");
    AItemManager* Items = GetItemManager();
    if (!Items)
        return;
    Items->currentItemPtr = Items->createItem(itemType);
    // For a remote player the item is only stored, ready for UseItem. Setting it up and clearing
    // the ghost selection concern the local player alone.
    if (isRPC || !Items->currentItemPtr)
        return;
    Items->currentItemPtr->init();
    if (ABoardManager* Board = GetBoardManager())
        Board->DeselectAllGhosts();
}

void AWispenGameManager::UseItem(int32 target, int32 p1, int32 p2, bool isRPC)
{
    AItemManager* Items = GetItemManager();
    if (!Items)
        return;
    Items->useItem(target, p1, p2, isRPC);
    if (!isRPC)
    {
        // The id is read from the current item, so this has to come before clearItem; -1 stands
        // for no item.
        OnLocalUseItem(Items->currentItemPtr ? Items->currentItemPtr->get_itemid() : -1, target, p1, p2);
        UQVNBlueprintFunctionLibrary::Display("GameManager::UseItem::call OnLocalUseItem");
    }
    Items->clearItem();
}

// Only ABattleAITypeB actors are searched; a null result is not kept.
ABattleAITypeB* AWispenGameManager::getBattleAI() { return CachedActorOfClass(BattleAIRef); }

APlayerBattleState* AWispenGameManager::getBattleState(bool isLocal)
{
    return BattleStateOf(BoardRules::SeatIsPlayer1(isLocal, IsPlayer1Side));
}

// The remote player sits on the other seat; its ghosts are those of the opponent's score actor.
ERefusal AWispenGameManager::CheckRemoteMove(int32 fromSquareId, int32 toSquareId)
{
    ABoardManager* Board = GetBoardManager();
    const APlayerBattleState* Remote = getBattleState(false);
    if (!Board || !Remote)
        return ERefusal::NoSquare;
    // Unknown square ids need no test of their own: the lookup's null passes through SquareFacts
    // into the rule check, which answers with a refusal.
    const ERefusal Why =
        BoardRules::MoveRefusal(SquareFacts(Board->FindCellBySquareId(fromSquareId)),
                                SquareFacts(Board->FindCellBySquareId(toSquareId)), Remote->PlayerId, !IsPlayer1Side);
    if (Why != ERefusal::None)
        return Why;
    // The turn is tested last, so a move that also breaks a rule is refused with that more
    // specific reason.
    return MovesMade.IsTurnOf(!IsPlayer1Side) ? ERefusal::None : ERefusal::NotTheirTurn;
}

ERefusal AWispenGameManager::CheckRemoteExchange(int32 ghostIdA, int32 ghostIdB)
{
    ABoardManager* Board = GetBoardManager();
    const APlayerBattleState* Remote = getBattleState(false);
    if (!Board || !Remote)
        return ERefusal::NoGhost;
    // The whole move record is handed over instead of a turn test, so ExchangeRefusal itself
    // decides what the moves made so far mean for a swap.
    return BoardRules::ExchangeRefusal(SquareFacts(Board->FindCellOfGhost(ghostIdA)),
                                       SquareFacts(Board->FindCellOfGhost(ghostIdB)), Remote->PlayerId, !IsPlayer1Side,
                                       MovesMade);
}

ERefusal AWispenGameManager::CheckRemoteItem(int32 itemType, int32 target)
{
    ABoardManager* Board = GetBoardManager();
    const APlayerBattleState* Remote = getBattleState(false);
    if (!Board || !Remote)
        return ERefusal::NoSquare;
    // The item type decides how target is read: 7 is square id 7 for a Square item and ghost id 7
    // for an OwnGhost item. For other kinds no cell is looked up.
    const BoardRules::EItemTarget Kind = BoardRules::TargetOf(itemType);
    const ACellActor* Cell = Kind == BoardRules::EItemTarget::Square     ? Board->FindCellBySquareId(target)
                             : Kind == BoardRules::EItemTarget::OwnGhost ? Board->FindCellOfGhost(target)
                                                                         : nullptr;
    const ERefusal Why = BoardRules::ItemTargetRefusal(itemType, SquareFacts(Cell), Remote->PlayerId);
    if (Why != ERefusal::None)
        return Why;
    return MovesMade.IsTurnOf(!IsPlayer1Side) ? ERefusal::None : ERefusal::NotTheirTurn;
}
bool AWispenGameManager::getInputActive() { return InputActive; }
void AWispenGameManager::setInputActive(bool isActive) { InputActive = isActive; }

// The result can be null, which is why callers test it before use.
ABoardManager* AWispenGameManager::GetBoardManager() { return CachedActorOfClass(BoardManagerRef); }

AItemManager* AWispenGameManager::GetItemManager() { return CachedActorOfClass(ItemManagerRef); }

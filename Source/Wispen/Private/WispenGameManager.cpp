#include "WispenGameManager.h"
#include "Battle/BattleAITypeB.h"
#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"
#include "CameraActor.h"
#include "ClassBuilder.h"
#include "ConstructorHelpers.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"

IMPLEMENT_CLASS(AWispenGameManager);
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
// Board step codes: 0 row + 1, 1 row - 1, 2 column + 1, 3 column - 1.
bool StepOffset(int32 Step, int32& DColumn, int32& DRow)
{
    static const int32 Offsets[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    if (Step < 0 || Step > 3)
        return false;
    DColumn = Offsets[Step][0];
    DRow = Offsets[Step][1];
    return true;
}

bool IsRed(const AGhostActor* Ghost) { return Ghost && Ghost->Color == 1; }
bool HoldsGhostOf(const ACellActor* Cell, int32 PlayerId)
{
    return Cell->GhostActor && Cell->GhostActor->OwnerPlayerId == PlayerId;
}
} // namespace

AWispenGameManager::AWispenGameManager()
{
    PrimaryActorTick.bCanEverTick = true;
    static ConstructorHelpers::FClassFinder<APlayerBattleState> PlayerBattleStateBP(
        "Class'/Game/GameMain/Blueprints/PlayerBattleStateBP.PlayerBattleStateBP_C'");
    PlayerBattleStateBlueprint = PlayerBattleStateBP.Class;
}

int32 AWispenGameManager::OwnSideGoalType() const
{
    return IsPlayer1Side ? ESquareType::SQ_GoalPlayer1Side : ESquareType::SQ_GoalPlayer2Side;
}
int32 AWispenGameManager::OtherSideGoalType() const
{
    return IsPlayer1Side ? ESquareType::SQ_GoalPlayer2Side : ESquareType::SQ_GoalPlayer1Side;
}

// Directions lead toward the opponent on either side.
void AWispenGameManager::OnInputUp_Implementation() { DirectionInput(0, 1); }
void AWispenGameManager::OnInputDown_Implementation() { DirectionInput(1, 0); }
void AWispenGameManager::OnInputLeft_Implementation() { DirectionInput(2, 3); }
void AWispenGameManager::OnInputRight_Implementation() { DirectionInput(3, 2); }

void AWispenGameManager::DirectionInput(int32 StepOnPlayer1Side, int32 StepOnPlayer2Side)
{
    if (!InputActive)
        return;
    const int32 Step = IsPlayer1Side ? StepOnPlayer1Side : StepOnPlayer2Side;
    if (SelectionState == 1 || (SelectionState == 2 && SelectionMode == 0))
        MoveCursorOnBoard(Step);
    else if (SelectionState == 2 && SelectionMode == 1)
        MoveCursorInPattern(SelectedCell ? SelectedCell->GhostActor : nullptr, Step);
}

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
    if (!IsCursorShown() || !CursorCell || !CursorCell->SquareActor || !StepOffset(step, DColumn, DRow))
        return;
    ABoardManager* Board = GetBoardManager();
    ACellActor* Target =
        Board->FindCell(CursorCell->SquareActor->Column + DColumn, CursorCell->SquareActor->Row + DRow);
    if (!Target || !Target->SquareActor)
        return;
    const int32 Type = Target->SquareActor->SquareType;
    if (Type == ESquareType::SQ_Dummy || Type == OwnSideGoalType())
        return;
    CursorCell = Target;
    Board->SetAllHighlights(ESquareHighlightType::SH_None);
    Target->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
}

TArray<std::pair<ACellActor*, int32>> AWispenGameManager::LayPatternOverBoard(AGhostActor* ghost)
{
    TArray<std::pair<ACellActor*, int32>> Out;
    ABoardManager* Board = GetBoardManager();
    if (!Board || !SelectedCell || !SelectedCell->SquareActor)
        return Out;
    const AGhostActor::FMovementPattern Pattern =
        (ghost ? ghost : AGhostActor::StaticClass()->GetDefaultObject<AGhostActor>())->GetMovementPattern();
    int32 R2 = -1, C2 = -1;
    for (int32 I = 0; I < Pattern.Num() && R2 < 0; ++I)
        for (int32 J = 0; J < Pattern[I].Num(); ++J)
            if (Pattern[I][J] == 2)
            {
                R2 = I;
                C2 = J;
                break;
            }
    if (R2 < 0)
        return Out;
    for (int32 I = 0; I < Pattern.Num(); ++I)
        for (int32 J = 0; J < Pattern[I].Num(); ++J)
            if (ACellActor* Cell = Board->FindCell(SelectedCell->SquareActor->Column + J - C2,
                                                   SelectedCell->SquareActor->Row + I - R2))
                Out.Add({Cell, Pattern[I][J]});
    return Out;
}

void AWispenGameManager::MoveCursorInPattern(AGhostActor* ghost, int32 step)
{
    int32 DColumn = 0, DRow = 0;
    if (!IsCursorShown() || !SelectedCell || !CursorCell || !CursorCell->SquareActor ||
        !StepOffset(step, DColumn, DRow))
        return;
    ABoardManager* Board = GetBoardManager();
    for (ACellActor* Cell : Board->Cells)
        if (Cell)
            Cell->MovePatternValue = 1;
    for (auto& [Cell, Entry] : LayPatternOverBoard(ghost))
        Cell->MovePatternValue = Entry;

    for (int32 K = 1;; ++K)
    {
        ACellActor* Candidate =
            Board->FindCell(CursorCell->SquareActor->Column + K * DColumn, CursorCell->SquareActor->Row + K * DRow);
        if (!Candidate)
            return;
        const ASquareActor* Square = Candidate->SquareActor;
        const bool bSkip = Candidate->MovePatternValue == 1 || !Square || Square->SquareType == ESquareType::SQ_Dummy ||
                           (Candidate->MovePatternValue != 2 && HoldsGhostOf(Candidate, LocalPlayerId)) ||
                           Square->SquareType == OwnSideGoalType() ||
                           (Square->SquareType == OtherSideGoalType() && IsRed(ghost)) ||
                           Square->ItemOnSquare == EItemTypeOnSquare::PROHIBIT;
        if (bSkip)
            continue;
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
    for (auto& [Cell, Entry] : LayPatternOverBoard(ghost))
    {
        ASquareActor* Square = Cell->SquareActor;
        if (Entry != 0 || !Square || Square->SquareType == ESquareType::SQ_Dummy ||
            Square->SquareType == OwnSideGoalType())
            continue;
        const bool bNotMovable =
            (Square->SquareType == OtherSideGoalType() && IsRed(ghost)) || HoldsGhostOf(Cell, LocalPlayerId);
        Square->Highlight(bNotMovable ? ESquareHighlightType::SH_NotMovable : ESquareHighlightType::SH_Movable);
    }
}

void AWispenGameManager::StartGhostSelection(int32 mode)
{
    SelectionMode = mode;
    const APlayerBattleState* Local = LocalBattleState();
    const int32 LocalId = Local ? Local->PlayerId : LocalPlayerId;
    ABoardManager* Board = GetBoardManager();
    const bool bPlace = !CursorCell || (CursorCell->GhostActor && CursorCell->GhostActor->OwnerPlayerId != LocalId);
    if (bPlace && Board)
    {
        const TArray<AGhostActor*> Own = Board->GetGhostsOfPlayer(LocalPlayerId);
        if (Own.Num() > 0)
            CursorCell = Board->FindCellOfGhost(Own[0]->GhostId);
    }
    if (CursorCell && CursorCell->SquareActor)
        CursorCell->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
    SelectionState = 1;
}

void AWispenGameManager::StartGhostSelectionFromBP()
{
    InputActive = true;
    StartGhostSelection(1);
}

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
    if (!isRPC)
        OnLocalDeselectGhost(ghostId);
    return true;
}

void AWispenGameManager::OnInputYes_Implementation()
{
    ABoardManager* Board = GetBoardManager();
    if (!InputActive || !Board)
        return;
    if (SelectionState == 1)
    {
        if (!IsCursorShown() || !CursorCell || !HoldsGhostOf(CursorCell, LocalPlayerId))
            return;
        AGhostActor* Ghost = CursorCell->GhostActor;
        if (Ghost->IsSelected)
        {
            DeselectGhost(Ghost->GhostId, false);
            return;
        }
        SelectGhost(Ghost->GhostId, false);
        SelectedCell = CursorCell;
        SelectionState = 2;
        if (SelectionMode == 1)
            ShowMovableCells(Ghost);
        return;
    }
    if (SelectionState != 2 || !SelectedCell || !CursorCell)
        return;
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
        if (!HoldsGhostOf(CursorCell, LocalPlayerId) || !SelectedCell->GhostActor)
            return;
        ExchangeGhosts(SelectedCell->GhostActor->GhostId, CursorCell->GhostActor->GhostId, false);
        for (ACellActor* Cell : {SelectedCell, CursorCell})
            if (Cell->GhostActor)
                Cell->GhostActor->IsSelected = false;
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
    }
    else if (SelectionMode == 1)
    {
        if (!SelectedCell->SquareActor || !CursorCell->SquareActor)
            return;
        MoveGhost(SelectedCell->SquareActor->SquareId, CursorCell->SquareActor->SquareId, false);
        if (CursorCell->GhostActor)
            CursorCell->GhostActor->IsSelected = false;
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
    }
}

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
    InputActive = false;
    ABoardManager* Board = GetBoardManager();
    ACellActor* Source = Board ? Board->FindCellBySquareId(fromSquareId) : nullptr;
    ACellActor* Target = Board ? Board->FindCellBySquareId(toSquareId) : nullptr;
    if (!Source || !Target || !Source->GhostActor)
        return true;
    AGhostActor* Mover = Source->GhostActor;
    AGhostActor* Victim = Target->GhostActor;

    AItemManager* Items = GetItemManager();
    if (!Items || !Items->beforeMove(Source, Target, isRPC))
    {
        Source->GhostActor = nullptr;
        Target->GhostActor = Mover;
        Mover->AttachToActor(Target, FAttachmentTransformRules::KeepWorldTransform);

        if (Victim && Victim != Mover)
        {
            Victim->OnDie(Source->GetActorLocation());
            const bool bMoverIsPlayer1 = Player1BattleState && Mover->OwnerPlayerId == Player1BattleState->PlayerId;
            APlayerBattleState* MoverState = bMoverIsPlayer1 ? Player1BattleState : Player2BattleState;
            APlayerBattleState* OtherState = bMoverIsPlayer1 ? Player2BattleState : Player1BattleState;
            const bool bBlue = Victim->Color == 0;
            if (MoverState)
                ++(bBlue ? MoverState->KillBlueNum : MoverState->KillRedNum);
            if (OtherState)
                ++(bBlue ? OtherState->DeathBlueNum : OtherState->DeathRedNum);
        }
        const APlayerBattleState* Local = LocalBattleState();
        if (BattleStateWidget && Local)
            BattleStateWidget->OnSetKillDeathNum(Local->KillRedNum, Local->KillBlueNum, Local->DeathRedNum,
                                                 Local->DeathBlueNum);
        Mover->DelegateOnGhostMovementFinished.AddDynamic(this, &AWispenGameManager::EventOnGhostMovementFinished);
        Mover->OnMove(!isRPC, Source->GetActorLocation(), Target->GetActorLocation(), Victim && Victim != Mover);
    }
    if (!isRPC)
        OnLocalMove(fromSquareId, toSquareId);
    return true;
}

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
    if (Local && A->OwnerPlayerId == Local->PlayerId)
        InputActive = false;
    CellA->GhostActor = B;
    CellB->GhostActor = A;
    A->AttachToActor(CellB, FAttachmentTransformRules::KeepWorldTransform);
    B->AttachToActor(CellA, FAttachmentTransformRules::KeepWorldTransform);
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
    if (ghostActor)
        ghostActor->DelegateOnGhostMovementFinished.RemoveAll(this);
}

bool AWispenGameManager::CheckPlayerWin(APlayerBattleState* P, APlayerBattleState* O, int32 GoalType, int32& winnerId,
                                        int32& loserId)
{
    ABoardManager* Board = GetBoardManager();
    bool bWins = P->KillBlueNum >= WinKillBlueNum || P->DeathRedNum >= WinDeathRedNum;
    if (!bWins && Board)
        for (ACellActor* Goal : Board->GetGoalCells())
            if (Goal->SquareActor->SquareType == GoalType && HoldsGhostOf(Goal, P->PlayerId) &&
                Goal->GhostActor->Color == 0)
            {
                bWins = true;
                break;
            }
    if (!bWins)
        return false;
    winnerId = P->PlayerId;
    loserId = O->PlayerId;
    if (Board)
    {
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
    APlayerBattleState* Opponent = IsPlayer1Side ? Player2BattleState : Player1BattleState;
    if (!Local || !Opponent)
        return false;
    // The player who did not make the last move is tested first.
    const int32 LocalGoal = OtherSideGoalType(), OpponentGoal = OwnSideGoalType();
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
        for (ACellActor* Cell : Board->Cells)
        {
            if (!Cell || !Cell->SquareActor || !HoldsGhostOf(Cell, P->PlayerId))
                continue;
            for (ACellActor* Goal : Board->Cells)
                if (Goal && Goal->SquareActor && Goal->SquareActor->SquareType == GoalType &&
                    Board->GetManhattanDistance(Goal->SquareActor->SquareId, Cell->SquareActor->SquareId) == 1)
                {
                    P->ReachReason = Cell->GhostActor->Color == 0 ? EReachReason::GoalBlue : EReachReason::GoalRed;
                    return true;
                }
        }
    if (P->KillBlueNum + 1 == WinKillBlueNum)
    {
        P->ReachReason = EReachReason::GetBlue;
        return true;
    }
    if (P->DeathRedNum >= WinDeathRedNum - 1)
    {
        P->ReachReason = EReachReason::GetRed;
        return true;
    }
    return false;
}

bool AWispenGameManager::CheckReach(bool& isPlayer1Reach, bool& isPlayer2Reach)
{
    isPlayer1Reach = CheckPlayerReach(Player1BattleState, ESquareType::SQ_GoalPlayer2Side);
    isPlayer2Reach = CheckPlayerReach(Player2BattleState, ESquareType::SQ_GoalPlayer1Side);
    return isPlayer1Reach || isPlayer2Reach;
}

// Without a configured score class the native one is spawned, so the match still has its scores.
void AWispenGameManager::InitBattle(FPlayerInfo player1, FPlayerInfo player2, bool isPlayer1Side)
{
    if (!BattleStateWidget)
        BattleStateWidget = FindActorOfClass<ABattleStateWidgetActor>(ASelvarActorUtil::Instance);
    const TSubclassOf<APlayerBattleState> Class =
        PlayerBattleStateBlueprint.Get() ? PlayerBattleStateBlueprint
                                         : TSubclassOf<APlayerBattleState>(APlayerBattleState::StaticClass());
    Player1BattleState =
        SpawnAttachedActor<APlayerBattleState>(ASelvarActorUtil::Instance, Class, this, FVector(), FRotator());
    if (Player1BattleState)
    {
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
    IsPlayer1Side = isPlayer1Side;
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
    if (ABoardManager* Board = GetBoardManager(); Board && Player1BattleState)
        Board->SummonPlayer1Ghosts(Player1BattleState->PlayerId, characterType, IsPlayer1Side);
}

void AWispenGameManager::SummonPlayer2Ghosts(ECharacterType characterType)
{
    if (ABoardManager* Board = GetBoardManager(); Board && Player2BattleState)
        Board->SummonPlayer2Ghosts(Player2BattleState->PlayerId, characterType, IsPlayer1Side);
}

void AWispenGameManager::NotifyGameStart()
{
    if (ABoardManager* Board = GetBoardManager())
        for (AGhostActor* Ghost : Board->GetAllGhosts())
            Ghost->OnGameStart();
}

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
        OnLocalUseItem(Items->currentItemPtr ? Items->currentItemPtr->get_itemid() : -1, target, p1, p2);
        UQVNBlueprintFunctionLibrary::Display("GameManager::UseItem::call OnLocalUseItem");
    }
    Items->clearItem();
}

// Only ABattleAITypeB actors are searched; a null result is not kept.
ABattleAITypeB* AWispenGameManager::getBattleAI()
{
    if (!BattleAIRef)
        BattleAIRef = FindActorOfClass<ABattleAITypeB>(ASelvarActorUtil::Instance);
    return BattleAIRef;
}

APlayerBattleState* AWispenGameManager::getBattleState(bool isLocal)
{
    return isLocal == IsPlayer1Side ? Player1BattleState : Player2BattleState;
}
bool AWispenGameManager::getInputActive() { return InputActive; }
void AWispenGameManager::setInputActive(bool isActive) { InputActive = isActive; }

ABoardManager* AWispenGameManager::GetBoardManager()
{
    if (!BoardManagerRef)
        BoardManagerRef = FindActorOfClass<ABoardManager>(ASelvarActorUtil::Instance);
    return BoardManagerRef;
}

AItemManager* AWispenGameManager::GetItemManager()
{
    if (!ItemManagerRef)
        ItemManagerRef = FindActorOfClass<AItemManager>(ASelvarActorUtil::Instance);
    return ItemManagerRef;
}

/*
 * Supplies what the battle items have in common: turning stick input into directions, moving a
 * target cursor by the board's rules, and handing the chosen target to the game manager. An item
 * spawned by AItemManager binds its input from Tick once an input component exists, and from then
 * on OnStick calls handle_direction, which concrete items override. Aiming takes input away from
 * the game manager, and ReturnToMoveSelection gives it back. The game manager, board and item
 * manager are looked up on each use, so the helpers check for null and do nothing or return an
 * empty result.
 */
#include "Battle/Item/ItemBase.h"
#include "Battle/Item/ItemManager.h"
#include "BoardGeometry.h"
#include "BoardManager.h"
#include "GameplayStatics.h"
#include "InputComponent.h"
#include "PlayerController.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"

IMPLEMENT_CLASS(UItemInterface);
void UItemInterface::Register(TClassBuilder<UItemInterface>& B)
{
    using I = IItemInterface;
    B.ClassFlags(CLASS_Interface | CLASS_Abstract)
        .Function<&I::afterMove>("afterMove", {"ghost"})
        .Function<&I::beforeMove>("beforeMove", {"Cell", "newCell", "isRPC"})
        .Function<&I::destroy>("destroy", {"isRPC"})
        .Function<&I::do_common_job>("do_common_job", {"fromSquareId", "destinationSquareId", "ghostId", "isRPC"})
        .Function<&I::get_itemid>("get_itemid")
        .Function<&I::handle_direction>("handle_direction", {"direction"})
        .Function<&I::handle_no>("handle_no")
        .Function<&I::handle_yes>("handle_yes");
}

IMPLEMENT_CLASS(AItemBase);
void AItemBase::Register(TClassBuilder<AItemBase>& B)
{
    B.Function<&AItemBase::init>("init")
        .Function<&AItemBase::handle_direction>("handle_direction", {"direction"})
        .Function<&AItemBase::handle_yes>("handle_yes")
        .Function<&AItemBase::handle_no>("handle_no")
        .Function<&AItemBase::get_itemid>("get_itemid")
        .Function<&AItemBase::do_common_job>("do_common_job",
                                             {"fromSquareId", "destinationSquareId", "ghostId", "isRPC"})
        .Function<&AItemBase::destroy>("destroy", {"isRPC"})
        .Function<&AItemBase::beforeMove>("beforeMove", {"oldCell", "newCell", "isRPC"})
        .Function<&AItemBase::afterMove>("afterMove", {"ghost"})
        .Implements<UItemInterface, IItemInterface>();
}

IMPLEMENT_CLASS(AItemBaseCell);
// Abstract, so only derived classes can be spawned. AItemManager::findCellItem casts to this type
// to tell items tied to a square from the rest.
void AItemBaseCell::Register(TClassBuilder<AItemBaseCell>& B) { B.ClassFlags(CLASS_Abstract); }

IMPLEMENT_CLASS(AItemBaseGhost);
void AItemBaseGhost::Register(TClassBuilder<AItemBaseGhost>& B) { B.ClassFlags(CLASS_Abstract); }

AItemBase::AItemBase() : lastAxisFireTimeX(FDateTime::Now()), lastAxisFireTimeY(FDateTime::Now())
{
    // Tick has to run because the input bindings are made there.
    PrimaryActorTick.bCanEverTick = true;
}

void AItemBase::Display(const FString& Text) { UQVNBlueprintFunctionLibrary::Display(Text); }

// The base version only logs; items that aim override it to move their cursor.
void AItemBase::handle_direction(EDirectionU) { Display("AItemBase::handle_direction"); }

void AItemBase::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // Without this guard each frame would add another set of bindings, and one push of the stick
    // would be handled several times.
    if (isInputBound)
        return;
    // The component appears only after EnableInput, which the item manager calls after spawning,
    // so Tick keeps trying until it is there.
    if (!InputComponent)
    {
        Display("ItemBase->InputComponent is still not there");
        return;
    }
    // These keys do nothing for the item by way of these bindings; only KeyX and KeyY lead to
    // handle_direction.
    for (const char* Action :
         {"KeyUp", "KeyDown", "KeyRight", "KeyLeft", "KeyYes", "KeyNo", "KeyPlayerGaze", "KeyEnemyGaze",
          "KeySwitchMaterial", "KeySwitchCameraUp", "KeySwitchCameraDown", "KeyZoomIn", "KeyZoomOut", "KeyMenue"})
        InputComponent->BindAction(Action, IE_Pressed, this, &AItemBase::IgnoreAction);
    InputComponent->BindAxis("KeyY", this, &AItemBase::OnAxisY);
    InputComponent->BindAxis("KeyX", this, &AItemBase::OnAxisX);
    InputComponent->BindAxis("RightKeyY", this, &AItemBase::IgnoreAxis);
    InputComponent->BindAxis("RightKeyX", this, &AItemBase::IgnoreAxis);
    isInputBound = true;
}

void AItemBase::OnAxisX(float value)
{
    OnStick(value, lastAxisValueX, lastAxisFireTimeX, EDirectionU::Left, EDirectionU::Right);
}
void AItemBase::OnAxisY(float value)
{
    OnStick(value, lastAxisValueY, lastAxisFireTimeY, EDirectionU::Down, EDirectionU::Up);
}

// Compared in double precision: the single-precision 0.9 and -0.9 lie just inside the dead zone.
// A frame in the dead zone restarts the repeat clock.
void AItemBase::OnStick(float Value, float& LastValue, FDateTime& LastFireTime, EDirectionU Negative,
                        EDirectionU Positive)
{
    const FDateTime Now = FDateTime::Now();
    const double V = Value, Last = LastValue;
    const bool bNegative = V <= -0.9, bPositive = V >= 0.9;
    if (!bNegative && !bPositive)
    {
        LastValue = Value;
        LastFireTime = Now;
        return;
    }
    // Held means the previous frame was past the threshold on the same side. A jump from -1 to 1
    // between two frames therefore counts as a new push and fires at once.
    const bool bHeld = bNegative ? Last <= -0.9 : Last >= 0.9;
    // A tick is 100 nanoseconds, so 10,000 ticks make a millisecond: 2,500,000 ticks give 250.
    const double ElapsedMs = static_cast<double>((Now - LastFireTime).GetTicks()) * 0.0001;
    LastValue = Value;
    // The fire time is left alone here, so the wait is measured from the last direction sent and a
    // held stick repeats once per inputRepeatDelay. Updating it on each held frame would stop the
    // repeats.
    if (bHeld && ElapsedMs < static_cast<double>(inputRepeatDelay))
        return;
    LastFireTime = Now;
    handle_direction(bNegative ? Negative : Positive);
}

// Without a game manager the side counts as player 1's, the game manager's own default.
int32 AItemBase::remap_direction(EDirectionU direction) const
{
    const AWispenGameManager* GM = FindGameManager();
    const bool bPlayer1Side = !GM || GM->IsPlayer1Side;
    // The result is a step code for BoardGeometry::StepOffset, not a direction, so that the same
    // key suits either seat.
    return BoardGeometry::SeatStep(direction, bPlayer1Side);
}

AWispenGameManager* AItemBase::FindGameManager() const
{
    return FindActorOfClass<AWispenGameManager>(ASelvarActorUtil::Instance);
}

ABoardManager* AItemBase::FindBoard() const
{
    AWispenGameManager* GM = FindGameManager();
    return GM ? GM->GetBoardManager() : nullptr;
}

AItemManager* AItemBase::FindItemManager() const
{
    AWispenGameManager* GM = FindGameManager();
    return GM ? GM->GetItemManager() : nullptr;
}

APlayerController* AItemBase::FirstPlayerController() const { return UGameplayStatics::GetPlayerController(this, 0); }

// Puts the item on the manager's active list, which is what makes it receive beforeMove and
// afterMove. It stays there until its afterMove returns false, it is removed, or its actor is
// gone.
void AItemBase::Activate()
{
    if (AItemManager* Items = FindItemManager())
        Items->items.Add(this);
}

ACellActor* AItemBase::FindCellBySquareId(int32 squareId) const
{
    const ABoardManager* Board = FindBoard();
    return Board ? Board->FindCellBySquareId(squareId) : nullptr;
}

// For items that need no aiming: clears selection and highlights, blocks the game manager's input
// and uses the item at once with zeros as its values. A missing board skips only the clearing.
void AItemBase::UseWithoutTarget()
{
    AWispenGameManager* GM = FindGameManager();
    if (!GM)
        return;
    if (ABoardManager* Board = GM->GetBoardManager())
    {
        Board->DeselectAllGhosts();
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
    }
    GM->DisableInput(FirstPlayerController());
    GM->UseItem(0, 0, 0, false);
}

// Prepares the board for aiming and returns the cell where the cursor starts, that of the local
// player's first ghost. Null means there was no board or no ghost; in the second case the game
// manager's input is already off.
ACellActor* AItemBase::StartAimingCell()
{
    AWispenGameManager* GM = FindGameManager();
    ABoardManager* Board = GM ? GM->GetBoardManager() : nullptr;
    if (!Board)
        return nullptr;
    Board->DeselectAllGhosts();
    Board->SetAllHighlights(ESquareHighlightType::SH_None);
    GM->DisableInput(FirstPlayerController());
    const TArray<AGhostActor*> Own = Board->GetGhostsOfPlayer(GM->LocalPlayerId);
    return Own.Num() > 0 ? Board->FindCellOfGhost(Own[0]->GhostId) : nullptr;
}

ACellActor* AItemBase::CursorTarget(ACellActor* From, EDirectionU direction)
{
    const ABoardManager* Board = FindBoard();
    if (!Board || !From || !From->SquareActor)
        return nullptr;
    // An unknown direction stays on From.
    int32 DColumn = 0, DRow = 0;
    BoardGeometry::StepOffset(remap_direction(direction), DColumn, DRow);
    // The position is worked out apart from the cell because a step off the board has no cell, yet
    // the refusal still has to name where it was.
    const BoardRules::FPosition At{From->SquareActor->Column + DColumn, From->SquareActor->Row + DRow};
    ACellActor* To = Board->FindCell(At.Column, At.Row);
    // Null is returned on a refusal, so a caller must keep its old cell rather than store the
    // result unchecked.
    if (const BoardRules::ERefusal Why = BoardRules::ItemCursorRefusal(SquareFacts(To));
        Why != BoardRules::ERefusal::None)
    {
        ReportRefusal(Why, At);
        return nullptr;
    }
    return To;
}

// Applies the same rule as CursorTarget but reports nothing, so it can be used to probe cells.
bool AItemBase::IsPlayable(const ACellActor* Cell)
{
    return BoardRules::ItemCursorRefusal(SquareFacts(Cell)) == BoardRules::ERefusal::None;
}

void AItemBase::UseOnTarget(int32 target, int32 p1)
{
    if (AWispenGameManager* GM = FindGameManager())
        GM->UseItem(target, p1, 0, false);
}

// Undoes the input block set when aiming began and restarts ghost selection. The item destroys
// itself even without a game manager, so callers must not go on using it.
void AItemBase::ReturnToMoveSelection()
{
    if (AWispenGameManager* GM = FindGameManager())
    {
        GM->EnableInput(FirstPlayerController());
        GM->StartGhostSelection(1);
    }
    Destroy();
}

// The final check before an item is confirmed, using the rule for this item's id. A null cell is
// turned down without a report; other refusals are reported with their position.
bool AItemBase::AcceptsTarget(const ACellActor* Cell)
{
    AWispenGameManager* GM = FindGameManager();
    const APlayerBattleState* Local = GM ? GM->getBattleState(true) : nullptr;
    if (!Cell)
        return false;
    const BoardRules::FSquare Target = SquareFacts(Cell);
    // With no local battle state, -1 is passed in place of a player id.
    const BoardRules::ERefusal Why = BoardRules::ItemTargetRefusal(get_itemid(), Target, Local ? Local->PlayerId : -1);
    if (Why != BoardRules::ERefusal::None)
        ReportRefusal(Why, Target.At);
    return Why == BoardRules::ERefusal::None;
}

void AItemBase::ReportRefusal(BoardRules::ERefusal Why, BoardRules::FPosition At)
{
    if (AWispenGameManager* GM = FindGameManager())
        GM->OnLocalRefusal(Why, At, get_itemid());
}

APlayerBattleState* AItemBaseGhost::LocalBattleState() const
{
    AWispenGameManager* GM = FindGameManager();
    return GM ? GM->getBattleState(true) : nullptr;
}

APlayerBattleState* AItemBaseGhost::OpponentBattleState() const
{
    AWispenGameManager* GM = FindGameManager();
    return GM ? GM->getBattleState(false) : nullptr;
}

AGhostActor* AItemBaseGhost::FindGhost(int32 ghostId) const
{
    const ABoardManager* Board = FindBoard();
    return Board ? Board->FindGhost(ghostId) : nullptr;
}

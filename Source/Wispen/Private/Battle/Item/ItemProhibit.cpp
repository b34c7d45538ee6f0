#include "Battle/Item/ItemProhibit.h"
#include "BoardPieces.h"

IMPLEMENT_CLASS(AItemProhibit);
void AItemProhibit::Register(TClassBuilder<AItemProhibit>& B)
{
    using P = AItemProhibit;
    RegisterAiming(B, "_direction");
    B.Property<&P::prohibitionCell>("prohibitionCell", CPF_BlueprintReadOnly)
        .Event<&P::onPlayerUseProhibit>("onPlayerUseProhibit")
        .Event<&P::onEnemyUseProhibit>("onEnemyUseProhibit")
        .Event<&P::onDestroy>("onDestroy", {"cell"});
}

void AItemProhibit::handle_direction(EDirectionU _direction)
{
    Display("AItemProhibit::handle_direction");
    StepCursor(_direction);
}

// The value sent with the target is read by neither machine.
void AItemProhibit::handle_yes()
{
    Display("ItemProhibit::handle_yes");
    if (!isUsed && AcceptsTarget(currentSelectedCell))
        Confirm(currentSelectedCell->SquareActor->SquareId, 0);
}

void AItemProhibit::handle_no()
{
    Display("ItemProhibit::handle_no");
    Cancel();
}

// A target that names no square changes nothing.
void AItemProhibit::do_common_job(int32 fromSquareId, int32, int32, bool)
{
    ACellActor* Cell = FindCellBySquareId(fromSquareId);
    if (!Cell)
        return;
    prohibitionCell = Cell;
    Cell->SquareActor->ItemOnSquare = EItemTypeOnSquare::PROHIBIT;
    Activate();
}

int32 AItemProhibit::get_squareid()
{
    return prohibitionCell && prohibitionCell->SquareActor ? prohibitionCell->SquareActor->SquareId : -1;
}

// The mark and the active list stay as they are.
void AItemProhibit::destroy(bool) { onDestroy(prohibitionCell); }

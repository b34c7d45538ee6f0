#include "Battle/Item/ItemDispel.h"
#include "Battle/Item/ItemManager.h"
#include "BoardPieces.h"

IMPLEMENT_CLASS(AItemDispel);
void AItemDispel::Register(TClassBuilder<AItemDispel>& B)
{
    using D = AItemDispel;
    RegisterAiming(B, "_direction");
    B.Property<&D::dispeledItem>("dispeledItem", CPF_BlueprintReadOnly)
        .Event<&D::onPlayerUseDispel>("onPlayerUseDispel")
        .Event<&D::onEnemyUseDispel>("onEnemyUseDispel");
}

void AItemDispel::handle_direction(EDirectionU _direction)
{
    Display("AItemDispel::handle_direction");
    StepCursor(_direction);
}

// Any marked square, whatever stands on it.
void AItemDispel::handle_yes()
{
    if (!isUsed && AcceptsTarget(currentSelectedCell))
        Confirm(currentSelectedCell->SquareActor->SquareId, 0);
}

void AItemDispel::handle_no()
{
    Display("ItemDispel::handle_no");
    Cancel();
}

// The dispelled item is neither destroyed nor told; content may dispose of it through
// dispeledItem. A target that names no square changes nothing.
void AItemDispel::do_common_job(int32 fromSquareId, int32, int32, bool)
{
    ACellActor* Cell = FindCellBySquareId(fromSquareId);
    if (!Cell)
        return;
    if (AItemManager* Items = FindItemManager())
    {
        dispeledItem = Items->findCellItem(fromSquareId);
        Items->removeActiveItem(dispeledItem);
    }
    Cell->SquareActor->ItemOnSquare = EItemTypeOnSquare::NONE;
    currentSelectedCell = Cell;
}

void AItemDispel::destroy(bool) { Destroy(); }

/*
 * Counts move ends down in leftTurn and then raises the end event for the side that used the item.
 * do_common_job stores that side in usedByRPC and has to run before either notify method, since
 * both test it.
 */
#include "Battle/Item/ItemSteal.h"

IMPLEMENT_CLASS(AItemSteal);
void AItemSteal::Register(TClassBuilder<AItemSteal>& B)
{
    using S = AItemSteal;
    RegisterOverrides(B);
    B.Property<&S::leftTurn>("leftTurn", CPF_EditAnywhere | CPF_BlueprintReadWrite)
        .Event<&S::onPlayerUseSteal>("onPlayerUseSteal")
        .Event<&S::onEnemyUseSteal>("onEnemyUseSteal")
        .Event<&S::onPlayerEndSteal>("onPlayerEndSteal")
        .Event<&S::onEnemyEndSteal>("onEnemyEndSteal");
}

void AItemSteal::init() { UseWithoutTarget(); }

void AItemSteal::do_common_job(int32, int32, int32, bool isRPC)
{
    Display("ItemSteal::do_common_job");
    Activate();
    usedByRPC = isRPC;
}

void AItemSteal::notifyBP_PC()
{
    Display("ItemSteal::notifyBP_PC");
    if (!usedByRPC)
        onPlayerUseSteal();
}

void AItemSteal::notifyBP_RPC()
{
    Display("ItemSteal::notifyBP_RPC");
    if (usedByRPC)
        onEnemyUseSteal();
}

bool AItemSteal::afterMove(AGhostActor*)
{
    // The count is tested before it is lowered: with leftTurn at 2, two move ends return true and
    // the third one ends the item.
    if (leftTurn > 0)
    {
        --leftTurn;
        return true;
    }
    destroy(usedByRPC);
    return false;
}

// The actor stays.
void AItemSteal::destroy(bool isRPC)
{
    Display("***ItemSteal expired***");
    if (isRPC)
        onEnemyEndSteal();
    else
        onPlayerEndSteal();
}

#include "Battle/Item/ItemSacrifice.h"
#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"

IMPLEMENT_CLASS(AItemSacrifice);
void AItemSacrifice::Register(TClassBuilder<AItemSacrifice>& B)
{
    using S = AItemSacrifice;
    RegisterGhostItem(B);
    B.Event<&S::onPlayerUseSacrifice>("onPlayerUseSacrifice")
        .Event<&S::onEnemyUseSacrifice>("onEnemyUseSacrifice")
        .Event<&S::onAttacked>("onAttacked", {"attackingGhost"})
        .Event<&S::onItemDestroyed>("onItemDestroyed");
}

// The move goes on: the move code captures the sacrificed ghost and counts that capture.
bool AItemSacrifice::beforeMove(ACellActor* oldActor, ACellActor* newActor, bool)
{
    const AGhostActor* Attacker = oldActor ? oldActor->GhostActor : nullptr;
    if (!AttackedTarget(newActor) || !Attacker)
        return false;
    const bool bCounted = CountedByAnother();
    isAttacked = true;
    if (!bCounted)
        CountAttacker(Attacker);
    return false;
}

// The attacker counts as killed by the owner of the sacrificed ghost.
void AItemSacrifice::CountAttacker(const AGhostActor* Attacker)
{
    APlayerBattleState* Local = LocalBattleState();
    APlayerBattleState* Other = OpponentBattleState();
    if (!Local || !Other)
        return;
    const bool bLocalAttacker = Attacker->OwnerPlayerId == Local->PlayerId;
    BoardRules::CountCapture(Attacker->Color, bLocalAttacker ? Other : Local, bLocalAttacker ? Local : Other);
}

// Two Sacrifices on one ghost count its attacker once: the newer one, asked first, counts.
bool AItemSacrifice::CountedByAnother() const
{
    const AItemManager* Items = FindItemManager();
    if (!Items)
        return false;
    for (IItemInterface* Item : Items->items)
        if (const auto* Other = Item ? Cast<AItemSacrifice>(Item->_getUObject()) : nullptr;
            Other && Other != this && Other->isAttacked && Other->targetGhost == targetGhost)
            return true;
    return false;
}

// The attacker now stands on the sacrificed ghost's cell and is taken off it; its actor is left
// to content. When another Sacrifice on the same ghost took it off already, the board is left alone.
bool AItemSacrifice::afterMove(AGhostActor* ghost)
{
    if (!isAttacked)
        return true;
    const ABoardManager* Board = FindBoard();
    ACellActor* Cell = Board && ghost ? Board->FindCellOfGhost(ghost->GhostId) : nullptr;
    if (!Cell)
        return false;
    Cell->GhostActor = nullptr;
    onAttacked(ghost);
    return false;
}

void AItemSacrifice::destroy(bool)
{
    ClearMark();
    onItemDestroyed();
}

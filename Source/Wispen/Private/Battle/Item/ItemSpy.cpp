/*
 * An attack on the spied ghost's cell is noted in beforeMove through isAttacked, and afterMove
 * reports it once the attacker has arrived. afterMove returns true while the item still waits and
 * false once it has fired.
 */
#include "Battle/Item/ItemSpy.h"
#include "BoardPieces.h"

IMPLEMENT_CLASS(AItemSpy);
void AItemSpy::Register(TClassBuilder<AItemSpy>& B)
{
    using S = AItemSpy;
    RegisterGhostItem(B);
    B.Event<&S::onPlayerUseSpy>("onPlayerUseSpy")
        .Event<&S::onEnemyUseSpy>("onEnemyUseSpy")
        .Event<&S::onAttacked>("onAttacked", {"attackingGhost", "isPlayer"})
        .Event<&S::onItemDestroyed>("onItemDestroyed", {"isPlayer"});
}

// The move goes on and the spied ghost is captured as usual.
bool AItemSpy::beforeMove(ACellActor*, ACellActor* newActor, bool)
{
    if (AttackedTarget(newActor))
        isAttacked = true;
    return false;
}

bool AItemSpy::afterMove(AGhostActor* ghost)
{
    if (!isAttacked)
        return true;
    // isPlayer is true when the item was not used through an RPC.
    onAttacked(ghost, !usedByRPC);
    return false;
}

void AItemSpy::destroy(bool isRPC)
{
    ClearMark();
    onItemDestroyed(!isRPC);
}

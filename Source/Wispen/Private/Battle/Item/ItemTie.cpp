#include "Battle/Item/ItemTie.h"
#include "WispenGameManager.h"

IMPLEMENT_CLASS(AItemTie);
void AItemTie::Register(TClassBuilder<AItemTie>& B)
{
    using T = AItemTie;
    RegisterGhostItem(B);
    B.Event<&T::onPlayerUseTie>("onPlayerUseTie")
        .Event<&T::onEnemyUseTie>("onEnemyUseTie")
        .Event<&T::onAttacked>("onAttacked", {"attackingGhost"})
        .Event<&T::onItemDestroyed>("onItemDestroyed");
}

// Takes over an attack on the tied ghost. The attacker stays where it is, and the game manager
// hears the end of its animation as the end of a move, so the turn still changes.
bool AItemTie::beforeMove(ACellActor* oldActor, ACellActor* newActor, bool isRPC)
{
    const AGhostActor* Victim = AttackedTarget(newActor);
    AGhostActor* Attacker = oldActor ? oldActor->GhostActor : nullptr;
    if (!Victim || Victim->ItemOnGhost != EItemTypeOnGhost::TIE || !Attacker)
        return false;
    if (AWispenGameManager* GM = FindGameManager())
        Attacker->DelegateOnGhostMovementFinished.AddDynamic(GM, &AWispenGameManager::EventOnGhostMovementFinished);
    onAttacked(Attacker);
    Attacker->OnDeselected(!isRPC);
    return true;
}

// A Tie without its mark blocks nothing.
void AItemTie::destroy(bool)
{
    ClearMark();
    onItemDestroyed();
}

/*
 * Takes effect as soon as it is used, without a target, and lasts until the next move end. init
 * starts the use, do_common_job activates it, the notify methods raise the use event, and
 * afterMove leads into destroy. The getters serve the Blueprint side while it runs.
 */
#include "Battle/Item/ItemVisualize.h"
#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"

IMPLEMENT_CLASS(AItemVisualize);
void AItemVisualize::Register(TClassBuilder<AItemVisualize>& B)
{
    using V = AItemVisualize;
    RegisterOverrides(B);
    B.Function<&V::getAllGhosts>("getAllGhosts")
        .Function<&V::isEnemyGhost>("isEnemyGhost", {"ghost_id"})
        .Event<&V::onPlayerUseVisualize>("onPlayerUseVisualize")
        .Event<&V::onEnemyUseVisualize>("onEnemyUseVisualize")
        .Event<&V::onPlayerEndVisualize>("onPlayerEndVisualize");
}

void AItemVisualize::init() { UseWithoutTarget(); }

void AItemVisualize::do_common_job(int32, int32, int32, bool) { Activate(); }

void AItemVisualize::notifyBP_PC()
{
    Display("ItemVisualize::notifyBP_PC");
    onPlayerUseVisualize();
}

void AItemVisualize::notifyBP_RPC()
{
    Display("ItemVisualize::notifyBP_RPC");
    onEnemyUseVisualize();
}

// Ends at the first move end after the use.
bool AItemVisualize::afterMove(AGhostActor*)
{
    const AItemManager* Items = FindItemManager();
    // The side comes from the item manager's record of the last use; without a manager the use
    // counts as local and the end event is raised.
    destroy(Items && Items->lastUseIsRPC);
    return false;
}

// Only the user's machine raises the end event; both destroy the actor.
void AItemVisualize::destroy(bool isRPC)
{
    Display("***ItemVisualize expired***");
    if (!isRPC)
        onPlayerEndVisualize();
    Destroy();
}

TArray<AGhostActor*> AItemVisualize::getAllGhosts()
{
    const ABoardManager* Board = FindBoard();
    // Without a board the caller gets an empty array, not an error.
    return Board ? Board->GetAllGhosts() : TArray<AGhostActor*>();
}

bool AItemVisualize::isEnemyGhost(int32) { return false; }

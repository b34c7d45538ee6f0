#pragma once
#include "Battle/Item/ItemBase.h"

// Marks an empty square as a warp entrance. At the end of the first move after which a ghost
// stands there, the ghost goes to a free square picked by the random value that the user's
// machine drew and both machines share; then the warp is spent.
class AItemWarp : public TItemAiming<AItemBaseCell>
{
    UCLASS_BODY(AItemWarp, AItemBaseCell)

public:
    void handle_direction(EDirectionU _direction) override;
    void handle_yes() override;
    void handle_no() override;
    int32 get_itemid() override { return static_cast<int32>(EItemType::WARP); }
    void do_common_job(int32 fromSquareId, int32 destinationSquareId, int32 ghostId, bool isRPC) override;
    void destroy(bool isRPC) override;
    bool afterMove(AGhostActor* ghost) override;
    void notifyBP_PC() override { onPlayerUseWarp(); }
    void notifyBP_RPC() override { onEnemyUseWarp(); }
    int32 get_squareid() override;

    // The candidate that a random value picks: the value sign-extended to 64 bits, read
    // unsigned, modulo the number of candidates (which must not be 0).
    static int32 DestinationIndex(int32 randomValue, int32 numCandidates);

    ACellActor* entranceCell = nullptr;

    void onPlayerUseWarp() { BLUEPRINT_EVENT_BODY(onPlayerUseWarp); }
    void onEnemyUseWarp() { BLUEPRINT_EVENT_BODY(onEnemyUseWarp); }
    void onFiredWarp(AGhostActor* ghost, FVector fromCell, FVector destCell)
    {
        BLUEPRINT_EVENT_BODY(onFiredWarp, ghost, fromCell, destCell);
    }
    void onDestroy(ACellActor* cell) { BLUEPRINT_EVENT_BODY(onDestroy, cell); }
    void onMarkEntrance(ACellActor* cell) { BLUEPRINT_EVENT_BODY(onMarkEntrance, cell); }

private:
    int32 warpRandomValue = 0;
};

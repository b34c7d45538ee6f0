#pragma once
#include "Battle/Item/ItemBase.h"

// Marks an empty square as prohibited for the rest of the match (the move cursor refuses it),
// unless a Dispel removes the mark.
class AItemProhibit : public TItemAiming<AItemBaseCell>
{
    UCLASS_BODY(AItemProhibit, AItemBaseCell)

public:
    void handle_direction(EDirectionU _direction) override;
    void handle_yes() override;
    void handle_no() override;
    int32 get_itemid() override { return static_cast<int32>(EItemType::PROHIBIT); }
    void do_common_job(int32 fromSquareId, int32 destinationSquareId, int32 ghostId, bool isRPC) override;
    void destroy(bool isRPC) override;
    bool afterMove(AGhostActor*) override { return true; }
    void notifyBP_PC() override { onPlayerUseProhibit(); }
    void notifyBP_RPC() override { onEnemyUseProhibit(); }
    int32 get_squareid() override;

    ACellActor* prohibitionCell = nullptr;

    void onPlayerUseProhibit() { BLUEPRINT_EVENT_BODY(onPlayerUseProhibit); }
    void onEnemyUseProhibit() { BLUEPRINT_EVENT_BODY(onEnemyUseProhibit); }
    void onDestroy(ACellActor* cell) { BLUEPRINT_EVENT_BODY(onDestroy, cell); }
};

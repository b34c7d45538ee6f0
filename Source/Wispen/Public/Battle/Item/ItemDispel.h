#pragma once
#include "Battle/Item/ItemBase.h"

// Removes the Warp or Prohibit mark of a square and takes the item that set it out of the
// active list. Spent at once: it never enters the list itself.
class AItemDispel : public TItemAiming<AItemBaseCell>
{
    UCLASS_BODY(AItemDispel, AItemBaseCell)

public:
    void handle_direction(EDirectionU _direction) override;
    void handle_yes() override;
    void handle_no() override;
    int32 get_itemid() override { return static_cast<int32>(EItemType::DISPEL); }
    void do_common_job(int32 fromSquareId, int32 destinationSquareId, int32 ghostId, bool isRPC) override;
    void destroy(bool isRPC) override;
    bool afterMove(AGhostActor*) override { return false; }
    void notifyBP_PC() override { onPlayerUseDispel(); }
    void notifyBP_RPC() override { onEnemyUseDispel(); }
    int32 get_squareid() override { return -1; }

    // The square item that the use took out of the active list, or null.
    AItemBaseCell* dispeledItem = nullptr;

    void onPlayerUseDispel() { BLUEPRINT_EVENT_BODY(onPlayerUseDispel); }
    void onEnemyUseDispel() { BLUEPRINT_EVENT_BODY(onEnemyUseDispel); }
};

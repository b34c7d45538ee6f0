#pragma once
#include "Battle/Item/ItemBase.h"

// Used at once, without a target; ends at the next move end. Offers content every ghost on the board.
class AItemVisualize : public AItemBase
{
    UCLASS_BODY(AItemVisualize, AItemBase)

public:
    void init() override;
    int32 get_itemid() override { return static_cast<int32>(EItemType::VISUALIZE); }
    void do_common_job(int32 fromSquareId, int32 destinationSquareId, int32 ghostId, bool isRPC) override;
    void destroy(bool isRPC) override;
    bool afterMove(AGhostActor* ghost) override;
    void notifyBP_PC() override;
    void notifyBP_RPC() override;

    // The ghosts standing on the board, in board order.
    TArray<AGhostActor*> getAllGhosts();
    bool isEnemyGhost(int32 ghost_id);

    void onPlayerUseVisualize() { BLUEPRINT_EVENT_BODY(onPlayerUseVisualize); }
    void onEnemyUseVisualize() { BLUEPRINT_EVENT_BODY(onEnemyUseVisualize); }
    void onPlayerEndVisualize() { BLUEPRINT_EVENT_BODY(onPlayerEndVisualize); }
};

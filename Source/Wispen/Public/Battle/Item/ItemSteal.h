#pragma once
#include "Battle/Item/ItemBase.h"

// Used at once, without a target; in effect for leftTurn more move ends. Its meaning lives in
// content, told through the use and end events.
class AItemSteal : public AItemBase
{
    UCLASS_BODY(AItemSteal, AItemBase)

public:
    void init() override;
    int32 get_itemid() override { return static_cast<int32>(EItemType::STEAL); }
    void do_common_job(int32 fromSquareId, int32 destinationSquareId, int32 ghostId, bool isRPC) override;
    void destroy(bool isRPC) override;
    bool afterMove(AGhostActor* ghost) override;
    void notifyBP_PC() override;
    void notifyBP_RPC() override;

    // Move ends a Steal lasts after its use, unless its Blueprint class or content set another.
    static constexpr int32 StartingLeftTurn = 6;
    int32 leftTurn = StartingLeftTurn;

    void onPlayerUseSteal() { BLUEPRINT_EVENT_BODY(onPlayerUseSteal); }
    void onEnemyUseSteal() { BLUEPRINT_EVENT_BODY(onEnemyUseSteal); }
    void onPlayerEndSteal() { BLUEPRINT_EVENT_BODY(onPlayerEndSteal); }
    void onEnemyEndSteal() { BLUEPRINT_EVENT_BODY(onEnemyEndSteal); }

private:
    bool usedByRPC = false;
};

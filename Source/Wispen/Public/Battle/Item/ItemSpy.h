#pragma once
#include "Battle/Item/GhostItem.h"

// Marks one of the user's ghosts: when it is attacked, the capture happens as usual and content
// is told which ghost attacked. Then the Spy is spent.
class AItemSpy : public TGhostItem<AItemSpy>
{
    UCLASS_BODY(AItemSpy, AItemBaseGhost)

public:
    int32 get_itemid() override { return static_cast<int32>(EItemType::SPY); }
    void destroy(bool isRPC) override;
    bool beforeMove(ACellActor* oldActor, ACellActor* newActor, bool isRPC) override;
    bool afterMove(AGhostActor* ghost) override;

    void onPlayerUseSpy() { BLUEPRINT_EVENT_BODY(onPlayerUseSpy); }
    void onEnemyUseSpy() { BLUEPRINT_EVENT_BODY(onEnemyUseSpy); }
    // isPlayer: this machine is the Spy user's.
    void onAttacked(AGhostActor* attackingGhost, bool isPlayer)
    {
        BLUEPRINT_EVENT_BODY(onAttacked, attackingGhost, isPlayer);
    }
    void onItemDestroyed(bool isPlayer) { BLUEPRINT_EVENT_BODY(onItemDestroyed, isPlayer); }

    static constexpr FGhostItemTexts Texts{"ItemSpy::handle_direction", "AItemSpy::handle_direction in select cell",
                                           "ItemSpy::handle_yes",       "ItemSpy::handle_no",
                                           "ItemSpy::do_common_job",    "ItemSpy::notifyBP_PC",
                                           "ItemSpy::notifyBP_RPC"};
    static constexpr EItemTypeOnGhost Mark = EItemTypeOnGhost::SPY;
    static constexpr auto PlayerUseEvent = &AItemSpy::onPlayerUseSpy;
    static constexpr auto EnemyUseEvent = &AItemSpy::onEnemyUseSpy;
    void OnMarked(bool isRPC) { usedByRPC = isRPC; }

private:
    bool isAttacked = false;
    bool usedByRPC = false;
};

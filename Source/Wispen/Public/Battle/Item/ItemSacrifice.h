#pragma once
#include "Battle/Item/GhostItem.h"

// Marks one of the user's ghosts: when it is captured, the attacker is taken off the board too
// and counts as killed by the owner of the sacrificed ghost. Then the Sacrifice is spent.
class AItemSacrifice : public TGhostItem<AItemSacrifice>
{
    UCLASS_BODY(AItemSacrifice, AItemBaseGhost)

public:
    int32 get_itemid() override { return static_cast<int32>(EItemType::SACRIFICE); }
    void destroy(bool isRPC) override;
    bool beforeMove(ACellActor* oldActor, ACellActor* newActor, bool isRPC) override;
    bool afterMove(AGhostActor* ghost) override;

    void onPlayerUseSacrifice() { BLUEPRINT_EVENT_BODY(onPlayerUseSacrifice); }
    void onEnemyUseSacrifice() { BLUEPRINT_EVENT_BODY(onEnemyUseSacrifice); }
    void onAttacked(AGhostActor* attackingGhost) { BLUEPRINT_EVENT_BODY(onAttacked, attackingGhost); }
    void onItemDestroyed() { BLUEPRINT_EVENT_BODY(onItemDestroyed); }

    static constexpr FGhostItemTexts Texts{"ItemSacrifice::handle_direction", nullptr,
                                           "ItemSacrifice::handle_yes",       "ItemSacrifice::handle_no",
                                           "ItemSacrifice::do_common_job",    "ItemSacrifice::notifyBP_PC",
                                           "ItemSacrifice::notifyBP_RPC"};
    static constexpr EItemTypeOnGhost Mark = EItemTypeOnGhost::SACRIFICE;
    static constexpr auto PlayerUseEvent = &AItemSacrifice::onPlayerUseSacrifice;
    static constexpr auto EnemyUseEvent = &AItemSacrifice::onEnemyUseSacrifice;

private:
    void CountAttacker(const AGhostActor* Attacker);
    bool CountedByAnother() const;

    bool isAttacked = false;
};

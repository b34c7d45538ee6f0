#pragma once
#include "Battle/Item/GhostItem.h"

// Ties one of the user's ghosts: an attack on it is blocked (nothing moves, nothing is
// captured), but the attack still ends the turn. In effect for the rest of the match.
class AItemTie : public TGhostItem<AItemTie>
{
    UCLASS_BODY(AItemTie, AItemBaseGhost)

public:
    int32 get_itemid() override { return static_cast<int32>(EItemType::TIE); }
    void destroy(bool isRPC) override;
    bool beforeMove(ACellActor* oldActor, ACellActor* newActor, bool isRPC) override;
    bool afterMove(AGhostActor*) override { return true; }

    void onPlayerUseTie() { BLUEPRINT_EVENT_BODY(onPlayerUseTie); }
    void onEnemyUseTie() { BLUEPRINT_EVENT_BODY(onEnemyUseTie); }
    void onAttacked(AGhostActor* attackingGhost) { BLUEPRINT_EVENT_BODY(onAttacked, attackingGhost); }
    void onItemDestroyed() { BLUEPRINT_EVENT_BODY(onItemDestroyed); }

    static constexpr FGhostItemTexts Texts{"ItemTie::handle_direction", "AItemTie::handle_direction in select cell",
                                           "ItemTie::handle_yes",       "ItemTie::handle_no",
                                           "ItemTie::do_common_job",    "ItemTie::notifyBP_PC",
                                           "ItemTie::notifyBP_RPC"};
    static constexpr EItemTypeOnGhost Mark = EItemTypeOnGhost::TIE;
    static constexpr auto PlayerUseEvent = &AItemTie::onPlayerUseTie;
    static constexpr auto EnemyUseEvent = &AItemTie::onEnemyUseTie;
};

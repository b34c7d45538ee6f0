#pragma once
#include "Battle/Item/ItemBase.h"
#include "BoardPieces.h"

// The texts a ghost item puts on the on-screen log; null where it has none.
struct FGhostItemTexts
{
    const char* Direction;
    const char* DirectionWhileAiming;
    const char* Yes;
    const char* No;
    const char* Job;
    const char* PlayerUse;
    const char* EnemyUse;
};

// What Tie, Sacrifice and Spy share: aiming at an own ghost, marking it on both machines and
// the use events. TItem gives its Texts, its Mark and its use events (PlayerUseEvent,
// EnemyUseEvent); which ghosts it accepts is the rules' (BoardRules::ItemTargetRefusal).
template<typename TItem>
class TGhostItem : public TItemAiming<AItemBaseGhost>
{
public:
    AGhostActor* targetGhost = nullptr;

    void handle_direction(EDirectionU direction) override
    {
        Display(TItem::Texts.Direction);
        if (!isUsed && TItem::Texts.DirectionWhileAiming)
            Display(TItem::Texts.DirectionWhileAiming);
        StepCursor(direction);
    }
    void handle_yes() override
    {
        Display(TItem::Texts.Yes);
        if (!isUsed && AcceptsTarget(currentSelectedCell))
            Confirm(currentSelectedCell->GhostActor->GhostId, 0);
    }
    void handle_no() override
    {
        Display(TItem::Texts.No);
        Cancel();
    }
    // The target is a ghost id; one that names no ghost on the board changes nothing.
    void do_common_job(int32 fromSquareId, int32, int32, bool isRPC) override
    {
        Display(TItem::Texts.Job);
        AGhostActor* Ghost = FindGhost(fromSquareId);
        if (!Ghost)
            return;
        targetGhost = Ghost;
        Ghost->ItemOnGhost = TItem::Mark;
        static_cast<TItem*>(this)->OnMarked(isRPC);
        Activate();
    }
    void notifyBP_PC() override
    {
        Display(TItem::Texts.PlayerUse);
        (static_cast<TItem*>(this)->*TItem::PlayerUseEvent)();
    }
    void notifyBP_RPC() override
    {
        Display(TItem::Texts.EnemyUse);
        (static_cast<TItem*>(this)->*TItem::EnemyUseEvent)();
    }

    template<typename C>
    static void RegisterGhostItem(TClassBuilder<C>& B)
    {
        RegisterAiming(B, "direction");
        B.template Property<&C::targetGhost>("targetGhost", CPF_BlueprintReadOnly)
            .template Function<&C::beforeMove>("beforeMove", {"oldActor", "newActor", "isRPC"});
    }

protected:
    void OnMarked(bool) {}
    // The marked ghost when a move attacks it (the ghost on the move's target cell), else null.
    AGhostActor* AttackedTarget(const ACellActor* newActor) const
    {
        AGhostActor* Victim = newActor ? newActor->GhostActor : nullptr;
        return Victim && Victim == targetGhost ? Victim : nullptr;
    }
    // destroy: the mark goes; the item stays in the active list.
    void ClearMark()
    {
        if (targetGhost)
            targetGhost->ItemOnGhost = EItemTypeOnGhost::NONE;
    }
};

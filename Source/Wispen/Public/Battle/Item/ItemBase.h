#pragma once
#include "Actor.h"
#include "Battle/Item/ItemInterface.h"
#include "BoardRules.h"
#include "ClassBuilder.h"

class ABoardManager;
class AItemManager;
class APlayerBattleState;
class AWispenGameManager;

// Base of every item: the defaults of the item interface, and the item's own stick input while
// it is aimed. The bindings are made at the first tick that finds an input component; they
// consume the game's actions, so the pawn and the board cursor get none while the item's input
// is enabled.
class AItemBase : public AActor, public IItemInterface
{
    UCLASS_BODY(AItemBase, AActor)

public:
    AItemBase();
    void Tick(float DeltaSeconds) override;

    UObject* _getUObject() const override { return const_cast<AItemBase*>(this); }
    void init() override {}
    void handle_direction(EDirectionU direction) override;
    void handle_yes() override {}
    void handle_no() override {}
    int32 get_itemid() override { return -1; }
    void do_common_job(int32, int32, int32, bool) override {}
    void destroy(bool) override {}
    bool beforeMove(ACellActor*, ACellActor*, bool) override { return false; }
    bool afterMove(AGhostActor*) override { return true; }
    void notifyBP_PC() override {}
    void notifyBP_RPC() override {}

    // Stick handlers: a deflection beyond 0.9 fires at once, then again every inputRepeatDelay
    // milliseconds while held.
    void OnAxisX(float value);
    void OnAxisY(float value);

    // The grid step of a cursor direction on this machine's side of the board:
    // 0 row + 1, 1 row - 1, 2 column + 1, 3 column - 1, 4 none.
    int32 remap_direction(EDirectionU direction) const;

    // The reflected overrides that every item class declares again.
    template<typename C>
    static void RegisterOverrides(TClassBuilder<C>& B)
    {
        B.template Function<&C::get_itemid>("get_itemid")
            .template Function<&C::do_common_job>("do_common_job",
                                                  {"fromSquareId", "destinationSquareId", "ghostId", "isRPC"})
            .template Function<&C::destroy>("destroy", {"isRPC"})
            .template Function<&C::afterMove>("afterMove", {"ghost"});
    }

protected:
    static void Display(const FString& Text);
    AWispenGameManager* FindGameManager() const;
    ABoardManager* FindBoard() const;
    AItemManager* FindItemManager() const;
    APlayerController* FirstPlayerController() const;
    // Appends the item to the item manager's active list.
    void Activate();
    ACellActor* FindCellBySquareId(int32 squareId) const;
    // A cell whose square is normal or a start square: where the item cursor and warped ghosts go.
    static bool IsPlayable(const ACellActor* Cell);
    // The item's confirmation: whether it accepts the cell (its square, or the ghost on it) as the
    // target of the local player's use. A refused one is reported to the game manager.
    bool AcceptsTarget(const ACellActor* Cell);
    // Reports a refused cursor step or target of this item to the game manager (OnLocalRefusal).
    void ReportRefusal(BoardRules::ERefusal Why, BoardRules::FPosition At);

    // Steal's and Visualize's init: ends the selection and uses the item at once.
    void UseWithoutTarget();

    // The aiming rules (TItemAiming below).
    // Ends the selection, takes the input from the game manager and answers the cell of the
    // local player's first ghost, or null.
    ACellActor* StartAimingCell();
    // The cell one step from From in the direction as this side sees it; null when the step
    // leaves the board or meets a dummy or goal square (reported).
    ACellActor* CursorTarget(ACellActor* From, EDirectionU direction);
    void UseOnTarget(int32 target, int32 p1);
    // A cancel: the input back to the game manager in move mode, and the item gone.
    void ReturnToMoveSelection();

    bool isInputBound = false;
    int32 inputRepeatDelay = 200;
    float lastAxisValueX = 0;
    FDateTime lastAxisFireTimeX;
    float lastAxisValueY = 0;
    FDateTime lastAxisFireTimeY;

private:
    void IgnoreAction() {}
    void IgnoreAxis(float) {}
    void OnStick(float Value, float& LastValue, FDateTime& LastFireTime, EDirectionU Negative, EDirectionU Positive);
};

// Base of the items that target a square.
class AItemBaseCell : public AItemBase
{
    UCLASS_BODY(AItemBaseCell, AItemBase)

public:
    // The square id of the square that the item marks.
    virtual int32 get_squareid() { return 0; }
};

// Base of the items that target one of the local player's ghosts.
class AItemBaseGhost : public AItemBase
{
    UCLASS_BODY(AItemBaseGhost, AItemBase)

public:
    virtual int32 get_squareid() { return -1; }

protected:
    APlayerBattleState* LocalBattleState() const;
    APlayerBattleState* OpponentBattleState() const;
    AGhostActor* FindGhost(int32 ghostId) const;
};

// The aiming shared by the six items that target a square or a ghost: the cursor cell, its
// events, the start of aiming, the cursor step, the confirmation and the cancel. isUsed is the
// gate: set once a target was accepted, after which the cursor no longer moves.
template<typename TBase>
class TItemAiming : public TBase
{
public:
    ACellActor* currentSelectedCell = nullptr;

    void init() override { StartAiming(); }

    void onSelectCell(ACellActor* cell)
    {
        static const FName Name("onSelectCell");
        ::UE::RaiseEvent<&TItemAiming::onSelectCell>(this, Name, cell);
    }
    void onDeselectCell(ACellActor* cell)
    {
        static const FName Name("onDeselectCell");
        ::UE::RaiseEvent<&TItemAiming::onDeselectCell>(this, Name, cell);
    }

    // The reflected cursor field, cursor events and overrides of an aiming item class C.
    template<typename C>
    static void RegisterAiming(TClassBuilder<C>& B, const char* DirectionParam)
    {
        TBase::RegisterOverrides(B);
        B.template Property<&C::currentSelectedCell>("currentSelectedCell", CPF_BlueprintReadOnly)
            .template Function<&C::handle_direction>("handle_direction", {DirectionParam})
            .template Function<&C::handle_yes>("handle_yes")
            .template Function<&C::handle_no>("handle_no")
            .template Event<&C::onSelectCell>("onSelectCell", {"cell"})
            .template Event<&C::onDeselectCell>("onDeselectCell", {"cell"});
    }

protected:
    int32 isUsed = 0;

    void StartAiming()
    {
        currentSelectedCell = this->StartAimingCell();
        onSelectCell(currentSelectedCell);
        isUsed = 0;
    }
    void StepCursor(EDirectionU direction)
    {
        if (isUsed)
            return;
        if (ACellActor* Next = this->CursorTarget(currentSelectedCell, direction))
        {
            onDeselectCell(currentSelectedCell);
            currentSelectedCell = Next;
            onSelectCell(Next);
        }
    }
    void Confirm(int32 target, int32 p1)
    {
        onDeselectCell(currentSelectedCell);
        this->UseOnTarget(target, p1);
        isUsed = 1;
    }
    // The cancel, after the item's own log text: ignored once a target was accepted.
    void Cancel()
    {
        if (isUsed)
            return;
        if (currentSelectedCell)
            onDeselectCell(currentSelectedCell);
        this->ReturnToMoveSelection();
    }
};

#pragma once
#include "Class.h"
#include "ItemTypes.h"

class ACellActor;
class AGhostActor;

class UItemInterface : public UInterface
{
    UCLASS_BODY(UItemInterface, UInterface)
};

// The operations every item offers, in slot order. Only native classes implement them, all
// through AItemBase, which gives the defaults.
class IItemInterface
{
public:
    virtual ~IItemInterface() = default;
    // The implementing object.
    virtual UObject* _getUObject() const = 0;

    virtual void init() = 0;
    virtual void handle_direction(EDirectionU direction) = 0;
    virtual void handle_yes() = 0;
    virtual void handle_no() = 0;
    virtual int32 get_itemid() = 0;
    // The effect of one use, run on both machines with the same target and values.
    virtual void do_common_job(int32 fromSquareId, int32 destinationSquareId, int32 ghostId, bool isRPC) = 0;
    virtual void destroy(bool isRPC) = 0;
    // True: the item takes the move over and the move is not made.
    virtual bool beforeMove(ACellActor* Cell, ACellActor* newCell, bool isRPC) = 0;
    // False: the item is finished and leaves the active list.
    virtual bool afterMove(AGhostActor* ghost) = 0;
    virtual void notifyBP_PC() = 0;
    virtual void notifyBP_RPC() = 0;
};

// An item held by the item manager: reads null once the item's object is gone (destroyed, or
// collected), so a cancelled item that destroyed itself is never called again.
class FWeakItemPtr
{
public:
    FWeakItemPtr() = default;
    FWeakItemPtr(std::nullptr_t) {}
    FWeakItemPtr(IItemInterface* InItem) : Item(InItem), Object(InItem ? InItem->_getUObject() : nullptr) {}
    FWeakItemPtr& operator=(IItemInterface* InItem) { return *this = FWeakItemPtr(InItem); }
    FWeakItemPtr& operator=(std::nullptr_t) { return *this = FWeakItemPtr(); }

    IItemInterface* Get() const { return Item && Object.IsValid() ? Item : nullptr; }
    operator IItemInterface*() const { return Get(); }
    IItemInterface* operator->() const { return Get(); }

private:
    IItemInterface* Item = nullptr;
    TWeakObjectPtr<UObject> Object;
};

// The active list compared with the items it should hold, in order (a gone item reads null).
inline bool operator==(const TArray<FWeakItemPtr>& A, const TArray<IItemInterface*>& B)
{
    if (A.Num() != B.Num())
        return false;
    for (int32 I = 0; I < A.Num(); ++I)
        if (A[I].Get() != B[I])
            return false;
    return true;
}

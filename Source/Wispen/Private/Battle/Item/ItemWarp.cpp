/*
 * Lets a player pick an entrance square and later moves a ghost that stands on it to another free
 * square. The handle methods run the aiming, and handle_yes confirms the square together with a
 * random value. do_common_job stores both, and afterMove turns the value into a destination once a
 * ghost is on the entrance.
 */
#include "Battle/Item/ItemWarp.h"
#include "BoardManager.h"
#include <random>

IMPLEMENT_CLASS(AItemWarp);
void AItemWarp::Register(TClassBuilder<AItemWarp>& B)
{
    using W = AItemWarp;
    RegisterAiming(B, "_direction");
    B.Property<&W::entranceCell>("entranceCell", CPF_BlueprintReadOnly)
        .Event<&W::onPlayerUseWarp>("onPlayerUseWarp")
        .Event<&W::onEnemyUseWarp>("onEnemyUseWarp")
        .Event<&W::onFiredWarp>("onFiredWarp", {"ghost", "fromCell", "destCell"})
        .Event<&W::onDestroy>("onDestroy", {"cell"})
        .Event<&W::onMarkEntrance>("onMarkEntrance", {"cell"});
}

void AItemWarp::handle_direction(EDirectionU _direction)
{
    Display("AItemWarp::handle_direction");
    if (!isUsed)
        Display("AItemWarp::handle_direction in select cell");
    StepCursor(_direction);
}

void AItemWarp::handle_yes()
{
    Display("ItemWarp::handle_yes");
    if (isUsed || !AcceptsTarget(currentSelectedCell))
        return;
    // Drawn once here and sent along with the square, so whoever runs do_common_job with it works
    // from the same number. The cast can make it negative.
    const int32 RandomValue = static_cast<int32>(std::random_device()());
    Confirm(currentSelectedCell->SquareActor->SquareId, RandomValue);
}

void AItemWarp::handle_no()
{
    Display("ItemWarp::handle_no");
    if (isUsed)
        return;
    Display("ItemWarp inputno at ChoosingEntranceCell and destroy()");
    Cancel();
}

// A target that names no square changes nothing.
void AItemWarp::do_common_job(int32 fromSquareId, int32 destinationSquareId, int32, bool)
{
    ACellActor* Cell = FindCellBySquareId(fromSquareId);
    if (!Cell)
        return;
    // For this item the second argument carries the random value, not a square id.
    warpRandomValue = destinationSquareId;
    entranceCell = Cell;
    Cell->SquareActor->ItemOnSquare = EItemTypeOnSquare::WARP;
    Activate();
}

int32 AItemWarp::get_squareid()
{
    return entranceCell && entranceCell->SquareActor ? entranceCell->SquareActor->SquareId : -1;
}

// Maps any random value, negative ones included, to an index from 0 to numCandidates - 1. With 10
// candidates, 23 gives 3; -1 becomes 18446744073709551615 and gives 5, where a signed remainder
// would give -1. numCandidates must be above zero, which afterMove ensures by returning early.
int32 AItemWarp::DestinationIndex(int32 randomValue, int32 numCandidates)
{
    return static_cast<int32>(static_cast<uint64>(static_cast<int64>(randomValue)) %
                              static_cast<uint64>(numCandidates));
}

// Fires when a ghost stands on the entrance. The candidates are the free squares of types 1 to 3
// in board order, marked or not; the entrance still holds the ghost and is never one.
bool AItemWarp::afterMove(AGhostActor*)
{
    AGhostActor* Ghost = entranceCell ? entranceCell->GhostActor : nullptr;
    const ABoardManager* Board = FindBoard();
    if (!Ghost || !Board)
        return true;
    TArray<ACellActor*> Candidates;
    for (ACellActor* Cell : Board->Cells)
        if (IsPlayable(Cell) && !Cell->GhostActor)
            Candidates.Add(Cell);
    if (Candidates.Num() == 0) // a full board: the warp waits
        return true;
    Ghost->IsSelected = false;
    // FindCellOfGhost returns the first cell that holds a ghost, so the ghost must not stay
    // recorded on two cells.
    entranceCell->GhostActor = nullptr;
    ACellActor* Destination = Candidates[DestinationIndex(warpRandomValue, Candidates.Num())];
    Destination->GhostActor = Ghost;
    // The world transform is kept, so attaching does not shift the ghost; onFiredWarp receives
    // both locations.
    Ghost->AttachToActor(Destination, FAttachmentTransformRules::KeepWorldTransform);
    entranceCell->SquareActor->ItemOnSquare = EItemTypeOnSquare::NONE;
    onFiredWarp(Ghost, entranceCell->SquareActor->GetActorLocation(), Destination->SquareActor->GetActorLocation());
    return false;
}

// The mark and the active list stay as they are.
void AItemWarp::destroy(bool) { onDestroy(entranceCell); }

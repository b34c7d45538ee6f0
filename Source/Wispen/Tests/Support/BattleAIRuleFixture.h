#pragma once
#include "Battle/BattleAITypeB.h"
#include "GameManagerFixture.h"
#include <map>

// A match board with the battle AI: ghosts placed by hand, the AI's reading and choice as text.
// Ghost ids: player 1 (the AI's opponent) holds 0-7, the AI 8-15; even ids are blue, odd ids red.
class BattleAIRuleTest : public GameManagerTest
{
protected:
    struct FPiece
    {
        int32 GhostId;
        int32 Column;
        int32 Row;
    };

    BattleAIRuleTest()
    {
        for (const ACellActor* C : Board->Cells)
            if (C->GhostActor)
                Ghosts[C->GhostActor->GhostId] = C->GhostActor;
    }

    ABattleAIBase* SpawnAI(UClass* Class)
    {
        auto* AI = static_cast<ABattleAIBase*>(W.World()->SpawnActor(Class));
        AI->init();
        return AI;
    }

    // Only the listed ghosts stay on the board, where they are listed; item marks are cleared.
    void SetBoard(const TArray<FPiece>& Pieces)
    {
        for (ACellActor* C : Board->Cells)
        {
            C->GhostActor = nullptr;
            C->SquareActor->ItemOnSquare = EItemTypeOnSquare::NONE;
        }
        for (const FPiece& P : Pieces)
            Cell(P.Column, P.Row)->GhostActor = Ghosts.at(P.GhostId);
    }

    static FString At(const ACellActor* C)
    {
        return FString::Printf("%d,%d", C->SquareActor->Column, C->SquareActor->Row);
    }
    static TArray<FString> At(const TArray<ACellActor*>& Cells)
    {
        TArray<FString> Out;
        for (const ACellActor* C : Cells)
            Out.Add(At(C));
        return Out;
    }
    // One turn's reading, from fresh lists, and the choice made from it.
    static FString Think(ABattleAIBase* AI)
    {
        AI->OwnCells.Empty();
        AI->OpponentCells.Empty();
        AI->EmptyCells.Empty();
        AI->SourceCell = AI->TargetCell = nullptr;
        AI->recept();
        AI->think();
        return AI->SourceCell && AI->TargetCell ? At(AI->SourceCell) + ">" + At(AI->TargetCell) : FString("none");
    }

    std::map<int32, AGhostActor*> Ghosts; // all sixteen, by id
};

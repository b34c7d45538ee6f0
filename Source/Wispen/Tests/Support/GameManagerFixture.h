/*
 * Sets up a match in a test world and gives tests short ways to read and rearrange its board. The
 * constructor builds the world from Level(), finds the managers in it, starts the battle, summons
 * both sides and then attaches handlers that write the local player's actions to Sent. What the
 * content classes receive goes to FBoardEvents::Log instead, so a test can check the two
 * separately. Derived fixtures choose the local side through the constructor argument.
 */
#pragma once
#include "BoardTestContent.h"
#include "WispenGameManager.h"

// The score display and the score class the game manager spawns, both recording.
inline UClass* TestBattleStateWidgetClass()
{
    static UClass* C =
        TContentClass<ABattleStateWidgetActor>("BP_TestBattleStateWidget")
            .On("OnSetKillDeathNum",
                [](ABattleStateWidgetActor*, int32 RK, int32 BK, int32 RD, int32 BD) {
                    FBoardEvents::Add(FString::Printf("widget:OnSetKillDeathNum %d %d %d %d", RK, BK, RD, BD));
                })
            .On("OnSetName",
                [](ABattleStateWidgetActor*, FString Name) { FBoardEvents::Add("widget:OnSetName " + Name); });
    return C;
}

// The score class the game manager finds by its asset reference at construction.
inline const UE::Content::FContentRegistrar PlayerBattleStateBPContent([] {
    TContentClass<APlayerBattleState>("PlayerBattleStateBP", "/Game/GameMain/Blueprints/PlayerBattleStateBP");
});

inline UClass* TestGameManagerClass()
{
    static UClass* C = TContentClass<AWispenGameManager>("BP_TestGameManager")
                           .On("SwitchCamera", [](AWispenGameManager*, ACameraActor* Camera) {
                               // Tells a null camera from a real one, but not which camera was
                               // given.
                               FBoardEvents::Add(FString::Printf("gm:SwitchCamera %s", Camera ? "camera" : "null"));
                           });
    return C;
}

// A level set up for a match: board built, both players summoned, colours fixed, local side chosen.
// Colours: even ghost ids blue, odd ids red.
class GameManagerTest : public ::testing::Test
{
protected:
    explicit GameManagerTest(bool bPlayer1Side = true) : W(Level()), bSide(bPlayer1Side)
    {
        GM = FirstActor<AWispenGameManager>(W);
        Board = FirstActor<ABoardManager>(W);
        // LocalPlayerId is set to one of these two ids below, so the numbers have to stay in step.
        const FPlayerInfo P1{1, "Ann", EPlayerType::CT_Mireyo}, P2{2, "Bo", EPlayerType::CT_Bort};
        GM->InitBattle(P1, P2, bPlayer1Side);
        GM->SummonPlayer1Ghosts(ECharacterType::CT_Lio);
        GM->SummonPlayer2Ghosts(ECharacterType::CT_Vos);
        for (int32 Id = 0; Id < 16; ++Id)
            Board->SetGhostColor(Id, Id % 2);
        GM->LocalPlayerId = bPlayer1Side ? 1 : 2;
        GM->OnLocalMove = [this](int32 From, int32 To) { Sent.Add(FString::Printf("move %d %d", From, To)); };
        GM->OnLocalExchange = [this](int32 A, int32 B) { Sent.Add(FString::Printf("exchange %d %d", A, B)); };
        GM->OnLocalSelectGhost = [this](int32 G) { Sent.Add(FString::Printf("select %d", G)); };
        GM->OnLocalDeselectGhost = [this](int32 G) { Sent.Add(FString::Printf("deselect %d", G)); };
        // Comes last: the log is shared by all tests, and this drops the lines of earlier tests as
        // well as those of the set-up above.
        FBoardEvents::Log.Empty();
    }

    static FLevelDescription Level()
    {
        FLevelDescription L = BoardTestLevel();
        // The loop takes entries by reference, so the swap changes L itself; the recording class
        // replaces the plain game manager before the world is built.
        for (FLevelActor& A : L.Actors)
            if (A.Class == AWispenGameManager::StaticClass())
                A.Class = TestGameManagerClass();
        L.Actors.Add({TestBattleStateWidgetClass(), {}, {}, {}});
        return L;
    }

    // GhostAt, Highlight, SquareId and Place use this result unchecked, so their coordinates must
    // name a cell of the board.
    ACellActor* Cell(int32 C, int32 R) { return Board->FindCell(C, R); }
    AGhostActor* GhostAt(int32 C, int32 R) { return Cell(C, R)->GhostActor; }
    ESquareHighlightType Highlight(int32 C, int32 R) { return Cell(C, R)->SquareActor->HighlightType; }
    int32 SquareId(int32 C, int32 R) { return Cell(C, R)->SquareActor->SquareId; }
    // Moves a ghost's pointer to another cell without any rule (the board set-up of a test).
    void Place(int32 GhostId, int32 C, int32 R)
    {
        // The ghost must be on the board, as From is used unchecked. From is cleared before the
        // target is written, so placing a ghost on its own cell keeps it there; in the other order
        // it would vanish. A ghost already on the target cell loses its place.
        ACellActor* From = Board->FindCellOfGhost(GhostId);
        AGhostActor* G = From->GhostActor;
        From->GhostActor = nullptr;
        Cell(C, R)->GhostActor = G;
    }
    void RemoveGhost(int32 C, int32 R) { Cell(C, R)->GhostActor = nullptr; }
    // Cells currently shown SH_Selected, as "c,r".
    TArray<FString> SelectedSquares()
    {
        // The result follows the order of Board->Cells, not the order of selection, and is empty
        // if no square is selected.
        TArray<FString> Out;
        for (ACellActor* C : Board->Cells)
            if (C->SquareActor->HighlightType == ESquareHighlightType::SH_Selected)
                Out.Add(FString::Printf("%d,%d", C->SquareActor->Column, C->SquareActor->Row));
        return Out;
    }
    FString CursorAt()
    {
        return GM->CursorCell
                   ? FString::Printf("%d,%d", GM->CursorCell->SquareActor->Column, GM->CursorCell->SquareActor->Row)
                   : "none";
    }

    // Declared first, so the world exists before the constructor body looks up GM and Board, which
    // point into it.
    FTestWorld W;
    bool bSide;
    AWispenGameManager* GM = nullptr;
    ABoardManager* Board = nullptr;
    TArray<FString> Sent;
};

class GameManagerPlayer2Test : public GameManagerTest
{
protected:
    // The local side becomes player 2: InitBattle gets false and LocalPlayerId is 2.
    GameManagerPlayer2Test() : GameManagerTest(false) {}
};

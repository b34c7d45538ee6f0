#include "Battle/MyBattleAITypeA.h"
#include "BattleAIRuleFixture.h"
#include <cstdlib>

// Goals the AI wins on: (0,0) and (7,0); its own goals: (0,5) and (7,5).

// The lists are shuffled at random on every think: each board is thought over many times, and only
// one choice is right whatever the order.
TEST_F(BattleAIRuleTest, ScansLookAtEveryCandidateNotOnlyTheFirstInTheList)
{
    struct FRow
    {
        const char* What;
        UClass* Class;
        TArray<FPiece> Pieces;
        const char* Expected;
    };
    const FRow Rows[] = {
        {"base rule: one of seven opponents stands next to the AI's only ghost",
         ABattleAIBase::StaticClass(),
         {{8, 3, 3}, {1, 3, 4}, {0, 6, 1}, {2, 1, 1}, {3, 5, 0}, {4, 6, 3}, {5, 1, 4}, {6, 2, 1}},
         "3,3>3,4"},
        // Player 1 has only red ghosts left, so the capture of step 5 never happens and only the
        // defence can take (6,5). (1,5) threatens the AI's goal as well but has no own neighbour.
        {"type B defence: the second threat is the one with an own ghost beside it",
         ABattleAITypeB::StaticClass(),
         {{8, 6, 4}, {1, 1, 5}, {3, 6, 5}, {5, 3, 1}, {7, 4, 0}},
         "6,4>6,5"},
    };
    for (const FRow& R : Rows)
    {
        ABattleAIBase* AI = SpawnAI(R.Class);
        SetBoard(R.Pieces);
        for (int32 Turn = 0; Turn < 40; ++Turn)
            EXPECT_EQ(Think(AI), R.Expected) << R.What << ", turn " << Turn;
    }
}

// The advance of type B tries own ghosts in ascending goal distance, each behind a gate
// A := RandomUpTo(S - 4 key) >= B := RandomUpTo(S). With keys of 3 and more and S = 7 below, A is
// always 0 without a draw, so a ghost is tried exactly when its draw of RandomUpTo(7) is 0.
TEST_F(BattleAIRuleTest, TypeBAdvancePassesOverWatchedSquaresAndKeepsOffTheAIsOwnGoals)
{
    struct FRow
    {
        const char* What;
        TArray<FPiece> Pieces;
        int32 DrawsBefore;    // gate draws of the ghosts tried before the one that decides
        const char* Expected; // when the deciding ghost's gate opens
    };
    const FRow Rows[] = {
        // (2,1), key 3, aims at (0,0): candidate 1 (1,1) is watched by player 1's ghost on (1,2), so
        // the ghost is passed over and its candidate 2 (2,0) is never tried. (6,3), key 4, aims at
        // (7,0): candidate 1 (7,3) is a filler, candidate 2 (6,2) is taken.
        {"a watched candidate passes the ghost over", {{8, 2, 1}, {10, 6, 3}, {1, 1, 2}}, 1, "6,3>6,2"},
        // (2,5), key 7, aims at (0,0): (1,5) lies next to the AI's goal (0,5), so (2,4) is taken.
        {"next to the own goal (0,5)", {{8, 2, 5}, {1, 4, 0}}, 0, "2,5>2,4"},
        // (5,5), key 7, aims at (7,0): (6,5) lies next to the AI's goal (7,5), so (5,4) is taken.
        {"next to the own goal (7,5)", {{8, 5, 5}, {1, 4, 0}}, 0, "5,5>5,4"},
    };
    ABattleAIBase* AI = SpawnAI(ABattleAITypeB::StaticClass());
    for (const FRow& R : Rows)
    {
        SetBoard(R.Pieces);
        int32 Opened = 0;
        for (int32 Seed = 1; Seed <= 1500; ++Seed)
        {
            std::srand(Seed);
            for (int32 I = 0; I < R.DrawsBefore; ++I)
                ABattleAIBase::RandomUpTo(7);
            const bool bOpen = ABattleAIBase::RandomUpTo(7) == 0;
            Opened += bOpen;
            std::srand(Seed);
            const FString C = Think(AI);
            if (bOpen)
            {
                EXPECT_EQ(C, R.Expected) << R.What << ", seed " << Seed;
            }
        }
        EXPECT_GT(Opened, 20) << R.What;
    }
}

// Step 5 of type B: X := RandomUpTo(blue) + row of the opponent ghost, Y := RandomUpTo(c) with c = 8
// when player 1 has exactly one red ghost left and 4 - red otherwise; the capture needs X > Y + 5.
TEST_F(BattleAIRuleTest, TypeBCaptureChanceTurnsOnExactlyOneRedGhostLeft)
{
    struct FRow
    {
        int32 Red;
        int32 C;
    };
    const FRow Rows[] = {{0, 4}, {1, 8}, {2, 2}, {3, 1}, {4, 0}};
    const FPiece Reds[] = {{1, 2, 1}, {3, 3, 1}, {5, 4, 1}, {7, 5, 1}};
    ABattleAIBase* AI = SpawnAI(ABattleAITypeB::StaticClass());
    for (const FRow& R : Rows)
    {
        // The AI's ghost on (3,4) beside player 1's blue ghost 0 on row 5; four blue ghosts left.
        TArray<FPiece> Pieces{{8, 3, 4}, {0, 3, 5}, {2, 2, 0}, {4, 4, 0}, {6, 5, 0}};
        for (int32 I = 0; I < R.Red; ++I)
            Pieces.Add(Reds[I]);
        SetBoard(Pieces);
        int32 Hits = 0;
        for (int32 Seed = 1; Seed <= 80; ++Seed)
        {
            std::srand(Seed);
            const int32 X = ABattleAIBase::RandomUpTo(4) + 5;
            const bool bCapture = X > ABattleAIBase::RandomUpTo(R.C) + 5;
            Hits += bCapture;
            std::srand(Seed);
            EXPECT_EQ(Think(AI) == "3,4>3,5", bCapture) << R.Red << " red, seed " << Seed;
        }
        EXPECT_GT(Hits, 0) << R.Red << " red";
    }
}

// The AI plays player 2: its opponent is whoever owns ghosts as player 1, whatever number the game
// manager gives local input (0 after the summons, 1 offline in play).
TEST_F(BattleAIRuleTest, TheAIsOpponentIsPlayer1WhateverTheLocalPlayerId)
{
    const TArray<FString> Player1{"2,0", "3,0", "4,0", "5,0", "2,1", "3,1", "4,1", "5,1"};
    const TArray<FString> Player2{"2,4", "3,4", "4,4", "5,4", "2,5", "3,5", "4,5", "5,5"};
    for (int32 LocalId : {0, 1, 2})
    {
        GM->LocalPlayerId = LocalId;
        ABattleAIBase* AI = SpawnAI(ABattleAIBase::StaticClass());
        AI->recept();
        EXPECT_EQ(At(AI->OpponentCells), Player1) << "local id " << LocalId;
        EXPECT_EQ(At(AI->OwnCells), Player2) << "local id " << LocalId;
        EXPECT_EQ(AI->EmptyCells.Num(), 32) << "local id " << LocalId;
    }
}

/*
 * Builds recording square and ghost classes, and a level whose board manager spawns them, so that
 * a test can read which events the board raised. The handlers turn an event into one line of text,
 * led by the id of the actor that received it, and add it to the shared FBoardEvents::Log. Tests
 * then compare the log or filter it with Matching. The log is static, so the set-up of a test has
 * to empty it.
 */
#pragma once
#include "BoardManager.h"
#include "WispenTestLevel.h"

// Test content for the board: squares and ghosts that record the events they receive.
struct FBoardEvents
{
    // One list for the whole test program; lines stay in it, in the order they were raised, until
    // a caller empties it.
    static inline TArray<FString> Log;
    static void Add(const FString& Line) { Log.Add(Line); }
    // Lines that start with Prefix.
    static TArray<FString> Matching(const FString& Prefix)
    {
        TArray<FString> Out;
        for (const FString& L : Log)
            if (L.StartsWith(Prefix))
                Out.Add(L);
        return Out;
    }
};

// The colon ends the id, so Matching("sq1:") finds square 1 but not square 12, whose lines start
// with "sq12:".
inline FString Sq(const ASquareActor* S) { return FString::Printf("sq%d:", S->SquareId); }
inline FString Gh(const AGhostActor* G) { return FString::Printf("gh%d:", G->GhostId); }
inline const char* B(bool V) { return V ? "true" : "false"; }

inline UClass* TestSquareClass()
{
    // The static initialiser runs once, on the first call, so the class gets its handlers a single
    // time and later calls return the same pointer.
    static UClass* C =
        TContentClass<ASquareActor>("BP_TestSquare")
            .On("OnHighlighted",
                [](ASquareActor* S, ESquareHighlightType T) {
                    FBoardEvents::Add(Sq(S) + FString::Printf("OnHighlighted %d", int(T)));
                })
            .On("OnSetAsDummy", [](ASquareActor* S) { FBoardEvents::Add(Sq(S) + "OnSetAsDummy"); })
            .On("OnSetAsGoal", [](ASquareActor* S, bool Mine) { FBoardEvents::Add(Sq(S) + "OnSetAsGoal " + B(Mine)); })
            .On("OnSetAsGoalBefore",
                [](ASquareActor* S, bool Mine) { FBoardEvents::Add(Sq(S) + "OnSetAsGoalBefore " + B(Mine)); });
    return C;
}

inline UClass* TestGhostClass()
{
    static UClass* C =
        TContentClass<AGhostActor>("BP_TestGhost")
            .On("OnChangeCharacterType",
                [](AGhostActor* G, ECharacterType T, bool Mine) {
                    FBoardEvents::Add(Gh(G) + FString::Printf("OnChangeCharacterType %d ", int(T)) + B(Mine));
                })
            .On("OnChangeColor",
                [](AGhostActor* G, FVector C) {
                    FBoardEvents::Add(Gh(G) + FString::Printf("OnChangeColor %g %g %g", C.X, C.Y, C.Z));
                })
            .On("OnSelected", [](AGhostActor* G, bool Mine) { FBoardEvents::Add(Gh(G) + "OnSelected " + B(Mine)); })
            .On("OnDeselected", [](AGhostActor* G, bool Mine) { FBoardEvents::Add(Gh(G) + "OnDeselected " + B(Mine)); })
            .On("OnDie", [](AGhostActor* G, FVector) { FBoardEvents::Add(Gh(G) + "OnDie"); })
            .On("OnFinish", [](AGhostActor* G, bool Win) { FBoardEvents::Add(Gh(G) + "OnFinish " + B(Win)); })
            .On("OnGameStart", [](AGhostActor* G) { FBoardEvents::Add(Gh(G) + "OnGameStart"); })
            .On("OnPositioningStart", [](AGhostActor* G) { FBoardEvents::Add(Gh(G) + "OnPositioningStart"); })
            .On("OnMove", [](AGhostActor* G, bool Mine, FVector, FVector, bool Attack) {
                // The two vectors are left out, so the line reads "gh3:OnMove true false" wherever
                // the ghost goes.
                FBoardEvents::Add(Gh(G) + "OnMove " + B(Mine) + " " + B(Attack));
            });
    return C;
}

// A level with the managers and a board manager spawning the recording classes.
inline FLevelDescription BoardTestLevel(float Margin = 100.f)
{
    FLevelDescription L = WispenTestLevel();
    // Margin is captured by value because the function stays in the returned description after
    // this call has ended.
    L.Actors.Add({ABoardManager::StaticClass(), {}, {}, [Margin](AActor* A) {
                      auto* Board = static_cast<ABoardManager*>(A);
                      Board->SquareMargin = Margin;
                      Board->CellBlueprint = ACellActor::StaticClass();
                      Board->SquareBlueprint = TestSquareClass();
                      Board->GhostBlueprint = TestGhostClass();
                  }});
    return L;
}

#pragma once
#include "Containers.h"
#include "MatchEvent.h"
#include "UnrealString.h"

// The player's story of the match in plain words, told from the match director's events: the
// moves of both sides with their squares, captures, blocked attacks, reaches and the end with
// its reason. The opponent's secrets stay secret: a reach of theirs next to a goal does not say
// the colour of the ghost.
class FMatchStory
{
public:
    // The sentences for these events, in order. A reach is told when it begins or its reason
    // changes, not at every turn.
    TArray<FString> Tell(const TArray<FMatchEvent>& Events);
    // How the match ended, with its reason ("You win: ..."), or empty while it goes on.
    const FString& Result() const { return Outcome; }

    // The sentence for one event; empty when it tells nothing.
    static FString Words(const FMatchEvent& Event);
    // A square's name as the board shows it: "a1" is column 0, row 0.
    static FString SquareName(const FMatchEvent::FSquare& Square);

private:
    FMatchEvent Reaches[2]; // the last reach told: the opponent's, the local player's
    FString Outcome;
};

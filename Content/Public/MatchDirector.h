#pragma once
#include "Actor.h"
#include "WispenTypes.h"
#include <algorithm>

class AGhostActor;
class AWispenStateManager;

// The default level's match director: what the level's Blueprints do between the native
// calls. It runs each phase's stage, ends ghost animations after a short while, plays the
// battle AI's turns, and with Autoplay also plays the local side.
class AMatchDirector : public AActor
{
    UCLASS_BODY(AMatchDirector, AActor)

public:
    AMatchDirector();
    void Tick(float DeltaSeconds) override;

    void OnPhase(AWispenStateManager* StateManager, ENetworkSequence Phase);
    void OnTurnChanged(bool bLocalTurn);
    void OnGameEnded(bool bWin);
    // Content's ghost animation of a move or exchange; it ends after AnimationSeconds.
    void AnimateGhost(AGhostActor* Ghost);

    // The local player picks an item (0 to 7) during their own turn; aiming items then take the
    // stick axes and Yes/No until they are used or cancelled.
    void ChooseItem(int32 ItemType);
    void OnItemUsed();

    // Online: the realtime connection's results, and the wait for the opponent.
    void OnConnected(bool bSuccess);
    void OnJoined(bool bSuccess);

    float AnimationSeconds = 0.3f;
    float AiThinkSeconds = 0.6f;
    float ArrangementSeconds = 30.0f;
    bool bAutoplay = false;
    bool bOnline = false;
    bool bGameOver = false;

    // The director of the world, or null.
    static AMatchDirector* Find(const UObject* Context);
    // Seconds left to arrange the ghosts, or -1 while no arrangement runs.
    double ArrangementSecondsLeft() const
    {
        return ArrangementEndsAt < 0 ? -1.0 : std::max(0.0, ArrangementEndsAt - Now());
    }

private:
    struct FPendingFinish
    {
        TWeakObjectPtr<AGhostActor> Ghost;
        double At = 0;
    };
    TArray<FPendingFinish> PendingFinishes;
    double AiTurnAt = -1;
    double LocalTurnAt = -1;
    double ArrangementEndsAt = -1;
    bool bWaitingForOpponent = false;

    double Now() const;
    void PlayAiTurn();
    void PlayLocalTurn();
    // Loading done: set up the battle and end the (absent) cut scene.
    void StartMatch(AWispenStateManager* S);
    AWispenStateManager* StateManager() const;
};

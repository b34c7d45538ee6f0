#pragma once
#include "Actor.h"
#include "HmdData.h"
#include "MatchEvent.h"
#include "MatchExit.h"
#include "WispenTypes.h"
#include <algorithm>
#include <utility>

class AGhostActor;
class AItemBase;
class ASquareActor;
class AWispenStateManager;

// The default level's match director: what the level's Blueprints do between the native
// calls. It runs each phase's stage, ends ghost animations after a short while, plays the
// battle AI's turns, and with Autoplay also plays the local side. Online it connects, finds an
// opponent, and ends the run when the match is over or cannot go on.
class AMatchDirector : public AActor
{
    UCLASS_BODY(AMatchDirector, AActor)

public:
    AMatchDirector();
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    void OnPhase(AWispenStateManager* StateManager, ENetworkSequence Phase);
    void OnTurnChanged(bool bLocalTurn);
    void OnGameEnded(bool bWin);
    // Content's ghost animation of a move or exchange; it ends after AnimationSeconds.
    void AnimateGhost(AGhostActor* Ghost);

    // The local player picks an item (0 to 7) during their own turn, one at a time; aiming items
    // then take the stick axes and Yes/No until they are used or cancelled. A refused choice is told.
    void ChooseItem(int32 ItemType);
    void OnItemUsed();
    // No while an item is aimed: the item's cancel, told once it went ahead.
    void CancelAiming();
    // A local input the rules refused (the game manager's OnLocalRefusal).
    void OnRefused(BoardRules::ERefusal Why, BoardRules::FPosition At, int32 ItemType);

    // Online: the realtime connection's results, the room's players, and the wait for an opponent.
    void OnConnected(bool bSuccess);
    void OnJoined(bool bSuccess);
    void OnFoundWaitingPlayer();
    void OnLeftRoom();
    void OnPlayerConnected(int32 PlayerNr);
    void OnPlayerDisconnected(int32 PlayerNr);
    // The opponent sent a command the rules refuse: the match is over for this player.
    void OnOpponentCheated();
    // A headset sample of the opponent.
    void OnOpponentSample(const FHmdData& Data);

    // Content's ghost and item events during play, kept as match events for the front end.
    void OnGhostMoved(bool bIsMine, const FVector& Start, const FVector& End, bool bAttack);
    void OnGhostTaken(const AGhostActor* Ghost);
    void OnAttackBlocked(const AGhostActor* Attacker, const AGhostActor* Target);
    // A turn changed: whether the local player and the opponent are one step from winning.
    void OnReach(bool bLocalReach, bool bOpponentReach);
    // The match events since the last call, oldest first.
    TArray<FMatchEvent> TakeEvents() { return std::exchange(Events, TArray<FMatchEvent>()); }

    // The run is over: the executable stops and exits with ExitCode, showing EndReason.
    bool IsRunOver() const { return bRunOver; }
    // The player stops the run: online, the connection is closed first.
    void EndRun();
    // The square the opponent looks at, or -1.
    int32 GetOpponentGazeSquareId() const { return OpponentGazeSquareId; }
    int32 GetReceivedSampleCount() const { return ReceivedSamples; }

    float AnimationSeconds = 0.3f;
    float AiThinkSeconds = 0.6f;
    float ArrangementSeconds = 30.0f;
    // Online: how long to look for an opponent, and how long a finished match stays up.
    float MeetingSeconds = 60.0f;
    float LingerSeconds = 2.0f;
    // Online: how long each start handshake (cut scene, summons, arrangement) waits for the
    // opponent before the run ends; the arrangement's wait adds ArrangementSeconds, the time the
    // opponent may take to arrange.
    float HandshakeSeconds = 30.0f;
    bool bAutoplay = false;
    bool bOnline = false;
    // The headset is a simulated device that looks at the cursor square.
    bool bHeadset = false;
    bool bGameOver = false;

    // The director of the world, or null.
    static AMatchDirector* Find(const UObject* Context);
    // Seconds left to arrange the ghosts, or -1 while no arrangement runs.
    double ArrangementSecondsLeft() const
    {
        return ArrangementEndsAt < 0 ? -1.0 : std::max(0.0, ArrangementEndsAt - Now());
    }
    // Online, while looking for an opponent: the seconds left before the run ends; otherwise -1.
    double MeetingSecondsLeft() const;
    int32 ExitCode = EMatchExit::Played;
    FString EndReason;

private:
    enum class EStage : uint8
    {
        Offline,
        Connecting,
        Joining,
        Waiting,
        Leaving,
        BackingOff,
        Playing,
        Over,
    };
    struct FPendingFinish
    {
        TWeakObjectPtr<AGhostActor> Ghost;
        double At = 0;
    };
    TArray<FPendingFinish> PendingFinishes;
    double AiTurnAt = -1;
    double LocalTurnAt = -1;
    double ArrangementEndsAt = -1;
    double MeetingEndsAt = -1;
    double HandshakeEndsAt = -1; // the opponent's next phase is due by then
    double RejoinAt = -1;
    double QuitAt = -1;
    EStage OnlineStage = EStage::Offline;
    bool bRunOver = false;
    bool bLocalWon = false;
    int32 OpponentGazeSquareId = -1;
    int32 ReceivedSamples = 0;
    TArray<FMatchEvent> Events;
    int32 TakenColour = -1;              // the colour of the ghost the move being made takes, until its OnMove
    TWeakObjectPtr<AItemBase> AimedItem; // the item the local player chose last

    FMatchEvent& Tell(FMatchEvent::EKind Kind);
    double Now() const;
    void PlayAiTurn();
    void PlayLocalTurn();
    void JoinRoom();
    void TickOnline();
    // Online: the opponent must bring the next phase within Seconds.
    void AwaitOpponent(double Seconds);
    void AimHeadset();
    // The square within half a square's margin of a location on the board, or null.
    const ASquareActor* SquareNear(const FVector& Location) const;
    void TellEnd(bool bWin);
    // Loading done: set up the battle and end the (absent) cut scene.
    void StartMatch(AWispenStateManager* S);
    // The match cannot be played or go on: say why, close the connection, end the run.
    void Fail(int32 Code, const FString& Reason);
    void Finish(int32 Code, const FString& Reason);
    AWispenStateManager* StateManager() const;
};

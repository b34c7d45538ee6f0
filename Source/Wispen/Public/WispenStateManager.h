#pragma once
#include "Actor.h"
#include "BoardRules.h"
#include "HmdData.h"
#include "PeerClock.h"
#include "WispenTypes.h"
#include <functional>
#include <memory>

class AWispenGameManager;
class AWispenNetworkManager;
namespace ExitGames::Common
{
class Object;
class Hashtable;
} // namespace ExitGames::Common

// Carries a match from phase to phase: phases wait in a queue with the UTC time they are due,
// and each frame at most one due phase is handed to content.
class AWispenStateManager : public AActor
{
    UCLASS_BODY(AWispenStateManager, AActor)

public:
    AWispenStateManager();
    ~AWispenStateManager() override;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    void SetPlayerInfo(const FString playerName, const EPlayerType playerType, bool isLocal);
    EPlayerType GetPlayerType(bool isLocal);
    bool GetInitialized();
    void SetInitialized();
    static bool GetIsCutscenePlayedOnce();
    static void SetIsCutscenePlayedOnce(bool isPlayed);

    AWispenGameManager* GetGameManager();
    AWispenNetworkManager* GetNetworkManager();

    bool IsMasterClient();
    // The end of a ghost's move animation during play: items, end of game, turn change.
    void OnFinishPlayMove(AGhostActor* ghost);
    // The peer's handshake requests: recorded on the master and offline, ignored on the client.
    void OnRemoteFinishCutScene();
    void OnRemoteReadyGameStart();

    // Receivers of the game command protocol: requests, responses and published data of the peer.
    void OnCustomEvent(int32 playerNr, uint8 eventCode, const ExitGames::Common::Object& content);
    void OnReceiveRequest(ExitGames::Common::Hashtable table);
    void OnReceiveResponse(ExitGames::Common::Hashtable table);
    void OnReceivePublish(ExitGames::Common::Hashtable table);

    // Online: how long this machine has waited on the opponent without hearing from it, in
    // seconds: for the opponent's part of a start handshake, for the answer to a request it sent,
    // or for the next headset sample once the opponent sends them. -1 while it waits on nothing:
    // offline, alone in the room, or while the opponent may simply be thinking.
    double GetSecondsWaitingOnOpponent();

    // The player whose move is running or due; the battle AI sets it for its own moves.
    int32 TurnPlayerNumber = 0;
    // A command of the peer was refused (EventOnOpponentCheated).
    bool bOpponentCheated = false;

    // Content's current phase; native code only resets it.
    ENetworkSequence CurrentNetworkSequence = ENetworkSequence::Initial;
    bool IsPlayedCutScene = false;
    float ARRANGEMENT_TIME = 30.0f;

protected:
    void ConsumeNetworkSequence();
    void EnqueueNetworkSequence(const ENetworkSequence seq, const FDateTime dateTime2beExecuted);
    void ReqNetworkSequenceRPC(ENetworkSequence sequence, FDateTime specifiedTime);

    // Match flow, called by content at the end of each stage.
    void InitGameBinding();
    void InitNetworkBinding();
    void NotifyLocalPlayerInfo();
    void NotifyLocalGhostColors();
    void OnFinishLoadGame();
    void OnFinishCutScene();
    void SummonsPlayer(ECharacterType characterType);
    void SummonsEnemy(ECharacterType characterType);
    void OnFinishSummons();
    void ReadyGhostArrangement();
    void OnFinishPlayArrangement(AGhostActor* ghost);
    void OnReadyStartGame();
    void ReadyGhostMove();
    void CheckTurnChange(bool isFirstTurn);
    void QuitBattle();

    void EventExecuteNetworkSequenceAction(const ENetworkSequence nextSequence)
    {
        BLUEPRINT_EVENT_BODY(EventExecuteNetworkSequenceAction, nextSequence);
    }
    void EventOnPlayerConnected(const int32 playerNr) { BLUEPRINT_EVENT_BODY(EventOnPlayerConnected, playerNr); }
    void EventOnPlayerDisconnected(const int32 playerNr) { BLUEPRINT_EVENT_BODY(EventOnPlayerDisconnected, playerNr); }
    void HmdDataReceivedEvent(const FHmdData& hmdData) { BLUEPRINT_EVENT_BODY(HmdDataReceivedEvent, hmdData); }
    // The peer sent a command the rules refuse: it was not carried out, and the match is over for
    // this player. Raised once; the peer's later requests are ignored.
    void EventOnOpponentCheated() { BLUEPRINT_EVENT_BODY(EventOnOpponentCheated); }
    // Raised when a move ends the game; content may raise it too.
    void ExecuteEndGameEvent(bool isWin) { BLUEPRINT_EVENT_BODY(ExecuteEndGameEvent, isWin); }
    void ExecuteChangeTurnEvent(bool isMasterClient, bool isActive, bool isPlayer1Reach, bool isPlayer2Reach)
    {
        BLUEPRINT_EVENT_BODY(ExecuteChangeTurnEvent, isMasterClient, isActive, isPlayer1Reach, isPlayer2Reach);
    }

    // Lookup caches: a null result is not kept, and a cache whose actor is gone reads null.
    TWeakObjectPtr<AWispenGameManager> GameManagerRef;
    TWeakObjectPtr<AWispenNetworkManager> NetworkManagerRef;

    // A singly linked FIFO with a sentinel: Head is the sentinel, Tail the newest node.
    struct FSequenceNode
    {
        FSequenceNode* Next = nullptr;
        FNetworkSequence Value;
    };
    FSequenceNode* QueueHead = nullptr;
    FSequenceNode* QueueTail = nullptr;

    std::unique_ptr<FPlayerInfo> LocalPlayerInfo;
    std::unique_ptr<FPlayerInfo> RemotePlayerInfo;
    bool IsLocalCutSceneFinished = false;
    bool IsRemoteCutSceneFinished = false;
    bool IsLocalReadyToStart = false;
    bool IsRemoteReadyToStart = false;

    static bool Initialized;
    static bool IsCutscenePlayedOnce;

    // The peer's clock, measured from the sending times of its sequence updates: the execute-at
    // time of a phase it asks for is turned onto this machine's clock.
    FPeerClock PeerClock;
    // How far the start has come on this machine. The peer's actions need a stage: exchanges and
    // selections the arrangement (its ghosts summoned, its end of a movement bound), moves and
    // items the game (the end of a move bound, the first turn set up). One that arrives sooner, and
    // everything the peer sent after it, waits in order until this machine gets there.
    enum class EStage : uint8
    {
        Start,
        Arranging,
        Game,
    };
    EStage ReachedStage = EStage::Start;
    // This machine's own move is made and its end not yet run. The peer's next move or item, sent
    // once the move had ended on its side, waits for it here too: each end of a move hands the
    // turn over once, and both machines count the same move ends for the items.
    bool bOwnMovePlaying = false;
    struct FHeldCommand
    {
        EStage Stage;
        bool bAfterOwnMove; // waits for the end of this machine's move as well
        std::function<void()> CarryOut;
        bool IsDue(EStage Reached, bool bOwnMove) const { return Stage <= Reached && !(bAfterOwnMove && bOwnMove); }
    };
    TArray<FHeldCommand> HeldCommands;
    // Carries out one of the peer's actions now when this machine has reached Stage (and, with
    // bAfterOwnMove, its own move has ended) and nothing sent before it waits; otherwise keeps it
    // waiting (a peer that sends too many is refused).
    void WhenReached(EStage Stage, std::function<void()> CarryOut, bool bAfterOwnMove = false);
    void ReachStage(EStage Stage);
    // Carries out the waiting actions whose stage has come, in order.
    void ReleaseHeldCommands();
    void CarryOutRequest(uint8 Command, const ExitGames::Common::Hashtable& table);
    void ApplyReceivedArrangement(const ExitGames::Common::Hashtable& table);

    void AppendSequence(ENetworkSequence Sequence, const FDateTime& ExecuteAt);
    // Offline: queue Next now. Online: the master asks the peer for Next at now + 2 s.
    void AdvancePhase(ENetworkSequence Next);
    // A handshake: the local side is done; the master moves on once both are.
    void LocalHandshake(bool& LocalFlag, bool& RemoteFlag, void (AWispenNetworkManager::*ClientRequest)(),
                        ENetworkSequence Next);
    void RemoteHandshake(bool& LocalFlag, bool& RemoteFlag, ENetworkSequence Next);
    // This machine's and the opponent's player numbers: 1 and 2 offline, the room's numbers online.
    bool GetPlayerNumbers(int32& Local, int32& Remote, const char* Caller);
    // Queues a received phase at the later of now and its execute-at time, which a request carries
    // on the peer's clock and a response on this machine's (the requester's own time, repeated).
    void EnqueueReceivedPhase(const ExitGames::Common::Hashtable& table, bool bPeersClock);
    // Refuses the peer's command when the rules do (Why is not None): a notice, the flag and the event.
    bool RefuseCommand(uint8 Command, BoardRules::ERefusal Why);
    bool IsOffline();
    // This machine plays player 1: offline, or as the master client.
    bool LocalIsPlayer1();
    bool IsQueueEmpty() const { return QueueHead->Next == nullptr; }

    // Whether this machine waits on the opponent now, and since when (world time; -1 while not).
    bool IsWaitingOnOpponent();
    double WaitingOnOpponentSince = -1;
    bool bOpponentSendsSamples = false; // a headset sample has come from the opponent
};

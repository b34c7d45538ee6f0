/*
 * Declares the listener that stands between the realtime client and the game: the client calls the
 * overrides, and these update the view, the counters and the stored connect result before they
 * call the matching std::function member. The owner creates it with a view, then sets client and
 * the callbacks it wants. Anything left unset is skipped, so the listener works at each stage of
 * that setup.
 */
#pragma once
#include "CoreMinimal.h"
#include "ExitGames/LoadBalancing/Client.h"
#include <functional>

// A forward declaration is enough, since the header only stores a pointer to the view.
class NetworkView;

// The game's listener of the realtime kit: every callback becomes a notice, the client state
// is kept shown, and what the match needs goes on through the callbacks others set.
class NetworkListener : public ExitGames::LoadBalancing::Listener
{
public:
    // The view may be null. The client is not known yet and stays null until it is assigned, and
    // until then refreshState does nothing.
    explicit NetworkListener(NetworkView* InView) : view(InView) {}

    void onConnectionError(int errorCode) override;
    void onClientError(int errorCode) override;
    void onWarning(int warningCode) override;
    void onServerError(int errorCode) override;
    void onPlayerJoinedRoom(int playerNr, const std::vector<int>& playerNrs,
                            const ExitGames::LoadBalancing::Player& player) override;
    void onPlayerLeftRoom(int playerNr, bool isInactive) override;
    void onEventReceived(int playerNr, uint8_t eventCode, const ExitGames::Common::Object& content) override;
    void onConnectResult(int errorCode, const ExitGames::Common::JString& errorString,
                         const ExitGames::Common::JString& cluster, const ExitGames::Common::JString& region) override;
    void onDisconnected() override;
    void onCreateRoomResult(int localPlayerNr, const ExitGames::Common::Hashtable& roomProperties,
                            const ExitGames::Common::Hashtable& playerProperties, int errorCode,
                            const ExitGames::Common::JString& errorString) override;
    void onJoinOrCreateRoomResult(int localPlayerNr, const ExitGames::Common::Hashtable& roomProperties,
                                  const ExitGames::Common::Hashtable& playerProperties, int errorCode,
                                  const ExitGames::Common::JString& errorString) override;
    void onJoinRoomResult(int localPlayerNr, const ExitGames::Common::Hashtable& roomProperties,
                          const ExitGames::Common::Hashtable& playerProperties, int errorCode,
                          const ExitGames::Common::JString& errorString) override;
    void onJoinRandomRoomResult(int localPlayerNr, const ExitGames::Common::Hashtable& roomProperties,
                                const ExitGames::Common::Hashtable& playerProperties, int errorCode,
                                const ExitGames::Common::JString& errorString) override;
    void onLeaveRoomResult(int errorCode, const ExitGames::Common::JString& errorString) override;
    void onJoinedLobby() override;
    void onLeftLobby() override;
    void onLobbyStatsResult(const std::vector<ExitGames::LoadBalancing::LobbyStatsResponse>& lobbyStats) override;
    void onRoomListChanged() override;
    void onRoomPropertiesChange(const ExitGames::Common::Hashtable& changes) override;
    void onAppStatsChanged() override;
    void onLobbyStatsChanged(const std::vector<ExitGames::LoadBalancing::LobbyStatsResponse>& lobbyStats) override;
    void onDebugOutput(int debugLevel, const ExitGames::Common::JString& text) override;

    // Steps shared by the callbacks above. createRoom and refreshGroups send requests to the
    // client, while afterRoomJoined and refreshState only bring the view up to date.
    void createRoom();
    void afterRoomJoined(int localPlayerNr);
    void refreshGroups();
    void refreshState();

    // Neither pointer is owned or deleted here, so both objects must outlive their use by the
    // listener or be reset to null.
    ExitGames::LoadBalancing::Client* client = nullptr;
    NetworkView* view = nullptr;
    // Given true only for error code 0; by then connectErrorCode and connectErrorText are already
    // set.
    std::function<void(bool)> connectCallback;
    // Answers the create, join, join-or-create and random join requests alike, so a handler cannot
    // tell from its argument which one finished.
    std::function<void(bool)> joinRoomCallback;
    // Receives every event whatever its code; the handler must sort them by eventCode itself.
    std::function<void(int32 playerNr, uint8 eventCode, const ExitGames::Common::Object& content)> customEventCallback;
    std::function<void(int32 playerNr)> playerJoinedCallback;
    std::function<void(int32 playerNr)> playerLeftCallback;
    std::function<void()> leaveRoomCallback;
    // Read each time refreshGroups runs, so a change takes effect at the next refresh and not at
    // once.
    bool useGroups = true;
    // Game events received from the room so far, and the responses among them.
    uint64 receivedEvents = 0;
    // Counts the events with code CODE_RES. They are counted in receivedEvents too, so this never
    // exceeds it: five events with two responses give 5 and 2.
    uint64 receivedResponses = 0;
    // The last connect result: 0, or the error code and its text.
    int connectErrorCode = 0;
    // Holds a copy of the error text, so it stays readable after the callback that delivered it
    // has returned.
    FString connectErrorText;

private:
    // Joined and Failed are used only during the call, so string literals or temporary text will
    // do.
    void RoomResult(int localPlayerNr, int errorCode, const ExitGames::Common::JString& errorString, const char* Joined,
                    const char* Failed);
};

// The names of the kit's 24 client states, by state number.
extern const char* const PeerStateNames[24];

/*
 * Receives the realtime client's callbacks, writes a notice for most of them, keeps the view's
 * state, players and rooms current, and passes results on to whoever set the callbacks. The
 * create, join and join-or-create results all end in RoomResult, which fills the view before it
 * answers joinRoomCallback. A random join that finds no match goes through createRoom first and
 * reaches RoomResult by way of the create result. The client, the view and every callback may be
 * unset, so each is tested before use.
 */
#include "NetworkListener.h"
#include "NetworkCommands.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "WispenNetworkManager.h"
#include <ctime>

using namespace ExitGames;

// Indexed by the client's state number, so the order must follow the kit's states exactly: entry
// 15, for example, is "Joined". The size is repeated in the header and in the bound that
// refreshState checks.
const char* const PeerStateNames[24] = {
    "Uninitialized",
    "PeerCreated",
    "ConnectingToNameserver",
    "ConnectedToNameserver",
    "DisconnectingFromNameserver",
    "Connecting",
    "Connected",
    "WaitingForCustomAuthenticationNextStepCall",
    "Authenticated",
    "JoinedLobby",
    "DisconnectingFromMasterserver",
    "ConnectingToGameserver",
    "ConnectedToGameserver",
    "AuthenticatedOnGameServer",
    "Joining",
    "Joined",
    "Leaving",
    "Left",
    "DisconnectingFromGameserver",
    "ConnectingToMasterserver",
    "ConnectedComingFromGameserver",
    "AuthenticatedComingFromGameserver",
    "Disconnecting",
    "Disconnected",
};

namespace
{
void Info(const FString& Text) { UQVNBlueprintFunctionLibrary::Display(Text); }
void Warn(const FString& Text) { UQVNBlueprintFunctionLibrary::DisplayWarn(Text); }
void Error(const FString& Text) { UQVNBlueprintFunctionLibrary::DisplayError(Text); }
} // namespace

void NetworkListener::refreshState()
{
    if (!client || !view)
        return;
    const int State = client->getState();
    // A number outside the table still reaches the view, with an empty name in place of an
    // out-of-range read.
    view->updateState(State, State >= 0 && State < 24 ? PeerStateNames[State] : "");
}

// Only shows the error and the state; the stored connect result and connectCallback are left to
// onConnectResult.
void NetworkListener::onConnectionError(int errorCode)
{
    Warn(FString::Printf("connection failed with error %d", errorCode));
    refreshState();
}

void NetworkListener::onClientError(int errorCode)
{
    Warn(FString::Printf("received error %d from client", errorCode));
    refreshState();
}

void NetworkListener::onWarning(int warningCode)
{
    Warn(FString::Printf("received warning %d from client", warningCode));
}

void NetworkListener::onServerError(int errorCode)
{
    Warn(FString::Printf("received error %d from server", errorCode));
    refreshState();
}

// The view learns of the player before playerJoinedCallback runs, so the callback can count on the
// player being listed there.
void NetworkListener::onPlayerJoinedRoom(int playerNr, const std::vector<int>&, const LoadBalancing::Player& player)
{
    Info(FString::Printf("player %d %s has joined the game", playerNr, player.getName().cstr()));
    if (view)
        view->addPlayer(playerNr, player.getName().cstr());
    refreshGroups();
    if (playerJoinedCallback)
        playerJoinedCallback(playerNr);
}

// An inactive player has only suspended the game and keeps the place in the view; one who has left
// for good is removed. The callback runs in both cases.
void NetworkListener::onPlayerLeftRoom(int playerNr, bool isInactive)
{
    if (isInactive)
        Info(FString::Printf("player %d has suspended the game", playerNr));
    else
    {
        Info(FString::Printf("player %d has abandoned the game", playerNr));
        if (view)
            view->removePlayer(playerNr);
    }
    if (playerLeftCallback)
        playerLeftCallback(playerNr);
}

void NetworkListener::onEventReceived(int playerNr, uint8_t eventCode, const Common::Object& content)
{
    // Counted before the callback, so the handler finds its own event included; events are counted
    // even when no handler is set.
    ++receivedEvents;
    if (eventCode == WispenProtocol::CODE_RES)
        ++receivedResponses;
    if (customEventCallback)
        customEventCallback(playerNr, eventCode, content);
}

void NetworkListener::onConnectResult(int errorCode, const Common::JString& errorString, const Common::JString& cluster,
                                      const Common::JString&)
{
    refreshState();
    // Stored before connectCallback runs, because the callback receives only success or failure
    // and must look here for the reason. A successful connect overwrites an earlier error with 0.
    connectErrorCode = errorCode;
    connectErrorText = FString(errorString.cstr());
    if (errorCode == 0)
        Info(FString::Printf("connected to cluster %s", cluster.cstr()));
    else
        Info(FString::Printf("Connect failed %d %s", errorCode, errorString.cstr()));
    if (connectCallback)
        connectCallback(errorCode == 0);
}

void NetworkListener::onDisconnected()
{
    refreshState();
    Info("disconnected");
    if (view)
        view->refreshRoom();
}

// The shared end of the room requests. Failed is a format string and must hold exactly one %s, for
// the error text; Joined is shown as it stands.
void NetworkListener::RoomResult(int localPlayerNr, int errorCode, const Common::JString& errorString,
                                 const char* Joined, const char* Failed)
{
    refreshState();
    if (errorCode == 0)
    {
        Info(Joined);
        // Runs before joinRoomCallback, so on success the view already lists the room's players
        // when the callback is told.
        afterRoomJoined(localPlayerNr);
    }
    else
        Error(FString::Printf(Failed, errorString.cstr()));
    if (joinRoomCallback)
        joinRoomCallback(errorCode == 0);
}

void NetworkListener::onCreateRoomResult(int localPlayerNr, const Common::Hashtable&, const Common::Hashtable&,
                                         int errorCode, const Common::JString& errorString)
{
    RoomResult(localPlayerNr, errorCode, errorString, "room has been created", "opCreateRoom() failed: %s");
}

void NetworkListener::onJoinOrCreateRoomResult(int localPlayerNr, const Common::Hashtable&, const Common::Hashtable&,
                                               int errorCode, const Common::JString& errorString)
{
    RoomResult(localPlayerNr, errorCode, errorString, "room has been entered", "opJoinOrCreateRoom() failed: %s");
}

void NetworkListener::onJoinRoomResult(int localPlayerNr, const Common::Hashtable&, const Common::Hashtable&,
                                       int errorCode, const Common::JString& errorString)
{
    RoomResult(localPlayerNr, errorCode, errorString, "game room has been successfully joined",
               "opJoinRoom() failed: %s");
}

void NetworkListener::onJoinRandomRoomResult(int localPlayerNr, const Common::Hashtable&, const Common::Hashtable&,
                                             int errorCode, const Common::JString& errorString)
{
    // Finding no match is not treated as a failure: a room is created instead, and
    // joinRoomCallback is not called here, since the result of the creation will answer it.
    if (errorCode == LoadBalancing::ErrorCode::NO_MATCH_FOUND)
    {
        refreshState();
        Info("No match found");
        createRoom();
        return;
    }
    RoomResult(localPlayerNr, errorCode, errorString, "game room has been successfully joined",
               "opJoinRandomRoom() failed: %s");
}

void NetworkListener::createRoom()
{
    LoadBalancing::RoomOptions Options;
    Options.isVisible = true;
    Options.isOpen = true;
    // The match is for two, so the room is full once one other player has joined.
    Options.maxPlayers = 2;
    // Property 101 carries the creation time in whole seconds, widened to 64 bits so that its type
    // on the wire does not depend on the platform's time_t.
    Options.customRoomProperties.put(int32_t(101), Common::Object(static_cast<int64_t>(std::time(nullptr))));
    Options.customRoomProperties.put(int32_t(102), Common::Object(int32_t(0)));
    const Common::JString RoomName;
    // The return value says only whether the request could be sent; the outcome arrives later in
    // onCreateRoomResult.
    if (client && client->opCreateRoom(RoomName, Options))
        Warn(FString::Printf("Creating room %s", RoomName.cstr()));
    else
        Error("Can't create room in current state");
}

// Adds the players already in the room, who may have joined before this client; later arrivals
// come through onPlayerJoinedRoom.
void NetworkListener::afterRoomJoined(int localPlayerNr)
{
    Info(FString::Printf("afterRoomJoined: localPlayerNr=%d", localPlayerNr));
    if (!view)
        return;
    view->refreshRoom();
    if (client)
        for (const LoadBalancing::Player& P : client->getCurrentlyJoinedRoom().getPlayers())
            view->addPlayer(P.getNumber(), P.getName().cstr());
}

void NetworkListener::refreshGroups()
{
    if (!client)
        return;
    const int State = client->getState();
    // Groups are changed only in a room or in the lobby; in any other state the call does nothing.
    if (State != LoadBalancing::PeerStates::Joined && State != LoadBalancing::PeerStates::JoinedLobby)
        return;
    const std::vector<uint8_t> None;
    // To the kit an empty list means all groups and a null pointer none. So every group is left
    // first, and all existing ones are joined again only if useGroups is set.
    client->opChangeGroups(&None, useGroups ? &None : nullptr);
}

// leaveRoomCallback takes no argument and runs after a failure as well, so it cannot tell the two
// apart.
void NetworkListener::onLeaveRoomResult(int errorCode, const Common::JString& errorString)
{
    refreshState();
    if (errorCode != 0)
        Error(FString::Printf("opLeaveRoom() failed: %s", errorString.cstr()));
    else
        Info("game room has been successfully left");
    if (view)
        view->refreshRoom();
    if (leaveRoomCallback)
        leaveRoomCallback();
}

void NetworkListener::onJoinedLobby()
{
    Info("joined lobby");
    refreshState();
}

void NetworkListener::onLeftLobby()
{
    Info("left lobby");
    refreshState();
}

void NetworkListener::onLobbyStatsResult(const std::vector<LoadBalancing::LobbyStatsResponse>& lobbyStats)
{
    Info("===================== lobby stats response");
    for (const auto& S : lobbyStats)
        Info(FString(S.toString().utf8()));
}

void NetworkListener::onLobbyStatsChanged(const std::vector<LoadBalancing::LobbyStatsResponse>& lobbyStats)
{
    Info("===================== lobby stats update");
    for (const auto& S : lobbyStats)
        Info(FString(S.toString().utf8()));
    if (client)
        client->opLobbyStats({{"", 0}, {"AAA", 0}, {"BBB", 0}, {"CCC", 0}, {"AAA", 2}});
}

void NetworkListener::onRoomListChanged()
{
    if (!client || !view)
        return;
    std::vector<const char*> Names;
    for (const Common::JString& N : client->getRoomNameList())
        Names.push_back(N.cstr());
    // The view gets a plain array and its length. With no rooms the length is 0 and the pointer
    // may be null, so the length must be checked first.
    view->updateRoomList(Names.data(), static_cast<int32>(Names.size()));
}

void NetworkListener::onRoomPropertiesChange(const Common::Hashtable&)
{
    Warn("onRoomPropertiesChange has been called");
}

void NetworkListener::onAppStatsChanged()
{
    if (view)
        view->updateAppStats();
}

void NetworkListener::onDebugOutput(int debugLevel, const Common::JString& text)
{
    // The text is passed as an argument, not as the format, so a percent sign in it is printed and
    // not interpreted.
    const FString Text = FString::Printf("%s", text.cstr());
    // Level 1 is shown as an error and level 2 as a warning; every other level is plain
    // information.
    if (debugLevel == 1)
        Error(Text);
    else if (debugLevel == 2)
        Warn(Text);
    else
        Info(Text);
}

/*
 * Gives the callbacks of the kit's listener interface empty bodies, so that a derived class writes
 * only the ones it wants to watch. Nothing is stored here and no body calls another;
 * FRecordingListener builds on it and keeps what arrives.
 */
#pragma once

#include "ExitGames/LoadBalancing/Listener.h"

namespace RealtimeTest
{
// A listener that ignores everything; tests and benchmarks override what they watch.
class FEmptyListener : public ExitGames::LoadBalancing::Listener
{
public:
    using JString = ExitGames::Common::JString;
    using Hashtable = ExitGames::Common::Hashtable;
    using Object = ExitGames::Common::Object;
    using Player = ExitGames::LoadBalancing::Player;
    using Stats = std::vector<ExitGames::LoadBalancing::LobbyStatsResponse>;

    // Each body is marked override, so a signature that no longer matches the interface stops the
    // build instead of quietly never being called.
    void onDebugOutput(int, const JString&) override {}
    void onConnectionError(int) override {}
    void onClientError(int) override {}
    void onWarning(int) override {}
    void onServerError(int) override {}
    void onPlayerJoinedRoom(int, const std::vector<int>&, const Player&) override {}
    void onPlayerLeftRoom(int, bool) override {}
    void onEventReceived(int, uint8_t, const Object&) override {}
    void onConnectResult(int, const JString&, const JString&, const JString&) override {}
    void onDisconnected() override {}
    // The four room results share one signature. FRecordingListener takes the first int as the
    // local actor number and the second as the result code.
    void onCreateRoomResult(int, const Hashtable&, const Hashtable&, int, const JString&) override {}
    void onJoinOrCreateRoomResult(int, const Hashtable&, const Hashtable&, int, const JString&) override {}
    void onJoinRoomResult(int, const Hashtable&, const Hashtable&, int, const JString&) override {}
    void onJoinRandomRoomResult(int, const Hashtable&, const Hashtable&, int, const JString&) override {}
    void onLeaveRoomResult(int, const JString&) override {}
    void onJoinedLobby() override {}
    void onLeftLobby() override {}
    // The answer to opLobbyStats; onLobbyStatsChanged takes the same type but is a separate
    // callback.
    void onLobbyStatsResult(const Stats&) override {}
    void onRoomListChanged() override {}
    void onRoomPropertiesChange(const Hashtable&) override {}
    void onAppStatsChanged() override {}
    void onLobbyStatsChanged(const Stats&) override {}
};
} // namespace RealtimeTest

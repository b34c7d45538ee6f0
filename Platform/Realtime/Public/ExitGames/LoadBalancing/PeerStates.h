/*
 * Names the stages of a client's connection as plain int constants. The enum is unscoped with int
 * as its base, so a value converts to int without a cast, which the tests use to compare states
 * with recorded lists of int.
 */
#pragma once

namespace ExitGames::LoadBalancing::PeerStates
{
// Client states, as reported by Client::getState().
enum PeerState : int
{
    Uninitialized = 0,
    PeerCreated = 1,
    ConnectingToNameserver = 2,
    ConnectedToNameserver = 3,
    DisconnectingFromNameserver = 4,
    Connecting = 5,
    Connected = 6,
    WaitingForCustomAuthenticationNextStepCall = 7,
    Authenticated = 8,
    JoinedLobby = 9,
    DisconnectingFromMasterserver = 10,
    ConnectingToGameserver = 11,
    ConnectedToGameserver = 12,
    AuthenticatedOnGameServer = 13,
    Joining = 14,
    Joined = 15,
    Leaving = 16,
    Left = 17,
    DisconnectingFromGameserver = 18,
    ConnectingToMasterserver = 19,
    ConnectedComingFromGameserver = 20,
    AuthenticatedComingFromGameserver = 21,
    Disconnecting = 22,
    Disconnected = 23,
};
} // namespace ExitGames::LoadBalancing::PeerStates

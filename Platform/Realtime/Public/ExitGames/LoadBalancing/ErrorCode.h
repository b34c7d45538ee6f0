#pragma once

namespace ExitGames::LoadBalancing::ErrorCode
{
// Result codes of operations (from the server) and of the connection (from the client).
constexpr int OK = 0;
constexpr int INTERNAL_SERVER_ERROR = -1;
constexpr int OPERATION_INVALID = -2; // not allowed in the peer's current state, or an unsupported option
constexpr int INVALID_ARGUMENT = -3;  // a value out of range (too long a name, a bad group number)
constexpr int NO_MATCH_FOUND = 32760;
constexpr int ROOM_FULL = 32759;
constexpr int ROOM_CLOSED = 32758;
constexpr int ROOM_ALREADY_EXISTS = 32757;
constexpr int SERVER_FULL = 32756; // a server limit (rooms) is reached
constexpr int INVALID_AUTHENTICATION = 32755;

// Connection errors, reported by the client.
constexpr int CONNECT_FAILED = 1040;     // the server did not answer, or refused the connection
constexpr int BAD_SERVER_ADDRESS = 1041; // the address could not be resolved or is not IPv4
constexpr int TIMEOUT = 1042;            // the server stopped answering
constexpr int SERVER_DISCONNECTED = 1043;
constexpr int KICKED_MALFORMED = 1044; // the server dropped this client for malformed packets
constexpr int SERVER_SHUTDOWN = 1045;
constexpr int SOCKET_ERROR = 1046;

// Client errors and warnings.
constexpr int MALFORMED_PACKET = 2001;   // a packet from the server could not be read
constexpr int UNEXPECTED_MESSAGE = 2002; // a readable packet with an unknown code or missing fields
} // namespace ExitGames::LoadBalancing::ErrorCode

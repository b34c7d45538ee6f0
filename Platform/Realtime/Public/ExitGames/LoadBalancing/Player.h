#pragma once

#include "ExitGames/Common/JString.h"

namespace ExitGames::LoadBalancing
{
class Client;

// A player of a room, as this client knows it. The client's own player has number -1 outside a room.
class Player
{
public:
    int getNumber() const { return Number; }
    const Common::JString& getName() const { return Name; }
    bool getIsMasterClient() const { return IsMasterClient; }
    bool getIsInactive() const { return IsInactive; }

private:
    friend class Client;
    int Number = -1;
    Common::JString Name;
    bool IsMasterClient = false;
    bool IsInactive = false;
};
} // namespace ExitGames::LoadBalancing

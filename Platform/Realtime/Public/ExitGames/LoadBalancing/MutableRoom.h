#pragma once

#include "ExitGames/Common/Values.h"
#include "ExitGames/LoadBalancing/Options.h"
#include "ExitGames/LoadBalancing/Player.h"

#include <vector>

namespace ExitGames::LoadBalancing
{
// The room the client is in. Empty (no name, no players) while the client is in no room.
class MutableRoom
{
public:
    const Common::JString& getName() const { return Name; }
    // Players in joining order (ascending actor numbers), the client's own player among them.
    const std::vector<Player>& getPlayers() const { return Players; }
    int getPlayerCount() const { return static_cast<int>(Players.size()); }
    uint8_t getMaxPlayers() const { return MaxPlayers; }
    bool getIsOpen() const { return IsOpen; }
    bool getIsVisible() const { return IsVisible; }
    int getMasterClientID() const { return MasterClientId; }
    const Common::Hashtable& getCustomProperties() const { return CustomProperties; }

    // Change the room for every player; the local copy changes at once. False when not in a room.
    bool setIsOpen(bool isOpen, const WebFlags& webFlags = WebFlags());
    bool setIsVisible(bool isVisible, const WebFlags& webFlags = WebFlags());
    // Adds or replaces entries; a null value removes its key.
    bool addCustomProperties(const Common::Hashtable& properties, const WebFlags& webFlags = WebFlags());

private:
    friend class Client;
    explicit MutableRoom(Client& Owner) : Owner(&Owner) {}
    bool SetFlag(uint8_t WireKey, bool Value, bool& Local);

    Client* Owner;
    Common::JString Name;
    std::vector<Player> Players;
    uint8_t MaxPlayers = 0;
    bool IsOpen = false;
    bool IsVisible = false;
    int MasterClientId = 0;
    Common::Hashtable CustomProperties;
};
} // namespace ExitGames::LoadBalancing

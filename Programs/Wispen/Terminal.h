#pragma once
#include "InputCoreTypes.h"
#include <vector>

// The terminal front end's keyboard: raw, unechoed, non-blocking while it lives.
class FTerminalKeys
{
public:
    FTerminalKeys();
    ~FTerminalKeys();
    bool IsActive() const { return bActive; }
    // Keys typed since the last call; 'q' asks to quit, '1' to '8' choose an item (0 to 7, else -1).
    std::vector<FKey> Read(bool& bQuit, int& ItemChoice);

private:
    bool bActive = false;
    struct termios* Saved = nullptr;
};

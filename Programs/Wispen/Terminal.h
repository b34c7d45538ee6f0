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
    // Keys typed since the last call; 'q' asks to quit.
    std::vector<FKey> Read(bool& bQuit);

private:
    bool bActive = false;
    struct termios* Saved = nullptr;
};

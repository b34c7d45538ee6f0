#include "Terminal.h"
#include <poll.h>
#include <termios.h>
#include <unistd.h>

FTerminalKeys::FTerminalKeys()
{
    if (!isatty(STDIN_FILENO))
        return;
    Saved = new termios;
    if (tcgetattr(STDIN_FILENO, Saved) != 0)
        return;
    termios Raw = *Saved;
    Raw.c_lflag &= ~(ICANON | ECHO);
    Raw.c_cc[VMIN] = 0;
    Raw.c_cc[VTIME] = 0;
    bActive = tcsetattr(STDIN_FILENO, TCSANOW, &Raw) == 0;
}

FTerminalKeys::~FTerminalKeys()
{
    if (bActive)
        tcsetattr(STDIN_FILENO, TCSANOW, Saved);
    delete Saved;
}

std::vector<FKey> FTerminalKeys::Read(bool& bQuit, int& ItemChoice)
{
    std::vector<FKey> Keys;
    ItemChoice = -1;
    if (!bActive)
        return Keys;
    pollfd P{STDIN_FILENO, POLLIN, 0};
    unsigned char Buffer[64];
    while (poll(&P, 1, 0) > 0)
    {
        const ssize_t N = read(STDIN_FILENO, Buffer, sizeof(Buffer));
        if (N <= 0)
            break;
        for (ssize_t I = 0; I < N; ++I)
        {
            const unsigned char C = Buffer[I];
            if (C == 0x1b && I + 2 < N && Buffer[I + 1] == '[')
            {
                switch (Buffer[I + 2])
                {
                case 'A': Keys.push_back(EKeys::Up); break;
                case 'B': Keys.push_back(EKeys::Down); break;
                case 'C': Keys.push_back(EKeys::Right); break;
                case 'D': Keys.push_back(EKeys::Left); break;
                default: break;
                }
                I += 2;
            }
            else if (C == 0x1b)
                Keys.push_back(EKeys::Escape);
            else if (C == '\r' || C == '\n')
                Keys.push_back(EKeys::Enter);
            else if (C == 0x7f || C == '\b')
                Keys.push_back(EKeys::BackSpace);
            else if (C == 'q')
                bQuit = true;
            else if (C >= '1' && C <= '8')
                ItemChoice = C - '1';
            else if (C == 'w')
                Keys.push_back(EKeys::W);
            else if (C == 'a')
                Keys.push_back(EKeys::A);
            else if (C == 's')
                Keys.push_back(EKeys::S);
            else if (C == 'd')
                Keys.push_back(EKeys::D);
        }
    }
    return Keys;
}

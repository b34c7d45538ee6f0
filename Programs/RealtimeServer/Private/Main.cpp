// The local realtime server. Prints "listening on ADDRESS:PORT" once bound, one log line per event,
// and stops cleanly on SIGINT or SIGTERM.
#include "RealtimeServer/Server.h"

#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <pthread.h>

namespace
{
void Usage()
{
    // Goes to stderr for --help as well, so stdout carries nothing but the timestamped log lines.
    // The 4095 in this text is also the bound that main passes for --max-peers, so the two have to
    // change together.
    std::fprintf(stderr, "usage: RealtimeServer [--address A] [--port N] [--max-peers N] [--max-rooms N]\n"
                         "                      [--max-packet-size BYTES] [--timeout-ms N] [--stats-interval-ms N]\n"
                         "                      [--max-malformed N] [--max-app-id-bytes N] [--max-version-bytes N]\n"
                         "                      [--max-user-name-bytes N] [--max-room-property-keys N]\n"
                         "                      [--max-room-property-bytes N]\n"
                         "  --port 0 takes any free port; the chosen one is printed.\n"
                         "  --max-peers: connections at once, at most 4095 (default 4000, that is 2000 rooms of two).\n"
                         "  --timeout-ms: a silent client counts as gone after this long (default 3000).\n"
                         "  Limits (defaults): application id 256 bytes, version 64, user name and id 256,\n"
                         "  room properties 256 keys and 8192 bytes; a request over one is refused.\n");
}

// Succeeds when strtoul consumes the whole text and the result is at most Max. With Max 65535,
// "7777" passes, while an empty text, "80x" and "70000" fail. Out is written even on failure, so
// callers go by the return value.
bool ParseNumber(const char* Text, unsigned long Max, unsigned long& Out)
{
    char* End = nullptr;
    // strtoul reports overflow through errno but does not clear it on success, so an older error
    // would make a good number look bad.
    errno = 0;
    Out = std::strtoul(Text, &End, 10);
    return errno == 0 && End != Text && *End == 0 && Out <= Max;
}

void PrintLine(std::string_view Line)
{
    char Stamp[32];
    const std::time_t Now = std::time(nullptr);
    std::tm Utc;
    // Fills a local buffer instead of the one gmtime shares, since the serving thread and main can
    // both log.
    gmtime_r(&Now, &Utc);
    std::strftime(Stamp, sizeof Stamp, "%Y-%m-%dT%H:%M:%SZ", &Utc);
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::printf("%s %.*s\n", Stamp, int(Line.size()), Line.data());
    // Output to a pipe or file is buffered in blocks; without the flush, a program waiting for the
    // listening line would see it late.
    std::fflush(stdout);
}
} // namespace

int main(int Argc, char** Argv)
{
    RealtimeServer::FServerSettings Settings;
    Settings.Log = PrintLine;
    for (int I = 1; I < Argc; ++I)
    {
        const std::string Arg = Argv[I];
        if (Arg == "--help" || Arg == "-h")
        {
            Usage();
            return 0;
        }
        // The options from here on take a value, so a name at the very end of the command line is
        // a usage error.
        if (I + 1 >= Argc)
        {
            Usage();
            return 2;
        }
        const char* Value = Argv[++I];
        unsigned long N = 0;
        bool Ok = true;
        // A number that fails to parse makes its own condition false and falls through to the
        // final else, where it is reported like an unknown option. A stats interval of 0 parses,
        // but N > 0 sends it the same way.
        if (Arg == "--address")
            Settings.Address = Value;
        else if (Arg == "--port" && (Ok = ParseNumber(Value, 65535, N)))
            Settings.Port = static_cast<uint16_t>(N);
        else if (Arg == "--max-peers" && (Ok = ParseNumber(Value, 4095, N)))
            Settings.MaxPeers = N;
        else if (Arg == "--max-rooms" && (Ok = ParseNumber(Value, 1000000, N)))
            Settings.MaxRooms = N;
        else if (Arg == "--max-packet-size" && (Ok = ParseNumber(Value, 1 << 20, N)))
            Settings.MaxPacketSize = N;
        else if (Arg == "--timeout-ms" && (Ok = ParseNumber(Value, 600000, N)))
            Settings.PeerTimeoutMs = static_cast<uint32_t>(N);
        else if (Arg == "--stats-interval-ms" && (Ok = ParseNumber(Value, 3600000, N)) && N > 0)
            Settings.StatsIntervalMs = static_cast<uint32_t>(N);
        else if (Arg == "--max-malformed" && (Ok = ParseNumber(Value, 1000000, N)))
            Settings.MaxMalformedPerPeer = static_cast<uint32_t>(N);
        else if (Arg == "--max-app-id-bytes" && (Ok = ParseNumber(Value, 1 << 16, N)))
            Settings.MaxAppIdBytes = N;
        else if (Arg == "--max-version-bytes" && (Ok = ParseNumber(Value, 1 << 16, N)))
            Settings.MaxAppVersionBytes = N;
        else if (Arg == "--max-user-name-bytes" && (Ok = ParseNumber(Value, 1 << 16, N)))
            Settings.MaxUserNameBytes = N;
        else if (Arg == "--max-room-property-keys" && (Ok = ParseNumber(Value, 65535, N)))
            Settings.MaxRoomPropertyKeys = N;
        else if (Arg == "--max-room-property-bytes" && (Ok = ParseNumber(Value, 1 << 20, N)))
            Settings.MaxRoomPropertyBytes = N;
        else
            Ok = false;
        if (!Ok)
        {
            std::fprintf(stderr, "bad option %s %s\n", Arg.c_str(), Value);
            Usage();
            return 2;
        }
    }

    // Block the stop signals before the serving thread starts, so that only sigwait below takes them.
    sigset_t Signals;
    sigemptyset(&Signals);
    sigaddset(&Signals, SIGINT);
    sigaddset(&Signals, SIGTERM);
    // A new thread inherits the signal mask of the thread that creates it.
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);

    RealtimeServer::FServer Server(Settings);
    std::string Error;
    // Exit status 1 means that the server could not start, 2 a bad command line and 0 a clean stop
    // or --help.
    if (!Server.Start(&Error))
    {
        std::fprintf(stderr, "RealtimeServer: %s\n", Error.c_str());
        return 1;
    }
    int Signal = 0;
    // The signal is taken here in ordinary code, not in a handler, so logging and joining in the
    // shutdown below are not bound by what a handler may call.
    sigwait(&Signals, &Signal);
    PrintLine(std::string("stopping on ") + (Signal == SIGINT ? "SIGINT" : "SIGTERM"));
    Server.Stop();
    return 0;
}

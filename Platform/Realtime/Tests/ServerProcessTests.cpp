#include "RealtimeTestSupport.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace RealtimeTest
{
namespace
{
// The server executable as a child process, its standard output read through a pipe.
class FServerProcess
{
public:
    // Options after "--port 0".
    explicit FServerProcess(std::vector<std::string> Options = {})
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return;
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
        Options.insert(Options.begin(), {REALTIME_SERVER_PATH, "--port", "0"});
        std::vector<char*> Args;
        for (std::string& Each : Options)
            Args.push_back(Each.data());
        Args.push_back(nullptr);
        if (posix_spawn(&Pid, REALTIME_SERVER_PATH, &Actions, nullptr, Args.data(), environ) != 0)
            Pid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        close(Pipe[1]);
        Output = fdopen(Pipe[0], "r");
    }
    ~FServerProcess()
    {
        if (Pid > 0 && !Exited)
        {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        if (Output)
            fclose(Output);
    }

    // The next line of output; empty at the end. Blocks until the server writes or exits.
    std::string ReadLine()
    {
        char Line[512];
        return Output && std::fgets(Line, sizeof Line, Output) ? std::string(Line) : std::string();
    }
    // The address of the first line, "listening on HOST:PORT"; empty when that line is missing.
    std::string ReadEndpoint()
    {
        const std::string Listening = ReadLine();
        const std::size_t At = Listening.find("listening on ");
        if (At == std::string::npos)
            return std::string();
        std::string Endpoint = Listening.substr(At + 13);
        Endpoint.erase(Endpoint.find_last_not_of("\r\n") + 1);
        return Endpoint;
    }
    int Stop(int Signal)
    {
        kill(Pid, Signal);
        int Status = 0;
        waitpid(Pid, &Status, 0);
        Exited = true;
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : 1000 + WTERMSIG(Status);
    }

    pid_t Pid = -1;

private:
    FILE* Output = nullptr;
    bool Exited = false;
};

TEST(RealtimeServerProcess, ServesOnTheChosenPortLogsAndStopsCleanlyOnSigterm)
{
    FServerProcess Process;
    ASSERT_GT(Process.Pid, 0);
    const std::string Endpoint = Process.ReadEndpoint();
    ASSERT_FALSE(Endpoint.empty()) << "no listening line";

    FTestClient A;
    ASSERT_TRUE(A->connect(LB::AuthenticationValues(), "alice", Endpoint.c_str(), LB::ServerType::MASTER_SERVER));
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == LB::PeerStates::JoinedLobby; }));
    ASSERT_TRUE(A->opCreateRoom("match"));
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == LB::PeerStates::Joined; }));

    EXPECT_EQ(Process.Stop(SIGTERM), 0);
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A.Listener.Disconnects == 1; }));
    EXPECT_EQ(A.Listener.ConnectionErrors, std::vector<int>{LB::ErrorCode::SERVER_SHUTDOWN});
    EXPECT_EQ(A->getState(), LB::PeerStates::Disconnected);

    std::string Log;
    for (std::string Line = Process.ReadLine(); !Line.empty(); Line = Process.ReadLine())
        Log += Line;
    for (const char* Expected :
         {"connect peer", "join peer", "\"alice\"", "leave peer", "stopping on SIGTERM", "stopped"})
        EXPECT_NE(Log.find(Expected), std::string::npos) << Expected << " in\n" << Log;
}
// With the default timeouts, a server that dies without a word is noticed within a few seconds, and so is
// a player that vanishes from a room.
TEST(RealtimeServerProcess, ALostServerOrPlayerIsNoticedWithinTheDefaultTimeouts)
{
    using Clock = std::chrono::steady_clock;
    const auto Margin = std::chrono::milliseconds(1500);
    {
        RealtimeServer::FServer Server(QuietSettings());
        ASSERT_TRUE(Server.Start());
        FTestClient A;
        ASSERT_TRUE(A->connect(LB::AuthenticationValues(), "alice", Server.GetEndpoint()));
        ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == LB::PeerStates::JoinedLobby; }));
        ASSERT_TRUE(A->opCreateRoom("match"));
        ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == LB::PeerStates::Joined; }));
        {
            FRawPeer Vanishing(Server.GetPort());
            ASSERT_TRUE(Vanishing.WaitConnected());
            Hashtable Auth;
            Auth.put(RealtimeWire::Param::AppId, TestAppId);
            Auth.put(RealtimeWire::Param::AppVersion, "3.2");
            Vanishing.SendRequest(RealtimeWire::Op::Authenticate, Auth);
            Vanishing.SendRequest(RealtimeWire::Op::JoinRandomRoom, Hashtable());
            ASSERT_TRUE(
                PumpUntil({&A}, [&] { return Vanishing.Pump([] { return true; }) && !A.Listener.Joined.empty(); }));
        } // its host goes without a goodbye
        const auto Gone = Clock::now();
        ASSERT_TRUE(PumpUntil(
            {&A}, [&] { return !A.Listener.Left.empty(); }, 10s));
        EXPECT_LT(Clock::now() - Gone,
                  std::chrono::milliseconds(RealtimeServer::FServerSettings().PeerTimeoutMs) + Margin);
    }

    FServerProcess Process;
    ASSERT_GT(Process.Pid, 0);
    const std::string Endpoint = Process.ReadEndpoint();
    ASSERT_FALSE(Endpoint.empty()) << "no listening line";
    FTestClient A;
    EXPECT_EQ(A->getDisconnectTimeout(), LB::Client::DefaultDisconnectTimeoutMs);
    ASSERT_TRUE(A->connect(LB::AuthenticationValues(), "alice", Endpoint.c_str()));
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == LB::PeerStates::JoinedLobby; }));
    EXPECT_EQ(Process.Stop(SIGKILL), 1000 + SIGKILL);
    const auto Killed = Clock::now();
    ASSERT_TRUE(PumpUntil(
        {&A}, [&] { return A.Listener.Disconnects == 1; }, 10s));
    EXPECT_LT(Clock::now() - Killed, std::chrono::milliseconds(LB::Client::DefaultDisconnectTimeoutMs) + Margin);
    EXPECT_EQ(A.Listener.ConnectionErrors, std::vector<int>{LB::ErrorCode::TIMEOUT});
}

// The kit tells how long the server has been silent: it grows while the server process is stopped and falls
// back once the server answers again, all within the disconnect timeout.
TEST(RealtimeServerProcess, TheClientTellsHowLongTheServerHasBeenSilent)
{
    // Timeouts far above the pause, so that neither side gives the other up.
    FServerProcess Process({"--timeout-ms", "10000"});
    ASSERT_GT(Process.Pid, 0);
    const std::string Endpoint = Process.ReadEndpoint();
    ASSERT_FALSE(Endpoint.empty()) << "no listening line";
    FTestClient A;
    EXPECT_EQ(A->getServerSilence(), 0u) << "no connection";
    A->setDisconnectTimeout(10000);
    ASSERT_TRUE(A->connect(LB::AuthenticationValues(), "alice", Endpoint.c_str()));
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == LB::PeerStates::JoinedLobby; }));
    // The connection checks the server every half second, and the server acknowledges each check.
    constexpr uint32_t Answering = 1000, Silent = 2000;
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getServerSilence() < Answering; }));

    ASSERT_EQ(kill(Process.Pid, SIGSTOP), 0);
    ASSERT_TRUE(PumpUntil(
        {&A}, [&] { return A->getServerSilence() >= Silent; }, 10s));
    EXPECT_EQ(A->getState(), LB::PeerStates::JoinedLobby);
    ASSERT_EQ(kill(Process.Pid, SIGCONT), 0);
    ASSERT_TRUE(PumpUntil(
        {&A}, [&] { return A->getServerSilence() < Answering; }, 5s));
    EXPECT_EQ(A->getState(), LB::PeerStates::JoinedLobby);
    EXPECT_TRUE(A.Listener.ConnectionErrors.empty());

    EXPECT_EQ(Process.Stop(SIGTERM), 0);
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A.Listener.Disconnects == 1; }));
    EXPECT_EQ(A->getServerSilence(), 0u) << "no connection";
}
} // namespace
} // namespace RealtimeTest

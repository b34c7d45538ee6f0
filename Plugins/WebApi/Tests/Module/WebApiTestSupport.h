#pragma once
#include "HttpModule.h"
#include "TestWorld.h"
#include "WebApi.h"
#include <chrono>
#include <functional>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// What the local server received.
struct FRecordedRequest
{
    std::string Method;
    std::string Target; // path and query as sent
    std::string Body;
    httplib::Headers Headers;

    bool HasHeader(const std::string& Name) const { return Headers.count(Name) != 0; }
    std::string Header(const std::string& Name) const
    {
        auto It = Headers.find(Name);
        return It == Headers.end() ? std::string() : It->second;
    }
};

// An HTTP server on a free loopback port, run on its own thread.
//   /status/N   answers with status N and the text "status N"
//   /bytes      answers with four bytes 0, 1, 2, 255
//   /text/X     answers with the text X
//   /cut/N      answers with status N and a body that breaks off after 7 of 1000 bytes
//   /redirect/X answers 302 with the location X (URL-decoded)
//   /endless    answers 200 with a body without a length, in 64 KiB chunks as fast as taken, that
//               ends only at 32 MiB (endless for a client with a smaller limit)
//   /paced/B/M  answers 200 with a body of B bytes every M ms, 25 times, then ends; B = 1 and
//               M = 1000: one byte a second
//   a path given to Serve answers 200 with its body
//   anything else answers 200 "ok"
// A body in progress ends when the server stops.
class FLocalHttpServer
{
public:
    // Recording keeps every request it receives (Requests, Last). LongRun keeps only their count
    // and answers on one thread, so that what the server holds stays small and steady.
    enum class EMode
    {
        Recording,
        LongRun
    };
    explicit FLocalHttpServer(EMode InMode = EMode::Recording) : Mode(InMode)
    {
        auto Handler = [this](const httplib::Request& Req, httplib::Response& Res) { Handle(Req, Res); };
        Server.Get(".*", Handler);
        Server.Post(".*", Handler);
        Server.Put(".*", Handler);
        if (Mode == EMode::LongRun)
            Server.new_task_queue = [] { return new httplib::ThreadPool(1); };
        Server.set_keep_alive_max_count(1); // one request per connection, so stop() need not wait
        Server.set_logger([this](const httplib::Request&, const httplib::Response&) { // an answer written or given up
            {
                std::lock_guard Lock(Mutex);
                ++Answered;
            }
            Stopping.notify_all();
        });
        Port = Server.bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost, so wait for it to start.
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Server.is_running() && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::yield();
    }
    ~FLocalHttpServer()
    {
        {
            std::lock_guard Lock(Mutex);
            bStopping = true;
        }
        Stopping.notify_all();
        Server.stop();
        Thread.join();
    }

    FString Url(const std::string& Path = "/") const
    {
        return FString("http://127.0.0.1:" + std::to_string(Port) + Path);
    }
    int GetPort() const { return Port; }

    std::vector<FRecordedRequest> Requests() const
    {
        std::lock_guard Lock(Mutex);
        return Received;
    }
    FRecordedRequest Last() const
    {
        std::lock_guard Lock(Mutex);
        return Received.empty() ? FRecordedRequest{} : Received.back();
    }
    // Waits until every request received has been answered to its end (or its answer given up,
    // when the client left), so that the server holds nothing more of it; false after 10 s.
    bool WaitUntilAnswered() const
    {
        std::unique_lock Lock(Mutex);
        return Stopping.wait_for(Lock, std::chrono::seconds(10), [this] { return Answered == NumReceived; });
    }

    // Answers Path with Body from now on (for bodies too long to put in a URL).
    void Serve(const std::string& Path, std::string Body)
    {
        std::lock_guard Lock(Mutex);
        Served[Path] = std::move(Body);
    }

private:
    void Handle(const httplib::Request& Req, httplib::Response& Res)
    {
        {
            std::lock_guard Lock(Mutex);
            ++NumReceived;
            if (Mode == EMode::Recording)
                Received.push_back({Req.method, Req.target, Req.body, Req.headers});
            if (const auto It = Served.find(Req.path); It != Served.end())
            {
                Res.set_content(It->second, "application/json");
                return;
            }
        }
        const std::string& Path = Req.path;
        if (Path.starts_with("/status/"))
        {
            Res.status = std::stoi(Path.substr(8));
            Res.set_content("status " + Path.substr(8), "text/plain");
        }
        else if (Path == "/bytes")
            Res.set_content(std::string("\x00\x01\x02\xff", 4), "application/octet-stream");
        else if (Path.starts_with("/text/"))
            Res.set_content(httplib::detail::decode_url(Path.substr(6), false), "text/plain");
        else if (Path.starts_with("/cut/"))
        {
            Res.status = std::stoi(Path.substr(5));
            Res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& Sink) {
                Sink.write("partial", 7);
                return false; // the connection closes with the body cut off
            });
        }
        else if (Path == "/endless")
            Res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t Offset, httplib::DataSink& Sink) {
                                                 if (Offset >= 32u << 20)
                                                 {
                                                     Sink.done();
                                                     return true;
                                                 }
                                                 const std::string Chunk(64 * 1024, 'x');
                                                 return !IsStopping() && Sink.write(Chunk.data(), Chunk.size());
                                             });
        else if (Path.starts_with("/paced/"))
        {
            const size_t Slash = Path.find('/', 7);
            const std::string Piece(std::stoul(Path.substr(7, Slash - 7)), 'p');
            const auto Pause = std::chrono::milliseconds(std::stoi(Path.substr(Slash + 1)));
            auto Sent = std::make_shared<int>(0);
            Res.set_chunked_content_provider("text/plain", [this, Piece, Pause, Sent](size_t, httplib::DataSink& Sink) {
                if (!Sink.write(Piece.data(), Piece.size()))
                    return false;
                if (++*Sent == 25)
                {
                    Sink.done();
                    return true;
                }
                return !WaitUnlessStopping(Pause);
            });
        }
        else if (Path.starts_with("/redirect/"))
        {
            Res.status = 302;
            Res.set_header("Location", httplib::detail::decode_url(Path.substr(10), false));
            Res.set_content("moved", "text/plain");
        }
        else
            Res.set_content("ok", "text/plain");
    }

    bool IsStopping() const
    {
        std::lock_guard Lock(Mutex);
        return bStopping;
    }
    // The pace of a paced body: true when the server stops first.
    bool WaitUnlessStopping(std::chrono::milliseconds Pause) const
    {
        std::unique_lock Lock(Mutex);
        return Stopping.wait_for(Lock, Pause, [this] { return bStopping; });
    }

    httplib::Server Server;
    int Port = 0;
    std::thread Thread;
    mutable std::mutex Mutex;
    mutable std::condition_variable Stopping;
    bool bStopping = false;
    const EMode Mode;
    std::vector<FRecordedRequest> Received;
    std::map<std::string, std::string> Served;
    size_t NumReceived = 0, Answered = 0;
};

// A loopback port that refuses connections: bound, never listening, held while this lives.
class FRefusingLoopbackPort
{
public:
    FRefusingLoopbackPort() : Socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Length = sizeof(Address);
        ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
        ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
        Port = ntohs(Address.sin_port);
    }
    ~FRefusingLoopbackPort() { ::close(Socket); }
    FString Url() const { return FString("http://127.0.0.1:" + std::to_string(Port) + "/"); }

private:
    int Socket;
    int Port = 0;
};

// A loopback port that accepts connections and never answers: listening, never reading. The
// kernel completes each connection in the listen queue, so a client is connected and waits.
class FSilentLoopbackServer
{
public:
    FSilentLoopbackServer() : Socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Length = sizeof(Address);
        ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
        ::listen(Socket, 8);
        ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
        Port = ntohs(Address.sin_port);
    }
    ~FSilentLoopbackServer() { ::close(Socket); }
    FString Url() const { return FString("http://127.0.0.1:" + std::to_string(Port) + "/"); }

private:
    int Socket;
    int Port = 0;
};

// A loopback port whose listen queue is full: a new connection is never completed, its
// handshake hangs. Fillers take the one place of a zero-length queue and wait beyond it.
class FFullLoopbackPort
{
public:
    FFullLoopbackPort() : Socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Length = sizeof(Address);
        ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
        ::listen(Socket, 0);
        ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
        Port = ntohs(Address.sin_port);
        for (int& Filler : Fillers)
        {
            Filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(Filler, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
        }
    }
    ~FFullLoopbackPort()
    {
        for (const int Filler : Fillers)
            ::close(Filler);
        ::close(Socket);
    }
    FString Url() const { return FString("http://127.0.0.1:" + std::to_string(Port) + "/"); }

private:
    int Socket;
    int Port = 0;
    int Fillers[3] = {};
};

// Sets the HTTP module's timeouts and limits for a scope; the defaults come back at its end.
struct FHttpBounds
{
    float ConnectionSeconds = FHttpModule::DefaultConnectionTimeout;
    float ActivitySeconds = FHttpModule::DefaultActivityTimeout;
    int64 MaxResponseBytes = FHttpModule::DefaultMaxResponseBytes;
    int64 LowSpeedBytes = FHttpModule::DefaultLowSpeedBytes;
    float LowSpeedSeconds = FHttpModule::DefaultLowSpeedTime;
};
class FScopedHttpBounds
{
public:
    explicit FScopedHttpBounds(const FHttpBounds& Bounds) { Apply(Bounds); }
    FScopedHttpBounds(float ConnectionSeconds, float ActivitySeconds)
        : FScopedHttpBounds(FHttpBounds{.ConnectionSeconds = ConnectionSeconds, .ActivitySeconds = ActivitySeconds})
    {}
    ~FScopedHttpBounds() { Apply({}); }

private:
    static void Apply(const FHttpBounds& B)
    {
        FHttpModule& Http = FHttpModule::Get();
        Http.SetHttpConnectionTimeout(B.ConnectionSeconds);
        Http.SetHttpActivityTimeout(B.ActivitySeconds);
        Http.SetHttpMaxResponseBytes(B.MaxResponseBytes);
        Http.SetHttpLowSpeedLimit(B.LowSpeedBytes, B.LowSpeedSeconds);
    }
};

// Collects the engine log's lines for a scope, in place of writing them to stderr.
class FScopedLogCapture
{
public:
    FScopedLogCapture()
    {
        FLog::SetSink([this](const FString& Category, ELogVerbosity, const FString& Line) {
            Lines.push_back(Category + ": " + Line);
        });
    }
    ~FScopedLogCapture() { FLog::SetSink({}); }
    // The captured lines that hold Text.
    std::vector<FString> With(const FString& Text) const
    {
        std::vector<FString> Out;
        for (const FString& Line : Lines)
            if (Line.Contains(Text))
                Out.push_back(Line);
        return Out;
    }

private:
    std::vector<FString> Lines;
};

// The plug-in's tests run on the engine's test world; its end collects what they made.
using FWebApiTestWorld = FTestWorld;

// Keeps an object of a test from being collected while this lives (the root set).
template<typename T>
class TKeptForTest
{
public:
    explicit TKeptForTest(T* InObject) : Object(InObject) { Object->AddToRoot(); }
    ~TKeptForTest() { Object->RemoveFromRoot(); }
    TKeptForTest(const TKeptForTest&) = delete;
    TKeptForTest& operator=(const TKeptForTest&) = delete;
    T* operator->() const { return Object; }
    T* Get() const { return Object; }
    operator T*() const { return Object; }

private:
    T* Object;
};

// Runs frames of the world until Done, waiting on the network in between; false after a
// 10-second deadline.
inline bool FramesUntil(FTestWorld& W, const std::function<bool()>& Done)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Done())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        FHttpModule::Get().GetHttpManager().WaitForActivity(20);
        W.Frames(1);
    }
    return true;
}

// Records an endpoint's events as short texts: "start", "progress 0 0" for the first
// progress, "progress" for later ones, "success N" / "failure N" (N = code, or "null"),
// "completed".
class UWebApiEventRecorder : public UObject
{
    UCLASS_BODY(UWebApiEventRecorder, UObject)

public:
    static UWebApiEventRecorder* BindTo(UWebApi* Api);

    TArray<FString> Events;
    TArray<UWebApiRequestBody*> Started;         // reflected: kept while the recorder lives
    UWebApiResponseBody* LastResponse = nullptr; // reflected
    int32 Completions = 0;
    std::function<void(UWebApi*)> OnStartHook, OnFirstProgressHook, OnSuccessHook, OnFailureHook, OnCompletedHook;

    // The events without the progress reports after the first of each request.
    TArray<FString> MainEvents() const;

    void HandleStart(UWebApi* Api, UWebApiRequestBody* Request);
    void HandleProgress(UWebApi* Api, int32 SentBytes, int32 ReceivedBytes);
    void HandleSuccess(UWebApi* Api, UWebApiResponseBody* Response);
    void HandleFailure(UWebApi* Api, UWebApiResponseBody* Response);
    void HandleCompleted(UWebApi* Api, UWebApiResponseBody* Response);

private:
    bool bFirstProgress = false;
};

inline TArray<FString> Texts(std::initializer_list<const char*> List)
{
    TArray<FString> Out;
    for (const char* S : List)
        Out.Add(S);
    return Out;
}

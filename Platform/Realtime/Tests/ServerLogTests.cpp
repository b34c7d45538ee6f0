// The server's log shows what clients send as quoted text: a hostile name can neither end a line (and so
// forge the next one) nor reach the terminal that shows the log as a control sequence.
#include "RealtimeTestSupport.h"

#include "ExitGames/LoadBalancing/ErrorCode.h"

#include <mutex>

namespace RealtimeTest
{
namespace
{
namespace Op = RealtimeWire::Op;
namespace Param = RealtimeWire::Param;

class RealtimeServerLog : public FServerTest
{
protected:
    void SetUp() override
    {
        RealtimeServer::FServerSettings S = QuietSettings();
        S.Log = [this](std::string_view Line) {
            std::lock_guard Lock(LogMutex);
            Lines.emplace_back(Line);
        };
        StartServer(std::move(S));
    }
    void TearDown() override { Server.reset(); }

    std::mutex LogMutex;
    std::vector<std::string> Lines;
};

// A text entry under a byte key, written by hand so that any bytes can be sent.
void PutText(std::vector<uint8_t>& Bytes, uint8_t Key, std::string_view Text)
{
    const auto Length = static_cast<uint32_t>(Text.size());
    Bytes.insert(Bytes.end(), {1, Key, 6, uint8_t(Length), uint8_t(Length >> 8), uint8_t(Length >> 16), 0});
    Bytes.insert(Bytes.end(), Text.begin(), Text.end());
}

// True when the line holds a byte or a character that a terminal acts on or that ends a line: C0 controls,
// DEL, C1 controls (as UTF-8 C2 80 to C2 9F), the line and paragraph separators (E2 80 A8, E2 80 A9), and
// the bytes of the texts below that are not UTF-8.
bool HasControl(std::string_view Line)
{
    for (std::size_t I = 0; I < Line.size(); ++I)
    {
        const auto B = static_cast<uint8_t>(Line[I]);
        const auto Next = I + 1 < Line.size() ? static_cast<uint8_t>(Line[I + 1]) : 0;
        const auto Third = I + 2 < Line.size() ? static_cast<uint8_t>(Line[I + 2]) : 0;
        if (B < 0x20 || B == 0x7F || B == 0xFF || B == 0xFE || B == 0xC0 ||
            (B == 0xC2 && Next >= 0x80 && Next <= 0x9F) ||
            (B == 0xE2 && Next == 0x80 && (Third == 0xA8 || Third == 0xA9)))
            return true;
    }
    return false;
}

TEST_F(RealtimeServerLog, ClientTextsAreLoggedQuotedWithTheirControlsEscaped)
{
    // Each text is a client's user name, application identifier and room name at once. Shown: how the log
    // writes it, worked out by hand; null for a text that is not UTF-8, which the server refuses unread.
    const struct
    {
        const char* Name;
        std::string Text;
        const char* Shown;
    } Cases[] = {
        {"terminal title (OSC)", "\x1b]0;owned\x07", R"("\x1b]0;owned\x07")"},
        {"clear screen (CSI)", "\x1b[2J\x1b[H", R"("\x1b[2J\x1b[H")"},
        {"colour", "\x1b[31mred", R"("\x1b[31mred")"},
        {"a forged log line (CR LF)", "bob\r\n2030-01-01T00:00:00Z connect peer 9",
         R"("bob\r\n2030-01-01T00:00:00Z connect peer 9")"},
        {"NUL", std::string("a\0b", 3), R"("a\x00b")"},
        {"DEL and tab", "a\x7f\tb", R"("a\x7f\tb")"},
        {"CSI as one C1 character",
         "\xc2\x9b"
         "2J",
         R"("\u009b2J")"},
        {"line separator",
         "a\xe2\x80\xa8"
         "b",
         R"("a\u2028b")"},
        {"quotes and backslash", R"(x" room="y\)", R"("x\" room=\"y\\")"},
        {"letters beyond ASCII",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xf0\x9f\x91\xbb",
         "\"Gr\xc3\xbc\xc3\x9f"
         "e \xf0\x9f\x91\xbb\""},
        {"not UTF-8", "\xff\xfe", nullptr},
        {"an overlong NUL", "\xc0\x80", nullptr},
    };
    uint64_t Malformed = 0;
    for (const auto& Case : Cases)
    {
        FRawPeer Raw(Server->GetPort());
        ASSERT_TRUE(Raw.WaitConnected()) << Case.Name;
        std::vector<uint8_t> Auth{1, Op::Authenticate, 3, 0};
        PutText(Auth, Param::AppId, Case.Text);
        PutText(Auth, Param::AppVersion, "3.2");
        PutText(Auth, Param::UserName, Case.Text);
        Raw.SendBytes(Auth);
        std::vector<uint8_t> Create{1, Op::CreateRoom, 1, 0};
        PutText(Create, Param::RoomName, Case.Text);
        Raw.SendBytes(Create);
        if (Case.Shown)
        {
            ASSERT_TRUE(Raw.Pump([&] {
                return std::any_of(Raw.Received.begin(), Raw.Received.end(), [](const RealtimeWire::FMessage& M) {
                    return M.Kind == RealtimeWire::EKind::Response && M.Code == Op::CreateRoom;
                });
            })) << Case.Name;
        }
        else
        {
            Malformed += 2; // both requests
            ASSERT_TRUE(Raw.Pump([&] { return Server->GetStats().MalformedDropped >= Malformed; })) << Case.Name;
        }
        EXPECT_TRUE(Raw.Disconnect()) << Case.Name;
    }
    ASSERT_TRUE(PumpUntil(std::vector<FTestClient*>(), [&] { return Server->GetStats().PeersConnected == 0; }));
    Server->Stop();

    for (const std::string& Line : Lines)
        EXPECT_FALSE(HasControl(Line)) << Line;
    const auto Logged = [&](const std::string& Part) {
        return std::count_if(Lines.begin(), Lines.end(),
                             [&](const std::string& L) { return L.find(Part) != std::string::npos; });
    };
    for (const auto& Case : Cases)
    {
        if (!Case.Shown)
            continue;
        const std::string Shown = Case.Shown;
        EXPECT_EQ(Logged(", " + Shown + ") for " + Shown + " \"3.2\""), 1) << Case.Name << ": authentication";
        EXPECT_EQ(Logged(", " + Shown + ") to room " + Shown + " as actor 1 (created)"), 1) << Case.Name;
        EXPECT_EQ(Logged("remove room " + Shown), 1) << Case.Name;
    }
    EXPECT_EQ(Logged(": text that is not UTF-8"), 4) << "both requests of the two texts that are not UTF-8";
}
} // namespace
} // namespace RealtimeTest

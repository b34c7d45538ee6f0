// The server's rules of who receives an event and where a random join lands, each case a row whose
// expected outcome is worked out from the rule.
#include "RealtimeTestSupport.h"

#include <algorithm>
#include <memory>
#include <set>

namespace RealtimeTest
{
namespace
{
namespace PS = LB::PeerStates;

using RealtimeServerRules = FServerTest;

// One opChangeGroups call; null: that list is not passed.
struct FGroupChange
{
    std::unique_ptr<std::vector<uint8_t>> Leave, Join;
};
FGroupChange Change(std::initializer_list<uint8_t> Leave, std::initializer_list<uint8_t> Join, bool HasLeave,
                    bool HasJoin)
{
    FGroupChange C;
    if (HasLeave)
        C.Leave = std::make_unique<std::vector<uint8_t>>(Leave);
    if (HasJoin)
        C.Join = std::make_unique<std::vector<uint8_t>>(Join);
    return C;
}
FGroupChange JoinGroups(std::initializer_list<uint8_t> Groups) { return Change({}, Groups, false, true); }
FGroupChange LeaveGroups(std::initializer_list<uint8_t> Groups) { return Change(Groups, {}, true, false); }
FGroupChange JoinEvery() { return JoinGroups({}); }
FGroupChange LeaveEvery() { return LeaveGroups({}); }

TEST_F(RealtimeServerRules, InterestGroupsChooseWhoReceivesAnEvent)
{
    // The sender raises one event to each of these interest groups (0: to every player), with the group as
    // event code. A group change leaves its groups first, then joins its groups; an empty list to leave
    // leaves every group, an empty list to join joins every group (1 to 255).
    const std::vector<uint8_t> Raised{0, 1, 2, 255};
    struct FRow
    {
        const char* Name;
        std::vector<FGroupChange> Changes;
        std::set<int> Receives;
    };
    std::vector<FRow> Rows;
    const auto Row = [&Rows](const char* Name, std::set<int> Receives, auto... Changes) {
        FRow R{Name, {}, std::move(Receives)};
        (R.Changes.push_back(std::move(Changes)), ...);
        Rows.push_back(std::move(R));
    };
    Row("in no group", {0});
    Row("joined 1", {0, 1}, JoinGroups({1}));
    Row("joined 1 and 2", {0, 1, 2}, JoinGroups({1, 2}));
    Row("joined 255", {0, 255}, JoinGroups({255}));
    Row("joined every group", {0, 1, 2, 255}, JoinEvery());
    Row("joined every group, then left 2", {0, 1, 255}, JoinEvery(), LeaveGroups({2}));
    Row("joined 1 and 2, then left every group", {0}, JoinGroups({1, 2}), LeaveEvery());
    Row("joined every group, then left every group", {0}, JoinEvery(), LeaveEvery());
    Row("joined 1, then left 1 and joined 2 at once", {0, 2}, JoinGroups({1}), Change({1}, {2}, true, true));
    Row("left 2 and joined 2 at once", {0, 2}, Change({2}, {2}, true, true));
    Row("left every group and joined every group at once", {0, 1, 2, 255}, Change({}, {}, true, true));
    Row("left a group it never joined", {0}, LeaveGroups({1}));

    FTestClient Sender;
    Connect(Sender, "sender");
    LB::RoomOptions Unlimited; // no player limit
    ASSERT_TRUE(Sender->opCreateRoom("groups", Unlimited));
    ASSERT_TRUE(PumpUntil({&Sender}, [&] { return Sender->getState() == PS::Joined; }));
    std::vector<std::unique_ptr<FTestClient>> Receivers;
    std::vector<FTestClient*> Everyone{&Sender};
    for (FRow& R : Rows)
    {
        FTestClient& C = *Receivers.emplace_back(std::make_unique<FTestClient>());
        Everyone.push_back(&C);
        Connect(C, R.Name);
        ASSERT_TRUE(C->opJoinRandomRoom(Hashtable(), 0));
        ASSERT_TRUE(PumpUntil({&C}, [&] { return C->getState() == PS::Joined; })) << R.Name;
        for (const FGroupChange& G : R.Changes)
            ASSERT_TRUE(C->opChangeGroups(G.Leave.get(), G.Join.get())) << R.Name;
        Sync(C);
        EXPECT_TRUE(C.Listener.ServerErrors.empty()) << R.Name;
    }
    for (const uint8_t Group : Raised)
    {
        LB::RaiseEventOptions Options;
        Options.interestGroup = Group;
        ASSERT_TRUE(Sender->opRaiseEvent(true, Hashtable(), Group, Options));
    }
    constexpr uint8_t End = 99;
    ASSERT_TRUE(Sender->opRaiseEvent(true, Hashtable(), End));
    const auto Ended = [](const FTestClient& C) {
        return std::any_of(C.Listener.Events.begin(), C.Listener.Events.end(),
                           [](const auto& E) { return E.Code == End; });
    };
    ASSERT_TRUE(PumpUntil(Everyone, [&] {
        return std::all_of(Receivers.begin(), Receivers.end(), [&](const auto& C) { return Ended(*C); });
    }));
    for (std::size_t I = 0; I < Rows.size(); ++I)
    {
        std::set<int> Got;
        for (const auto& E : Receivers[I]->Listener.Events)
            if (E.Code != End)
                Got.insert(E.Code);
        EXPECT_EQ(Got, Rows[I].Receives) << Rows[I].Name;
    }
    EXPECT_TRUE(Sender.Listener.Events.empty()) << "the others receive, not the sender";
}

// The state a room is in when the random join comes.
enum class ERoom
{
    Open,                // visible, open, one of two places taken
    Invisible,           // created invisible
    Closed,              // created closed
    FullOfOne,           // a room of one, its creator in it
    FullOfTwo,           // a room of two, two players in it
    MadeInvisible,       // open, then made invisible
    MadeClosed,          // open, then closed
    Reopened,            // created closed, then opened
    MadeVisible,         // created invisible, then made visible
    FullThenOneLeft,     // a room of two that was full, then its second player left
    OpenForThreePlayers, // open, for three players: not what a join for rooms of two asks for
};

TEST_F(RealtimeServerRules, ARandomJoinLandsOnlyInARoomItMayEnter)
{
    // The game's matchmaking: a random join into a room of two; when no room matches (NO_MATCH_FOUND) it
    // creates its own. The join takes the oldest open, visible room of two with a free place.
    constexpr int Creates = -1;
    const struct
    {
        const char* Name;
        std::vector<ERoom> Rooms; // created in this order
        int Lands;                // the room joined, or Creates
    } Rows[] = {
        {"an open room", {ERoom::Open}, 0},
        {"an invisible room", {ERoom::Invisible}, Creates},
        {"a closed room", {ERoom::Closed}, Creates},
        {"a full room of one", {ERoom::FullOfOne}, Creates},
        {"a full room of two", {ERoom::FullOfTwo}, Creates},
        {"only rooms it may not enter", {ERoom::FullOfTwo, ERoom::Invisible, ERoom::Closed, ERoom::FullOfOne}, Creates},
        {"an invisible room, then an open one", {ERoom::Invisible, ERoom::Open}, 1},
        {"a full and a closed room, then an open one", {ERoom::FullOfTwo, ERoom::Closed, ERoom::Open}, 2},
        {"two open rooms", {ERoom::Open, ERoom::Open}, 0},
        {"a room made invisible", {ERoom::MadeInvisible}, Creates},
        {"a room closed after it was created", {ERoom::MadeClosed}, Creates},
        {"a closed room opened again", {ERoom::Reopened}, 0},
        {"an invisible room made visible", {ERoom::MadeVisible}, 0},
        {"a full room that one player left", {ERoom::FullThenOneLeft}, 0},
        {"an open room for three", {ERoom::OpenForThreePlayers}, Creates},
    };
    int RowNr = 0;
    for (const auto& Row : Rows)
    {
        // Each row its own application version: rows never meet.
        const std::string Version = "row-" + std::to_string(RowNr++);
        std::vector<std::unique_ptr<FTestClient>> Players;
        const auto NewPlayer = [&](const char* Name) -> FTestClient& {
            FTestClient& C = *Players.emplace_back(std::make_unique<FTestClient>(Version.c_str()));
            Connect(C, Name);
            return C;
        };
        std::vector<std::string> Names;
        for (const ERoom State : Row.Rooms)
        {
            FTestClient& Creator = NewPlayer("creator");
            LB::RoomOptions Options;
            Options.maxPlayers = State == ERoom::FullOfOne ? 1 : State == ERoom::OpenForThreePlayers ? 3 : 2;
            Options.isVisible = State != ERoom::Invisible && State != ERoom::MadeVisible;
            Options.isOpen = State != ERoom::Closed && State != ERoom::Reopened;
            ASSERT_TRUE(Creator->opCreateRoom(JString(), Options));
            ASSERT_TRUE(PumpUntil({&Creator}, [&] { return Creator->getState() == PS::Joined; })) << Row.Name;
            LB::MutableRoom& Room = Creator->getCurrentlyJoinedRoom();
            Names.push_back(Room.getName().utf8());
            if (State == ERoom::FullOfTwo || State == ERoom::FullThenOneLeft)
            {
                // The only room this one may enter is the one just made: earlier rooms of a row are never open
                // before it.
                FTestClient& Second = NewPlayer("second");
                ASSERT_TRUE(Second->opJoinRandomRoom(Hashtable(), 2));
                ASSERT_TRUE(PumpUntil({&Second}, [&] { return Second->getState() == PS::Joined; })) << Row.Name;
                ASSERT_EQ(Second->getCurrentlyJoinedRoom().getName(), Room.getName()) << Row.Name;
                if (State == ERoom::FullThenOneLeft)
                {
                    ASSERT_TRUE(Second->opLeaveRoom());
                    ASSERT_TRUE(PumpUntil({&Creator, &Second}, [&] { return Room.getPlayerCount() == 1; })) << Row.Name;
                }
            }
            if (State == ERoom::MadeInvisible || State == ERoom::MadeVisible)
            {
                ASSERT_TRUE(Room.setIsVisible(State == ERoom::MadeVisible));
            }
            if (State == ERoom::MadeClosed || State == ERoom::Reopened)
            {
                ASSERT_TRUE(Room.setIsOpen(State == ERoom::Reopened));
            }
            Sync(Creator);
        }

        FTestClient& Joiner = NewPlayer("joiner");
        JoinOrCreate(Joiner);
        ASSERT_FALSE(Joiner.Listener.JoinRandomResults.empty()) << Row.Name;
        const std::string Landed = Joiner->getCurrentlyJoinedRoom().getName().utf8();
        if (Row.Lands == Creates)
        {
            EXPECT_EQ(Joiner.Listener.JoinRandomResults[0].Code, LB::ErrorCode::NO_MATCH_FOUND) << Row.Name;
            EXPECT_EQ(Joiner->getLocalPlayer().getNumber(), 1) << Row.Name << ": alone in a room of its own";
            EXPECT_EQ(std::count(Names.begin(), Names.end(), Landed), 0) << Row.Name;
        }
        else
        {
            EXPECT_EQ(Joiner.Listener.JoinRandomResults[0].Code, LB::ErrorCode::OK) << Row.Name;
            EXPECT_EQ(Landed, Names[static_cast<std::size_t>(Row.Lands)]) << Row.Name;
            EXPECT_EQ(Joiner->getCurrentlyJoinedRoom().getPlayerCount(), 2) << Row.Name;
        }
    }
}
} // namespace
} // namespace RealtimeTest

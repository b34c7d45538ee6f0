/*
 * Keeps one realtime connection to the opponent and turns game actions into raised events.
 * PhotonConnect builds a listener and a client as a pair, and Tick then services the client, which
 * is when the listener's callbacks run. listenerClient owns the client while photonClient is a raw
 * pointer to it that is null after a disconnect, so a null photonClient means "not connected" to
 * most methods here. Outgoing commands go through Send, which drops them in offline mode. A
 * reconnect parks the old pair in the retired lists until the next Tick.
 */
#include "WispenNetworkManager.h"
#include "BoardPieces.h"
#include "ClassBuilder.h"
#include "CommandLine.h"
#include "NetworkCommands.h"
#include "NetworkListener.h"
#include "PlatformMisc.h"
#include "QVNBlueprintFunctionLibrary.h"
#include <algorithm>
#include <cstdlib>

using namespace ExitGames;

IMPLEMENT_CLASS(AWispenNetworkManager);
void AWispenNetworkManager::Register(TClassBuilder<AWispenNetworkManager>& B)
{
    using N = AWispenNetworkManager;
    B.Property<&N::OnFoundWatingPlayer>("OnFoundWatingPlayer", CPF_BlueprintAssignable)
        .Property<&N::OfflineMode>("OfflineMode", CPF_EditAnywhere)
        .Property<&N::LocalServerMode>("LocalServerMode", CPF_EditAnywhere)
        .Property<&N::LocalServerIP>("LocalServerIP", CPF_EditAnywhere)
        .Function<&N::PhotonConnect>("PhotonConnect", {"playerName", "callback"})
        .Function<&N::PhotonDisconnect>("PhotonDisconnect")
        .Function<&N::PhotonJoinRoom>("PhotonJoinRoom", {"callback"})
        .Function<&N::PhotonLeaveRoom>("PhotonLeaveRoom")
        .Function<&N::IsInRoom>("IsInRoom")
        .Function<&N::IsMasterClient>("IsMasterClient")
        .Function<&N::IsOfflineMode>("IsOfflineMode")
        .Function<&N::setOfflineMode>("setOfflineMode", {"value"})
        .Function<&N::IsRoomOpen>("IsRoomOpen")
        .Function<&N::SetIsRoomOpen>("SetIsRoomOpen", {"isRoomOpen"})
        .Function<&N::GetPlayerNum>("GetPlayerNum")
        .Function<&N::getMacAddress>("getMacAddress")
        .Function<&N::setListeningForWatingPlayerFlag>("setListeningForWatingPlayerFlag", {"b"})
        .Function<&N::PublishHmdData>("PublishHmdData", {"hmdData"})
        .Event<&N::onLeaveRoomFinished>("onLeaveRoomFinished");
}

namespace
{
// The application's identity on the realtime service. Settings: -PhotonAppId= and
// -PhotonNameServer= on the command line; the defaults name the local server.
constexpr const char* DefaultAppId = "6f1b3c2a-9d4e-4f7a-8b21-3c5d7e9f0a14";
// Photon keeps players with different application versions apart, so two builds must carry the
// same string to meet in a room.
const char* const AppVersion = "3.2";

// Name carries its own "=", as in "PhotonAppId=". An option that is absent or given without a
// value yields Default, so the result is empty only when Default is.
FString Setting(const char* Name, const char* Default)
{
    FString Value;
    return FParse::Value(FCommandLine::Get(), Name, Value) && !Value.IsEmpty() ? Value : FString(Default);
}

// A number outside MinMs to MaxMs is not clamped but replaced by DefaultMs, as is text that is not
// wholly a number.
uint32_t TimeoutMs()
{
    const FString Text = Setting("PhotonTimeoutMs=", "");
    char* End = nullptr;
    const unsigned long N = Text.IsEmpty() ? 0 : std::strtoul(*Text, &End, 10);
    // End must have reached the terminator: "5000ms" parses as 5000 but stops at "m", so the
    // default is taken. Empty text leaves End null and gives the default too.
    return N >= PhotonTimeout::MinMs && N <= PhotonTimeout::MaxMs && End && *End == '\0' ? static_cast<uint32_t>(N)
                                                                                         : PhotonTimeout::DefaultMs;
}

// Engine text from the kit's UTF-8: code points above U+FFFF become "?".
FString EngineText(const char* Utf8)
{
    std::string Out;
    // A null pointer is read as empty text, so the callers can pass on whatever name the kit hands
    // them.
    for (const unsigned char* P = reinterpret_cast<const unsigned char*>(Utf8 ? Utf8 : ""); *P;)
    {
        // Lead bytes F0 to F7 open a four-byte sequence. F0 9F 98 80 therefore comes out as a
        // single "?", while shorter sequences are copied byte for byte.
        if (*P >= 0xF0 && *P <= 0xF7)
        {
            Out += '?';
            ++P;
            // Skips at most three continuation bytes and stops at the first byte that is not one.
            // The terminator is not one either, so a sequence cut short cannot carry P past the
            // end of the text.
            for (int I = 0; I < 3 && (*P & 0xC0) == 0x80; ++I)
                ++P;
            continue;
        }
        Out += static_cast<char>(*P++);
    }
    return FString(Out);
}
} // namespace

void NetworkView::updateState(int32 state, const char* stateName)
{
    UQVNBlueprintFunctionLibrary::Display(FString::Printf("state: %d/%s", state, *EngineText(stateName)));
}

void NetworkView::addPlayer(int32 playerNr, const char* name)
{
    UQVNBlueprintFunctionLibrary::Display(FString::Printf("player added: %s / %d ", *EngineText(name), playerNr));
}

void NetworkView::removePlayer(int32 playerNr)
{
    UQVNBlueprintFunctionLibrary::Display(FString::Printf("player removed: %d", playerNr));
}

void NetworkView::updateRoomList(const char* const* names, int32 count)
{
    UQVNBlueprintFunctionLibrary::Display("room list:");
    for (int32 I = 0; I < count; ++I)
        UQVNBlueprintFunctionLibrary::Display(FString::Printf("  %s", *EngineText(names[I])));
}

// Without ticking, the client would not be serviced and no connection could progress.
AWispenNetworkManager::AWispenNetworkManager() { PrimaryActorTick.bCanEverTick = true; }

AWispenNetworkManager::~AWispenNetworkManager()
{
    // A client calls its listener: it goes first.
    listenerClient.reset();
    networkListener.reset();
    // The retired pairs keep the same order: clients first, then the listeners they refer to.
    retiredClients.clear();
    retiredListeners.clear();
}

void AWispenNetworkManager::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // Retired pairs are freed here, outside any client callback. If a callback run by service
    // below calls PhotonConnect, the old client is still on the call stack and must live until the
    // following Tick.
    retiredClients.clear();
    retiredListeners.clear();
    if (photonClient)
        photonClient->service(true);
    // Follows service so that events received in this frame already count as a sign of life.
    TrackOpponent();
}

// OpponentHeardAt holds the world time of the last sign of life, or -1 with no opponent in the
// room. A newly seen opponent counts as heard at once. If one appears at 10.0 s and no event
// follows, the time stays 10.0, and at 13.0 s GetSecondsSinceOpponentHeard gives 3.
void AWispenNetworkManager::TrackOpponent()
{
    const uint64 Events = networkListener ? networkListener->receivedEvents : 0;
    if (!GetRemotePlayer())
        OpponentHeardAt = -1;
    else if (OpponentHeardAt < 0 || Events != HeardEvents)
        OpponentHeardAt = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    // Stored even with no opponent present, so events counted before one joins are not taken for
    // that player's.
    HeardEvents = Events;
}

double AWispenNetworkManager::GetSecondsSinceOpponentHeard() const
{
    // The room is asked again because the opponent may have left since the last Tick. -1 means "no
    // opponent", which callers must tell apart from 0, "heard just now".
    if (OpponentHeardAt < 0 || !GetRemotePlayer())
        return -1.0;
    return std::max(0.0, (GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0) - OpponentHeardAt);
}

double AWispenNetworkManager::GetServerSilenceSeconds() const
{
    return photonClient ? photonClient->getServerSilence() / 1000.0 : 0.0;
}

double AWispenNetworkManager::GetServerTimeoutSeconds() const
{
    // With no client this is the limit the next PhotonConnect would set. The kit counts in
    // milliseconds, the callers in seconds.
    return (photonClient ? photonClient->getDisconnectTimeout() : TimeoutMs()) / 1000.0;
}

int32 AWispenNetworkManager::GetUnansweredRequests() const
{
    const uint64 Answered = networkListener ? networkListener->receivedResponses : 0;
    // Five requests sent and three answered give 2. The comparison comes first because both counts
    // are unsigned: with more answers than requests the subtraction would wrap to a huge number.
    return SentRequests > Answered ? static_cast<int32>(std::min<uint64>(SentRequests - Answered, INT32_MAX)) : 0;
}

// Can be called again while connected: the old client is disconnected and retired, and a new pair
// takes its place. The outcome reaches callback later, through the listener, while Tick services
// the client.
void AWispenNetworkManager::PhotonConnect(const FString playerName, FPhotonEventResult callback)
{
    listeningForWatingPlayer = false;
    // This count is set against the new listener's receivedResponses, so a figure left from the
    // previous connection would show up as requests still unanswered.
    SentRequests = 0;
    std::srand(static_cast<unsigned>(FPlatformMisc::GetTickCount64()));
    if (photonClient)
        photonClient->disconnect();
    // Moved aside, not destroyed, since this call may come from inside one of the old client's own
    // callbacks.
    if (listenerClient)
        retiredClients.push_back(std::move(listenerClient));
    if (networkListener)
        retiredListeners.push_back(std::move(networkListener));
    // The listener must exist first: the client is built with a reference to it.
    networkListener = std::make_unique<NetworkListener>(this);
    listenerClient = std::make_unique<LoadBalancing::Client>(*networkListener,
                                                             Common::JString(*Setting("PhotonAppId=", DefaultAppId)),
                                                             Common::JString(AppVersion), uint8(0), true, uint8(0));
    photonClient = listenerClient.get();
    // Set before connect so that the limit covers the connection attempt itself.
    photonClient->setDisconnectTimeout(TimeoutMs());
    networkListener->client = photonClient;
    localPlayer = &photonClient->getLocalPlayer();
    // The delegate is captured by value because it runs long after this call has returned.
    networkListener->connectCallback = [callback](bool bSuccess) { callback.ExecuteIfBound(bSuccess); };

    const Common::JString User(*playerName);
    // Both the flag and an address are needed; the flag with an empty address falls through to the
    // cloud branch. A local server is addressed directly as the master server, whereas the cloud
    // route starts at a name server.
    if (LocalServerMode && !LocalServerIP.IsEmpty())
    {
        UQVNBlueprintFunctionLibrary::Display(FString::Printf("LocalServerMode: %s", *LocalServerIP));
        photonClient->connect(LoadBalancing::AuthenticationValues(), User, Common::JString(*LocalServerIP),
                              LoadBalancing::ServerType::MASTER_SERVER);
    }
    else
    {
        const FString NameServer = Setting("PhotonNameServer=", LoadBalancing::DefaultServerAddress);
        UQVNBlueprintFunctionLibrary::Display(FString::Printf("CloudMode: %s", *NameServer));
        photonClient->connect(LoadBalancing::AuthenticationValues(), User, Common::JString(*NameServer),
                              LoadBalancing::ServerType::NAME_SERVER);
    }
}

// Only photonClient is cleared. The client object stays owned by listenerClient until the next
// connect or the destructor, so the listener's own client pointer, which GetPlayerNum and
// updateAppStats use, remains valid. Tick no longer services it. A second call does nothing more.
void AWispenNetworkManager::PhotonDisconnect()
{
    listeningForWatingPlayer = false;
    if (!photonClient)
        return;
    photonClient->disconnect();
    photonClient = nullptr;
}

// The match flow's disconnect: the same, with its notice.
void AWispenNetworkManager::ShutdownConnection()
{
    if (photonClient)
        UQVNBlueprintFunctionLibrary::Display("Disconnect!!");
    PhotonDisconnect();
}

void AWispenNetworkManager::PhotonJoinRoom(FPhotonEventResult callback)
{
    // On this early return callback is not run, so a caller must not wait for it in offline mode
    // or before PhotonConnect. A non-null photonClient implies a listener, since PhotonConnect
    // sets both.
    if (OfflineMode || !photonClient)
        return;
    networkListener->joinRoomCallback = [callback](bool bSuccess) { callback.ExecuteIfBound(bSuccess); };
    // The empty table asks for no particular room properties, and 2 is the room size sought.
    photonClient->opJoinRandomRoom(Common::Hashtable(), 2, 0, Common::JString(), 0, Common::JString(), {});
}

void AWispenNetworkManager::PhotonLeaveRoom()
{
    if (OfflineMode || !photonClient)
        return;
    // Installed before the request goes out, so the answer finds its handler.
    networkListener->leaveRoomCallback = [this] { onLeaveRoomFinished(); };
    photonClient->opLeaveRoom(false, false);
}

bool AWispenNetworkManager::IsInRoom() const
{
    return photonClient && photonClient->getState() == LoadBalancing::PeerStates::Joined;
}

// Also true in the steps between, such as while connecting or joining; IsInRoom is the strict
// test.
bool AWispenNetworkManager::IsConnected() const
{
    if (!photonClient)
        return false;
    const int State = photonClient->getState();
    return State != LoadBalancing::PeerStates::Disconnected && State != LoadBalancing::PeerStates::PeerCreated &&
           State != LoadBalancing::PeerStates::Uninitialized;
}

bool AWispenNetworkManager::GetConnectRefusal(FString& Reason) const
{
    if (!networkListener)
        return false;
    namespace E = LoadBalancing::ErrorCode;
    // The kit's own connection errors: the server gave no answer of its own.
    switch (const int Code = networkListener->connectErrorCode)
    {
    case E::OK:
    case E::CONNECT_FAILED:
    case E::BAD_SERVER_ADDRESS:
    case E::TIMEOUT:
    case E::SERVER_DISCONNECTED:
    case E::KICKED_MALFORMED:
    case E::SERVER_SHUTDOWN:
    case E::SOCKET_ERROR: return false;
    default:
        // Reason is written only when the result is true. A refusal with code 32767 and no text
        // reads "error 32767".
        Reason = networkListener->connectErrorText.IsEmpty() ? FString::Printf("error %d", Code)
                                                             : networkListener->connectErrorText;
        return true;
    }
}

int32 AWispenNetworkManager::GetWaitingRoomCount() const
{
    if (!photonClient)
        return 0;
    // Every game has two seats, so the free seats are the open places: 5 games with 8 players give
    // 2. The lower bound covers statistics that count more players than seats.
    return std::max(0, 2 * photonClient->getCountGamesRunning() - photonClient->getCountPlayersIngame());
}

bool AWispenNetworkManager::IsMasterClient()
{
    // Offline this machine takes the master's decisions itself. Online, the own player must be
    // found in the current room's list, otherwise the answer is false.
    if (OfflineMode)
        return true;
    const LoadBalancing::Player* Me = GetLocalPlayer();
    return localPlayer && Me && Me->getIsMasterClient();
}

bool AWispenNetworkManager::IsRoomOpen() { return photonClient && photonClient->getCurrentlyJoinedRoom().getIsOpen(); }

void AWispenNetworkManager::SetIsRoomOpen(const bool isRoomOpen)
{
    if (photonClient)
        photonClient->getCurrentlyJoinedRoom().setIsOpen(isRoomOpen, LoadBalancing::WebFlags());
}

int32 AWispenNetworkManager::GetPlayerNum()
{
    if (!networkListener || !networkListener->client)
        return 0;
    return networkListener->client->getCurrentlyJoinedRoom().getPlayerCount();
}

FString AWispenNetworkManager::getMacAddress()
{
    FString Out;
    // Two lowercase digits per byte and no separators: bytes 0, 26 and 255 give "001aff". The zero
    // padding keeps the length fixed for a given number of bytes.
    for (uint8 Byte : FPlatformMisc::GetMacAddress())
        Out += FString::Printf("%02x", Byte);
    return Out;
}

// The first player of the current room whose number is (bLocal) or is not the client's own.
const LoadBalancing::Player* AWispenNetworkManager::FindRoomPlayer(bool bLocal) const
{
    if (OfflineMode || !photonClient)
        return nullptr;
    const int Mine = photonClient->getLocalPlayer().getNumber();
    // One comparison serves both searches. With own number 2 and players 1 and 2 in the room,
    // bLocal true returns player 2 and false returns player 1. Callers here look the player up
    // anew each time instead of keeping the pointer.
    for (const LoadBalancing::Player& P : photonClient->getCurrentlyJoinedRoom().getPlayers())
        if ((P.getNumber() == Mine) == bLocal)
            return &P;
    return nullptr;
}

const LoadBalancing::Player* AWispenNetworkManager::GetLocalPlayer() const { return FindRoomPlayer(true); }

const LoadBalancing::Player* AWispenNetworkManager::GetRemotePlayer() const { return FindRoomPlayer(false); }

bool AWispenNetworkManager::GetLocalPlayerNumber(int32& Number) const { return NumberOf(GetLocalPlayer(), Number); }

bool AWispenNetworkManager::GetRemotePlayerNumber(int32& Number) const { return NumberOf(GetRemotePlayer(), Number); }

// Number is left as it was when there is no player, so callers must check the result before using
// it.
bool AWispenNetworkManager::NumberOf(const LoadBalancing::Player* P, int32& Number)
{
    if (P)
        Number = P->getNumber();
    return P != nullptr;
}

void AWispenNetworkManager::updateAppStats()
{
    if (!listeningForWatingPlayer || !networkListener || !networkListener->client)
        return;
    const int32 Rooms = networkListener->client->getCountGamesRunning();
    const int32 Players = networkListener->client->getCountPlayersIngame();
    // Integer division rounds down, so one lone player leaves the difference positive: 3 games
    // with 5 players give 3 - 2 = 1 and broadcast, with 6 players 0 and silence. The flag is not
    // cleared here, so the broadcast repeats with each update that still qualifies.
    if (Rooms - Players / 2 > 0)
        OnFoundWatingPlayer.Broadcast();
}

// ---- Senders ----

using namespace WispenProtocol;

// Common exit for the encoded commands. They are raised reliably, and offline or unconnected calls
// vanish without a report, which lets game code call the senders in any mode.
template<typename TArgs>
void AWispenNetworkManager::Send(uint8 EventCode, const TArgs& Args)
{
    if (OfflineMode || !photonClient)
        return;
    // Only requests the kit accepted are counted. Responses and publications expect no answer, and
    // counting them would make GetUnansweredRequests grow without end.
    if (photonClient->opRaiseEvent(true, Encode(Args), EventCode, LoadBalancing::RaiseEventOptions()) &&
        EventCode == CODE_REQ)
        ++SentRequests;
}

// Each command in the list gets two senders with the same arguments, differing only in the event
// code. The request is counted as awaiting an answer, the response is not.
#define WISPEN_DEFINE_SENDERS(Name, Parameters, Arguments)                                                             \
    void AWispenNetworkManager::Send##Name##Request Parameters { Send(CODE_REQ, MakeArgs<F##Name> Arguments); }        \
    void AWispenNetworkManager::Send##Name##Response Parameters { Send(CODE_RES, MakeArgs<F##Name> Arguments); }
WISPEN_ANSWERED_COMMANDS(WISPEN_DEFINE_SENDERS)
#undef WISPEN_DEFINE_SENDERS

void AWispenNetworkManager::SendArrangement(const TArray<AGhostActor*>& ghosts)
{
    FArrangement Args;
    // The two lists run in parallel: the same index in both belongs to the same ghost.
    for (const AGhostActor* G : ghosts)
    {
        Args.GhostIds.push_back(G->GhostId);
        Args.Colours.push_back(G->Color);
    }
    Args.Count = ghosts.Num();
    Send(CODE_PUB, Args);
}

void AWispenNetworkManager::SendPlayerInfo(const FPlayerInfo& info)
{
    Send(CODE_PUB, FPlayerInfoCommand{info.PlayerNumber, Common::JString(*info.Name), int32(info.PlayerType)});
}

void AWispenNetworkManager::PublishHmdData(FHmdData hmdData)
{
    if (OfflineMode || !photonClient)
        return;
    Common::Hashtable Table;
    // The casts make key and value single bytes. Photon hashtable keys differ by type as well as
    // by value, so an int key would not be found by a lookup with a byte.
    Table.put(uint8_t(KEY_COMMAND), Common::Object(uint8_t(COM_HMD_DATA)));
    WriteHmdData(Table, hmdData);
    // The false asks for unreliable delivery, unlike Send: a sample may be lost, and none is
    // counted as a request.
    photonClient->opRaiseEvent(false, Table, CODE_PUB, LoadBalancing::RaiseEventOptions());
}

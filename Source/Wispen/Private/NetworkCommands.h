#pragma once
#include "ExitGames/Common/Values.h"
#include "HmdData.h"
#include <string>

// The game command protocol, written once: event codes, command numbers and names, and each
// command's parameter layout (key and type of every argument). Senders encode with it and
// receivers decode with it; the network manager's senders of the answered commands are made from
// WISPEN_ANSWERED_COMMANDS (WispenNetworkManager.h), each sending the argument struct F<Name> here.
namespace WispenProtocol
{
constexpr uint8 CODE_REQ = 16;
constexpr uint8 CODE_RES = 32;
constexpr uint8 CODE_PUB = 48;

constexpr uint8 KEY_COMMAND = 1;

constexpr uint8 COM_SEQUENCE_UPDATE = 1;
constexpr uint8 COM_ARRANGEMENT = 3;
constexpr uint8 COM_PLAYER_INFO = 4;
constexpr uint8 COM_HMD_DATA = 5;
constexpr uint8 COM_FINISH_CUTSCENE = 48;
constexpr uint8 COM_READY_GAME_START = 49;
constexpr uint8 COM_MOVE = 72;
constexpr uint8 COM_EXCHANGE = 73;
constexpr uint8 COM_ITEM = 74;
constexpr uint8 COM_SELECT_GHOST = 81;
constexpr uint8 COM_DESELECT_GHOST = 82;

// The command's name ("COM_MOVE"), or null for a number that is no command.
const char* CommandName(uint8 Command);

// An argument that a decoder does without.
constexpr bool Optional = true;

// The commands' arguments. Fields (V) names each argument once: V (key, member[, optional]).
struct FSequenceUpdate
{
    static constexpr uint8 Command = COM_SEQUENCE_UPDATE;
    int32 Sequence = 0;
    int64 SentAt = 0; // ticks: the sender's clock when it sent the command
    int64 ExecuteAt = 0;
    FSequenceUpdate() = default;
    // Stamped with this machine's current time.
    FSequenceUpdate(ENetworkSequence InSequence, const FDateTime& InExecuteAt)
        : Sequence(int32(InSequence)), SentAt(FDateTime::UtcNow().GetTicks()), ExecuteAt(InExecuteAt.GetTicks())
    {}
    template<typename V>
    void Fields(V&& F)
    {
        F(2, Sequence);
        F(3, SentAt, Optional);
        F(4, ExecuteAt);
    }
};
struct FFinishCutscene
{
    static constexpr uint8 Command = COM_FINISH_CUTSCENE;
    template<typename V>
    void Fields(V&&)
    {}
};
struct FReadyGameStart
{
    static constexpr uint8 Command = COM_READY_GAME_START;
    template<typename V>
    void Fields(V&&)
    {}
};
struct FMove
{
    static constexpr uint8 Command = COM_MOVE;
    int32 FromSquareId = 0;
    int32 ToSquareId = 0;
    template<typename V>
    void Fields(V&& F)
    {
        F(2, FromSquareId);
        F(3, ToSquareId);
    }
};
struct FExchange
{
    static constexpr uint8 Command = COM_EXCHANGE;
    int32 GhostIdA = 0;
    int32 GhostIdB = 0;
    template<typename V>
    void Fields(V&& F)
    {
        F(2, GhostIdA);
        F(3, GhostIdB);
    }
};
struct FItem
{
    static constexpr uint8 Command = COM_ITEM;
    int32 ItemType = 0;
    int32 Target = 0;
    int32 P1 = 0;
    int32 P2 = 0;
    template<typename V>
    void Fields(V&& F)
    {
        F(2, ItemType);
        F(3, Target);
        F(4, P1);
        F(5, P2);
    }
};
// A command about one ghost: its selection or deselection.
template<uint8 TCommand>
struct TGhostCommand
{
    static constexpr uint8 Command = TCommand;
    int32 GhostId = 0;
    template<typename V>
    void Fields(V&& F)
    {
        F(2, GhostId);
    }
};
using FSelectGhost = TGhostCommand<COM_SELECT_GHOST>;
using FDeselectGhost = TGhostCommand<COM_DESELECT_GHOST>;
struct FArrangement
{
    static constexpr uint8 Command = COM_ARRANGEMENT;
    ExitGames::Common::Int32Array GhostIds;
    ExitGames::Common::Int32Array Colours;
    int32 Count = 0;
    template<typename V>
    void Fields(V&& F)
    {
        F(2, GhostIds);
        F(3, Colours);
        F(4, Count);
    }
};
struct FPlayerInfoCommand
{
    static constexpr uint8 Command = COM_PLAYER_INFO;
    int32 PlayerNumber = 0;
    ExitGames::Common::JString Name;
    int32 PlayerType = 0;
    template<typename V>
    void Fields(V&& F)
    {
        F(2, PlayerNumber);
        F(3, Name, Optional); // the receivers read only the number
        F(4, PlayerType, Optional);
    }
};

// A command's argument struct from its arguments, in order.
template<typename TArgs, typename... TValues>
TArgs MakeArgs(TValues... Values)
{
    return TArgs{Values...};
}

// An error notice for a received command whose arguments do not fit its layout.
void ReportMalformed(uint8 Command, const std::string& Problem);

// The command's table: its number under KEY_COMMAND and every argument under its key.
template<typename TArgs>
ExitGames::Common::Hashtable Encode(TArgs Args)
{
    ExitGames::Common::Hashtable Table;
    Table.put(uint8_t(KEY_COMMAND), ExitGames::Common::Object(uint8_t(TArgs::Command)));
    Args.Fields([&Table](uint8 Key, const auto& Value, bool = false) {
        Table.put(uint8_t(Key), ExitGames::Common::Object(Value));
    });
    return Table;
}

// Why a table does not hold a command's arguments: empty when it does.
template<typename TArgs>
std::string Check(const ExitGames::Common::Hashtable& Table, TArgs& Out)
{
    std::string Problem;
    Out.Fields([&](uint8 Key, auto& Value, bool bOptional = false) {
        if (!Problem.empty())
            return;
        const ExitGames::Common::EReadResult R = Table.read(uint8_t(Key), Value);
        if (R == ExitGames::Common::EReadResult::Missing && !bOptional)
            Problem = "key " + std::to_string(Key) + " is missing";
        else if (R == ExitGames::Common::EReadResult::NotSingle || R == ExitGames::Common::EReadResult::WrongType)
            Problem = "key " + std::to_string(Key) + " has the wrong type";
    });
    return Problem;
}

// Reads a received command's arguments; a missing or mistyped argument is reported as an error
// notice and the command is not carried out (false).
template<typename TArgs>
bool Decode(const ExitGames::Common::Hashtable& Table, TArgs& Out)
{
    const std::string Problem = Check(Table, Out);
    if (!Problem.empty())
        ReportMalformed(TArgs::Command, Problem);
    return Problem.empty();
}
// The sent members of a headset record under their text keys, and back; the eye gaze
// directions are not sent and read as zero. A missing member reads as zero.
void WriteHmdData(ExitGames::Common::Hashtable& Table, const FHmdData& Data);
FHmdData ReadHmdData(const ExitGames::Common::Hashtable& Table);

// The command number of a received table, or 0.
uint8 ReadCommand(const ExitGames::Common::Hashtable& Table);
} // namespace WispenProtocol

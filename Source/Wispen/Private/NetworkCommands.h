#pragma once
#include "ExitGames/Common/Values.h"
#include "HmdData.h"

// The game command protocol: event codes, commands and the headset record's keys.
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

// The sent members of a headset record under their text keys, and back; the eye gaze
// directions are not sent and read as zero.
void WriteHmdData(ExitGames::Common::Hashtable& Table, const FHmdData& Data);
FHmdData ReadHmdData(const ExitGames::Common::Hashtable& Table);

// An argument of a received table: the single value of the expected type under the key, else 0.
int32 ReadInt32(const ExitGames::Common::Hashtable& Table, uint8 Key);
int64 ReadInt64(const ExitGames::Common::Hashtable& Table, uint8 Key);
uint8 ReadCommand(const ExitGames::Common::Hashtable& Table);
} // namespace WispenProtocol

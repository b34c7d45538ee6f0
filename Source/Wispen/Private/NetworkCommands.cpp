/*
 * Turns headset records into network tables and back, and supplies command names, error notices
 * and the command number of a received table. HmdFields is the single list of keys and members:
 * WriteHmdData walks it with a visitor that puts values, ReadHmdData with one that reads them, so
 * the two directions cannot drift apart. ReportMalformed serves the Decode template of the header.
 */
#include "NetworkCommands.h"
#include "QVNBlueprintFunctionLibrary.h"

using namespace ExitGames::Common;

namespace
{
// Every sent member of a headset record under its text key, in the order sent; D is a record or a
// const record, F (key, member) sees each float and bool member.
template<typename TData, typename TVisit>
void HmdFields(TData& D, TVisit&& F)
{
    // The auto& parameter takes on the constness of the record, so the same helper hands out
    // read-only members to the writer and assignable ones to the reader.
    const auto Vector = [&F](const char* X, const char* Y, const char* Z, auto& V) {
        F(X, V.X);
        F(Y, V.Y);
        F(Z, V.Z);
    };
    const auto Rotator = [&F](const char* Pitch, const char* Yaw, const char* Roll, auto& R) {
        F(Pitch, R.Pitch);
        F(Yaw, R.Yaw);
        F(Roll, R.Roll);
    };
    // These strings are the wire format: a changed key is simply missing for a receiver that still
    // uses the old one, and the member then stays at its default.
    Vector("position.x", "position.y", "position.z", D.position);
    Rotator("orientation.pitch", "orientation.yaw", "orientation.roll", D.orientation);
    F("left.closed", D.leftEyeClosed);
    Rotator("left.pitch", "left.yaw", "left.roll", D.leftEyeOrientation);
    F("right.closed", D.rightEyeClosed);
    Rotator("right.pitch", "right.yaw", "right.roll", D.rightEyeOrientation);
    Vector("direction.x", "direction.y", "direction.z", D.gazeDirection);
    Vector("lookat.x", "lookat.y", "lookat.z", D.lookAtPosition);
}
} // namespace

void WispenProtocol::WriteHmdData(Hashtable& T, const FHmdData& D)
{
    HmdFields(D, [&T](const char* Key, const auto& Value) { T.put(Key, Object(Value)); });
    T.put("specified_time", Object(int32_t(0)));
}

FHmdData WispenProtocol::ReadHmdData(const Hashtable& T)
{
    FHmdData D;
    HmdFields(D, [&T](const char* Key, auto& Value) { T.read(Key, Value); }); // a missing member stays zero
    return D;
}

const char* WispenProtocol::CommandName(uint8 Command)
{
    // A new COM_ constant needs a case here too, or its notices fall back to the word "command".
    switch (Command)
    {
    case COM_SEQUENCE_UPDATE: return "COM_SEQUENCE_UPDATE";
    case COM_ARRANGEMENT: return "COM_ARRANGEMENT";
    case COM_PLAYER_INFO: return "COM_PLAYER_INFO";
    case COM_HMD_DATA: return "COM_HMD_DATA";
    case COM_FINISH_CUTSCENE: return "COM_FINISH_CUTSCENE";
    case COM_READY_GAME_START: return "COM_READY_GAME_START";
    case COM_MOVE: return "COM_MOVE";
    case COM_EXCHANGE: return "COM_EXCHANGE";
    case COM_ITEM: return "COM_ITEM";
    case COM_SELECT_GHOST: return "COM_SELECT_GHOST";
    case COM_DESELECT_GHOST: return "COM_DESELECT_GHOST";
    default: return nullptr;
    }
}

void WispenProtocol::ReportMalformed(uint8 Command, const std::string& Problem)
{
    const char* Name = CommandName(Command);
    // A COM_MOVE table without its second argument reads "Malformed COM_MOVE ignored: key 3 is
    // missing".
    UQVNBlueprintFunctionLibrary::DisplayError(
        FString::Printf("Malformed %s ignored: %s", Name ? Name : "command", Problem.c_str()));
}

// The key is looked up as a uint8_t, the type Encode stores it under. No command has the number 0,
// so 0 can stand for a table without one.
uint8 WispenProtocol::ReadCommand(const Hashtable& T) { return T.getValueOr<uint8_t>(uint8_t(KEY_COMMAND), 0); }

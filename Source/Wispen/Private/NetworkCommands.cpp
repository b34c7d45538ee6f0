#include "NetworkCommands.h"
#include "QVNBlueprintFunctionLibrary.h"

using namespace ExitGames::Common;

namespace
{

void PutVector(Hashtable& T, const char* X, const char* Y, const char* Z, const FVector& V)
{
    T.put(X, Object(V.X));
    T.put(Y, Object(V.Y));
    T.put(Z, Object(V.Z));
}
void PutRotator(Hashtable& T, const char* P, const char* Y, const char* R, const FRotator& V)
{
    T.put(P, Object(V.Pitch));
    T.put(Y, Object(V.Yaw));
    T.put(R, Object(V.Roll));
}
float F(const Hashtable& T, const char* Key) { return T.getValueOr<float>(Key, 0.f); }
FVector GetVector(const Hashtable& T, const char* X, const char* Y, const char* Z)
{
    return {F(T, X), F(T, Y), F(T, Z)};
}
FRotator GetRotator(const Hashtable& T, const char* P, const char* Y, const char* R)
{
    return {F(T, P), F(T, Y), F(T, R)};
}
} // namespace

void WispenProtocol::WriteHmdData(Hashtable& T, const FHmdData& D)
{
    PutVector(T, "position.x", "position.y", "position.z", D.position);
    PutRotator(T, "orientation.pitch", "orientation.yaw", "orientation.roll", D.orientation);
    T.put("left.closed", Object(D.leftEyeClosed));
    PutRotator(T, "left.pitch", "left.yaw", "left.roll", D.leftEyeOrientation);
    T.put("right.closed", Object(D.rightEyeClosed));
    PutRotator(T, "right.pitch", "right.yaw", "right.roll", D.rightEyeOrientation);
    PutVector(T, "direction.x", "direction.y", "direction.z", D.gazeDirection);
    PutVector(T, "lookat.x", "lookat.y", "lookat.z", D.lookAtPosition);
    T.put("specified_time", Object(int32_t(0)));
}

FHmdData WispenProtocol::ReadHmdData(const Hashtable& T)
{
    FHmdData D;
    D.position = GetVector(T, "position.x", "position.y", "position.z");
    D.orientation = GetRotator(T, "orientation.pitch", "orientation.yaw", "orientation.roll");
    D.leftEyeClosed = T.getValueOr<bool>("left.closed", false);
    D.leftEyeOrientation = GetRotator(T, "left.pitch", "left.yaw", "left.roll");
    D.rightEyeClosed = T.getValueOr<bool>("right.closed", false);
    D.rightEyeOrientation = GetRotator(T, "right.pitch", "right.yaw", "right.roll");
    D.gazeDirection = GetVector(T, "direction.x", "direction.y", "direction.z");
    D.lookAtPosition = GetVector(T, "lookat.x", "lookat.y", "lookat.z");
    return D;
}

const char* WispenProtocol::CommandName(uint8 Command)
{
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
    UQVNBlueprintFunctionLibrary::DisplayError(
        FString::Printf("Malformed %s ignored: %s", Name ? Name : "command", Problem.c_str()));
}

uint8 WispenProtocol::ReadCommand(const Hashtable& T) { return T.getValueOr<uint8_t>(uint8_t(KEY_COMMAND), 0); }

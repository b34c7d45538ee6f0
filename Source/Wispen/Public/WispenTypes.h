#pragma once
#include "CoreMinimal.h"
#include "Delegates.h"
#include "Enum.h"
#include "Struct.h"

class AGhostActor;

// Phase of a match.
enum class ENetworkSequence : uint8
{
    Initial = 0,
    Loading = 1,
    Summons = 2,
    Arranging = 3,
    ReadyStartGame = 4,
    Game = 5,
};

// The player's character.
enum class EPlayerType : uint8
{
    CT_Mireyo = 0,
    CT_Bort = 1,
};

// The character type of a player's ghosts.
enum class ECharacterType : uint8
{
    CT_Lio = 0,
    CT_Vos = 1,
};

// Why a player is one step from winning.
enum class EReachReason : uint8
{
    None = 0,
    GetBlue = 1,
    GetRed = 2,
    GoalBlue = 3,
    GoalRed = 4,
};

enum class ESquareHighlightType : uint8
{
    SH_None = 0,
    SH_Selected = 1,
    SH_Movable = 2,
    SH_NotMovable = 3,
};

namespace EFindResult
{
enum Type
{
    Found = 0,
    NotFound = 1,
};
}

// An element of the state manager's phase queue: the phase and when it is due (UTC).
struct FNetworkSequence
{
    ENetworkSequence Sequence = ENetworkSequence::Initial;
    FDateTime ExecuteAt;
};

struct FPlayerInfo
{
    int32 PlayerNumber = -1;
    FString Name;
    EPlayerType PlayerType = EPlayerType::CT_Mireyo;
};

struct FPawnData
{};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FGameManagerDelegate, AGhostActor*, ghost);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FGhostActorDelegate, AGhostActor*, ghostActor);
DECLARE_DYNAMIC_DELEGATE_OneParam(FPhotonEventResult, bool, bSuccess);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnFoundWatingPlayer);

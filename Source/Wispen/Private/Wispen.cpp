/*
 * Declares the game module and registers the enums and structs that the game shares with
 * reflection.
 */
#include "Modules.h"
#include "WispenTypes.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Wispen, "Wispen");

IMPLEMENT_ENUM(ENetworkSequence, Initial, Loading, Summons, Arranging, ReadyStartGame, Game);
IMPLEMENT_ENUM(EPlayerType, CT_Mireyo, CT_Bort);
IMPLEMENT_ENUM(ECharacterType, CT_Lio, CT_Vos);
IMPLEMENT_ENUM(EReachReason, None, GetBlue, GetRed, GoalBlue, GoalRed);
IMPLEMENT_ENUM(ESquareHighlightType, SH_None, SH_Selected, SH_Movable, SH_NotMovable);
// The enum is the nested EFindResult::Type, so its reflected name is given separately.
IMPLEMENT_ENUM_NAMED(EFindResult::Type, EFindResult, Found, NotFound);

// Neither record has reflected fields.
IMPLEMENT_STRUCT(FNetworkSequence);
IMPLEMENT_STRUCT(FPawnData);

#include "ItemTypes.h"
// Each entry is its own prefix, so the generated entry is "<Enum>_MAX".
IMPLEMENT_ENUM(EItemType, STEAL, VISUALIZE, WARP, PROHIBIT, DISPEL, TIE, SACRIFICE, SPY);
// TIE, SACRIFICE and SPY sit at other positions here than in EItemType, so convert between the two
// by name, not by number.
IMPLEMENT_ENUM(EItemTypeOnGhost, NONE, TIE, SACRIFICE, SPY);
IMPLEMENT_ENUM(EItemTypeOnSquare, NONE, WARP, PROHIBIT);
IMPLEMENT_ENUM(EDirectionU, Up, Down, Left, Right);

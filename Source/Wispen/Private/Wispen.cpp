#include "Modules.h"
#include "WispenTypes.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Wispen, "Wispen");

IMPLEMENT_ENUM(ENetworkSequence, {"Initial", 0}, {"Loading", 1}, {"Summons", 2}, {"Arranging", 3},
               {"ReadyStartGame", 4}, {"Game", 5});
IMPLEMENT_ENUM(EPlayerType, {"CT_Mireyo", 0}, {"CT_Bort", 1});
IMPLEMENT_ENUM(ECharacterType, {"CT_Lio", 0}, {"CT_Vos", 1});
IMPLEMENT_ENUM(EReachReason, {"None", 0}, {"GetBlue", 1}, {"GetRed", 2}, {"GoalBlue", 3}, {"GoalRed", 4});
IMPLEMENT_ENUM(ESquareHighlightType, {"SH_None", 0}, {"SH_Selected", 1}, {"SH_Movable", 2}, {"SH_NotMovable", 3});
IMPLEMENT_ENUM_NAMED(EFindResult::Type, EFindResult, {"Found", 0}, {"NotFound", 1});

// Neither record has reflected fields.
IMPLEMENT_STRUCT(FNetworkSequence);
IMPLEMENT_STRUCT(FPawnData);

#include "ItemTypes.h"
// Each entry is its own prefix, so the generated entry is "<Enum>_MAX".
IMPLEMENT_ENUM(EItemType, {"STEAL", 0}, {"VISUALIZE", 1}, {"WARP", 2}, {"PROHIBIT", 3}, {"DISPEL", 4}, {"TIE", 5},
               {"SACRIFICE", 6}, {"SPY", 7});
IMPLEMENT_ENUM(EItemTypeOnGhost, {"NONE", 0}, {"TIE", 1}, {"SACRIFICE", 2}, {"SPY", 3});
IMPLEMENT_ENUM(EItemTypeOnSquare, {"NONE", 0}, {"WARP", 1}, {"PROHIBIT", 2});
IMPLEMENT_ENUM(EDirectionU, {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3});

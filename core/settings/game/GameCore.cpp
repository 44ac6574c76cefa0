/*
 * Implements the stored core switches; an unset timeout reads as 0 ms and the no-ads button as
 * hidden.
 */
#include "core/settings/game/GameCore.h"

#include <utility>

namespace VLGameSettings {

GameCore::~GameCore() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredGameCore, Type, Name)
VLGAMESETTINGS_GAME_CORE_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

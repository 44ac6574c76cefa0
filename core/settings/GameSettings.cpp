/*
 * Defines the stored tree's members from the shared section list, so a section added there is
 * defined here too.
 */
#include "core/settings/GameSettings.h"

#include <utility>

namespace VLGameSettings {

GameSettings::~GameSettings() = default;

// The list passes two arguments, so this wrapper adds the class name.
#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredGameSettings, Type, Name)
VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

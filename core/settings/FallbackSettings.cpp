/*
 * Builds a settings tree without sections by passing null to the setter of each one.
 */
#include "core/settings/FallbackSettings.h"

namespace VLGameSettings {

FallbackSettings::FallbackSettings() {
// Type is unused here; the Ads entry, for example, becomes SetAds(nullptr).
#define VLGAMESETTINGS_SET_NULL(Type, Name) Set##Name(nullptr);
    VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(VLGAMESETTINGS_SET_NULL)
#undef VLGAMESETTINGS_SET_NULL
}

}  // namespace VLGameSettings

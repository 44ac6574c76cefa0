/*
 * Looks up the attribution section of the game settings afresh on each call, giving null when the
 * settings service or its tree is not there, so callers need their own defaults.
 */
#include "core/attribution/AttributionSettings.h"

#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"

namespace VLAttribution::Attribution {

VLGameSettings::Section<VLGameSettings::AppsFlyer> CurrentAttributionSettings() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    return tree ? tree->AppsFlyer() : nullptr;
}

}  // namespace VLAttribution::Attribution

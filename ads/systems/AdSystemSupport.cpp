/*
 * Null-tolerant readers for the remote game settings, plus a converter from remote name lists to
 * plain strings.
 */
#include "ads/systems/AdSystemSupport.h"

#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"

namespace VLAds::Ads::Support {

std::shared_ptr<const VLGameSettings::GameSettings> Settings() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    return access ? access->GetGameSettings() : nullptr;
}

// Null when any link of the chain is missing: the settings access, the settings or their ads
// section.
std::shared_ptr<const VLGameSettings::Ads> AdsSettings() {
    std::shared_ptr<const VLGameSettings::GameSettings> settings = Settings();
    return settings ? settings->Ads() : nullptr;
}

std::optional<std::vector<std::string>> NamesOf(const VLGameSettings::List<VLGameSettings::Text>& list) {
    if (!list) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(list->size());
    // Null entries are not skipped, so each name keeps its position.
    for (const VLGameSettings::Text& name : *list) names.push_back(name.value_or(""));
    return names;
}

}  // namespace VLAds::Ads::Support

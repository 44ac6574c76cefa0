#pragma once

#include "core/settings/GameSettingsProperties.h"
#include "core/settings/services/AppsFlyer.h"

namespace VLAttribution::Attribution {

// The current tree's attribution section, or null.
VLGameSettings::Section<VLGameSettings::AppsFlyer> CurrentAttributionSettings();

}  // namespace VLAttribution::Attribution

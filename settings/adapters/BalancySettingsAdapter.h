#pragma once

#include "core/settings/GameSettings.h"

namespace VLGameSettings {

// The settings tree built from the LiveOps models present when it is made:
// all fifteen sections, each a copy that never changes afterwards. A section
// whose model is missing holds default values.
class BalancySettingsAdapter : public StoredGameSettings {
public:
    BalancySettingsAdapter();
};

}  // namespace VLGameSettings

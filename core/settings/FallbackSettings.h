#pragma once

#include "core/settings/GameSettings.h"

namespace VLGameSettings {

// The tree handed out while no settings source is registered: every section null.
class FallbackSettings : public StoredGameSettings {
public:
    FallbackSettings();
};

}  // namespace VLGameSettings

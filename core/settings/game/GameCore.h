#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// TimeoutOnSubsequentBoots: ms the loading gate waits for settings on boots after the first.
// ShowNoAds: show the no-ads button.
#define VLGAMESETTINGS_GAME_CORE_PROPERTIES(X) \
    X(int64_t, TimeoutOnSubsequentBoots)       \
    X(bool, EnableBankAnalytics)               \
    X(bool, ShowNoAds)

// Loading gate, bank and no-ads switches. Read-only once built.
class GameCore {
public:
    virtual ~GameCore();

    VLGAMESETTINGS_GAME_CORE_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// GameCore over plain stored values, each at its type's default until set.
class StoredGameCore : public GameCore {
public:
    VLGAMESETTINGS_GAME_CORE_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_GAME_CORE_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings

#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_REWARD_AD_BLOCKER_SETTINGS_PROPERTIES(X) \
    X(bool, Enabled)                                                \
    X(int64_t, Duration)                                            \
    X(int64_t, OvertimeToKill)                                      \
    X(int64_t, RetryInterval)

// The overlay that blocks input while a rewarded video starts. Read-only once built.
class AdsRewardAdBlockerSettings {
public:
    virtual ~AdsRewardAdBlockerSettings();

    VLGAMESETTINGS_ADS_REWARD_AD_BLOCKER_SETTINGS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsRewardAdBlockerSettings over plain stored values, each at its type's default until set.
class StoredAdsRewardAdBlockerSettings : public AdsRewardAdBlockerSettings {
public:
    VLGAMESETTINGS_ADS_REWARD_AD_BLOCKER_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_REWARD_AD_BLOCKER_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings

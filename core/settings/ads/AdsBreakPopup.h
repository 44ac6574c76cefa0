#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// Int / RV: for an interstitial / for a rewarded video.
// AutoplayIntAfterMs: ms until the interstitial plays by itself.
// DelayUntilNoThanksMs: ms until the decline button shows.
// BackgroundColorHexCode: "#RRGGBBAA".
#define VLGAMESETTINGS_ADS_BREAK_POPUP_PROPERTIES(X) \
    X(int32_t, MinRewardAmountInt)                   \
    X(int32_t, MinRewardAmountRV)                    \
    X(int32_t, BackgroundTransparency)               \
    X(float, RewardPercentageInt)                    \
    X(float, RewardPercentageRV)                     \
    X(bool, EnableRVOption)                          \
    X(bool, NoRewardOffered)                         \
    X(int64_t, AutoplayIntAfterMs)                   \
    X(int64_t, DelayUntilNoThanksMs)                 \
    X(bool, EnableCollectButton)                     \
    X(Text, BackgroundColorHexCode)

// The ad-break pop-up shown before an interstitial. Read-only once built.
class AdsBreakPopup {
public:
    virtual ~AdsBreakPopup();

    VLGAMESETTINGS_ADS_BREAK_POPUP_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsBreakPopup over plain stored values, each at its type's default until set.
class StoredAdsBreakPopup : public AdsBreakPopup {
public:
    VLGAMESETTINGS_ADS_BREAK_POPUP_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_BREAK_POPUP_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings

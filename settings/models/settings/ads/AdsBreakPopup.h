/*
 * Describes the ad-break pop-up as a flat record of reward limits, switches, delays and background
 * look, which Ads reaches through its BreakPopupSettings reference.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// The endings Int and RV tell two reward variants apart and say nothing of the C++ type:
// MinRewardAmountInt and MinRewardAmountRV are both int32_t. The delays ending in MS are in
// milliseconds.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_BREAK_POPUP_FIELDS(X) \
    X(Value, int32_t, MinRewardAmountInt)                      \
    X(Value, int32_t, MinRewardAmountRV)                       \
    X(Value, int32_t, BackgroundTransparency)                  \
    X(Value, int32_t, RewardPercentageInt)                     \
    X(Value, int32_t, RewardPercentageRV)                      \
    X(Value, bool, EnableRVOption)                             \
    X(Value, bool, NoRewardOffered)                            \
    X(Value, int32_t, AutoPlayIntAfterMS)                      \
    X(Value, Balancy::Models::Color, BackgroundColor)          \
    X(Value, bool, EnableCollectButton)                        \
    X(Value, int32_t, DelayUntilNoThanksMS)

// The ad-break pop-up.
class AdsBreakPopup : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsBreakPopup", BALANCY_MODELS_SETTINGS_CORE_ADS_BREAK_POPUP_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

/*
 * Holds one waterfall set for iOS and one for Android, plus two flags, for multiple waterfalls and
 * for shuffling.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/mediation/AdsMAXWaterfallPlatform.h"

namespace Balancy::Models::Settings::Core {

// The flags sit beside the platform entries rather than inside them, so one value covers both
// platforms.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_MAXWATERFALL_DATA_FIELDS(X)           \
    X(Value, bool, EnableMultipleWaterfalls)                                   \
    X(Value, bool, EnableWaterfallShuffle)                                     \
    X(Held, Balancy::Models::Settings::Core::AdsMAXWaterfallPlatform, IOS)     \
    X(Held, Balancy::Models::Settings::Core::AdsMAXWaterfallPlatform, Android)

// MAX waterfalls.
class AdsMAXWaterfallData : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsMAXWaterfallData", BALANCY_MODELS_SETTINGS_CORE_ADS_MAXWATERFALL_DATA_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

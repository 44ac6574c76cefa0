/*
 * Leads to the MAX waterfalls through one Ref, from which the path runs by platform and then by ad
 * format to the single ad units.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/mediation/AdsMAXWaterfallData.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_ADS_MEDIATOR_MAX_FIELDS(X)                 \
    X(Ref, Balancy::Models::Settings::Core::AdsMAXWaterfallData, WaterfallData)

// The MAX mediator section.
class AdsMediatorMAX : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsMediatorMAX", BALANCY_MODELS_SETTINGS_CORE_ADS_MEDIATOR_MAX_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

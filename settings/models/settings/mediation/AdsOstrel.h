/*
 * Forms the Ostrel section as a thin wrapper whose one Ref leads to the app ids and banner timings
 * in AdsOstrelGeneral.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/mediation/AdsOstrelGeneral.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_ADS_OSTREL_FIELDS(X)              \
    X(Ref, Balancy::Models::Settings::Core::AdsOstrelGeneral, General)

// The Ostrel mediator section.
class AdsOstrel : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsOstrel", BALANCY_MODELS_SETTINGS_CORE_ADS_OSTREL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

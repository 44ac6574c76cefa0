/*
 * Splits the APS keys by platform, with Android and IOS each referring to an
 * AdsIronsourceAPSPlatform of the same shape.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/mediation/AdsIronsourceAPSPlatform.h"

namespace Balancy::Models::Settings::Core {

// Two rows may share a type because the third argument, the field name, tells them apart.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_IRONSOURCE_APSSETTINGS_FIELDS(X)      \
    X(Ref, Balancy::Models::Settings::Core::AdsIronsourceAPSPlatform, Android) \
    X(Ref, Balancy::Models::Settings::Core::AdsIronsourceAPSPlatform, IOS)

// APS keys per platform.
class AdsIronsourceAPSSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsIronsourceAPSSettings", BALANCY_MODELS_SETTINGS_CORE_ADS_IRONSOURCE_APSSETTINGS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

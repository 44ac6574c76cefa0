/*
 * Joins the two halves of the IronSource setup: the app keys in AdsIronsourceGeneral and the
 * per-platform APS keys in AdsIronsourceAPSSettings.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/mediation/AdsIronsourceAPSSettings.h"
#include "settings/models/settings/mediation/AdsIronsourceGeneral.h"

namespace Balancy::Models::Settings::Core {

// An APS key sits several steps down, for example APS, then Android, then BannerKey.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_MEDIATOR_IRONSOURCE_FIELDS(X)     \
    X(Ref, Balancy::Models::Settings::Core::AdsIronsourceGeneral, General) \
    X(Ref, Balancy::Models::Settings::Core::AdsIronsourceAPSSettings, APS)

// The IronSource mediator section.
class AdsMediatorIronsource : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsMediatorIronsource", BALANCY_MODELS_SETTINGS_CORE_ADS_MEDIATOR_IRONSOURCE_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

/*
 * Forms the cross-promotion section around one Held XPromoGeneral, which carries the actual
 * switches, probabilities and timers.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/game/XPromoGeneral.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_XPROMO_FIELDS(X)                \
    X(Held, Balancy::Models::Settings::Core::XPromoGeneral, General)

// The cross-promotion section.
class XPromo : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.XPromo", BALANCY_MODELS_SETTINGS_CORE_XPROMO_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

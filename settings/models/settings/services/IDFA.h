/*
 * Holds five independent flags for the tracking-consent prompt, covering whether it is on, how its
 * soft message behaves and whether it shows on an old OS.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_IDFA_FIELDS(X) \
    X(Value, bool, Enabled)                         \
    X(Value, bool, SoftForceAccept)                 \
    X(Value, bool, ShowSoftMessage)                 \
    X(Value, bool, UseVorlenStyleOnSoft)            \
    X(Value, bool, ShowOnOldOS)

// The tracking-consent prompt.
class IDFA : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.IDFA", BALANCY_MODELS_SETTINGS_CORE_IDFA_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

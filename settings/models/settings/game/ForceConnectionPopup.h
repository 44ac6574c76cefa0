/*
 * Holds an on/off flag and three separate thresholds, counted in sessions, boots and games, for
 * the popup that asks for a connection.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// Each row but the last ends in a backslash; a row added at the end needs one on the row before
// it.
#define BALANCY_MODELS_SETTINGS_CORE_FORCE_CONNECTION_POPUP_FIELDS(X) \
    X(Value, int32_t, ShowAfterXSessions)                             \
    X(Value, bool, Enabled)                                           \
    X(Value, int32_t, ShowAfterXBoots)                                \
    X(Value, int32_t, ShowAfterXGames)

// When play requires a connection.
class ForceConnectionPopup : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.ForceConnectionPopup", BALANCY_MODELS_SETTINGS_CORE_FORCE_CONNECTION_POPUP_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

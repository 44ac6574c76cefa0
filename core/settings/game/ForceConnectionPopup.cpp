/*
 * Implements the stored limits for requiring a connection; Enabled is separate from the counts,
 * and setting one leaves the others unchanged.
 */
#include "core/settings/game/ForceConnectionPopup.h"

#include <utility>

namespace VLGameSettings {

ForceConnectionPopup::~ForceConnectionPopup() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredForceConnectionPopup, Type, Name)
VLGAMESETTINGS_FORCE_CONNECTION_POPUP_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

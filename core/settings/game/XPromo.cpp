/*
 * Implements the stored cross-promotion settings; an unset NoFillCooldown is 0, which selects the
 * interstitial global cool-down.
 */
#include "core/settings/game/XPromo.h"

#include <utility>

namespace VLGameSettings {

XPromo::~XPromo() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredXPromo, Type, Name)
VLGAMESETTINGS_XPROMO_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

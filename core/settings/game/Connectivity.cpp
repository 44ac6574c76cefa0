/*
 * Implements the stored connection settings, which hold a single nested section.
 */
#include "core/settings/game/Connectivity.h"

#include <utility>

namespace VLGameSettings {

Connectivity::~Connectivity() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredConnectivity, Type, Name)
// The list qualifies the section's type because the getter of the same name hides it inside the
// class.
VLGAMESETTINGS_CONNECTIVITY_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

/*
 * Generates the stored attribution settings, nested event sections included, from the one list in
 * the header.
 */
#include "core/settings/services/AppsFlyer.h"

#include <utility>

namespace VLGameSettings {

AppsFlyer::~AppsFlyer() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAppsFlyer, Type, Name)
VLGAMESETTINGS_APPS_FLYER_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

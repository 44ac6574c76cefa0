/*
 * Defines the stored event entry, a name, a switch and whole-number values, by expanding the list
 * that also declares its fields.
 */
#include "core/settings/services/AppsFlyerCustomEvents.h"

#include <utility>

namespace VLGameSettings {

AppsFlyerCustomEvents::~AppsFlyerCustomEvents() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAppsFlyerCustomEvents, Type, Name)
VLGAMESETTINGS_APPS_FLYER_CUSTOM_EVENTS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

/*
 * Defines the stored upload settings from the header's property list, and the destructor of the
 * interface they implement.
 */
#include "core/settings/services/Analytics.h"

#include <utility>

namespace VLGameSettings {

Analytics::~Analytics() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAnalytics, Type, Name)
VLGAMESETTINGS_ANALYTICS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

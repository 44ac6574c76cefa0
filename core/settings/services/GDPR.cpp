/*
 * Defines the stored consent-form settings by expanding the header's property list with the stored
 * class's name.
 */
#include "core/settings/services/GDPR.h"

#include <utility>

namespace VLGameSettings {

GDPR::~GDPR() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredGDPR, Type, Name)
VLGAMESETTINGS_GDPR_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

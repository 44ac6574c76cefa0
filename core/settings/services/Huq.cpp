/*
 * Defines the stored switch and country list from the header's properties, beside the interface's
 * destructor.
 */
#include "core/settings/services/Huq.h"

#include <utility>

namespace VLGameSettings {

Huq::~Huq() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredHuq, Type, Name)
VLGAMESETTINGS_HUQ_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

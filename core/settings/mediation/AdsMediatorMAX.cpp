/*
 * Generates the stored mediator's definitions from a property list whose single entry is the
 * nested waterfall section.
 */
#include "core/settings/mediation/AdsMediatorMAX.h"

#include <utility>

namespace VLGameSettings {

AdsMediatorMAX::~AdsMediatorMAX() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsMediatorMAX, Type, Name)
VLGAMESETTINGS_ADS_MEDIATOR_MAX_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

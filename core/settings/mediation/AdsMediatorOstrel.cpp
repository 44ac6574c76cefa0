/*
 * Defines the stored mediator's text and 64-bit millisecond properties from the header's list,
 * next to the interface's destructor.
 */
#include "core/settings/mediation/AdsMediatorOstrel.h"

#include <utility>

namespace VLGameSettings {

AdsMediatorOstrel::~AdsMediatorOstrel() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsMediatorOstrel, Type, Name)
VLGAMESETTINGS_ADS_MEDIATOR_OSTREL_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

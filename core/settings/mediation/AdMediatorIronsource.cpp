/*
 * Expands the mediator's property list once to define the stored class's members, and holds the
 * interface's out-of-line destructor.
 */
#include "core/settings/mediation/AdMediatorIronsource.h"

#include <utility>

namespace VLGameSettings {

AdMediatorIronsource::~AdMediatorIronsource() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdMediatorIronsource, Type, Name)
VLGAMESETTINGS_AD_MEDIATOR_IRONSOURCE_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

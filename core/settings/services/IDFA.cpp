/*
 * Defines the stored prompt switches, all of them bool, through one expansion of the header's
 * list.
 */
#include "core/settings/services/IDFA.h"

#include <utility>

namespace VLGameSettings {

IDFA::~IDFA() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredIDFA, Type, Name)
VLGAMESETTINGS_IDFA_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

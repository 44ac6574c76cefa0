/*
 * Defines the stored pair of form sections; the list qualifies their types because each property
 * shares its type's name.
 */
#include "core/settings/services/UserConsentForms.h"

#include <utility>

namespace VLGameSettings {

UserConsentForms::~UserConsentForms() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredUserConsentForms, Type, Name)
VLGAMESETTINGS_USER_CONSENT_FORMS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings

/*
 * Brings the two consent models, GDPR and IDFA, together in one section with a Ref to each.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/services/GDPR.h"
#include "settings/models/settings/services/IDFA.h"

namespace Balancy::Models::Settings::Core {

// Both fields have the names of their types, so the namespace prefix keeps type and field apart.
#define BALANCY_MODELS_SETTINGS_CORE_USER_CONSENT_FORMS_FIELDS(X) \
    X(Ref, Balancy::Models::Settings::Core::GDPR, GDPR)           \
    X(Ref, Balancy::Models::Settings::Core::IDFA, IDFA)

// The consent section.
class UserConsentForms : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.UserConsentForms", BALANCY_MODELS_SETTINGS_CORE_USER_CONSENT_FORMS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

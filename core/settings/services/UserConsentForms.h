#pragma once

#include "core/settings/services/GDPR.h"
#include "core/settings/GameSettingsProperties.h"
#include "core/settings/services/IDFA.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_USER_CONSENT_FORMS_PROPERTIES(X) \
    X(Section<VLGameSettings::GDPR>, GDPR)              \
    X(Section<VLGameSettings::IDFA>, IDFA)

// The consent forms. Read-only once built.
class UserConsentForms {
public:
    virtual ~UserConsentForms();

    VLGAMESETTINGS_USER_CONSENT_FORMS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// UserConsentForms over plain stored values, each at its type's default until set.
class StoredUserConsentForms : public UserConsentForms {
public:
    VLGAMESETTINGS_USER_CONSENT_FORMS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_USER_CONSENT_FORMS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings

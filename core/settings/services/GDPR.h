#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// EuCountries: region codes that need the consent form.
#define VLGAMESETTINGS_GDPR_PROPERTIES(X) \
    X(bool, Enabled)                      \
    X(List<Text>, EuCountries)            \
    X(Text, PrivacyPolicyLink)

// The consent form. Read-only once built.
class GDPR {
public:
    virtual ~GDPR();

    VLGAMESETTINGS_GDPR_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// GDPR over plain stored values, each at its type's default until set.
class StoredGDPR : public GDPR {
public:
    VLGAMESETTINGS_GDPR_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_GDPR_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings

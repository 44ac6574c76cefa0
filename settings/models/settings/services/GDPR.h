/*
 * Holds the consent form's switch, its privacy policy link and a list of strings for the countries
 * that count as EU ones.
 */
#pragma once

#include <string>
#include <vector>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_GDPR_FIELDS(X) \
    X(Value, bool, Enabled)                         \
    X(Value, std::vector<std::string>, EuCountries) \
    X(Value, std::string, PrivacyPolicyLink)

// The consent form.
class GDPR : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.GDPR", BALANCY_MODELS_SETTINGS_CORE_GDPR_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core

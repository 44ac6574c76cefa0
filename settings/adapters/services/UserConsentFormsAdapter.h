#pragma once

#include <memory>
#include <string>

#include "core/settings/services/UserConsentForms.h"
#include "settings/models/settings/services/UserConsentForms.h"

namespace VLGameSettings {

// The consent forms: only nested sections.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class UserConsentFormsAdapter : public StoredUserConsentForms {
public:
    using SectionType = UserConsentForms;
    using Model = Balancy::Models::Settings::Core::UserConsentForms;

    explicit UserConsentFormsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

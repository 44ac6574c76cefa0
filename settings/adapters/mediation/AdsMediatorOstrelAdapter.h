#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsMediatorOstrel.h"
#include "settings/models/settings/mediation/AdsOstrel.h"

namespace VLGameSettings {

// The Ostrel mediator, from the General part of the AdsOstrel model.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class AdsMediatorOstrelAdapter : public StoredAdsMediatorOstrel {
public:
    using SectionType = AdsMediatorOstrel;
    using Model = Balancy::Models::Settings::Core::AdsOstrel;

    explicit AdsMediatorOstrelAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsMediatorMAX.h"
#include "settings/models/settings/mediation/AdsMediatorMAX.h"

namespace VLGameSettings {

// The MAX mediator: only its waterfall data.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class AdsMediatorMAXAdapter : public StoredAdsMediatorMAX {
public:
    using SectionType = AdsMediatorMAX;
    using Model = Balancy::Models::Settings::Core::AdsMediatorMAX;

    explicit AdsMediatorMAXAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

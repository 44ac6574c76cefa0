#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdMediatorIronsource.h"
#include "settings/models/settings/mediation/AdsMediatorIronsource.h"

namespace VLGameSettings {

// The IronSource mediator: the APS keys, then the app keys of its General part.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class AdsMediatorIronsourceAdapter : public StoredAdMediatorIronsource {
public:
    using SectionType = AdMediatorIronsource;
    using Model = Balancy::Models::Settings::Core::AdsMediatorIronsource;

    explicit AdsMediatorIronsourceAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

#pragma once

#include <memory>
#include <string>

#include "core/settings/game/XPromo.h"
#include "settings/models/settings/game/XPromo.h"

namespace VLGameSettings {

// The cross-promotion and ad-testing switches, from the General part held in the XPromo model.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class XPromoAdapter : public StoredXPromo {
public:
    using SectionType = XPromo;
    using Model = Balancy::Models::Settings::Core::XPromo;

    explicit XPromoAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

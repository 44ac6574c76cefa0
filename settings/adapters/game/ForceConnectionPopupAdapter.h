#pragma once

#include <memory>
#include <string>

#include "core/settings/game/ForceConnectionPopup.h"
#include "settings/models/settings/game/ForceConnectionPopup.h"

namespace VLGameSettings {

// When play requires a network connection.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class ForceConnectionPopupAdapter : public StoredForceConnectionPopup {
public:
    using SectionType = ForceConnectionPopup;
    using Model = Balancy::Models::Settings::Core::ForceConnectionPopup;

    explicit ForceConnectionPopupAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

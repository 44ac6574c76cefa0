#pragma once

#include <memory>
#include <string>

#include "core/settings/services/Huq.h"
#include "settings/models/settings/services/Huq.h"

namespace VLGameSettings {

// The location SDK: on or off, and the regions it may run in.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class HuqAdapter : public StoredHuq {
public:
    using SectionType = Huq;
    using Model = Balancy::Models::Settings::Core::Huq;

    explicit HuqAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

#pragma once

#include <memory>
#include <string>

#include "core/settings/services/IDFA.h"
#include "settings/models/settings/services/IDFA.h"

namespace VLGameSettings {

// The tracking-consent prompt and its soft pre-prompt.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class IDFAAdapter : public StoredIDFA {
public:
    using SectionType = IDFA;
    using Model = Balancy::Models::Settings::Core::IDFA;

    explicit IDFAAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

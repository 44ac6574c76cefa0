#pragma once

#include <memory>
#include <string>

#include "core/settings/services/GDPR.h"
#include "settings/models/settings/services/GDPR.h"

namespace VLGameSettings {

// The consent form and the regions that need it.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class GDPRAdapter : public StoredGDPR {
public:
    using SectionType = GDPR;
    using Model = Balancy::Models::Settings::Core::GDPR;

    explicit GDPRAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

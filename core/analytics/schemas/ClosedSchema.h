#pragma once

#include "core/analytics/schemas/BaseSchema.h"

namespace VLAnalytics::Analytics {

// A one-shot event: the sender hands it to the analytics hub at once.
class ClosedSchema : public BaseSchema {
public:
    ~ClosedSchema() override;

protected:
    ClosedSchema() = default;
};

}  // namespace VLAnalytics::Analytics

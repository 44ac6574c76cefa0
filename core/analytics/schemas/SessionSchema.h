#pragma once

#include <cstdint>

#include "core/analytics/schemas/ClosedSchema.h"

namespace VLAnalytics::Analytics {

// "app_session": a play session started (resume) or ended (pause).
class SessionSchema : public ClosedSchema {
public:
    enum class State : int32_t { STARTED = 0, ENDED = 1 };

    explicit SessionSchema(State state);
    ~SessionSchema() override;
};

}  // namespace VLAnalytics::Analytics

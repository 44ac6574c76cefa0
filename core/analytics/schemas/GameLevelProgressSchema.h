#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/analytics/schemas/ClosedSchema.h"

namespace VLAnalytics::Analytics {

// "game_level_progress": a stage started, completed, failed or was quit, with
// the attempt number of its level. Completions and failures also carry the
// stage's play time, its ad time and its average frame rate.
class GameLevelProgressSchema : public ClosedSchema {
public:
    enum class ProgressState : int32_t { START = 0, COMPLETE = 1, FAIL = 2, QUIT = 3 };

    static constexpr const char* EVENT_NAME = "game_level_progress";

    // Durations in milliseconds; an empty stage id is not sent.
    GameLevelProgressSchema(int32_t level, int32_t stage, ProgressState state, int32_t attemptCount,
                            const std::string& stageId, int64_t levelProgressDuration,
                            int64_t levelAdWatchedDuration);
    ~GameLevelProgressSchema() override;

    // "START", "COMPLETE", ...; "UNKNOWN" for values outside the enumeration.
    static std::string_view StateName(ProgressState state);
    // The name in lower case, as sent in "game_stage_context".
    static std::string ContextName(ProgressState state);
};

}  // namespace VLAnalytics::Analytics

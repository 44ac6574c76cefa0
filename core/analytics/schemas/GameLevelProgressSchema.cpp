/*
 * Builds a complete stage event in the constructor: level, stage, attempt number and state come
 * first, then the stage id if there is one, and the timing figures only for a stage that ran to a
 * result. The text for the state comes from ContextName, which lowers the name given by StateName,
 * so both spellings depend on one switch.
 */
#include "core/analytics/schemas/GameLevelProgressSchema.h"

#include <cctype>

#include "core/analytics/AnalyticsCommonParameters.h"

namespace VLAnalytics::Analytics {

namespace P = AnalyticParameterTypes;

GameLevelProgressSchema::GameLevelProgressSchema(int32_t level, int32_t stage, ProgressState state,
                                                 int32_t attemptCount, const std::string& stageId,
                                                 int64_t levelProgressDuration, int64_t levelAdWatchedDuration) {
    m_eventName = EVENT_NAME;
    SetDictValue(P::GameLevelValue, Value(level));
    SetDictValue(P::GameStageValue, Value(stage));
    SetDictValue(P::GameStageContext, Value(ContextName(state)));
    SetDictValue(P::GameStageCount, Value(attemptCount));
    SetIfNotEmpty(P::GameStageID, stageId);
    // START and QUIT carry no timing figures, so the two duration arguments are ignored for them.
    if (state == ProgressState::COMPLETE || state == ProgressState::FAIL) {
        SetDictValue(P::AppPlayTime, Value(levelProgressDuration));
        SetDictValue(P::AppAdTime, Value(levelAdWatchedDuration));
        SetDictValue(P::AppFrameRate, Value(AnalyticsCommonParameters::StageAverageFrameRate()));
    }
}

GameLevelProgressSchema::~GameLevelProgressSchema() = default;

std::string_view GameLevelProgressSchema::StateName(ProgressState state) {
    switch (state) {
        case ProgressState::START: return "START";
        case ProgressState::COMPLETE: return "COMPLETE";
        case ProgressState::FAIL: return "FAIL";
        case ProgressState::QUIT: return "QUIT";
    }
    return "UNKNOWN";
}

std::string GameLevelProgressSchema::ContextName(ProgressState state) {
    std::string name(StateName(state));
    // tolower is undefined for negative values other than EOF, so a plain char must become
    // unsigned first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace VLAnalytics::Analytics

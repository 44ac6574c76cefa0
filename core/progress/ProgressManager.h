#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/schemas/GameLevelProgressSchema.h"

namespace ZUDiru::Stats {
class UseStatsManager;
}

namespace VLGameCore::Progress {

// Where the player is: the current level and stage, kept in save data and
// advanced when a stage is completed. Every start, completion, failure and
// quit of a stage goes to analytics as a level-progress event with the attempt
// number, the play time and the time spent in full-screen ads during the
// stage. Play time excludes the time in the background. Main thread only.
//
// A stage or level number below 0 stands for the current one; the score is
// only logged.
class ProgressManager {
public:
    using ProgressState = VLAnalytics::Analytics::GameLevelProgressSchema::ProgressState;

    // Reads the saved indices (and those of the older key names).
    ProgressManager();
    ~ProgressManager();
    ProgressManager(const ProgressManager&) = delete;
    ProgressManager& operator=(const ProgressManager&) = delete;

    void StartStage(int32_t stageNumber, int32_t levelNumber, const std::string& levelId);
    // True when the completed stage was the level's last. Without a running
    // stage nothing changes and the answer is false.
    bool CompleteStage(int32_t levelSize, int32_t score, int32_t stageNumber, const std::string& levelId);
    void FailStage(int32_t score, int32_t stageNumber, const std::string& levelId);
    // Reports the totals of the last stage end; changes nothing.
    void QuitStage(int32_t score, int32_t stageNumber, const std::string& levelId);
    // The player left the running stage: it ends like a failure (totals, the
    // durations restart at the next start) but is reported as a quit, and no
    // stage-failed event is raised. Without a running stage nothing happens.
    void LeaveStage(int32_t score, int32_t stageNumber, const std::string& levelId);
    void OverrideLevel(int32_t level);
    void OverrideStage(int32_t stage);
    void DoOnApplicationPause(bool pause);

    bool IsStageActive() const { return m_stageStarted; }
    int32_t CurrentLevel() const { return m_currentLevel; }
    int32_t CurrentStage() const { return m_currentStage; }
    int32_t LastActiveLevel() const { return m_lastActiveLevel; }
    int32_t LastActiveStage() const { return m_lastActiveStage; }

private:
    static int64_t MonotonicNow();
    ZUDiru::Stats::UseStatsManager* UseStats();
    void OnAdDisplayedDuration(int64_t duration);
    void CalculateTotalLevelProgressAndAdWatchedDuration();
    void SendLevelProgressEvent(int32_t level, int32_t stage, ProgressState state, int64_t levelProgressDuration,
                                int64_t levelAdWatchedDuration, int32_t score, const std::string& levelId);
    int32_t GetLevelAttemptCount(const std::string& levelId, ProgressState state);

    int32_t m_currentLevel = 0;
    int32_t m_currentStage = 0;
    int32_t m_lastActiveLevel = 0;
    int32_t m_lastActiveStage = 0;

    // Stamps are device time (epoch ms) for the log; durations (ms) are
    // measured on the monotonic twins, so a device clock change does not bend them.
    int64_t m_levelStartTime = 0;
    int64_t m_levelStartMono = 0;
    int64_t m_levelDurationUntilPause = 0;
    int64_t m_levelProgressTime = 0;
    int64_t m_totalLevelAdWatchedDuration = 0;
    int64_t m_totalLevelProgressDuration = 0;
    int64_t m_lastSavedLevelAdWatchedDuration = 0;
    int64_t m_lastSavedLevelProgressDuration = 0;
    // Ad time reported since the last save.
    int64_t m_adWatchedDurationPerLevel = 0;

    bool m_stageStarted = false;
    std::string m_currentLevelId;
    ZUDiru::Stats::UseStatsManager* m_useStatsManager = nullptr;
    uint64_t m_adDurationToken = 0;
};

}  // namespace VLGameCore::Progress

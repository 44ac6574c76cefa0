/*
 * Keeps the player's level and stage, measures how long each stage is played, and reports starts,
 * completions, failures and quits. StartStage opens a stage; DoOnApplicationPause adds the time
 * played so far to save data and restarts the clock on resume; CompleteStage, FailStage and
 * LeaveStage close it through CalculateTotalLevelProgressAndAdWatchedDuration, which has to run
 * before the analytics event that carries the totals. m_stageStarted marks a running stage, and
 * the saved LAST_STAGE_COMPLETED flag tells the next StartStage whether the saved durations are
 * finished with.
 */
#include "core/progress/ProgressManager.h"

#include <cmath>
#include <memory>

#include "core/facade/AnalyticsAccess.h"
#include "core/save/buckets/sdk/BucketGameCore.h"
#include "core/facade/CoreAccess.h"
#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/debug/SharedSystems.h"
#include "core/time/TimeUtils.h"
#include "core/facade/Umbrella.h"
#include "core/stats/UseStatsManager.h"
#include "engine/runtime/Log.h"
#include "engine/time/Time.h"
#include "platform/store/Prefs.h"

namespace VLGameCore::Progress {

using Events::GameCoreEvents;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketGameCore;
using ZUDiru::Utils::TimeUtils;
using Schema = VLAnalytics::Analytics::GameLevelProgressSchema;

namespace {

constexpr int32_t kChannel = SharedSystems::GAME_CORE;
// Flat preference keys of the version before save buckets.
constexpr const char* OLD_LEVEL_KEY = "progress_manager_level";
constexpr const char* OLD_STAGE_KEY = "progress_manager_stage";

void Log(const std::string& text) { Debugger::Log(text, kChannel); }

// Without the core object the getters return their defaults and the setters do nothing, so
// progress then lives in memory for this run.
int32_t GetInt(const char* key, int32_t defaultValue = 0, const std::string& subKey = "") {
    Umbrella::CoreAccess* core = Umbrella::Core();
    return core ? core->GetInt(key, defaultValue, subKey) : defaultValue;
}
int64_t GetLong(const char* key) {
    Umbrella::CoreAccess* core = Umbrella::Core();
    return core ? core->GetLong(key, 0) : 0;
}
void SetInt(const char* key, int32_t value) {
    if (Umbrella::CoreAccess* core = Umbrella::Core()) core->SetInt(key, value);
}
void SetLong(const char* key, int64_t value) {
    if (Umbrella::CoreAccess* core = Umbrella::Core()) core->SetLong(key, value);
}
void SetBool(const char* key, bool value) {
    if (Umbrella::CoreAccess* core = Umbrella::Core()) core->SetBool(key, value);
}

// The older version's index, or 0 when it left none.
int32_t OldIndex(const char* key) {
    std::shared_ptr<platform::IPreferenceStore> store = platform::Prefs::Store();
    return store && store->HasKey(key) ? store->GetInt(key, 0) : 0;
}

std::string StateText(Schema::ProgressState state) { return std::string(Schema::StateName(state)); }

}  // namespace

ProgressManager::ProgressManager() {
    m_currentLevel = GetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX);
    m_currentStage = GetInt(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX);
    m_useStatsManager = UseStats();

    const int32_t oldLevel = OldIndex(OLD_LEVEL_KEY);
    const int32_t oldStage = OldIndex(OLD_STAGE_KEY);
    // The old indices are taken over only when they are ahead. Saved 0/0 with old 3/2 becomes
    // level 3, then stage 2, since the levels now match; saved 4/0 with old 3/2 stays as it is,
    // because stage 2 belonged to an earlier level.
    if (m_currentLevel < oldLevel) OverrideLevel(oldLevel);
    if (m_currentStage < oldStage && oldLevel == m_currentLevel) OverrideStage(oldStage);

    m_lastActiveLevel = GetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX);
    m_lastActiveStage = GetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX);

    m_adDurationToken = ZUDiru::Stats::UseStatsManager::OnAdDisplayedDurationEvent.Subscribe(
        [this](int64_t duration) { OnAdDisplayedDuration(duration); }, this);
}

ProgressManager::~ProgressManager() {
    ZUDiru::Stats::UseStatsManager::OnAdDisplayedDurationEvent.Unsubscribe(m_adDurationToken);
}

int64_t ProgressManager::MonotonicNow() {
    // Seconds become whole milliseconds, rounded to the nearest: 12.3456 gives 12346. The reading
    // counts from start-up, so it is good for differences within one run and must not be saved as
    // a point in time.
    return static_cast<int64_t>(std::llround(engine::Time::realtimeSinceStartup() * 1000.0));
}

ZUDiru::Stats::UseStatsManager* ProgressManager::UseStats() {
    // Looked up again on each call until it is found, as the core object may not exist yet when
    // the constructor asks.
    if (!m_useStatsManager)
        if (Umbrella::CoreAccess* core = Umbrella::Core()) m_useStatsManager = core->GetUseStats();
    return m_useStatsManager;
}

// Every finished full-screen ad adds to the stage's ad time.
void ProgressManager::OnAdDisplayedDuration(int64_t duration) {
    // Held in memory until a pause adds it to save data or the end of the stage totals it;
    // StartStage sets it back to 0.
    m_adWatchedDurationPerLevel += duration;
    Log("Current level ad watched duration : " + std::to_string(m_adWatchedDurationPerLevel));
}

void ProgressManager::OverrideLevel(int32_t level) {
    // Memory and save data change together. The value is taken as given, so a lower level is
    // accepted too, and no game event is sent.
    m_currentLevel = level;
    SetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, level);
    Log("OverrideLevel() newLevel: " + std::to_string(level));
}

void ProgressManager::OverrideStage(int32_t stage) {
    m_currentStage = stage;
    SetInt(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX, stage);
    Log("OverrideStage() newStage: " + std::to_string(stage));
}

void ProgressManager::StartStage(int32_t stageNumber, int32_t levelNumber, const std::string& levelId) {
    // The saved durations belong to the stage until it ends. A stage cut off by
    // a process end has not ended, so the next run's start carries on from them;
    // only a start after a completion or failure begins from zero.
    if (Umbrella::CoreAccess* core = Umbrella::Core();
        core && core->GetBool(BucketGameCore::LAST_STAGE_COMPLETED, false)) {
        SetLong(BucketGameCore::CURRENT_LEVEL_DURATION, 0);
        SetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION, 0);
        SetBool(BucketGameCore::LAST_STAGE_COMPLETED, false);
    }

    m_stageStarted = true;
    m_totalLevelProgressDuration = 0;
    m_adWatchedDurationPerLevel = 0;
    m_levelDurationUntilPause = 0;
    m_levelProgressTime = 0;

    // A negative number means the current position. A number that is given goes to the log and the
    // analytics event, while the saved position still follows m_currentLevel and m_currentStage.
    if (stageNumber < 0) stageNumber = m_currentStage;
    if (levelNumber < 0) levelNumber = m_currentLevel;

    m_lastSavedLevelProgressDuration = GetLong(BucketGameCore::CURRENT_LEVEL_DURATION);
    m_lastSavedLevelAdWatchedDuration = GetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION);
    Log("StartStage() last saved level duration : " + std::to_string(m_lastSavedLevelProgressDuration) +
        ", last saved level ad watched duration : " + std::to_string(m_lastSavedLevelAdWatchedDuration));
    m_levelStartTime = TimeUtils::GetEpochTimeMills();
    m_levelStartMono = MonotonicNow();

    // Records the stage being played separately from the position: after stage 4 is completed the
    // current stage is 5, while the last active one is still 4 until the next start.
    m_lastActiveLevel = m_currentLevel;
    m_lastActiveStage = m_currentStage;
    SetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX, m_lastActiveStage);
    SetInt(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX, m_lastActiveLevel);

    Log("StartStage() level: " + std::to_string(levelNumber) + ", stage " + std::to_string(stageNumber) + ", " +
        "level start time " + std::to_string(m_levelStartTime));

    SendLevelProgressEvent(levelNumber, stageNumber, ProgressState::START, 0, 0, -1, levelId);
    GameCoreEvents::SendGameStageStartedEvent();
}

void ProgressManager::CalculateTotalLevelProgressAndAdWatchedDuration() {
    m_levelProgressTime = TimeUtils::GetEpochTimeMills();
    m_totalLevelAdWatchedDuration =
        GetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION) + m_adWatchedDurationPerLevel;
    // Adds three parts: time since the start or last resume, time saved at earlier pauses, and ad
    // time. With 40000 ms running, 60000 saved, and ads of 3000 new plus 2000 saved, the ad total
    // is 5000 and the progress total 105000.
    m_totalLevelProgressDuration = (MonotonicNow() - m_levelStartMono) +
                                   GetLong(BucketGameCore::CURRENT_LEVEL_DURATION) + m_totalLevelAdWatchedDuration;
    // The saved durations are left in place; this flag makes the next StartStage clear them.
    SetBool(BucketGameCore::LAST_STAGE_COMPLETED, true);
    Log("CalculateTotalLevelProgressAndAdWatchedDuration() Level progress Time : " +
        std::to_string(m_levelProgressTime) + ", Level start time : " + std::to_string(m_levelStartTime) +
        ", Total level ad watched duration : " + std::to_string(m_totalLevelAdWatchedDuration) +
        ", Total level progress duration : " + std::to_string(m_totalLevelProgressDuration));
}

bool ProgressManager::CompleteStage(int32_t levelSize, int32_t score, int32_t stageNumber,
                                    const std::string& levelId) {
    // A completion without a running stage (a repeated call) must not advance
    // the player a second time.
    if (!m_stageStarted) {
        Debugger::Warning("CompleteStage() called without a started stage; ignored. level: " +
                              std::to_string(m_currentLevel) + ", stage " + std::to_string(m_currentStage),
                          kChannel);
        return false;
    }
    // Kept now because OverrideLevel below may raise m_currentLevel, and the event has to name the
    // level that was played; stageNumber is fixed before the advance for the same reason.
    const int32_t completedLevel = m_currentLevel;
    if (stageNumber < 0) stageNumber = m_currentStage;
    m_stageStarted = false;

    Log("CompleteStage() completed level: " + std::to_string(completedLevel) + ", completed stage " +
        std::to_string(stageNumber) + ", level size: " + std::to_string(levelSize) + ", " +
        "score: " + std::to_string(score));

    CalculateTotalLevelProgressAndAdWatchedDuration();
    // The advance counts from m_currentStage even when the caller passed a stageNumber. It comes
    // before the stage event, so listeners find the new position already set.
    OverrideStage(m_currentStage + 1);
    GameCoreEvents::SendGameStageCompletedEvent();

    bool levelCompleted = false;
    // Stages count from 0: with levelSize 3, finishing stage 2 makes the index 3, so the stage
    // goes back to 0 and the level rises by one. A levelSize of 0 or less keeps the level as it
    // is.
    if (levelSize > 0 && m_currentStage >= levelSize) {
        Log("CompleteStage() All level stages are completed");
        OverrideStage(0);
        OverrideLevel(m_currentLevel + 1);
        GameCoreEvents::SendLevelCompletedEvent();
        levelCompleted = true;
    }

    SendLevelProgressEvent(completedLevel, stageNumber, ProgressState::COMPLETE, m_totalLevelProgressDuration,
                           m_totalLevelAdWatchedDuration, score, levelId);
    return levelCompleted;
}

// The position stays put, so a next StartStage given negative numbers repeats the same stage. The
// time is closed as for a completion, and the following attempt is timed from zero.
void ProgressManager::FailStage(int32_t score, int32_t stageNumber, const std::string& levelId) {
    if (stageNumber < 0) stageNumber = m_currentStage;
    m_stageStarted = false;
    Log("FailStage() level: " + std::to_string(m_currentLevel) + ", stage " + std::to_string(stageNumber) +
        ", score: " + std::to_string(score));
    CalculateTotalLevelProgressAndAdWatchedDuration();
    GameCoreEvents::SendGameStageFailedEvent();
    SendLevelProgressEvent(m_currentLevel, stageNumber, ProgressState::FAIL, m_totalLevelProgressDuration,
                           m_totalLevelAdWatchedDuration, score, levelId);
}

// Reports a quit without ending the stage: m_stageStarted and the clock stay as they are, and the
// durations sent are the stored totals as they stand. LeaveStage is the call that ends the stage.
void ProgressManager::QuitStage(int32_t score, int32_t stageNumber, const std::string& levelId) {
    if (stageNumber < 0) stageNumber = m_currentStage;
    Log("QuitStage() level: " + std::to_string(m_currentLevel) + ", stage " + std::to_string(stageNumber) +
        ", score: " + std::to_string(score));
    SendLevelProgressEvent(m_currentLevel, stageNumber, ProgressState::QUIT, m_totalLevelProgressDuration,
                           m_totalLevelAdWatchedDuration, score, levelId);
}

void ProgressManager::LeaveStage(int32_t score, int32_t stageNumber, const std::string& levelId) {
    // Nothing is sent when no stage runs, so leaving after a completion or failure does not report
    // a second end.
    if (!m_stageStarted) return;
    if (stageNumber < 0) stageNumber = m_currentStage;
    m_stageStarted = false;
    Log("LeaveStage() level: " + std::to_string(m_currentLevel) + ", stage " + std::to_string(stageNumber) +
        ", score: " + std::to_string(score));
    CalculateTotalLevelProgressAndAdWatchedDuration();
    SendLevelProgressEvent(m_currentLevel, stageNumber, ProgressState::QUIT, m_totalLevelProgressDuration,
                           m_totalLevelAdWatchedDuration, score, levelId);
}

void ProgressManager::DoOnApplicationPause(bool pause) {
    if (!m_stageStarted) return;
    const int64_t now = TimeUtils::GetEpochTimeMills();
    if (pause) {
        // The part played so far goes to save data, so it survives a process end.
        m_levelDurationUntilPause = MonotonicNow() - m_levelStartMono;
        Log("SaveLevelProgressOnPause() pauseTimeStamp : " + std::to_string(now) + ", " +
            "level duration until pause : " + std::to_string(m_levelDurationUntilPause));
        const int64_t levelDuration = GetLong(BucketGameCore::CURRENT_LEVEL_DURATION) + m_levelDurationUntilPause;
        const int64_t adDuration =
            GetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION) + m_adWatchedDurationPerLevel;
        SetLong(BucketGameCore::CURRENT_LEVEL_DURATION, levelDuration);
        SetLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION, adDuration);
        Log("SaveLevelProgressOnPause() saved level duration : " + std::to_string(levelDuration) +
            ", saved level ad watched duration : " + std::to_string(adDuration));
        // This ad time is now part of the saved sum; kept here it would be counted twice when the
        // stage ends.
        m_adWatchedDurationPerLevel = 0;
    } else {
        // The background time is not play time.
        m_levelStartTime = now;
        // The stretch before the pause is already saved, so the clock has to start afresh; each
        // pause therefore needs its resume before the next pause.
        m_levelStartMono = MonotonicNow();
        Log("Level Resume Time after pause :" + std::to_string(m_levelStartTime));
    }
}

void ProgressManager::SendLevelProgressEvent(int32_t level, int32_t stage, ProgressState state,
                                             int64_t levelProgressDuration, int64_t levelAdWatchedDuration,
                                             int32_t score, const std::string& levelId) {
    (void)score;  // logged by the callers, never sent
    engine::Log::Message("[USERSTATS] SendLevelProgressEvent   level: " + std::to_string(level) +
                         " , stage: " + std::to_string(stage) + " state: " + StateText(state) +
                         " levelId: " + levelId);
    // Taken before the analytics check, because it also saves the attempt: the count goes on even
    // when no event can be sent.
    const int32_t attemptCount = GetLevelAttemptCount(levelId, state);
    Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics();
    if (!analytics) {
        Debugger::Warning("SendLevelProgressEvent() no analytics; the level-progress event is not sent", kChannel);
        return;
    }
    analytics->AddEvent(
        Schema(level, stage, state, attemptCount, levelId, levelProgressDuration, levelAdWatchedDuration));
}

// Finds the attempt number for an event and, for START, saves the raised one. It needs the stats
// manager and a level id; without either the answer is 0 and no count is saved.
int32_t ProgressManager::GetLevelAttemptCount(const std::string& levelId, ProgressState state) {
    ZUDiru::Stats::UseStatsManager* useStats = UseStats();
    if (!useStats) return 0;

    m_currentLevelId = useStats->GetLevelClientIDFromBucket();
    Log("[USERSTATS] [PROGRESS] GetLevelAttemptCount() levelId: " + levelId + ", state: " + StateText(state) +
        ", current level id: " + m_currentLevelId);

    if (levelId.empty()) {
        Log("[USERSTATS] [PROGRESS] Provided level id is empty. Skipping progress. ");
        return 0;
    }
    if (m_currentLevelId.empty()) {
        useStats->SetLevelClientID(levelId);
        m_currentLevelId = "";
        Log("[USERSTATS] [PROGRESS] current level id is empty. Assuming this is fresh game install.");
    }
    if (levelId != m_currentLevelId) {
        const int32_t saved = useStats->GetLevelAttemptCount(levelId);
        Log("[USERSTATS] [PROGRESS] GetLevelAttemptCount() New Level Has been started. levelAttempt: 0, level id: " +
            levelId + ", saved level attempt: " + std::to_string(saved));
        // A negative count is treated as no attempt yet: -1 is stored and returned as 0, whatever
        // the state, and the method ends here.
        if (saved < 0) {
            useStats->SaveGameSessionValues(levelId, saved + 1);
            return saved + 1;
        }
        m_currentLevelId = levelId;
    }

    int32_t count = useStats->GetLevelAttemptCount(m_currentLevelId);
    if (state != ProgressState::START) {
        Log("[USERSTATS] [PROGRESS] GetLevelAttemptCount() The level has not started. Skipping level attempt count "
            "check. levelAttempt: " +
            std::to_string(count) + ", level id: " + m_currentLevelId);
        return count;
    }
    // A START with 2 saved stores and returns 3; the later completion or failure then reports 3
    // too, as only START gets this far.
    count += 1;
    useStats->SaveGameSessionValues(m_currentLevelId, count);
    Log("[USERSTATS] [PROGRESS] Recorded new attempt. levelAttempt: " + std::to_string(count) +
        ", level id: " + m_currentLevelId);
    return count;
}

}  // namespace VLGameCore::Progress

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdType.h"
#include "core/stats/TimeEvent.h"
#include "engine/runtime/Event.h"

namespace VLGameSettings {
class GameSettings;
}
namespace ZUDiru::SaveData {
class SaveDataManager;
}
namespace ZUDiru::LowEndDeviceTests {
class BandwidthTest;
class FramerateTest;
class MemoryInfoTest;
}  // namespace ZUDiru::LowEndDeviceTests

namespace ZUDiru::Stats {

// Usage statistics of the install: boots, sessions, plays, install time and
// versions (saved), the current session's gameplay and full-screen-ad time
// with its timeline (in memory), the level in progress, and the low-end
// device tests. Saved stamps are device time (ms since 1970, UTC); durations
// within the run are measured on the monotonic clock, so a change of the
// device clock does not bend them. Main thread only.
class UseStatsManager {
public:
    // Raised with the duration (ms) of every full-screen ad that finishes.
    static engine::Event<int64_t> OnAdDisplayedDurationEvent;
    static void SendAdDisplayedDurationEvent(int64_t duration);

    UseStatsManager();
    ~UseStatsManager();
    UseStatsManager(const UseStatsManager&) = delete;
    UseStatsManager& operator=(const UseStatsManager&) = delete;

    // Sources that tests may replace before Initialise. Empty sources
    // restore the defaults: the build version, the analytics hub's session
    // id, and the switch of the facade's current settings tree.
    void SetApplicationVersionSource(std::function<std::string()> source);
    void SetSessionIdSource(std::function<std::string()> source);
    void SetDeviceTestSwitchSource(std::function<bool()> source);
    // The cross-promotion section's EnableLowEndDeviceSupportTest; off
    // without a tree or without the section.
    static bool DeviceTestSwitchFrom(const VLGameSettings::GameSettings* settings);

    // Counts the boot and fixes the install facts. Runs once.
    void Initialise(SaveData::SaveDataManager* saveDataManager);

    int32_t GetNumberOfBoots() const;
    int32_t GetNumberOfBootsThisVersion() const;
    int32_t GetNumberOfSessions() const;
    int32_t GetNumberOfSessionsThisVersion() const;
    int32_t GetTotalNumberOfPlays() const;
    int32_t GetInterstitialsWatched() const;
    int32_t GetNumberOfPlaysThisBoot() const { return m_gamesPlayedThisBoot; }

    int64_t GetInstallTime() const;
    int64_t GetTimeSinceInstallTime() const;
    int64_t GetLastSessionFinishedTimeStamp() const;
    // Whole 24-hour days since the install, and calendar days between the
    // install date and today; both in UTC.
    int32_t NumberOfDaysSinceInstall() const;
    int32_t NumberOfDaysSinceInstallIgnoringTime() const;
    bool GetHasBeenUpdated() const;

    int64_t GetSessionStartTime() const { return m_sessionStartTime; }
    int64_t GetTimeSinceSessionStartTime() const;
    // Gameplay counts only while the application is in front and no full-screen ad shows.
    int64_t GetSessionGameplayDuration() const;
    int64_t GetSessionAdWatchedDuration() const { return m_currentSessionAdWatchedDuration; }
    int64_t GetSessionInterstitialAdWatchedDuration() const { return m_sessionInterstitialAdWatchedDuration; }
    int64_t GetSessionRewardAdWatchedDuration() const { return m_sessionRewardAdWatchedDuration; }
    int64_t GetTotalSessionDuration() const;
    // Foreground time of the install (ms).
    int64_t GetAccumulativeSessionTime() const;
    int64_t GetAccumulativeSessionTimeSeconds() const;
    const std::vector<TimeEvent>& GetEventsTimeline() const { return m_eventsTimeline; }

    float GetDownloadSpeed() const;
    float GetAverageFPSPerStage() const;
    int32_t GetAvailableDiskSpaceInMB() const;
    int32_t GetAvailableRAMSpaceInMB() const;

    void RecordANewPlay();

    const std::string& LevelClientId() const { return m_levelClientId; }
    int32_t LevelAttemptCount() const { return m_levelAttemptCount; }
    // "NONE" when no level is saved.
    std::string GetLevelClientIDFromBucket() const;
    // -1 when the level has no saved attempts.
    int32_t GetLevelAttemptCount(const std::string& levelClientID) const;
    // An empty id becomes "NONE"; nothing is saved.
    void SetLevelClientID(const std::string& levelClientId);
    void SaveGameSessionValues(const std::string& levelClientID, int32_t levelAttempt);

    void DoOnApplicationPause(bool pause);
    void DoOnApplicationPauseCompleted(bool pause);
    // Writes the counters to the device store now. Besides pause and quit this
    // runs at the end of the start-up and of every stage (won or failed), so a
    // crash loses at most what came since.
    void SaveCounters();

    // The game-settings update: the device tests take their switch.
    void OnGameSettingsUpdated();
    // Inputs of the ads system.
    void OnFullscreenAdStarted(const std::string& adsProviderName);
    void OnFullscreenAdFinished(VLAds::AdType adType);

    LowEndDeviceTests::BandwidthTest* GetBandwidthTest() const { return m_bandwidthTest.get(); }
    LowEndDeviceTests::FramerateTest* GetFramerateTest() const { return m_framerateTest.get(); }
    LowEndDeviceTests::MemoryInfoTest* GetMemoryInfoTest() const { return m_memoryInfoTest.get(); }

    static void ResetForTests();

private:
    static int64_t Now();
    static int64_t MonotonicNow();
    std::string ApplicationVersion() const;
    std::string CurrentSessionId() const;
    bool GameplayRunning() const { return !m_paused && !m_adStarted; }
    void CalculateGameplayTime();
    bool CheckSessionId();

    int32_t GetInt(const char* key, int32_t defaultValue = 0) const;
    int64_t GetLong(const char* key, int64_t defaultValue = 0) const;
    std::string GetString(const char* key) const;
    void SetInt(const char* key, int32_t value);
    void SetLong(const char* key, int64_t value);
    void SetString(const char* key, const std::string& value);

    std::function<std::string()> m_versionSource;
    std::function<std::string()> m_sessionIdSource;
    std::function<bool()> m_deviceTestSwitchSource;

    std::string m_levelClientId;
    int32_t m_levelAttemptCount = 0;
    SaveData::SaveDataManager* m_saveDataManager = nullptr;
    bool m_initialised = false;
    int32_t m_gamesPlayedThisBoot = 0;
    std::vector<TimeEvent> m_eventsTimeline;
    std::unique_ptr<LowEndDeviceTests::BandwidthTest> m_bandwidthTest;
    std::unique_ptr<LowEndDeviceTests::FramerateTest> m_framerateTest;
    std::unique_ptr<LowEndDeviceTests::MemoryInfoTest> m_memoryInfoTest;
    std::string m_currentSessionID;

    // Device-time stamps (for the getters and the timeline) and their
    // monotonic twins (for durations).
    int64_t m_sessionStartTime = 0;
    int64_t m_sessionStartMono = 0;
    int64_t m_adStartedTime = 0;
    int64_t m_adStartedMono = 0;
    int64_t m_pauseStartTime = 0;
    bool m_hasPauseStart = false;
    int64_t m_gameplayResumeTimeStamp = 0;
    int64_t m_gameplayResumeMono = 0;

    int64_t m_currentSessionAdWatchedDuration = 0;
    int64_t m_lastUpdatedSessionGameplayDuration = 0;
    int64_t m_sessionInterstitialAdWatchedDuration = 0;
    int64_t m_sessionRewardAdWatchedDuration = 0;
    bool m_paused = false;
    bool m_adStarted = false;
};

}  // namespace ZUDiru::Stats

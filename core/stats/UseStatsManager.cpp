/*
 * Collects usage statistics: saved counters, the durations of the current session, and a timeline
 * of ads and pauses. Initialise must come first; it takes the save store, subscribes to ad,
 * settings and stage events and creates the device tests. After that, pauses and ads cut gameplay
 * into stretches that CalculateGameplayTime adds up, and CheckSessionId clears the session figures
 * when the session id has changed. Stamps come from Now, durations from MonotonicNow, so setting
 * the device clock does not distort a measured length.
 */
#include "core/stats/UseStatsManager.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "core/ads/AdEvents.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/utils/Application.h"
#include "core/stats/BandwidthTest.h"
#include "core/save/buckets/sdk/BucketGameCore.h"
#include "core/save/buckets/sdk/BucketUseStats.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/stats/FramerateTest.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/stats/MemoryInfoTest.h"
#include "core/save/SaveDataManager.h"
#include "core/debug/SharedSystems.h"
#include "core/time/TimeUtils.h"
#include "core/facade/Umbrella.h"
#include "core/settings/game/XPromo.h"
#include "engine/time/Time.h"

namespace ZUDiru::Stats {

using Debugging::Debugger;
using SaveData::BucketGameCore;
using SaveData::BucketUseStats;

namespace {

// 24 * 60 * 60 * 1000.
constexpr int64_t kMillisecondsPerDay = 86400000;
// Stands for "no level", both when nothing is saved and when SetLevelClientID gets an empty id.
constexpr const char* kNoLevel = "NONE";

void Log(const std::string& text) { Debugger::Log(text, SharedSystems::CORE); }

}  // namespace

// Static, so listeners are shared by all managers and are not tied to the life of one.
engine::Event<int64_t> UseStatsManager::OnAdDisplayedDurationEvent;

void UseStatsManager::SendAdDisplayedDurationEvent(int64_t duration) { OnAdDisplayedDurationEvent.Invoke(duration); }

void UseStatsManager::ResetForTests() { OnAdDisplayedDurationEvent.Clear(); }

// Both clocks are stamped here, so session time runs from construction until the first resume
// stamps them again.
UseStatsManager::UseStatsManager() : m_sessionStartTime(Now()), m_sessionStartMono(MonotonicNow()) {}

// The callbacks subscribed in Initialise hold a raw this, so each of those events has to be
// released here.
UseStatsManager::~UseStatsManager() {
    VLAds::Ads::AdEvents::OnFullscreenAdStartedEvent.UnsubscribeOwner(this);
    VLAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.UnsubscribeOwner(this);
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.UnsubscribeOwner(this);
    VLGameCore::Events::GameCoreEvents::GameStageCompleted.UnsubscribeOwner(this);
    VLGameCore::Events::GameCoreEvents::GameStageFailed.UnsubscribeOwner(this);
}

// Missing settings or a missing section count as switched off.
bool UseStatsManager::DeviceTestSwitchFrom(const VLGameSettings::GameSettings* settings) {
    if (!settings) return false;
    const VLGameSettings::Section<VLGameSettings::XPromo> section = settings->XPromo();
    return section && section->EnableLowEndDeviceSupportTest();
}

int64_t UseStatsManager::Now() { return Utils::TimeUtils::GetEpochTimeMills(); }

int64_t UseStatsManager::MonotonicNow() {
    // Seconds to whole milliseconds, rounded to nearest: 12.3456 s becomes 12346. The value only
    // makes sense as a difference from another reading in the same run.
    return static_cast<int64_t>(std::llround(engine::Time::realtimeSinceStartup() * 1000.0));
}

void UseStatsManager::SetApplicationVersionSource(std::function<std::string()> source) {
    m_versionSource = std::move(source);
}

void UseStatsManager::SetSessionIdSource(std::function<std::string()> source) { m_sessionIdSource = std::move(source); }

void UseStatsManager::SetDeviceTestSwitchSource(std::function<bool()> source) {
    m_deviceTestSwitchSource = std::move(source);
}

// An installed source replaces the application's own version; setting an empty function brings the
// default back. CurrentSessionId and its source work the same way.
std::string UseStatsManager::ApplicationVersion() const {
    return m_versionSource ? m_versionSource() : Utils::Application::GetApplicationVersion();
}

std::string UseStatsManager::CurrentSessionId() const {
    return m_sessionIdSource ? m_sessionIdSource() : VLAnalytics::Analytics::AnalyticsManager::GetGameSessionID();
}

// Save access; without a store the reads are neutral and the writes do nothing.

int32_t UseStatsManager::GetInt(const char* key, int32_t defaultValue) const {
    return m_saveDataManager ? m_saveDataManager->GetInt(key, "", defaultValue) : defaultValue;
}

int64_t UseStatsManager::GetLong(const char* key, int64_t defaultValue) const {
    return m_saveDataManager ? m_saveDataManager->GetLong(key, "", defaultValue) : defaultValue;
}

std::string UseStatsManager::GetString(const char* key) const {
    return m_saveDataManager ? m_saveDataManager->GetString(key, "", "") : "";
}

// The setters do not call SaveBucket themselves; SaveCounters does that at the end of a stage.
void UseStatsManager::SetInt(const char* key, int32_t value) {
    if (m_saveDataManager) m_saveDataManager->SetInt(key, "", value);
}

void UseStatsManager::SetLong(const char* key, int64_t value) {
    if (m_saveDataManager) m_saveDataManager->SetLong(key, "", value);
}

void UseStatsManager::SetString(const char* key, const std::string& value) {
    if (m_saveDataManager) m_saveDataManager->SetString(key, "", value);
}

// Set-up.

void UseStatsManager::Initialise(SaveData::SaveDataManager* saveDataManager) {
    // A second run would subscribe every handler twice and count the same boot again.
    if (m_initialised) {
        Debugger::Warning("UseStatsManager: already initialised", SharedSystems::CORE);
        return;
    }
    m_initialised = true;
    m_saveDataManager = saveDataManager;
    // A missing store is reported but does not stop the set-up: events, session times and device
    // tests still work.
    if (!m_saveDataManager) Debugger::Error("UseStatsManager: no save data; statistics are not kept");

    VLAds::Ads::AdEvents::OnFullscreenAdStartedEvent.Subscribe(
        [this](const std::string& provider) { OnFullscreenAdStarted(provider); }, this);
    VLAds::Ads::AdEvents::OnFullscreenAdFinishedEvent.Subscribe(
        [this](VLAds::AdType adType) { OnFullscreenAdFinished(adType); }, this);

    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { OnGameSettingsUpdated(); }, this);
    VLGameCore::Events::GameCoreEvents::GameStageCompleted.Subscribe([this] { SaveCounters(); }, this);
    VLGameCore::Events::GameCoreEvents::GameStageFailed.Subscribe([this] { SaveCounters(); }, this);

    // Created here and not in the constructor, so the getters and handlers check for null. The
    // tests start switched off until OnGameSettingsUpdated turns them on.
    m_bandwidthTest = std::make_unique<LowEndDeviceTests::BandwidthTest>();
    m_framerateTest = std::make_unique<LowEndDeviceTests::FramerateTest>();
    m_memoryInfoTest = std::make_unique<LowEndDeviceTests::MemoryInfoTest>();

    // An install time of 0 means not stored yet, so a stamp once written is kept on later boots.
    if (GetLong(BucketUseStats::STATS_INSTALL_TIME) == 0) SetLong(BucketUseStats::STATS_INSTALL_TIME, Now());

    SetInt(BucketUseStats::STATS_BOOT_COUNT, GetInt(BucketUseStats::STATS_BOOT_COUNT) + 1);
    SetInt(BucketUseStats::STATS_BOOT_COUNT_THIS_VERSION, GetInt(BucketUseStats::STATS_BOOT_COUNT_THIS_VERSION) + 1);

    const std::string version = ApplicationVersion();
    // Comes after the increments above, so the reset wins: on a version change a count of 7 goes
    // to 8 and then 0, and the next boot makes it 1.
    if (GetString(BucketUseStats::CURRENT_INSTALL_VERSION) != version) {
        SetInt(BucketUseStats::STATS_SESSION_COUNT_THIS_VERSION, 0);
        SetInt(BucketUseStats::STATS_BOOT_COUNT_THIS_VERSION, 0);
        SetString(BucketUseStats::CURRENT_INSTALL_VERSION, version);
    }
    // Written only while empty, so it keeps the first version seen; GetHasBeenUpdated compares
    // against it.
    if (GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION).empty())
        SetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, version);

    // Opens the first gameplay stretch, then restores the level that was in progress and its
    // attempt count from the save.
    m_gameplayResumeTimeStamp = Now();
    m_gameplayResumeMono = MonotonicNow();
    m_levelClientId = GetLevelClientIDFromBucket();
    m_levelAttemptCount = GetLevelAttemptCount(m_levelClientId);
    Log("[USERSTATS] SetupGameSessionValues() - Level client id: " + m_levelClientId + ", " +
        "Level attempt count: " + std::to_string(m_levelAttemptCount));
}

// Saved counters.

void UseStatsManager::SaveCounters() {
    // Runs on stage completion and stage failure and writes out the whole statistics bucket.
    if (m_saveDataManager) m_saveDataManager->SaveBucket(BucketUseStats::BUCKET_KEY);
}

int32_t UseStatsManager::GetNumberOfBoots() const { return GetInt(BucketUseStats::STATS_BOOT_COUNT); }

int32_t UseStatsManager::GetNumberOfBootsThisVersion() const {
    return GetInt(BucketUseStats::STATS_BOOT_COUNT_THIS_VERSION);
}

// Sessions are counted on each resume in DoOnApplicationPause, not at boot.
int32_t UseStatsManager::GetNumberOfSessions() const { return GetInt(BucketUseStats::STATS_SESSION_COUNT); }

int32_t UseStatsManager::GetNumberOfSessionsThisVersion() const {
    return GetInt(BucketUseStats::STATS_SESSION_COUNT_THIS_VERSION);
}

int32_t UseStatsManager::GetTotalNumberOfPlays() const { return GetInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS); }

int32_t UseStatsManager::GetInterstitialsWatched() const { return GetInt(BucketUseStats::INTERSTITIALS_WATCHED); }

int64_t UseStatsManager::GetInstallTime() const { return GetLong(BucketUseStats::STATS_INSTALL_TIME); }

// Uses the device clock on both ends, because the install time has to survive restarts; a changed
// clock therefore shows in the result.
int64_t UseStatsManager::GetTimeSinceInstallTime() const { return Now() - GetInstallTime(); }

int64_t UseStatsManager::GetLastSessionFinishedTimeStamp() const {
    return GetLong(BucketUseStats::STATS_SESSION_FINISHED_TIME_STAMP);
}

// Counts full 24-hour periods: installed at 23:00 and asked at 01:00 the next day, this gives 0
// where the method below gives 1.
int32_t UseStatsManager::NumberOfDaysSinceInstall() const {
    return static_cast<int32_t>((Now() - GetInstallTime()) / kMillisecondsPerDay);
}

int32_t UseStatsManager::NumberOfDaysSinceInstallIgnoringTime() const {
    using std::chrono::days;
    using std::chrono::floor;
    // Both times are cut down to their day before subtracting, so the result is the number of date
    // changes between them.
    const auto today = floor<days>(Utils::TimeUtils::GetDateTimeFromEpochTime(Now()));
    const auto installDay = floor<days>(Utils::TimeUtils::GetDateTimeFromEpochTime(GetInstallTime()));
    return static_cast<int32_t>((today - installDay).count());
}

bool UseStatsManager::GetHasBeenUpdated() const {
    return ApplicationVersion() != GetString(BucketUseStats::ORIGINAL_INSTALL_VERSION);
}

// Session time.

int64_t UseStatsManager::GetTimeSinceSessionStartTime() const { return MonotonicNow() - m_sessionStartMono; }

// Adds the stretch still running to the closed ones without storing anything: 60000 ms closed and
// a resume 5000 ms ago give 65000. It can be called at any moment.
int64_t UseStatsManager::GetSessionGameplayDuration() const {
    int64_t duration = m_lastUpdatedSessionGameplayDuration;
    if (GameplayRunning()) duration += MonotonicNow() - m_gameplayResumeMono;
    return duration;
}

// Gameplay plus ads. An ad is included only once it has finished, and time spent paused outside an
// ad is in neither part.
int64_t UseStatsManager::GetTotalSessionDuration() const {
    return GetSessionGameplayDuration() + m_currentSessionAdWatchedDuration;
}

int64_t UseStatsManager::GetAccumulativeSessionTime() const {
    const int64_t saved = GetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME);
    // The pause has already added the session to the saved value, so adding it again would count
    // it twice. With 100000 saved and 20000 in the session, the pause stores 120000, and that is
    // returned until the resume restarts the session clock.
    if (m_paused) return saved;
    return saved + (MonotonicNow() - m_sessionStartMono);
}

int64_t UseStatsManager::GetAccumulativeSessionTimeSeconds() const { return GetAccumulativeSessionTime() / 1000; }

// Device tests.

float UseStatsManager::GetDownloadSpeed() const { return m_bandwidthTest ? m_bandwidthTest->GetDownloadSpeed() : 0.0f; }

float UseStatsManager::GetAverageFPSPerStage() const {
    return m_framerateTest ? m_framerateTest->GetAverageFPS() : 0.0f;
}

int32_t UseStatsManager::GetAvailableDiskSpaceInMB() const {
    return m_memoryInfoTest ? m_memoryInfoTest->GetAvailableDiskSpaceInMB() : 0;
}

int32_t UseStatsManager::GetAvailableRAMSpaceInMB() const {
    return m_memoryInfoTest ? m_memoryInfoTest->GetAvailableRAMSpaceInMB() : 0;
}

void UseStatsManager::OnGameSettingsUpdated() {
    bool enabled = false;
    // An exception from the source or the settings switches the tests off instead of leaving the
    // event handler. With neither a source nor settings access, they are off as well.
    try {
        if (m_deviceTestSwitchSource) {
            enabled = m_deviceTestSwitchSource();
        } else if (Umbrella::GameSettingsAccess* access = Umbrella::GameSettings()) {
            enabled = DeviceTestSwitchFrom(access->GetGameSettings().get());
        }
    } catch (...) {
        enabled = false;
    }
    if (m_bandwidthTest) m_bandwidthTest->SetEnabled(enabled);
    if (m_framerateTest) m_framerateTest->SetEnabled(enabled);
    if (m_memoryInfoTest) m_memoryInfoTest->SetEnabled(enabled);
}

// Plays and the level in progress.

void UseStatsManager::RecordANewPlay() {
    // This counter lives in memory and covers this object's run; the total below is saved. The
    // event goes out last, so its listeners already read the new numbers.
    ++m_gamesPlayedThisBoot;
    SetInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS, GetInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS) + 1);
    Events::CoreEvents::SendNewPlayRecordedEvent();
}

std::string UseStatsManager::GetLevelClientIDFromBucket() const {
    return m_saveDataManager ? m_saveDataManager->GetString(BucketGameCore::CURRENT_CLIENT_ID, "", kNoLevel) : kNoLevel;
}

// The count is stored per level id, so each level keeps its own; -1 means nothing is known for
// this level.
int32_t UseStatsManager::GetLevelAttemptCount(const std::string& levelClientID) const {
    return m_saveDataManager ? m_saveDataManager->GetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, levelClientID, -1) : -1;
}

void UseStatsManager::SetLevelClientID(const std::string& levelClientId) {
    // Changes only the value in memory; SaveGameSessionValues is the one that also writes to the
    // store.
    m_levelClientId = levelClientId.empty() ? kNoLevel : levelClientId;
}

void UseStatsManager::SaveGameSessionValues(const std::string& levelClientID, int32_t levelAttempt) {
    m_levelClientId = levelClientID;
    m_levelAttemptCount = levelAttempt;
    if (m_saveDataManager) {
        m_saveDataManager->SetString(BucketGameCore::CURRENT_CLIENT_ID, "", levelClientID);
        // The level id is part of the key here, matching the lookup in GetLevelAttemptCount after
        // the next start.
        m_saveDataManager->SetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, levelClientID, levelAttempt);
    }
    Log("[USERSTATS] SaveGameSessionValues() - Level client id: " + levelClientID + ", " +
        "Level attempt count: " + std::to_string(levelAttempt));
}

// Pause and resume.

void UseStatsManager::DoOnApplicationPause(bool pause) {
    // Gets resumes too and ignores them itself, while the memory test below is run on pauses only.
    if (m_bandwidthTest) m_bandwidthTest->DoOnApplicationPause(pause);
    if (pause) {
        if (m_memoryInfoTest) m_memoryInfoTest->Run();
        SetLong(BucketUseStats::STATS_SESSION_FINISHED_TIME_STAMP, Now());
        // Taken while still marked running, so this session's time is added once.
        SetLong(BucketUseStats::ACCUMULATIVE_SESSION_TIME, GetAccumulativeSessionTime());
        // During an ad the gameplay stretch was already closed when the ad started, and the ad
        // accounts for the time. A second pause in a row keeps the first stamp, so the event spans
        // the whole break.
        if (!m_adStarted && !m_paused) {
            m_pauseStartTime = Now();
            m_hasPauseStart = true;
            CalculateGameplayTime();
        }
        // From here GetAccumulativeSessionTime returns just the saved total, so a repeated pause
        // stores the same value again.
        m_paused = true;
        return;
    }

    // Each resume counts as a new session, even after a pause during an ad.
    SetInt(BucketUseStats::STATS_SESSION_COUNT, GetInt(BucketUseStats::STATS_SESSION_COUNT) + 1);
    SetInt(BucketUseStats::STATS_SESSION_COUNT_THIS_VERSION,
           GetInt(BucketUseStats::STATS_SESSION_COUNT_THIS_VERSION) + 1);
    // Restarts the session clock, so the time in the background is left out of the accumulated
    // total.
    m_sessionStartTime = Now();
    m_sessionStartMono = MonotonicNow();
    // While an ad is still open, gameplay does not resume here; OnFullscreenAdFinished restarts
    // the stretch.
    if (!m_adStarted) {
        // Only a pause that was stamped makes a pause event (not the first focus, not a pause during an ad).
        if (m_hasPauseStart) m_eventsTimeline.push_back(TimeEvent{m_pauseStartTime, Now(), TimeEventType::PAUSE});
        m_hasPauseStart = false;
        m_gameplayResumeTimeStamp = Now();
        m_gameplayResumeMono = MonotonicNow();
        Log("CalculateGameplayAndAdTimeWatched - Gameplay resume time stamp after pause : " +
            std::to_string(m_gameplayResumeTimeStamp));
    }
    m_paused = false;
}

void UseStatsManager::DoOnApplicationPauseCompleted(bool pause) {
    // The check follows the resume work, so if the session id has changed, the pause event just
    // added is cleared with the rest.
    if (!pause) CheckSessionId();
}

// Adds the running stretch of gameplay and starts a new one, so no time is counted twice.
void UseStatsManager::CalculateGameplayTime() {
    // Remembers which session the totals belong to; CheckSessionId compares against this value
    // later.
    m_currentSessionID = CurrentSessionId();
    const int64_t monotonicNow = MonotonicNow();
    int64_t difference = 0;
    if (GameplayRunning()) difference = monotonicNow - m_gameplayResumeMono;
    if (difference < 0) difference = 0;
    m_lastUpdatedSessionGameplayDuration += difference;
    // Moved forward even when nothing was added, so the next difference starts from this moment.
    m_gameplayResumeMono = monotonicNow;
    m_gameplayResumeTimeStamp = Now();
    Log("CalculateGameplayAndAdTimeWatched - Current Gameplay Pause Time Stamp : " + std::to_string(Now()) + " ,  " +
        "Current Time Diff Until Each Pause : " + std::to_string(difference) +
        " ,Current Session Gameplay time : " + std::to_string(m_lastUpdatedSessionGameplayDuration) + " ");
}

bool UseStatsManager::CheckSessionId() {
    // The remembered id dates from the last CalculateGameplayTime, that is, the last stamped pause
    // or ad start. The reset touches only the session figures in memory; saved counters keep their
    // values.
    if (m_currentSessionID == CurrentSessionId()) return false;
    m_adStartedTime = 0;
    m_adStartedMono = 0;
    m_currentSessionAdWatchedDuration = 0;
    m_lastUpdatedSessionGameplayDuration = 0;
    m_sessionInterstitialAdWatchedDuration = 0;
    m_sessionRewardAdWatchedDuration = 0;
    m_eventsTimeline.clear();
    return true;
}

// Full-screen ads.

void UseStatsManager::OnFullscreenAdStarted(const std::string&) {
    // Closes the gameplay stretch before the ad begins. The finish handler moves the resume time
    // past the ad, so its length does not end up in the gameplay total.
    CalculateGameplayTime();
    m_adStarted = true;
    m_adStartedTime = Now();
    m_adStartedMono = MonotonicNow();
    Log("CalculateGameplayAndAdTimeWatched - Current Ad Started time : " + std::to_string(m_adStartedTime));
}

void UseStatsManager::OnFullscreenAdFinished(VLAds::AdType adType) {
    const bool adWasRunning = m_adStarted;
    const bool sessionChanged = CheckSessionId();
    // After a session change the ad belongs to no session: it counts 0 and is stamped 0.
    const int64_t now = sessionChanged ? 0 : Now();
    int64_t duration = 0;
    // A finish without a start takes the current time for both ends, which gives an event of zero
    // length and a duration of 0.
    int64_t startTime = sessionChanged ? 0 : (adWasRunning ? m_adStartedTime : now);
    if (!sessionChanged && adWasRunning) duration = MonotonicNow() - m_adStartedMono;
    if (duration < 0) duration = 0;

    // Other ad types get no timeline entry and no total of their own, but still count in the
    // session's ad time and in the duration event below.
    if (adType == VLAds::AdType::REWARD) {
        m_sessionRewardAdWatchedDuration += duration;
        m_eventsTimeline.push_back(TimeEvent{startTime, now, TimeEventType::REWARD});
    } else if (adType == VLAds::AdType::INTERSTITIAL) {
        m_sessionInterstitialAdWatchedDuration += duration;
        m_eventsTimeline.push_back(TimeEvent{startTime, now, TimeEventType::INTERSTITIAL});
    }

    // A 30000 ms rewarded ad has already reached the reward total when listeners run, but
    // GetTotalSessionDuration does not include it until the next line.
    SendAdDisplayedDurationEvent(duration);
    m_currentSessionAdWatchedDuration += duration;
    // The next gameplay stretch starts now, whatever the session check decided.
    m_gameplayResumeTimeStamp = Now();
    m_gameplayResumeMono = MonotonicNow();
    Log("CalculateGameplayAndAdTimeWatched - Current Ad Finished time : " + std::to_string(now) + " ,  " +
        "Current Ad watched time : " + std::to_string(duration) + " , Current session total ad watched time : " +
        std::to_string(m_currentSessionAdWatchedDuration) + " , " + "Gameplay resume time stamp after Ad completed : " +
        std::to_string(m_gameplayResumeTimeStamp) + "  ");
    m_adStarted = false;
}

}  // namespace ZUDiru::Stats

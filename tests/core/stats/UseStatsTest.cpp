/*
 * Runs the usage statistics through simulated launches, pauses, adverts and stages over one
 * in-memory store, and checks counters, durations and device measurements. A launch is a fresh
 * pair of save data and statistics objects; what it knows of the past comes from the store, which
 * holds saved values across launches and can drop unsaved ones to imitate a crash. Time moves only
 * when a test steps the engine or sets the manual clock, so expected durations are exact. Session
 * id and device test switch are read from the fixture, which lets a test change them in the middle
 * of a run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/stats/BandwidthTest.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/stats/FramerateTest.h"
#include "core/events/GameCoreEvents.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/stats/MemoryInfoTest.h"
#include "core/save/SaveDataManager.h"
#include "core/stats/UseStatsManager.h"
#include "core/settings/game/XPromo.h"
#include "engine/time/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/SystemInfo.h"

using VLAds::AdType;
using VLAds::Ads::AdEvents;
using VLGameCore::Events::GameCoreEvents;
using ZUDiru::LowEndDeviceTests::BandwidthTest;
using ZUDiru::SaveData::SaveDataManager;
using ZUDiru::Stats::TimeEvent;
using ZUDiru::Stats::TimeEventType;
using ZUDiru::Stats::UseStatsManager;

namespace {

// The engine reset in SetUp leaves the clock here, so a first run started at once has this as its
// install time. Expected stamps are written as offsets from it, in milliseconds.
constexpr int64_t kStart = engine::ManualClock::kDefaultEpochMilliseconds;  // 2024-01-01T00:00Z
constexpr int64_t kHour = 3600000;

// One run of the program over the store that survives between runs.
struct Boot {
    // The statistics object receives this object's raw pointer in Initialise, so the two belong to
    // the same run and are replaced together.
    std::unique_ptr<SaveDataManager> saveData;
    std::unique_ptr<UseStatsManager> stats;
};

class UseStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because the clock fetched below belongs to the freshly reset
        // engine.
        engine::Engine::Reset();
        ZUDiru::Debugging::Debugger::ResetForTests();
        ZUDiru::Debugging::Debugger::Init();
        m_store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(m_store);
        // The tests set the time directly, which needs the manual clock. With another kind the
        // cast gives null and the assertion ends the test before it is used.
        clock = std::dynamic_pointer_cast<engine::ManualClock>(engine::Time::GetClock());
        ASSERT_TRUE(clock);
    }
    void TearDown() override {
        // The run is dropped before the static events and the preference store are reset. Those
        // resets also matter for the next test, because handlers subscribed in a test body capture
        // its local variables by reference.
        m_boot = Boot{};
        engine::Engine::Reset();
        AdEvents::ResetForTests();
        GameCoreEvents::ResetForTests();
        VLGameSettings::GameSettingsEvents::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        UseStatsManager::ResetForTests();
        BandwidthTest::ResetForTests();
        platform::SystemInfo::Reset();
        platform::Prefs::Reset();
        ZUDiru::Debugging::Debugger::ResetForTests();
    }

    // Ends the previous run (its save data written, as at a quit) and starts a new one.
    UseStatsManager& StartRun(const std::string& version = "1.0.0") {
        // Without this save the next run would not see the counters of the one being replaced,
        // since it loads them from the shared store. The first call has no earlier run to save.
        if (m_boot.saveData) m_boot.saveData->Save();
        m_boot = Boot{};
        m_boot.saveData = std::make_unique<SaveDataManager>();
        m_boot.saveData->Initialise(nullptr, {});
        m_boot.stats = std::make_unique<UseStatsManager>();
        // The version is copied into the source because the source outlives this call's argument.
        // The sources are set before Initialise, which is where the boot is counted and the
        // version compared.
        m_boot.stats->SetApplicationVersionSource([version] { return version; });
        // The id and the switch are read through the fixture at the time of the call, so a later
        // assignment in a test is seen by the running object.
        m_boot.stats->SetSessionIdSource([this] { return sessionId; });
        m_boot.stats->SetDeviceTestSwitchSource([this] { return testsOn; });
        m_boot.stats->Initialise(m_boot.saveData.get());
        return *m_boot.stats;
    }

    // The previous run ends in a crash: only what reached the device store counts.
    UseStatsManager& StartRunAfterACrash() {
        m_boot = Boot{};
        // Nothing was saved on the way out, and values written but not yet saved to the store are
        // thrown away. This has to happen before the new save data object loads.
        m_store->DiscardUnsaved();
        m_boot.saveData = std::make_unique<SaveDataManager>();
        m_boot.saveData->Initialise(nullptr, {});
        m_boot.stats = std::make_unique<UseStatsManager>();
        m_boot.stats->SetApplicationVersionSource([] { return std::string("1.0.0"); });
        m_boot.stats->SetSessionIdSource([this] { return sessionId; });
        // This run is given no device test switch, so testsOn has no part in it.
        m_boot.stats->Initialise(m_boot.saveData.get());
        return *m_boot.stats;
    }

    SaveDataManager& SaveData() { return *m_boot.saveData; }

    // One engine step of the given length, which moves the monotonic time and the wall clock
    // together.
    static void Wait(double seconds) { engine::Engine::Step(seconds); }

    std::shared_ptr<engine::ManualClock> clock;
    // A changed value means a new analytics session, noticed at the next advert or focus event.
    std::string sessionId = "S1";
    // Changing this does nothing by itself; the statistics take it up when the game settings are
    // updated.
    bool testsOn = false;

private:
    // Kept here besides being given to Prefs, so that it survives each run and the crash helper
    // can reach it.
    std::shared_ptr<platform::MemoryPreferenceStore> m_store;
    Boot m_boot;
};

TEST_F(UseStatsTest, CountersFollowBootsSessionsPlaysAndAnUpdate) {
    int newPlays = 0;
    ZUDiru::Events::CoreEvents::newPlayRecorded.Subscribe([&newPlays] { ++newPlays; });

    // A pointer, not a reference, because each StartRun destroys the previous object and the
    // variable must be set to the new one.
    UseStatsManager* stats = &StartRun("1.0.0");
    EXPECT_EQ(stats->GetNumberOfBoots(), 1);
    // Boots of a version count from 0 and sessions from 1: the launch that first sees a version is
    // boot 0 of it, and its first focus makes session 1.
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 0);
    EXPECT_EQ(stats->GetInstallTime(), kStart);
    EXPECT_FALSE(stats->GetHasBeenUpdated());
    EXPECT_EQ(SaveData().GetString("original_install_version", "", ""), "1.0.0");
    EXPECT_EQ(SaveData().GetString("current_install_version", "", ""), "1.0.0");
    stats->DoOnApplicationPause(false);  // the first focus
    EXPECT_EQ(stats->GetNumberOfSessions(), 1);
    EXPECT_EQ(stats->GetNumberOfSessionsThisVersion(), 1);
    stats->RecordANewPlay();
    stats->RecordANewPlay();
    EXPECT_EQ(stats->GetNumberOfPlaysThisBoot(), 2);
    EXPECT_EQ(newPlays, 2);

    Wait(60.0);
    stats = &StartRun("1.0.0");
    EXPECT_EQ(stats->GetNumberOfBoots(), 2);
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 1);
    // The two plays of the first run were saved and loaded again, while the count for this boot
    // starts over.
    EXPECT_EQ(stats->GetTotalNumberOfPlays(), 2);
    EXPECT_EQ(stats->GetNumberOfPlaysThisBoot(), 0);
    stats->DoOnApplicationPause(false);
    EXPECT_EQ(stats->GetNumberOfSessions(), 2);
    EXPECT_EQ(stats->GetNumberOfSessionsThisVersion(), 2);

    clock->SetEpochMilliseconds(kStart + 24 * kHour);
    // A new version restarts the counts for the version but not the totals: this is boot 3 overall
    // and boot 0 of 1.1.0. No session of it exists until the focus below.
    stats = &StartRun("1.1.0");
    EXPECT_EQ(stats->GetNumberOfBoots(), 3);
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 0);
    EXPECT_EQ(stats->GetNumberOfSessionsThisVersion(), 0);
    EXPECT_TRUE(stats->GetHasBeenUpdated());
    EXPECT_EQ(stats->GetInstallTime(), kStart) << "install time is written once";
    EXPECT_EQ(SaveData().GetString("original_install_version", "", ""), "1.0.0");
    stats->DoOnApplicationPause(false);
    EXPECT_EQ(stats->GetNumberOfSessions(), 3);
    EXPECT_EQ(stats->GetNumberOfSessionsThisVersion(), 1);

    stats = &StartRun("1.1.0");
    EXPECT_EQ(stats->GetNumberOfBootsThisVersion(), 1);
}

// Counters reach the device store at the end of the start-up and of every
// stage, not only at a pause or quit that a crash never gets to.
TEST_F(UseStatsTest, CountersSurviveACrashAfterTheStartUpAndEachStageEnd) {
    UseStatsManager* stats = &StartRun("1.0.0");
    stats->DoOnApplicationPause(false);
    stats->SaveCounters();  // the start-up's end
    stats = &StartRunAfterACrash();
    // The first boot and its session were saved by SaveCounters, so this launch is the second
    // boot, while the session count stays at 1 until the next focus.
    EXPECT_EQ(stats->GetNumberOfBoots(), 2);
    EXPECT_EQ(stats->GetNumberOfSessions(), 1);
    EXPECT_EQ(SaveData().GetString("original_install_version", "", ""), "1.0.0");

    stats->DoOnApplicationPause(false);
    stats->RecordANewPlay();
    // The end of the stage saves the counters, which keeps the first play as well as this run's
    // boot and session. The failed stage below does the same for the second play.
    GameCoreEvents::SendGameStageCompletedEvent();
    stats->RecordANewPlay();
    GameCoreEvents::SendGameStageFailedEvent();
    stats->RecordANewPlay();  // lost with the crash below
    stats = &StartRunAfterACrash();
    EXPECT_EQ(stats->GetNumberOfBoots(), 3);
    EXPECT_EQ(stats->GetNumberOfSessions(), 2);
    // Three plays were recorded, and the third came after the last save, so two remain.
    EXPECT_EQ(stats->GetTotalNumberOfPlays(), 2);
}

TEST_F(UseStatsTest, PausesAndAdsAreCountedOnce) {
    UseStatsManager& stats = StartRun();
    std::vector<int64_t> adDurations;
    // The event is static and the handler refers to a local vector, so the subscription must be
    // gone before another test raises it.
    UseStatsManager::OnAdDisplayedDurationEvent.Subscribe([&adDurations](int64_t ms) { adDurations.push_back(ms); });
    stats.DoOnApplicationPause(false);
    // A focus change is reported in two calls, first the change and then its completion, with the
    // same value.
    stats.DoOnApplicationPauseCompleted(false);

    Wait(10.0);
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 10000);
    stats.DoOnApplicationPause(true);  // t = 10 s
    Wait(30.0);
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 10000) << "pause counted as gameplay";
    stats.DoOnApplicationPause(false);  // t = 40 s
    stats.DoOnApplicationPauseCompleted(false);
    Wait(5.0);
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 15000);

    AdEvents::SendFullscreenAdStartedEvent("max");  // t = 45 s
    Wait(20.0);
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 15000) << "ad counted as gameplay";
    // The kind of advert is given at its finish; the start carries no AdType. The time shown is
    // therefore credited to reward or interstitial only now.
    AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);  // t = 65 s
    Wait(5.0);
    AdEvents::SendFullscreenAdStartedEvent("max");  // t = 70 s
    Wait(3.0);
    AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);  // t = 73 s
    Wait(2.0);
    stats.DoOnApplicationPause(true);  // t = 75 s
    Wait(100.0);

    // Gameplay is 10 s before the pause, 5 s after it, 5 s between the adverts and 2 s after the
    // second: 22 s. The 100 s since the last pause add nothing.
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 22000);
    EXPECT_EQ(stats.GetSessionRewardAdWatchedDuration(), 20000);
    EXPECT_EQ(stats.GetSessionInterstitialAdWatchedDuration(), 3000);
    EXPECT_EQ(stats.GetSessionAdWatchedDuration(), 23000);
    // Gameplay of 22 s and adverts of 23 s make 45 s. The 30 s pause is left out.
    EXPECT_EQ(stats.GetTotalSessionDuration(), 45000);
    EXPECT_EQ(adDurations, (std::vector<int64_t>{20000, 3000}));
    // Foreground time: 10 s before the first pause, 35 s after it.
    EXPECT_EQ(stats.GetAccumulativeSessionTime(), 45000);
    EXPECT_EQ(stats.GetAccumulativeSessionTimeSeconds(), 45);
    // The session counts as finished at the last pause, 75 s in, however much later the figure is
    // asked for.
    EXPECT_EQ(stats.GetLastSessionFinishedTimeStamp(), kStart + 75000);

    // Each entry is start, end and kind, in the order of time. The pause at 75 s is missing
    // because it has not ended yet.
    const std::vector<TimeEvent> expected = {
        {kStart + 10000, kStart + 40000, TimeEventType::PAUSE},
        {kStart + 45000, kStart + 65000, TimeEventType::REWARD},
        {kStart + 70000, kStart + 73000, TimeEventType::INTERSTITIAL},
    };
    EXPECT_EQ(stats.GetEventsTimeline(), expected);
}

TEST_F(UseStatsTest, AFocusLossDuringAnAdStampsNoPause) {
    UseStatsManager& stats = StartRun();
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPauseCompleted(false);
    EXPECT_TRUE(stats.GetEventsTimeline().empty()) << "the first focus made a pause event";

    Wait(4.0);
    AdEvents::SendFullscreenAdStartedEvent("max");
    // The advert itself takes the focus, so the same 30 s are covered by both the advert and the
    // focus loss. They must count once, as an advert.
    stats.DoOnApplicationPause(true);
    Wait(30.0);
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPauseCompleted(false);
    AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
    Wait(1.0);
    // 4 s before the advert and 1 s after it. Had the pause been stamped too, the 30 s would have
    // been taken off twice.
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 5000);
    EXPECT_EQ(stats.GetSessionRewardAdWatchedDuration(), 30000);
    ASSERT_EQ(stats.GetEventsTimeline().size(), 1u);
    EXPECT_EQ(stats.GetEventsTimeline()[0].type, TimeEventType::REWARD);
    // The timeline skips the pause, but regaining the focus still counts as a session.
    EXPECT_EQ(stats.GetNumberOfSessions(), 2);
}

TEST_F(UseStatsTest, ANewAnalyticsSessionStartsTheSessionFiguresAfresh) {
    UseStatsManager& stats = StartRun();
    std::vector<int64_t> adDurations;
    UseStatsManager::OnAdDisplayedDurationEvent.Subscribe([&adDurations](int64_t ms) { adDurations.push_back(ms); });
    stats.DoOnApplicationPause(false);
    Wait(10.0);
    AdEvents::SendFullscreenAdStartedEvent("max");
    Wait(7.0);
    // The session changes while the advert is on the screen, so its start belongs to a session
    // that no longer exists when the finish arrives.
    sessionId = "S2";
    AdEvents::SendFullscreenAdFinishedEvent(AdType::REWARD);
    // The listener is still told of the advert, with 0 ms instead of the 7 s that began in the old
    // session.
    EXPECT_EQ(adDurations, (std::vector<int64_t>{0}));
    EXPECT_EQ(stats.GetSessionRewardAdWatchedDuration(), 0);
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 0);
    // The advert stays on the new timeline with zero stamps, so the fact that one finished is kept
    // without a time from the old session.
    EXPECT_EQ(stats.GetEventsTimeline(), (std::vector<TimeEvent>{{0, 0, TimeEventType::REWARD}}));

    // After a pause longer than the session window the resume starts clean.
    Wait(2.0);
    stats.DoOnApplicationPause(true);
    Wait(300.0);
    // The id changes during the pause, so the resume clears the timeline and adds no pause event
    // that would reach back into the old session.
    sessionId = "S3";
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPauseCompleted(false);
    EXPECT_TRUE(stats.GetEventsTimeline().empty());
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 0);
}

TEST_F(UseStatsTest, SessionDurationsIgnoreChangesOfTheDeviceClock) {
    UseStatsManager& stats = StartRun();
    stats.DoOnApplicationPause(false);
    Wait(10.0);
    // The wall clock jumps five hours ahead between two waits of 10 s. A duration taken from it
    // would show over five hours instead of 20 s.
    clock->SetEpochMilliseconds(engine::Time::EpochMilliseconds() + 5 * kHour);
    Wait(10.0);
    EXPECT_EQ(stats.GetSessionGameplayDuration(), 20000);
    EXPECT_EQ(stats.GetTimeSinceSessionStartTime(), 20000);
    AdEvents::SendFullscreenAdStartedEvent("max");
    // Now it goes back eight hours during an advert, where a difference of wall times would be
    // negative instead of 3 s.
    clock->SetEpochMilliseconds(engine::Time::EpochMilliseconds() - 8 * kHour);
    Wait(3.0);
    AdEvents::SendFullscreenAdFinishedEvent(AdType::INTERSTITIAL);
    EXPECT_EQ(stats.GetSessionInterstitialAdWatchedDuration(), 3000);
    stats.DoOnApplicationPause(true);
    // 20 s of play and 3 s of advert, untouched by either jump.
    EXPECT_EQ(stats.GetAccumulativeSessionTime(), 23000);
}

TEST_F(UseStatsTest, DaysSinceInstallAreCountedInUtc) {
    // Installed at 23:30 UTC; the device is two hours ahead of UTC.
    clock->SetEpochMilliseconds(kStart + 23 * kHour + 30 * 60000);
    // With this offset the install falls at 01:30 on the next local day, so counting by local
    // dates would give other results than counting by UTC dates.
    clock->SetUtcOffsetMinutes(120);
    UseStatsManager& stats = StartRun();

    struct Case {
        int64_t now;
        // Whole periods of 24 hours since the install. From 23:30 the first is complete at 23:30
        // the next day, which is 47 h 30 min after kStart; one minute earlier it is still 0.
        int32_t days;
        // UTC midnights passed since the install. At 72 h three have passed, though only 48 h 30
        // min have gone by, which makes two whole days.
        int32_t calendarDays;
    };
    const std::vector<Case> cases = {
        {kStart + 23 * kHour + 45 * 60000, 0, 0},
        {kStart + 24 * kHour + 30 * 60000, 0, 1},       // 00:30 next day (02:30 local, same local date)
        {kStart + 47 * kHour + 29 * 60000, 0, 1},
        {kStart + 47 * kHour + 30 * 60000, 1, 1},
        {kStart + 72 * kHour, 2, 3},
    };
    for (const Case& c : cases) {
        // The same run answers for each moment, so the results come from the current wall clock
        // and are not fixed at the launch.
        clock->SetEpochMilliseconds(c.now);
        EXPECT_EQ(stats.NumberOfDaysSinceInstall(), c.days) << c.now;
        EXPECT_EQ(stats.NumberOfDaysSinceInstallIgnoringTime(), c.calendarDays) << c.now;
        EXPECT_EQ(stats.GetTimeSinceInstallTime(), c.now - stats.GetInstallTime());
    }
}

TEST_F(UseStatsTest, LevelSessionValuesAreSavedUnderTheLevel) {
    UseStatsManager* stats = &StartRun();
    // NONE and -1 are the answers while nothing has been saved for a level.
    EXPECT_EQ(stats->LevelClientId(), "NONE");
    EXPECT_EQ(stats->LevelAttemptCount(), -1);
    stats->SaveGameSessionValues("level_7", 3);
    stats->SetLevelClientID("");
    EXPECT_EQ(stats->LevelClientId(), "NONE");

    stats = &StartRun();
    // The SetLevelClientID call changed what the earlier run reported but not the saved id, so
    // this run finds level_7 again.
    EXPECT_EQ(stats->LevelClientId(), "level_7");
    EXPECT_EQ(stats->LevelAttemptCount(), 3);
    // Attempts are stored per level, so the 3 saved for level_7 says nothing about level_8.
    EXPECT_EQ(stats->GetLevelAttemptCount("level_8"), -1);
}

// The device tests.

TEST_F(UseStatsTest, TestSwitchFollowsTheSettingsUpdate) {
    UseStatsManager& stats = StartRun();
    EXPECT_FALSE(stats.GetMemoryInfoTest()->IsEnabled());
    // The statistics read the switch when the settings event arrives, and pass it on to the
    // bandwidth, frame rate and memory tests alike.
    testsOn = true;
    VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_TRUE(stats.GetBandwidthTest()->IsEnabled());
    EXPECT_TRUE(stats.GetFramerateTest()->IsEnabled());
    EXPECT_TRUE(stats.GetMemoryInfoTest()->IsEnabled());

    EXPECT_FALSE(UseStatsManager::DeviceTestSwitchFrom(nullptr));
    // The empty function fills in nothing, which gives a settings tree without an XPromo section.
    // Both this and a null tree mean off.
    auto tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([](auto&) {});
    EXPECT_FALSE(UseStatsManager::DeviceTestSwitchFrom(tree.get())) << "no section";
    auto on = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([](auto& settings) {
        settings.SetXPromo(VLGameSettings::MakeSnapshot<VLGameSettings::StoredXPromo>(
            [](auto& xpromo) { xpromo.SetEnableLowEndDeviceSupportTest(true); }));
    });
    EXPECT_TRUE(UseStatsManager::DeviceTestSwitchFrom(on.get()));
}

TEST_F(UseStatsTest, MemoryTestRunsAtEveryPauseWhileOn) {
    // 3000 x 1048576 bytes is 3145728000, reported as 3000 MB.
    platform::SystemInfo::SetDiskSpaceSource(
        [] { return std::optional<platform::DiskSpace>(platform::DiskSpace{3000LL * 1048576, 0, 0}); });
    // Free and cached memory are added: 2048 kB + 1024000 kB = 1026048 kB, and divided by 1024
    // that is the 1002 MB expected below.
    platform::SystemInfo::SetMemInfoSource(
        [] { return std::optional<std::string>("MemFree: 2048 kB\nCached: 1024000 kB\n"); });
    UseStatsManager& stats = StartRun();
    stats.DoOnApplicationPause(true);
    EXPECT_EQ(stats.GetAvailableDiskSpaceInMB(), 0) << "ran while off";

    testsOn = true;
    stats.OnGameSettingsUpdated();
    // Turning the switch on measures nothing yet. The resume is needed so that another pause can
    // follow, and the pause is what runs the test.
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPause(true);
    EXPECT_EQ(stats.GetAvailableDiskSpaceInMB(), 3000);
    EXPECT_EQ(stats.GetMemoryInfoTest()->GetAvailableDiskSpaceInBytes(), 3145728000LL);
    EXPECT_EQ(stats.GetAvailableRAMSpaceInMB(), 1002);
}

TEST_F(UseStatsTest, FrameRateIsAveragedPerStageAndGuardsFramesWithoutTime) {
    // The refresh rate is the upper limit for the average, which the last stage of this test
    // relies on.
    platform::SystemInfo::SetRefreshRateSource([] { return 60; });
    testsOn = true;
    UseStatsManager& stats = StartRun();
    stats.OnGameSettingsUpdated();

    // The start of a stage begins the sampling and its completion or failure ends it and fixes the
    // average.
    GameCoreEvents::SendGameStageStartedEvent();
    for (int i = 0; i < 4; ++i) engine::Engine::Step(1.0 / 30.0);
    GameCoreEvents::SendGameStageCompletedEvent();
    EXPECT_NEAR(stats.GetAverageFPSPerStage(), 30.0f, 0.01f);
    EXPECT_FALSE(stats.GetFramerateTest()->IsSampling());
    // Frames between stages belong to no stage.
    for (int i = 0; i < 4; ++i) engine::Engine::Step(1.0);

    GameCoreEvents::SendGameStageStartedEvent();
    for (int i = 0; i < 2; ++i) engine::Engine::Step(1.0 / 20.0);
    GameCoreEvents::SendGameStageFailedEvent();
    // The average is of this stage alone. With the four frames at 30 still included it would lie
    // between 20 and 30.
    EXPECT_NEAR(stats.GetAverageFPSPerStage(), 20.0f, 0.01f);

    // Frames without time: no sample, the last average stays and stays finite.
    GameCoreEvents::SendGameStageStartedEvent();
    // A frame of zero length has no rate, since dividing by it would give infinity. With no other
    // frames in the stage there is nothing to average.
    engine::Engine::Step(0.0);
    engine::Engine::Step(0.0);
    GameCoreEvents::SendGameStageCompletedEvent();
    EXPECT_NEAR(stats.GetAverageFPSPerStage(), 20.0f, 0.01f);

    // Capped at the refresh rate.
    GameCoreEvents::SendGameStageStartedEvent();
    // The one frame with time runs at 240 per second, so the average is cut to 60. The empty frame
    // after it must not change that.
    engine::Engine::Step(1.0 / 240.0);
    engine::Engine::Step(0.0);
    GameCoreEvents::SendGameStageCompletedEvent();
    EXPECT_FLOAT_EQ(stats.GetAverageFPSPerStage(), 60.0f);
}

// Stands in for the network: it notes each requested address and holds the completion callback
// until the test calls Finish, so the test decides how long a download takes.
struct FakeDownloader {
    std::vector<std::string> urls;
    std::function<void(const std::string&)> pending;

    BandwidthTest::Downloader Install() {
        // The function refers to this object, so the object must stay in place while BandwidthTest
        // may still call it.
        return [this](const std::string& url, std::function<void(const std::string&)> done) {
            urls.push_back(url);
            pending = std::move(done);
        };
    }
    // The callback is taken out before it is called, so a new download started from inside it
    // would not be wiped. Finish needs a running download: calling an empty function throws.
    void Finish(const std::string& error = "") { std::exchange(pending, nullptr)(error); }
};

TEST_F(UseStatsTest, BandwidthTestSendsNothingWithoutAContentHost) {
    FakeDownloader downloader;
    BandwidthTest::SetDownloader(downloader.Install());
    testsOn = true;
    UseStatsManager& stats = StartRun();
    stats.OnGameSettingsUpdated();
    // The switch is on and the pause would start a download, but without a host there is no
    // address to ask for.
    stats.DoOnApplicationPause(true);
    EXPECT_TRUE(downloader.urls.empty());
    EXPECT_EQ(stats.GetDownloadSpeed(), 0.0f);
    EXPECT_EQ(BandwidthTest::DownloadUrl(), "");
}

TEST_F(UseStatsTest, BandwidthIsMeasuredOnTheMonotonicClockAndGuardsZeroTime) {
    FakeDownloader downloader;
    BandwidthTest::SetDownloader(downloader.Install());
    // The host may be a full address with a scheme and a closing slash; the expected download
    // address has the scheme kept and a single slash before the path.
    BandwidthTest::SetContentHost("http://127.0.0.1:8123/");
    UseStatsManager& stats = StartRun();
    stats.DoOnApplicationPause(true);
    EXPECT_TRUE(downloader.urls.empty()) << "ran while off";

    testsOn = true;
    stats.OnGameSettingsUpdated();
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPause(true);
    ASSERT_EQ(downloader.urls.size(), 1u);
    EXPECT_EQ(downloader.urls[0], "http://127.0.0.1:8123/tolvar-resources/creative-performance-check/test-file-125KB");
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPause(true);
    EXPECT_EQ(downloader.urls.size(), 1u) << "a second download while one runs";

    clock->SetEpochMilliseconds(kStart - kHour);  // the wall clock plays no part
    // Half a second passes for the download. The file counts as 125 x 1024 = 128000 bytes, which
    // gives 256000 bytes per second.
    engine::Engine::Step(0.5);
    downloader.Finish();
    EXPECT_FLOAT_EQ(stats.GetBandwidthTest()->GetDownloadTime(), 0.5f);
    EXPECT_FLOAT_EQ(stats.GetDownloadSpeed(), 256000.0f);

    // Finished in no measurable time: the result stays, and the next pause measures again.
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPause(true);
    ASSERT_EQ(downloader.urls.size(), 2u);
    // No engine step lies between the start and the finish, so the measured time is zero and a
    // division would give infinity.
    downloader.Finish();
    EXPECT_FLOAT_EQ(stats.GetDownloadSpeed(), 256000.0f);
    EXPECT_TRUE(std::isfinite(stats.GetDownloadSpeed()));

    // A failed download stops measuring for the run.
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPause(true);
    ASSERT_EQ(downloader.urls.size(), 3u);
    // Unlike the zero time above, an error ends the measuring: the next pause starts no fourth
    // download, and the last good speed is still reported.
    downloader.Finish("connection refused");
    stats.DoOnApplicationPause(false);
    stats.DoOnApplicationPause(true);
    EXPECT_EQ(downloader.urls.size(), 3u);
    EXPECT_FLOAT_EQ(stats.GetDownloadSpeed(), 256000.0f);
}

TEST_F(UseStatsTest, BandwidthHostIsANameOrAnAddressWithoutControlText) {
    // A bare name gets https in front of it, while the full address in the test above keeps its
    // own scheme.
    BandwidthTest::SetContentHost("cdn.test");
    EXPECT_EQ(BandwidthTest::DownloadUrl(),
              "https://cdn.test/tolvar-resources/creative-performance-check/test-file-125KB");
    // A host with line breaks is refused whole. It is not cut at the break, and the host set
    // before it is not kept either.
    BandwidthTest::SetContentHost("cdn.test\r\nX-Injected: 1");
    EXPECT_EQ(BandwidthTest::DownloadUrl(), "");
}

}  // namespace

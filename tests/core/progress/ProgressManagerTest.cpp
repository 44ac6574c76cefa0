/*
 * Drives the stage and level progress tracker through whole runs with a live save manager, usage
 * statistics and analytics manager, then checks how the start-up object publishes it and passes
 * pause and quit on. The first fixture publishes the services through the facade, and a test then
 * builds a tracker with Make; its writes are read back through Umbrella::Core and its analytics
 * events land in a recording provider. Game-core events and analytics events share one journal, so
 * their relative order can be compared. The journal, the sent events and the facade are
 * process-wide, so both fixtures reset them before and after a test. Tracker time advances by
 * engine steps, which lets durations be compared exactly.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/facade/AnalyticsAccess.h"
#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/startup/Bootstrap.h"
#include "core/save/buckets/sdk/BucketGameCore.h"
#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/facade/GameCoreAccess.h"
#include "core/events/GameCoreEvents.h"
#include "core/analytics/schemas/GameLevelProgressSchema.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/progress/ProgressManager.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/Umbrella.h"
#include "core/stats/UseStatsManager.h"
#include "engine/time/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/time/Time.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using VLAnalytics::Analytics::AnalyticsManager;
using VLAnalytics::Analytics::BaseProvider;
using VLAnalytics::Analytics::BaseSchema;
using VLGameCore::Events::GameCoreEvents;
using VLGameCore::Progress::ProgressManager;
using ZUDiru::Bootstrap;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketGameCore;
using ZUDiru::SaveData::SaveDataManager;
using ZUDiru::Stats::UseStatsManager;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::NTPServerTimeManager;

namespace {

// Built on first use and shared by the event subscribers, the recording provider and the tests.
// Entries stay in the order they happened, which is what the order assertions rely on.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A copy of one logged event, kept so that its values can be examined after the schema object is
// gone.
struct SentEvent {
    std::string name;
    JsonTable table;

    // Answers nullopt both for a missing key and for a value that is no 32-bit integer, so
    // comparing the result with a plain number fails in either case instead of matching some
    // default.
    std::optional<int32_t> Int(const char* key) const {
        auto it = table.find(key);
        if (it == table.end() || !it->second.AsInt32()) return std::nullopt;
        return *it->second.AsInt32();
    }
    std::optional<int64_t> Long(const char* key) const {
        auto it = table.find(key);
        if (it == table.end() || !it->second.AsInt64()) return std::nullopt;
        return *it->second.AsInt64();
    }
    // Uses a visible placeholder for a missing or non-string value, so an event without a stage
    // context still leaves a recognisable journal entry.
    std::string Text(const char* key) const {
        auto it = table.find(key);
        return it != table.end() && it->second.AsString() ? *it->second.AsString() : "<none>";
    }
    bool Has(const char* key) const { return table.find(key) != table.end(); }
};

std::vector<SentEvent>& Sent() {
    static std::vector<SentEvent> sent;
    return sent;
}

// Keeps every level-progress event and journals it among the game-core events.
class RecordingProvider : public BaseProvider {
public:
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(BaseSchema& schema) override {
        // Events of other schemas are dropped, so they change neither the size of Sent nor the
        // order seen in the journal.
        if (schema.EventName() != "game_level_progress") return;
        SentEvent event{schema.EventName(), schema.GetDataHastable()};
        // Reads the stage context, so a start is journalled as "event start". This has to come
        // before the event is moved into Sent on the next line.
        Journal().push_back("event " + event.Text("game_stage_context"));
        Sent().push_back(std::move(event));
    }
};

// Brings the process-wide state back to its starting point. Listeners added by the fixtures
// capture the fixture object, so they must not outlive it; running this on the way in as well
// keeps a test independent of whatever ran before.
void ResetStatics() {
    engine::Engine::Reset();
    Umbrella::ResetForTests();
    GameCoreEvents::ResetForTests();
    ZUDiru::Events::CoreEvents::ResetForTests();
    AnalyticsManager::ResetForTests();
    VLAnalytics::Analytics::AnalyticsCommonParameters::ResetForTests();
    NTPServerTimeManager::ResetForTests();
    Debugger::ResetForTests();
    platform::Prefs::Reset();
    Journal().clear();
    Sent().clear();
}

// One "run" of the program: save store, usage statistics and analytics
// published through the facade, as the start-up object does before the tracker.
class ProgressManagerTest : public ::testing::Test {
protected:
    // The store and the listeners are in place before StartServices, so output and events produced
    // while the services start are captured too.
    void SetUp() override {
        ResetStatics();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        // Engine log text is kept apart from the debugger lines: the analytics trace is looked up
        // in console, the tracker's own messages in lines.
        engine::Log::SetSink([this](engine::LogLevel, const std::string& text) { console.push_back(text); });
        GameCoreEvents::GameStageStarted.Subscribe([] { Journal().push_back("GameStageStarted"); });
        GameCoreEvents::GameStageCompleted.Subscribe([] { Journal().push_back("GameStageCompleted"); });
        GameCoreEvents::GameStageFailed.Subscribe([] { Journal().push_back("GameStageFailed"); });
        GameCoreEvents::LevelCompleted.Subscribe([] { Journal().push_back("LevelCompleted"); });
        StartServices();
    }
    void TearDown() override {
        StopServices();
        // The sink captures this fixture, so it is removed before the fixture is destroyed.
        engine::Log::SetSink(nullptr);
        ResetStatics();
    }

    // Builds in order of dependence: the statistics take the save manager, the core facade takes
    // both, and analytics are published last. Restart calls this again over a store that may
    // already hold data.
    void StartServices() {
        saveData = std::make_unique<SaveDataManager>();
        saveData->Initialise(nullptr, {});
        useStats = std::make_unique<UseStatsManager>();
        useStats->Initialise(saveData.get());
        // Only the save manager and the statistics are supplied. The other slots are null or
        // empty, so the tracker has to work without those services.
        Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, useStats.get(), {}, nullptr, nullptr,
                                         nullptr, {}, nullptr, {});
        analytics = std::make_unique<AnalyticsManager>();
        providerHost = engine::GameObject::Create("Provider");
        analytics->RegisterProvider(engine::Handle<BaseProvider>(providerHost->AddComponent<RecordingProvider>()));
        Umbrella::InitialiseAnalyticsUmbrella(analytics.get());
    }
    // Goes the opposite way to StartServices. The facade was given raw pointers to the managers,
    // so it is reset before they are destroyed, and the save manager goes last because the
    // statistics were initialised with a pointer to it.
    void StopServices() {
        progress.reset();
        Umbrella::ResetForTests();
        analytics.reset();
        useStats.reset();
        saveData.reset();
    }
    // The process ends: only what reached the disk is there at the next start.
    void Restart() {
        // Journal, Sent and the captured lines are left as they are, so they run on across a
        // restart; only the services and the unsaved data are replaced.
        StopServices();
        // Comes after the services have stopped, so that a write made during their teardown is
        // dropped as well unless it was saved.
        store->DiscardUnsaved();
        StartServices();
        Make();
    }
    // Replaces the fixture's tracker, so a reference from an earlier call is dead afterwards. The
    // new tracker is constructed before the old one is destroyed, which means both exist for a
    // moment.
    ProgressManager& Make() {
        progress = std::make_unique<ProgressManager>();
        return *progress;
    }

    // Device clock and frames move together; dt in seconds.
    static void Play(double seconds) { engine::Engine::Step(seconds); }

    // The default of -99 is a number no test here stores, so reading it back means that the key
    // was never written.
    int32_t Saved(const char* key) const { return Umbrella::Core()->GetInt(key, -99); }
    int64_t SavedLong(const char* key) const { return Umbrella::Core()->GetLong(key, -99); }
    // Counts lines, not matches: a line containing the fragment twice still adds one.
    int Lines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    // Hands over the entries made since the last call and leaves the journal empty, so the next
    // assertion covers only the steps in between.
    static std::vector<std::string> TakeJournal() {
        std::vector<std::string> out = std::move(Journal());
        Journal().clear();
        return out;
    }

    // Shared with platform::Prefs, so a test can drop unsaved writes or plant flat keys underneath
    // the save manager.
    std::shared_ptr<platform::MemoryPreferenceStore> store;
    std::unique_ptr<SaveDataManager> saveData;
    std::unique_ptr<UseStatsManager> useStats;
    std::unique_ptr<AnalyticsManager> analytics;
    engine::Handle<engine::GameObject> providerHost;
    std::unique_ptr<ProgressManager> progress;
    std::vector<std::string> lines;
    std::vector<std::string> console;
};

}  // namespace

TEST_F(ProgressManagerTest, FirstRunStartThenCompleteAdvancesTheLevelOnceAndReportsInOrder) {
    ProgressManager& pm = Make();
    EXPECT_EQ(pm.CurrentLevel(), 0);
    EXPECT_EQ(pm.CurrentStage(), 0);

    // With -1 for both numbers the tracker reports its own indices, here level 0 and stage 0.
    pm.StartStage(-1, -1, "");
    EXPECT_TRUE(pm.IsStageActive());
    // A start sends its analytics event first and raises the game event second.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"event start", "GameStageStarted"}));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].Int("game_level_value"), 0);
    EXPECT_EQ(Sent()[0].Int("game_stage_value"), 0);
    EXPECT_EQ(Sent()[0].Int("game_stage_count"), 0);
    // A start carries no play time, and an empty id leaves the id key out altogether instead of
    // sending an empty string.
    EXPECT_FALSE(Sent()[0].Has("app_play_time"));
    EXPECT_FALSE(Sent()[0].Has("game_stage_id"));

    Play(2.5);
    // A level size of 1 means this single stage finishes the level: the call answers true, the
    // level goes from 0 to 1 and the stage is 0 again.
    EXPECT_TRUE(pm.CompleteStage(1, -1, -1, ""));
    EXPECT_FALSE(pm.IsStageActive());
    // The reverse of the start: both game events come first and the analytics event last. That
    // event still names level 0, although the tracker ends at level 1.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"GameStageCompleted", "LevelCompleted", "event complete"}));
    ASSERT_EQ(Sent().size(), 2u);
    const SentEvent& done = Sent()[1];
    EXPECT_EQ(done.Int("game_level_value"), 0);  // the level that was completed
    EXPECT_EQ(done.Int("game_stage_value"), 0);
    // One step of 2.5 seconds is reported as 2500, so durations are in milliseconds. No ad was
    // shown, so nothing is added.
    EXPECT_EQ(done.Long("app_play_time"), 2500);
    EXPECT_EQ(done.Long("app_ad_time"), 0);
    EXPECT_TRUE(done.Has("app_frame_rate"));
    EXPECT_EQ(pm.CurrentLevel(), 1);
    EXPECT_EQ(pm.CurrentStage(), 0);
    EXPECT_EQ(pm.LastActiveLevel(), 0);
    EXPECT_EQ(Saved(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX), 1);
    EXPECT_EQ(Saved(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX), 0);
    EXPECT_TRUE(Umbrella::Core()->GetBool(BucketGameCore::LAST_STAGE_COMPLETED));
    // The text ends after "levelId: " because no id was passed. The whole line is compared, so a
    // change to its spacing breaks this check.
    EXPECT_GE(std::count_if(console.begin(), console.end(),
                            [](const std::string& l) {
                                return l == "[USERSTATS] SendLevelProgressEvent   level: 0 , stage: 0 state: COMPLETE "
                                            "levelId: ";
                            }),
              1);

    // The next start is at the new level, and the last-active indices follow the tracker.
    pm.StartStage(7, 9, "");  // numbers given are reported, the tracker's indices are recorded
    // The level is the second argument, so 9 is reported while the tracker itself stands at level
    // 1. What gets recorded as last active is that 1, not the 9.
    EXPECT_EQ(Sent().back().Int("game_level_value"), 9);
    EXPECT_EQ(pm.LastActiveLevel(), 1);
    EXPECT_EQ(Saved(BucketGameCore::LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX), 1);
}

// Each case starts and completes a stage the given number of times in a fresh run. With size 3,
// two completions leave 0/2 and the third gives 1/0 with one LevelCompleted. With size 1 every
// completion ends a level, so three of them reach level 3. A size of 0 or -1 never ends a level
// and the stage just keeps counting.
TEST_F(ProgressManagerTest, LevelSizeDecidesWhenTheLevelIsComplete) {
    struct Case {
        int32_t levelSize;
        int completions;
        int32_t level, stage;
        int levelCompletedEvents;
    };
    for (const Case& c : {Case{3, 2, 0, 2, 0}, Case{3, 3, 1, 0, 1}, Case{0, 4, 0, 4, 0}, Case{-1, 2, 0, 2, 0},
                          Case{1, 3, 3, 0, 3}}) {
        SCOPED_TRACE("level size " + std::to_string(c.levelSize));
        Restart();  // nothing was saved to disk, so every case starts at 0/0
        // Restart has built a new tracker, so the reference is taken afresh in every case.
        ProgressManager& pm = *progress;
        int levelCompleted = 0;
        const auto token = GameCoreEvents::LevelCompleted.Subscribe([&] { ++levelCompleted; });
        bool lastResult = false;
        for (int i = 0; i < c.completions; ++i) {
            pm.StartStage(-1, -1, "");
            lastResult = pm.CompleteStage(c.levelSize, 10, -1, "");
        }
        // The game-core events are static and survive Restart. Without this, the next case would
        // call a handler whose counter has gone out of scope.
        GameCoreEvents::LevelCompleted.Unsubscribe(token);
        EXPECT_EQ(pm.CurrentLevel(), c.level);
        EXPECT_EQ(pm.CurrentStage(), c.stage);
        EXPECT_EQ(levelCompleted, c.levelCompletedEvents);
        // The answer tells whether this very completion ended a level, which needs a positive size
        // and a stage that went back to 0. Size 3 after two completions stands at stage 2, so it
        // is false.
        EXPECT_EQ(lastResult, c.levelSize > 0 && c.stage == 0);
    }
}

TEST_F(ProgressManagerTest, FailKeepsTheIndicesAndQuitReportsTheLastTotalsWithoutEndingTheStage) {
    ProgressManager& pm = Make();
    pm.StartStage(-1, -1, "");
    Play(1.0);
    // The first argument is the score, as the logged line checked below shows.
    pm.FailStage(5, -1, "");
    EXPECT_FALSE(pm.IsStageActive());
    EXPECT_EQ(pm.CurrentLevel(), 0);
    EXPECT_EQ(pm.CurrentStage(), 0);
    EXPECT_EQ(Saved(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX), -99);  // never written
    // A failure raises its game event before it sends the analytics event, in the same order as a
    // completion.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"event start", "GameStageStarted", "GameStageFailed", "event fail"}));
    EXPECT_EQ(Sent().back().Long("app_play_time"), 1000);
    EXPECT_EQ(Lines("FailStage() level: 0, stage 0, score: 5"), 1);

    pm.StartStage(-1, -1, "");
    Play(3.0);
    pm.QuitStage(0, -1, "");
    EXPECT_TRUE(pm.IsStageActive());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"event start", "GameStageStarted", "event quit"}));
    // A quit carries no durations of its own.
    EXPECT_FALSE(Sent().back().Has("app_play_time"));
    pm.CompleteStage(1, 0, -1, "");
    // The quit neither stopped the time nor ended the stage, so the completion reports the full 3
    // seconds. The failed attempt's 1000 is not in it.
    EXPECT_EQ(Sent().back().Long("app_play_time"), 3000);
}

TEST_F(ProgressManagerTest, AttemptNumbersFollowTheLevelIdAndNoIdWritesNothing) {
    ProgressManager& pm = Make();
    // The game's own calls: no level id.
    pm.StartStage(-1, -1, "");
    pm.FailStage(-1, -1, "");
    pm.StartStage(-1, -1, "");
    pm.CompleteStage(1, -1, -1, "");
    for (const SentEvent& e : Sent()) EXPECT_EQ(e.Int("game_stage_count"), 0);
    // Attempt counts are stored per level id. Getting the default back for the empty id shows that
    // the calls without an id stored no count.
    EXPECT_EQ(Umbrella::Core()->GetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, -1, ""), -1);
    EXPECT_EQ(Umbrella::Core()->GetString(BucketGameCore::CURRENT_CLIENT_ID, "NONE"), "NONE");
    // Emptied so that the counts gathered below begin with the first forest_1 start.
    Sent().clear();

    pm.StartStage(-1, -1, "forest_1");
    pm.FailStage(-1, -1, "forest_1");
    pm.StartStage(-1, -1, "forest_1");
    pm.CompleteStage(1, -1, -1, "forest_1");
    pm.StartStage(-1, -1, "forest_2");
    std::vector<int32_t> counts;
    for (const SentEvent& e : Sent()) counts.push_back(e.Int("game_stage_count").value_or(-9));
    // In sending order: start and failure of the first attempt carry 0, start and completion of
    // the retry carry 1, and forest_2 begins at 0 on its own count.
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 0, 1, 1, 0}));
    EXPECT_EQ(Sent()[0].Text("game_stage_id"), "forest_1");
    // One retry gives 1. Neither the completion nor the start of forest_2 changes the stored count
    // of forest_1.
    EXPECT_EQ(Umbrella::Core()->GetInt(BucketGameCore::LEVEL_ATTEMPT_COUNT, -1, "forest_1"), 1);
    // The stored id is that of the latest start, even though that stage has not ended.
    EXPECT_EQ(Umbrella::Core()->GetString(BucketGameCore::CURRENT_CLIENT_ID, ""), "forest_2");
}

// The tracker compares both sets of indices in its constructor. The level is settled first, and an
// old stage counts only where the levels agree: 3/4 beats 3/1, while 5/9 is ignored against 6/0
// although its stage is higher.
TEST_F(ProgressManagerTest, OldVersionIndicesAreMigratedAtConstruction) {
    struct Case {
        int32_t level, stage;                          // saved current indices
        std::optional<int32_t> oldLevel, oldStage;     // flat keys of the older version
        int32_t expectLevel, expectStage;
    };
    const Case cases[] = {
        {3, 0, 5, 2, 5, 2},                       // old level ahead: level moves, then its stage
        {3, 1, 3, 4, 3, 4},                       // same level, old stage ahead
        {6, 0, 5, 9, 6, 0},                       // old level behind: nothing taken
        {2, 0, std::nullopt, 5, 2, 0},            // an old stage only counts at the old level (0 here)
        {0, 0, std::nullopt, std::nullopt, 0, 0}, // nothing to migrate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.stage));
        // This also builds a tracker, but before the case's indices are in place; the Make further
        // down builds the one that is checked.
        Restart();
        Umbrella::Core()->SetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, c.level);
        Umbrella::Core()->SetInt(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX, c.stage);
        // Removes what an earlier case may have left, because a case without an old value needs
        // the key to be missing, not merely 0.
        store->DeleteKey("progress_manager_level");
        store->DeleteKey("progress_manager_stage");
        // Written straight to the store, under the flat key, whereas the current indices above go
        // through the save manager.
        if (c.oldLevel) store->SetInt("progress_manager_level", *c.oldLevel);
        if (c.oldStage) store->SetInt("progress_manager_stage", *c.oldStage);
        ProgressManager& pm = Make();
        EXPECT_EQ(pm.CurrentLevel(), c.expectLevel);
        EXPECT_EQ(pm.CurrentStage(), c.expectStage);
        // The outcome is also written back under the current keys, so it is more than a value held
        // in memory.
        EXPECT_EQ(Saved(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX), c.expectLevel);
        EXPECT_EQ(Saved(BucketGameCore::PROGRESS_MANAGER_STAGE_INDEX), c.expectStage);
    }
}

// Fault: each finished ad replaced the stage's ad time instead of adding to it.
TEST_F(ProgressManagerTest, EveryAdDurationAddsToTheStageAdTime) {
    ProgressManager& pm = Make();
    pm.StartStage(-1, -1, "");
    Play(1.0);
    // Raises the statistics event directly, as if a 3-second ad had just ended; the value is in
    // milliseconds.
    UseStatsManager::OnAdDisplayedDurationEvent.Invoke(3000);
    Play(1.0);
    UseStatsManager::OnAdDisplayedDurationEvent.Invoke(4000);
    pm.CompleteStage(1, -1, -1, "");
    EXPECT_EQ(Sent().back().Long("app_ad_time"), 7000);
    // The play time counts the ads' time on top of the foreground time.
    EXPECT_EQ(Sent().back().Long("app_play_time"), 2000 + 7000);

    // Also across a pause, where the part so far is saved and the rest joins it.
    pm.StartStage(-1, -1, "");
    UseStatsManager::OnAdDisplayedDurationEvent.Invoke(1500);
    pm.DoOnApplicationPause(true);
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION), 1500);
    pm.DoOnApplicationPause(false);
    UseStatsManager::OnAdDisplayedDurationEvent.Invoke(500);
    UseStatsManager::OnAdDisplayedDurationEvent.Invoke(250);
    pm.FailStage(-1, -1, "");
    // 1500 from before the pause plus 500 and 250 after it. Saving at the pause must not make the
    // later ads start again from zero.
    EXPECT_EQ(Sent().back().Long("app_ad_time"), 2250);
}

// A stage cut off by the process end has not ended: the next run's start carries
// on from its saved durations, and only a completion or failure starts them afresh.
TEST_F(ProgressManagerTest, AStageCutOffByTheProcessEndKeepsItsSavedDurationsUntilItEnds) {
    Make().StartStage(-1, -1, "");
    Play(4.0);
    UseStatsManager::OnAdDisplayedDurationEvent.Invoke(2000);
    // The tracker hands its durations to the save data, and the call after it gets them to disk.
    // In the reverse order Restart would discard them.
    progress->DoOnApplicationPause(true);
    saveData->DoOnApplicationPause(true);  // the store writes after the tracker in the pause order
    Restart();
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_DURATION), 4000);
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION), 2000);
    // The stage was started but neither completed nor failed, so the flag is still false in the
    // new run.
    EXPECT_FALSE(Umbrella::Core()->GetBool(BucketGameCore::LAST_STAGE_COMPLETED));

    progress->StartStage(-1, -1, "");
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_DURATION), 4000);
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION), 2000);
    EXPECT_EQ(Lines("StartStage() last saved level duration : 4000, last saved level ad watched duration : 2000"),
              1);
    Play(1.0);
    UseStatsManager::OnAdDisplayedDurationEvent.Invoke(500);
    progress->FailStage(-1, -1, "");
    EXPECT_EQ(Sent().back().Long("app_ad_time"), 2500);
    // The saved 4000 is foreground time without ads. This run adds 1000, and the whole ad time of
    // 2000 + 500 is added once, which makes 7500.
    EXPECT_EQ(Sent().back().Long("app_play_time"), 4000 + 1000 + 2500);

    // After the failure the next start begins from zero.
    progress->StartStage(-1, -1, "");
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_DURATION), 0);
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_AD_WATCHED_DURATION), 0);
    Play(1.0);
    progress->CompleteStage(1, -1, -1, "");
    // Only the one second played since this start counts; nothing of the failed attempt's 7500
    // carries over.
    EXPECT_EQ(Sent().back().Long("app_play_time"), 1000);
    EXPECT_EQ(Sent().back().Long("app_ad_time"), 0);
}

// Fault: a second completion without a started stage skipped a level.
TEST_F(ProgressManagerTest, ACompletionWithoutARunningStageIsIgnored) {
    ProgressManager& pm = Make();
    EXPECT_FALSE(pm.CompleteStage(1, -1, -1, ""));  // never started
    pm.StartStage(-1, -1, "");
    EXPECT_TRUE(pm.CompleteStage(1, -1, -1, ""));
    // Empties the journal, and the number of sent events is noted next, so any effect of the
    // second completion would show up.
    TakeJournal();
    const size_t sent = Sent().size();

    EXPECT_FALSE(pm.CompleteStage(1, -1, -1, ""));
    EXPECT_EQ(pm.CurrentLevel(), 1);
    EXPECT_EQ(pm.CurrentStage(), 0);
    EXPECT_EQ(Saved(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX), 1);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(Sent().size(), sent);
    // One warning for the completion before the first start and one for the completion after the
    // stage had ended.
    EXPECT_EQ(Lines("WARNING GAME_CORE :: CompleteStage() called without a started stage"), 2);
}

TEST_F(ProgressManagerTest, PauseExcludesBackgroundTimeAndActsOnlyDuringAStage) {
    ProgressManager& pm = Make();
    pm.DoOnApplicationPause(true);
    Play(5.0);
    pm.DoOnApplicationPause(false);
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_DURATION), -99);  // nothing written without a stage

    pm.StartStage(-1, -1, "");
    Play(1.0);
    pm.DoOnApplicationPause(true);
    // The 5 seconds that passed before the stage started are not part of its time.
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_DURATION), 1000);
    Play(30.0);  // in the background
    pm.DoOnApplicationPause(false);
    Play(2.0);
    pm.DoOnApplicationPause(true);
    // 1000 from before the first pause plus 2000 after it; the 30 seconds in between are left out.
    EXPECT_EQ(SavedLong(BucketGameCore::CURRENT_LEVEL_DURATION), 3000);
    Play(10.0);
    pm.DoOnApplicationPause(false);
    Play(0.5);
    pm.CompleteStage(1, -1, -1, "");
    // 1000 + 2000 + 500. The 30 and the 10 seconds spent in the background do not count.
    EXPECT_EQ(Sent().back().Long("app_play_time"), 3500);
}

TEST_F(ProgressManagerTest, ADeviceClockChangeDuringAStageDoesNotBendItsPlayTime) {
    // The cast yields null if the engine's wall clock is not the manual one, and the assertion
    // then stops the test before the pointer is used.
    auto clock = std::dynamic_pointer_cast<engine::ManualClock>(engine::Time::GetWallClock());
    ASSERT_TRUE(clock);
    ProgressManager& pm = Make();
    pm.StartStage(-1, -1, "");
    Play(1.0);
    clock->SetEpochMilliseconds(clock->EpochMilliseconds() - 3600000);  // set back an hour
    Play(1.0);
    pm.DoOnApplicationPause(true);
    // Moves the clock two hours forward while paused, so it ends up one hour ahead of undisturbed
    // time.
    clock->SetEpochMilliseconds(clock->EpochMilliseconds() + 7200000);
    pm.DoOnApplicationPause(false);
    Play(1.0);
    pm.CompleteStage(1, -1, -1, "");
    // Three steps of one second. Subtracting the wall-clock start from its end would give 3603000
    // instead, because of the net hour gained.
    EXPECT_EQ(Sent().back().Long("app_play_time"), 3000);
}

TEST_F(ProgressManagerTest, FacadeForwardsToTheTrackerAndAnswersNeutralWithoutOne) {
    // An access object without a tracker: actions do nothing, and queries answer false or 0.
    Umbrella::GameCoreAccess::ProgressManagerAccess none(nullptr);
    none.StartStage(-1, -1, "");
    EXPECT_FALSE(none.CompleteStage(1, -1, -1, ""));
    EXPECT_FALSE(none.IsStageActive());
    EXPECT_EQ(none.GetCurrentLevel(), 0);

    // Saved before Make runs, because the tracker takes up its starting level when it is
    // constructed.
    Umbrella::Core()->SetInt(BucketGameCore::PROGRESS_MANAGER_LEVEL_INDEX, 4);
    Umbrella::InitialiseGameCoreUmbrella(nullptr, &Make(), nullptr);
    Umbrella::GameCoreAccess::ProgressManagerAccess* access = Umbrella::GameCore()->ProgressManager();
    ASSERT_NE(access, nullptr);
    access->StartStage(-1, -1, "");
    EXPECT_TRUE(access->IsStageActive());
    EXPECT_EQ(access->GetLastActiveLevel(), 4);
    EXPECT_TRUE(access->CompleteStage(1, -1, -1, ""));
    EXPECT_EQ(access->GetCurrentLevel(), 5);
    access->OverrideStage(2);
    access->OverrideLevel(8);
    // Stage 2 is still there after the level was set to 8, so overriding the level does not reset
    // the stage.
    EXPECT_EQ(access->GetCurrentStage(), 2);
    // Asks the tracker itself, which shows that the facade changed this object and no copy.
    EXPECT_EQ(progress->CurrentLevel(), 8);
}

// ---- start-up wiring ----

namespace {

// The port is left at 0 in the zeroed address, so bind lets the system pick a free one and
// getsockname then tells which. The caller owns the descriptor and has to close it.
int LoopbackSocket(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits up to a second of real time for a datagram; its sender's port, or 0.
uint16_t ReceiveFrom(int fd, int timeoutMs = 1000) {
    pollfd p{fd, POLLIN, 0};
    // A timeout gives 0 and an error a negative value; both are answered as 0, which stands for no
    // sender.
    if (::poll(&p, 1, timeoutMs) <= 0) return 0;
    uint8_t buffer[512];
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    if (::recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len) < 0) return 0;
    return ntohs(from.sin_port);
}

// Whether a UDP port of the loopback address is free to bind.
bool PortIsFree(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // A bind to any address conflicts with an open socket on that port whichever local address it
    // uses, so the probe does not depend on how the other side bound its socket.
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    // The success of the bind is the answer. The probe socket is closed right after it, so that it
    // does not hold the port itself.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return bound;
}

// Lets the start-up object build the services, where the first fixture assembles them by hand. The
// line listener is attached before a test creates that object, so start-up messages are counted
// too.
class StartUpWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // A value of -1 means that the test opened no socket. Closing here also covers a test that
        // stopped at a failed assertion.
        if (server >= 0) ::close(server);
        ResetStatics();
    }

    // The component is added while its object is inactive, so the start-up waits for the
    // activation at the end.
    static engine::Handle<Bootstrap> MakeBootstrap() {
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
        go->SetActive(false);
        engine::Handle<Bootstrap> bootstrap = go->AddComponent<Bootstrap>();
        go->SetActive(true);
        return bootstrap;
    }
    int Lines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    int server = -1;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(StartUpWiringTest, WithoutATimeServerOneManagerStartsAndSendsNothing) {
    engine::Handle<Bootstrap> bootstrap = MakeBootstrap();
    ASSERT_NE(bootstrap->GetNTPServerTimeManager(), nullptr);
    MakeBootstrap();  // a second start-up object goes without starting anything
    // Ten simulated seconds, enough steps for a second manager or a repeated attempt to show in
    // the lines.
    for (int i = 0; i < 20; ++i) engine::Engine::Step(0.5);
    EXPECT_EQ(Lines("NTP - No time server set"), 1);
    EXPECT_EQ(Lines("NTP - Cannot"), 0);
    // Without a server the retries count as used up although none was made, so this is true while
    // the attempt count is 0. Code that waits for the time can stop waiting.
    EXPECT_TRUE(NTPServerTimeManager::HasExceededMaxRetries());
    EXPECT_EQ(NTPServerTimeManager::AttemptCount(), 0);
    engine::Engine::Shutdown();
}

TEST_F(StartUpWiringTest, TheQuitFanOutClosesTheTimeExchangeBeforeTheQuitEvents) {
    uint16_t port = 0;
    server = LoopbackSocket(port);  // never answers
    ZUDiru::Utils::NTPServerSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    // Far longer than the 5 seconds allowed at the end, so the quit has to close the exchange and
    // cannot simply wait for the timeout.
    settings.receiveTimeoutSeconds = 60.0;
    // The settings are static and have to be in place before the start-up object is made, as the
    // request goes out during start-up.
    NTPServerTimeManager::SetSettings(settings);

    engine::Handle<Bootstrap> bootstrap = MakeBootstrap();
    // The sender's port identifies the manager's socket, so later probes can tell whether that
    // socket is still open.
    const uint16_t client = ReceiveFrom(server);
    ASSERT_NE(client, 0) << "one request from the start-up";
    MakeBootstrap();
    engine::Engine::Step(0.1);
    EXPECT_EQ(ReceiveFrom(server, 100), 0) << "no second manager";
    EXPECT_FALSE(PortIsFree(client));

    bool closedBeforeQuitEvent = false;
    // Probes the port from inside the quit event. A check made after Shutdown would only show that
    // the socket was closed at some point, not that it was closed before this event.
    ZUDiru::Events::CoreEvents::highPriorityOnApplicationQuit.Subscribe(
        [&] { closedBeforeQuitEvent = PortIsFree(client); });
    const auto begin = std::chrono::steady_clock::now();
    engine::Engine::Shutdown();
    EXPECT_TRUE(closedBeforeQuitEvent);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST_F(StartUpWiringTest, TheTrackerIsPublishedAndFollowsThePauseFanOut) {
    engine::Handle<Bootstrap> bootstrap = MakeBootstrap();
    ASSERT_NE(bootstrap->GetProgressManager(), nullptr);
    ASSERT_NE(Umbrella::GameCore(), nullptr);
    Umbrella::GameCoreAccess::ProgressManagerAccess* access = Umbrella::GameCore()->ProgressManager();
    engine::Engine::Step(0.1);  // the initial focus gain

    access->StartStage(-1, -1, "");
    engine::Engine::Step(2.0);
    // Losing the focus reaches the tracker as a pause, which saves the 2 seconds played. The 0.1
    // second step came before the start and is not included.
    engine::Engine::SetFocus(false);
    // Saved by the tracker, then written by the store later in the same fan-out.
    EXPECT_EQ(Umbrella::Core()->GetLong(BucketGameCore::CURRENT_LEVEL_DURATION), 2000);
    engine::Engine::Step(20.0);
    engine::Engine::SetFocus(true);
    engine::Engine::Step(1.0);
    EXPECT_TRUE(access->CompleteStage(1, -1, -1, ""));
    EXPECT_EQ(access->GetCurrentLevel(), 1);
    engine::Engine::Shutdown();
}

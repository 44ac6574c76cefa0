/*
 * Runs the loading gate, VLLoadManager, together with save data, statistics, settings and
 * analytics, and checks when it lets the game go on. Components register with the gate as holders,
 * and it closes once, when the last of them leaves. VLLoadGameSettings is one such holder: it
 * leaves when settings arrive or when its wait runs out. StartGate publishes the services on the
 * Umbrella facade and makes the gate, the tests step frames, and static events and an analytics
 * provider fill the fixture's counters and lists. That static state is reset before and after each
 * test.
 */
#include <gtest/gtest.h>

#include "tests/core/settings/FixedGameSettings.h"

#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/VLLoadEvents.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/GameCoreInterface.h"
#include "core/facade/Umbrella.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/loading/VLLoadManager.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/sdk/BucketUseStats.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/game/GameCore.h"
#include "core/stats/UseStatsManager.h"
#include "core/time/NTPServerTimeManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

namespace {

using engine::Handle;
using VLAnalytics::Analytics::AnalyticsManager;
using VLAnalytics::Analytics::BaseProvider;
using VLAnalytics::Analytics::BaseSchema;
using VLGameCore::Events::VLLoadEvents;
using VLGameCore::LoadGame::VLLoadGameSettings;
using VLGameCore::LoadGame::VLLoadManager;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;

// The defaults also stand for a field missing from the event: boots stays -1 and settingsReceived
// stays false. A false therefore does not tell a missing field from one sent as false.
struct GameLoaded {
    int32_t boots = -1;
    bool settingsReceived = false;
};

class GameLoadedProvider : public BaseProvider {
public:
    // The sink is borrowed and must outlive the provider. It is a member of the fixture, whose
    // TearDown resets the engine first.
    explicit GameLoadedProvider(std::vector<GameLoaded>* sink) : m_sink(sink) {}
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(BaseSchema& schema) override {
        // Other events can come through here too; dropping them lets the size of the list count
        // game-loaded events alone.
        if (schema.EventName() != "game_loaded") return;
        const auto table = schema.GetDataHastable();
        GameLoaded event;
        if (auto it = table.find("game_boot_count"); it != table.end()) event.boots = it->second.ToInt32(-1);
        if (auto it = table.find("game_settings_received"); it != table.end())
            event.settingsReceived = it->second.GetBool();
        m_sink->push_back(event);
    }

private:
    std::vector<GameLoaded>* m_sink;
};

using settingstest::FixedSettings;
using settingstest::SettingsPlugin;

// Another holder of the gate, as the splash screen is.
class Holder : public engine::Behaviour {};

// Seconds per frame, so a 10 second wait takes about 100 frames and a 1 second wait about 10.
constexpr double kDt = 0.1;

// The engine goes first, so that no scene object is left while the events and managers are
// cleared. Subscriptions and the preference store have to be set after this call, or it would undo
// them.
void ResetStatics() {
    engine::Engine::Reset();
    Umbrella::ResetForTests();
    CoreEvents::ResetForTests();
    VLLoadEvents::ResetForTests();
    VLLoadGameSettings::OnTimerRunOut.Clear();
    VLGameSettings::GameSettingsEvents::ResetForTests();
    AnalyticsManager::ResetForTests();
    VLAnalytics::Analytics::AnalyticsCommonParameters::ResetForTests();
    ZUDiru::Utils::NTPServerTimeManager::ResetForTests();
    Debugger::ResetForTests();
    platform::Prefs::Reset();
}

// The services the gate talks to: save data and usage statistics, settings
// and analytics on the facade, and the gate itself on the game-core access.
class LoadingGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        // The counters and lists are cleared by hand because one test calls TearDown and SetUp
        // again for each of its rows on the same fixture object.
        timerRunOuts = 0;
        closed = 0;
        lines.clear();
        loaded.clear();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        VLLoadGameSettings::OnTimerRunOut.Subscribe([this] { ++timerRunOuts; });
        VLLoadEvents::LoadScreenClosedEvent.Subscribe([this] { ++closed; });
        settingsSource = std::make_shared<FixedSettings>();
    }
    void TearDown() override {
        // Scene objects and the facade go before the managers, since the facade was given raw
        // pointers to them. The managers are then freed in the reverse order of their making: the
        // statistics, for example, were given a pointer to the save data and so go before it.
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        gate.reset();
        analytics.reset();
        settings.reset();
        useStats.reset();
        saveData.reset();
        ResetStatics();
    }

    struct Options {
        int32_t boots = 1;
        bool analytics = true;
        bool screen = false;
    };

    // Publishes the services and makes the gate; boots counts this run.
    void StartGate(Options options) {
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
        // The statistics add the current run when they initialise, so one less is stored here, and
        // it must be stored before that: a stored 0 is reported as boot 1.
        saveData->SetInt(ZUDiru::SaveData::BucketUseStats::STATS_BOOT_COUNT, "", options.boots - 1);
        useStats = std::make_unique<ZUDiru::Stats::UseStatsManager>();
        useStats->Initialise(saveData.get());
        Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, useStats.get(), {}, nullptr, nullptr,
                                         nullptr, {}, nullptr, {});
        settings = std::make_unique<VLGameSettings::GameSettingsManager>();
        settings->Initialise(engine::GameObject::Create("Settings")->AddComponent<SettingsPlugin>(settingsSource));
        Umbrella::InitialiseGameSettingsUmbrella(settings.get());
        if (options.analytics) PublishAnalytics();

        // Both handles stay empty without the screen option, and the gate then puts its wait on a
        // separate timer object.
        Handle<VLGameCore::Interface::GameCoreInterface> gameCore;
        Handle<engine::GameObject> canvas;
        if (options.screen) {
            engine::Templates::Register("Prefabs/LoadingScreen",
                                        [] { return engine::GameObject::Create("LoadingScreen"); });
            gameCore = engine::GameObject::Create("GameCore")->AddComponent<VLGameCore::Interface::GameCoreInterface>();
            gameCore->SetLoadingScreenPrefab(engine::Templates::Load("Prefabs/LoadingScreen"));
            canvas = engine::GameObject::Create("Canvas");
            canvasObject = canvas;
        }
        gate = std::make_unique<VLLoadManager>();
        gate->Initialise(gameCore, canvas);
        // Publishing after Initialise is early enough, because the wait registers itself on its
        // first frame and not while the gate is being set up.
        Umbrella::InitialiseGameCoreUmbrella(gate.get(), nullptr, nullptr);
    }

    void PublishAnalytics() {
        // The provider is registered before the manager is published, so no event can reach the
        // manager through the facade without being recorded.
        analytics = std::make_unique<AnalyticsManager>();
        analytics->RegisterProvider(
            Handle<BaseProvider>(engine::GameObject::Create("Provider")->AddComponent<GameLoadedProvider>(&loaded)));
        Umbrella::InitialiseAnalyticsUmbrella(analytics.get());
    }

    // Takes milliseconds. The tests call it before StartGate, so the section is in place when the
    // settings manager initialises; without this call there is no such section.
    void UseGameCoreSection(int64_t timeoutMs) {
        settingsSource->tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([&](auto& tree) {
            tree.SetGameCore(VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameCore>(
                [&](auto& gameCore) { gameCore.SetTimeoutOnSubsequentBoots(timeoutMs); }));
        });
    }

    // Frames stepped until the wait ran out (or the limit).
    int FramesUntilRunOut(int limit, double dt = kDt) {
        // The result is 0 if the wait has already run out and equals the limit if it never does,
        // so callers check timerRunOuts as well.
        int frames = 0;
        while (timerRunOuts == 0 && frames < limit) {
            engine::Engine::Step(dt);
            ++frames;
        }
        return frames;
    }

    // Returns the object and not the component: the gate is given a raw pointer, so the object
    // should live until its Holder is unregistered.
    Handle<engine::GameObject> Holding() {
        Handle<engine::GameObject> holder = engine::GameObject::Create("Holder");
        Umbrella::GameCore()->RegisterObject(holder->AddComponent<Holder>().get());
        return holder;
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Handed to the settings plugin as a shared pointer, so the fixture can still fill the tree.
    std::shared_ptr<FixedSettings> settingsSource;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<ZUDiru::Stats::UseStatsManager> useStats;
    std::unique_ptr<VLGameSettings::GameSettingsManager> settings;
    std::unique_ptr<AnalyticsManager> analytics;
    std::unique_ptr<VLLoadManager> gate;
    Handle<engine::GameObject> canvasObject;
    std::vector<GameLoaded> loaded;
    std::vector<std::string> lines;
    int timerRunOuts = 0;
    int closed = 0;
};

}  // namespace

// Without a loading screen the wait still runs, so an offline first boot goes on.
TEST_F(LoadingGateTest, FirstBootOfflineWithoutAScreenTimesOutAfterTenSeconds) {
    StartGate({});
    ASSERT_FALSE(gate->GetLoadScreen());
    Handle<engine::GameObject> waiter = gate->GetWaitObject();
    ASSERT_TRUE(waiter);
    EXPECT_EQ(waiter->name(), VLLoadManager::TIMER_OBJECT_NAME);
    // A second holder keeps the gate open after the run out, so the closing can be checked apart
    // from it.
    Handle<engine::GameObject> splash = Holding();

    const int frames = FramesUntilRunOut(200);
    // 10 seconds at 0.1 per frame is 100 frames; one frame either way allows for rounding in the
    // summed time.
    EXPECT_GE(frames, 99);
    EXPECT_LE(frames, 101);
    EXPECT_EQ(timerRunOuts, 1);
    // The run out itself sends the event, with false because no settings came.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].boots, 1);
    EXPECT_FALSE(loaded[0].settingsReceived);
    EXPECT_TRUE(Logged("VLLoadGameSettings 1 boot. Will wait 10 second."));
    EXPECT_TRUE(Logged("VLLoadGameSettings Time for wait has passed."));

    // The splash still holds the gate; it closes when the splash lets go, and the stand-in goes with it.
    EXPECT_EQ(closed, 0);
    Umbrella::GameCore()->UnregisterObject(splash->GetComponent<Holder>().get());
    EXPECT_EQ(closed, 1);
    engine::Engine::Step(kDt);
    EXPECT_FALSE(waiter);
}

TEST_F(LoadingGateTest, TheWaitDependsOnTheBootAndTheGameCoreSection) {
    struct Case {
        int32_t boots;
        bool section;
        int64_t timeoutMs;
        int expectedFrames;  // of kDt
        bool warned;
    };
    const Case cases[] = {
        {1, true, 2500, 100, false},  // the first boot ignores the section
        {2, false, 0, 10, false},     // no section: 1 second
        {2, true, 2500, 25, false},   // the section's value
        {3, true, 0, 10, true},       // no positive wait: the 1 second default
        {3, true, -400, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("boots " + std::to_string(c.boots) + " timeout " + std::to_string(c.timeoutMs));
        // Gives each row fresh services, a fresh boot count and an empty log. On the first row it
        // replaces what gtest has just set up.
        TearDown();
        SetUp();
        if (c.section) UseGameCoreSection(c.timeoutMs);
        StartGate({c.boots});
        const int frames = FramesUntilRunOut(400);
        // For example, 2500 ms is 2.5 seconds or 25 frames, so 24 to 26 pass.
        EXPECT_GE(frames, c.expectedFrames - 1);
        EXPECT_LE(frames, c.expectedFrames + 1);
        EXPECT_EQ(timerRunOuts, 1);
        // The warning is for a stored value that is not positive. The second row also has 0, but
        // without a section that value is never stored, so nothing is logged.
        EXPECT_EQ(Logged("TimeoutOnSubsequentBoots is"), c.warned);
    }
}

// A long frame counts in full: it never stretches the wait. Real time also runs while the game is paused.
TEST_F(LoadingGateTest, TheWaitCountsRealUnscaledTimeAcrossHitchesAndPauses) {
    StartGate({});
    // Keeps the gate open past the run out, so that the waiter still exists when its remaining
    // time is read at the end.
    Handle<engine::GameObject> splash = Holding();
    engine::Engine::Step(kDt);  // the first frame starts the wait
    Handle<engine::GameObject> waiter = gate->GetWaitObject();
    const float start = waiter->GetComponent<VLLoadGameSettings>()->TimeRemaining();
    // The first frame already counts, which leaves 9.9 seconds and not 10.
    EXPECT_NEAR(start, 10.0f - kDt, 1e-4);

    engine::Engine::Step(5.0);
    EXPECT_NEAR(waiter->GetComponent<VLLoadGameSettings>()->TimeRemaining(), start - 5.0f, 1e-4);
    EXPECT_EQ(timerRunOuts, 0);

    // Scaled time now stands still, so only a wait on unscaled time can still run out.
    engine::Time::SetTimeScale(0.0f);
    engine::Engine::Step(5.0);
    EXPECT_EQ(timerRunOuts, 1);
    // 4.9 seconds were left before a step of 5; the remainder stops at zero and does not go
    // negative.
    EXPECT_EQ(waiter->GetComponent<VLLoadGameSettings>()->TimeRemaining(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(LoadingGateTest, SettingsInTimeSendTrueAndALaterRunOutStillAnnouncesItself) {
    StartGate({2});
    Handle<engine::GameObject> splash = Holding();
    // The wait registers on its first frame, so without this step the gate would not know it yet.
    engine::Engine::Step(kDt);
    ASSERT_TRUE(gate->IsRegistered(gate->GetWaitObject()->GetComponent<VLLoadGameSettings>().get()));

    VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].boots, 2);
    EXPECT_TRUE(loaded[0].settingsReceived);
    // Arriving settings release the wait within the event call, with no frame in between.
    EXPECT_EQ(gate->RegisteredCount(), 1u);  // only the splash holds it now
    EXPECT_EQ(timerRunOuts, 0);

    // The splash is still up when the wait runs out: announced, but no second game-loaded event.
    FramesUntilRunOut(20);
    EXPECT_EQ(timerRunOuts, 1);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(closed, 0);
    Umbrella::GameCore()->UnregisterObject(splash->GetComponent<Holder>().get());
    EXPECT_EQ(closed, 1);
}

TEST_F(LoadingGateTest, TheScreenGoesAndLoadScreenClosedFiresOnceAfterTheLastHolder) {
    StartGate({.screen = true});
    Handle<engine::GameObject> screen = gate->GetLoadScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->transform()->parent(), canvasObject->transform());
    EXPECT_TRUE(screen->GetComponent<VLLoadGameSettings>());
    EXPECT_FALSE(engine::GameObject::Find(VLLoadManager::TIMER_OBJECT_NAME));

    Handle<engine::GameObject> first = Holding();
    Handle<engine::GameObject> second = Holding();
    Umbrella::GameCore()->RegisterObject(first->GetComponent<Holder>().get());  // twice: still one entry
    EXPECT_EQ(gate->RegisteredCount(), 2u);
    engine::Engine::Step(kDt);
    // The third entry is the wait component, which joined during the step.
    EXPECT_EQ(gate->RegisteredCount(), 3u);
    EXPECT_TRUE(Logged("VLLoadManager Added object to a list VLGameCore.LoadGame.VLLoadGameSettings"));

    VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    Umbrella::GameCore()->UnregisterObject(first->GetComponent<Holder>().get());
    // Removing the same holder twice must not use up the entry of the second one, or the gate
    // would close too early.
    Umbrella::GameCore()->UnregisterObject(first->GetComponent<Holder>().get());  // again: nothing
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(gate->GetLoadScreen());

    Umbrella::GameCore()->UnregisterObject(second->GetComponent<Holder>().get());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(gate->IsLoadingScreenFinished());
    EXPECT_TRUE(Logged("VLLoadManager all objects are unregistered, self destructing."));
    // The gate reports itself finished at once, but the screen object is checked only after the
    // next frame.
    engine::Engine::Step(kDt);
    EXPECT_FALSE(screen);
    EXPECT_TRUE(Logged("VLLoadGameSettings Class Destroyed."));

    // A closed gate stays closed, whatever comes and goes afterwards; the wait died with the screen.
    Handle<engine::GameObject> late = Holding();
    Umbrella::GameCore()->UnregisterObject(late->GetComponent<Holder>().get());
    FramesUntilRunOut(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(timerRunOuts, 0);
}

TEST_F(LoadingGateTest, WithoutAnalyticsTheGameLoadedEventWaitsForTheSplash) {
    StartGate({.analytics = false});
    FramesUntilRunOut(200);
    ASSERT_EQ(timerRunOuts, 1);
    // With no analytics manager published at the run out, the event could not be sent and is held
    // back.
    EXPECT_TRUE(loaded.empty());

    PublishAnalytics();
    // The end of the splash gives the held event its second chance. It still carries the outcome
    // of the wait, false, and the boot count.
    CoreEvents::SendOnSplashScreenCompleted(true);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(loaded[0].settingsReceived);
    EXPECT_EQ(loaded[0].boots, 1);
}

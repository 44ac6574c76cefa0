/*
 * Checks the gate that decides whether play may go on without a connection. SetUp puts save data,
 * usage statistics and settings on the facade and builds a core UI plug-in holding the pop-up
 * template. The tests then change reachability, the settings tree and the saved counts, call
 * CheckCanPlay, and compare its answer with what the static pop-up hook received. The hook, the
 * reachability flag and the log subscribers outlive a single test, so Reset runs both before and
 * after each one. The last test reaches the same gate through the real start-up and the facade.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "core/network/NetworkSettings.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/sdk/BucketUseStats.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/game/Connectivity.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/stats/UseStatsManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"

using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Network::NetworkSettings;
using ZUDiru::Network::NetworkSettingsManager;
using ZUDiru::SaveData::BucketUseStats;
using namespace VLGameSettings;

namespace {

// A settings plug-in whose tree can be changed at any moment. GetGameSettings returns the current
// pointer, so assigning source->tree takes effect without initialising the settings manager again.
class FixedSettingsInterface : public GameSettingsInterface {
public:
    class Source : public IGameSettings {
    public:
        void Initialise(engine::Handle<GameSettingsInterface>) override {}
        void DoOnApplicationPause(bool) override {}
        std::shared_ptr<const GameSettings> GetGameSettings() override { return tree; }
        // Null until a test assigns it; SetUp initialises the settings manager while it is still
        // null.
        std::shared_ptr<const GameSettings> tree;
    };
    std::shared_ptr<IGameSettings> GetGameSettingsServer() override { return source; }
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

// Used for both sides of the comparison: the limits stored in the settings and the counts stored
// in save data. The order is games, boots, sessions, so {3, 0, 0} asks for three plays and nothing
// else.
struct Threshold {
    int32_t games = 0, boots = 0, sessions = 0;
};

// The flags are nested. Without connectivity the other arguments are ignored, and without the
// force part the connectivity section exists but has no pop-up settings in it.
std::shared_ptr<const GameSettings> TreeWith(bool withConnectivity, bool withForce, bool enabled, Threshold t) {
    return MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
        if (!withConnectivity) return;
        tree.SetConnectivity(MakeSnapshot<StoredConnectivity>([&](StoredConnectivity& connectivity) {
            if (!withForce) return;
            connectivity.SetForceConnectionPopup(MakeSnapshot<StoredForceConnectionPopup>([&](auto& force) {
                force.SetEnabled(enabled);
                force.SetShowAfterXGames(t.games);
                force.SetShowAfterXBoots(t.boots);
                force.SetShowAfterXSessions(t.sessions);
            }));
        }));
    });
}

// One run: save data, usage statistics and settings on the facade, a core UI plug-in.
class NetworkSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: it resets the preference store and the debugger, so doing it later
        // would drop the store and the log subscription made below.
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        // Save data is built before the statistics, which are initialised with a pointer to it.
        // The facade then receives raw pointers to both.
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
        useStats = std::make_unique<ZUDiru::Stats::UseStatsManager>();
        useStats->Initialise(saveData.get());
        Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, useStats.get(), {}, nullptr, nullptr,
                                         nullptr, {}, nullptr, {});
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Plug-ins");
        settingsPlugin = host->AddComponent<FixedSettingsInterface>();
        settings = std::make_unique<GameSettingsManager>();
        settings->Initialise(settingsPlugin);
        Umbrella::InitialiseGameSettingsUmbrella(settings.get());
        coreUI = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        popUpTemplate = engine::GameObject::Create("PopUpForceConnection");
        coreUI->SetForceConnectionPopUp(popUpTemplate);
    }
    void TearDown() override {
        // The facade is emptied while the objects it points to still exist. The statistics go
        // before the save data because they were given a pointer to it.
        Umbrella::ResetForTests();
        settings.reset();
        useStats.reset();
        saveData.reset();
        Reset();
    }
    // Brings process-wide state back to a known start; it needs no fixture members, so it can be
    // static.
    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        // A hook left over from a test may hold references to that test's local variables, so it
        // must not survive into the next one.
        NetworkSettingsManager::SetShowForceConnectionPopUp(nullptr);
        // Online is the starting state; a test that needs to be offline has to say so.
        platform::Reachability::SetInternetReachable(true);
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Writes the three counts straight into save data, so a row can claim nine plays without
    // playing any.
    void SetCounts(int32_t plays, int32_t boots, int32_t sessions) {
        saveData->SetInt(BucketUseStats::TOTAL_NUMBER_OF_PLAYS, "", plays);
        saveData->SetInt(BucketUseStats::STATS_BOOT_COUNT, "", boots);
        saveData->SetInt(BucketUseStats::STATS_SESSION_COUNT, "", sessions);
    }

    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<ZUDiru::Stats::UseStatsManager> useStats;
    std::unique_ptr<GameSettingsManager> settings;
    engine::Handle<FixedSettingsInterface> settingsPlugin;
    engine::Handle<ZUDiru::Interface::CoreUIInterface> coreUI;
    engine::Handle<engine::GameObject> popUpTemplate;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(NetworkSettingsTest, TheOfflineTestFollowsTheDevicesReachability) {
    // Works without any set-up. The same object answers true and then false, so reachability is
    // read at each call and not remembered.
    NetworkSettings test;
    platform::Reachability::SetInternetReachable(false);
    EXPECT_TRUE(test.IsAirplaneMode());
    platform::Reachability::SetInternetReachable(true);
    EXPECT_FALSE(test.IsAirplaneMode());

    // Before Initialise the manager does not hold anyone back: with the device offline it still
    // reports no airplane mode and lets play go on. A null callback is accepted too.
    NetworkSettingsManager manager;
    platform::Reachability::SetInternetReachable(false);
    EXPECT_FALSE(manager.IsInAirplaneMode());  // nothing to ask before set-up
    EXPECT_TRUE(manager.CheckCanPlay(nullptr));
    // From here the same offline device is reported as such, since the manager now has its
    // NetworkSettings object.
    manager.Initialise(coreUI);
    ASSERT_NE(manager.Settings(), nullptr);
    EXPECT_TRUE(manager.IsInAirplaneMode());
}

TEST_F(NetworkSettingsTest, TheGateShowsThePopUpOnlyOfflineWithTheCheckOnAndEveryThresholdReached) {
    // withDelegate says whether the manager is given the core UI, withTemplate whether that UI has
    // a pop-up to show, and canPlay is the expected answer.
    struct Case {
        const char* name;
        bool online;
        bool withDelegate;
        bool withTemplate;
        bool withConnectivity;
        bool withForce;
        bool enabled;
        Threshold threshold;
        Threshold counts;
        bool canPlay;
    };
    const Threshold zero{};
    // A limit counts as reached when the count equals it: 2 plays of 3 let play go on, 3 of 3 stop
    // it. All three must be reached, so boots at 3 of 4 are enough to allow play although plays
    // and sessions stand at 9. A limit of 0 is reached by any count here, which is why {0, 1, 0}
    // is stopped with all limits at zero.
    const Case cases[] = {
        {"offline, thresholds 0", false, true, true, true, true, true, zero, {0, 1, 0}, false},
        {"online, same settings", true, true, true, true, true, true, zero, {0, 1, 0}, true},
        {"offline, 2 plays of 3", false, true, true, true, true, true, {3, 0, 0}, {2, 5, 5}, true},
        {"offline, 3 plays of 3", false, true, true, true, true, true, {3, 0, 0}, {3, 1, 0}, false},
        {"offline, boots short", false, true, true, true, true, true, {0, 4, 0}, {9, 3, 9}, true},
        {"offline, sessions short", false, true, true, true, true, true, {0, 0, 4}, {9, 9, 3}, true},
        {"offline, all reached", false, true, true, true, true, true, {2, 3, 4}, {2, 3, 4}, false},
        {"check switched off", false, true, true, true, true, false, zero, {0, 1, 0}, true},
        {"no force-connection part", false, true, true, true, false, true, zero, {0, 1, 0}, true},
        {"no connectivity section", false, true, true, false, false, true, zero, {0, 1, 0}, true},
        {"no core UI", false, false, true, true, true, true, zero, {0, 1, 0}, true},
        {"no pop-up template", false, true, false, true, true, true, zero, {0, 1, 0}, true},
    };
    std::vector<engine::Handle<engine::GameObject>> shownFrom;
    // Keeps the close callback instead of running it, like a pop-up the player has not closed yet.
    std::function<void()> heldClose;
    NetworkSettingsManager::SetShowForceConnectionPopUp(
        [&](engine::Handle<engine::GameObject> from, std::function<void()> close) {
            shownFrom.push_back(from);
            heldClose = std::move(close);
            // True means the pop-up is on screen, and only then does the gate stop play.
            return true;
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row so that the size check below counts this row's pop-ups alone.
        shownFrom.clear();
        platform::Reachability::SetInternetReachable(c.online);
        // The core UI is shared by all rows, so the template is set or removed every time;
        // otherwise a row could inherit the previous one's choice.
        coreUI->SetForceConnectionPopUp(c.withTemplate ? popUpTemplate : engine::Handle<engine::GameObject>());
        settingsPlugin->source->tree = TreeWith(c.withConnectivity, c.withForce, c.enabled, c.threshold);
        SetCounts(c.counts.games, c.counts.boots, c.counts.sessions);
        NetworkSettingsManager manager;
        // An empty handle leaves the manager initialised but without a core UI, and play must go
        // on.
        manager.Initialise(c.withDelegate ? coreUI : engine::Handle<ZUDiru::Interface::CoreUIInterface>());

        int closed = 0;
        EXPECT_EQ(manager.CheckCanPlay([&closed] { ++closed; }), c.canPlay);
        ASSERT_EQ(shownFrom.size(), c.canPlay ? 0u : 1u);
        if (!c.canPlay) {
            // The hook receives the very template held by the core UI, not a copy of it.
            EXPECT_EQ(shownFrom[0].get(), popUpTemplate.get());
            // Checked before the call because calling an empty std::function throws.
            ASSERT_TRUE(heldClose);
            heldClose();
            EXPECT_EQ(closed, 1);  // the pop-up closing runs the caller's callback
        }
    }
}

TEST_F(NetworkSettingsTest, WithoutAPopUpLayerOrWithAFailingOnePlayGoesOn) {
    platform::Reachability::SetInternetReachable(false);
    // Offline, switched on and with all limits at 0: this would stop play, so in the checks below
    // only the pop-up layer can be the reason it goes on.
    settingsPlugin->source->tree = TreeWith(true, true, true, {});
    NetworkSettingsManager manager;
    manager.Initialise(coreUI);
    // No hook is set at this point, because Reset cleared it in SetUp.
    EXPECT_TRUE(manager.CheckCanPlay(nullptr));
    EXPECT_TRUE(Logged("WARNING NETWORK_MANAGER :: CheckCanPlay() no pop-up layer to show the force-connection pop-up"));

    // An exception from the hook must not leave CheckCanPlay. It is turned into a log line
    // carrying the exception's text, and the player is not stopped.
    NetworkSettingsManager::SetShowForceConnectionPopUp(
        [](engine::Handle<engine::GameObject>, std::function<void()>) -> bool {
            throw std::runtime_error("no canvas");
        });
    EXPECT_TRUE(manager.CheckCanPlay(nullptr));
    EXPECT_TRUE(Logged("showing the force-connection pop-up failed: no canvas"));

    // A pop-up layer that could not make the pop-up (no canvas, a broken template).
    NetworkSettingsManager::SetShowForceConnectionPopUp(
        [](engine::Handle<engine::GameObject>, std::function<void()>) { return false; });
    EXPECT_TRUE(manager.CheckCanPlay(nullptr));
    EXPECT_TRUE(Logged("the force-connection pop-up could not be shown; play goes on"));
}

TEST_F(NetworkSettingsTest, StartUpPublishesTheGateThroughTheFacade) {
    // SetUp has already filled the facade; emptying it makes sure the answers below come from what
    // the start-up publishes.
    Umbrella::ResetForTests();
    engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
    // The object stays inactive while its parts are added and wired, so the core UI is already in
    // place when SetActive(true) sets the start-up going.
    go->SetActive(false);
    engine::Handle<ZUDiru::Bootstrap> bootstrap = go->AddComponent<ZUDiru::Bootstrap>();
    auto plugin = go->AddComponent<ZUDiru::Interface::CoreUIInterface>();
    plugin->SetForceConnectionPopUp(popUpTemplate);
    bootstrap->SetCoreUIInterface(plugin);
    go->SetActive(true);
    ASSERT_NE(bootstrap->GetNetworkSettingsManager(), nullptr);
    Umbrella::CoreAccess* core = Umbrella::Core();
    ASSERT_NE(core, nullptr);

    platform::Reachability::SetInternetReachable(true);
    EXPECT_FALSE(core->IsAirplaneMode());
    platform::Reachability::SetInternetReachable(false);
    EXPECT_TRUE(core->IsAirplaneMode());
    // The start-up's settings tree has no connectivity section: play goes on.
    int shown = 0;
    // This hook would report success, so a count of 0 means the gate never asked for a pop-up, not
    // that showing one failed.
    NetworkSettingsManager::SetShowForceConnectionPopUp(
        [&shown](engine::Handle<engine::GameObject>, std::function<void()>) {
            ++shown;
            return true;
        });
    // The device is still offline here, and the callback passed is empty.
    EXPECT_TRUE(core->CheckForConnectionToPlay({}));
    EXPECT_EQ(shown, 0);
}

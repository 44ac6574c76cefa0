/*
 * Runs the start-up object inside a real engine loop and checks what comes out of it: which
 * services exist, which half of the start-up has run, which scene is active and in what order data
 * is written. Test doubles for the store, the ads manager and the bank append to one process-wide
 * journal, while the fixture collects log lines, splash completions and the number of ads managers
 * made. Nearly everything under test is static, so the fixture clears it before and after each
 * test. Time passes when a test steps frames; wake-up, focus changes and shutdown act inside the
 * call that causes them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdsManager.h"
#include "core/progress/BaseBank.h"
#include "core/startup/Bootstrap.h"
#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreUIInterface.h"
#include "core/debug/Debugger.h"
#include "core/startup/EventsQueue.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/facade/GameCoreInterface.h"
#include "core/events/VLLoadEvents.h"
#include "core/idfa/VLIDFAManager.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/loading/VLLoadManager.h"
#include "engine/scene/Templates.h"
#include "core/progress/MarketInterface.h"
#include "core/requests/CoreRequest.h"
#include "core/requests/CoreRequestsCache.h"
#include "core/requests/CoreRequestsHandler.h"
#include "core/json/JsonSerializer.h"
#include "core/save/BucketBase.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/facade/Umbrella.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/system/Reachability.h"
#include "tests/platform/files/TempDir.h"

using VLAds::Ads::AdsManager;
using ZUDiru::Bootstrap;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;
using ZUDiru::SplashScreen::SplashScreenInterface;

namespace {

// One frame lasts a tenth of a second, so the waits below can be read off the frame counts:
// Frames(95) is 9.5 seconds and Frames(10) is one second.
constexpr double kDt = 0.1;

// A function-local static lets doubles that are created deep inside the start-up append to the
// same list without holding a pointer to the fixture. It outlives a test, so Reset empties it, and
// tests also clear it by hand to look at one phase at a time.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes through to a memory store and journals what reaches the disk.
class JournalStore : public platform::MemoryPreferenceStore {
public:
    // The key is recorded but not the value, and before the base class stores it, so a test can
    // compare the order of bucket writes without depending on their contents.
    void SetString(const std::string& key, const std::string& value) override {
        Journal().push_back("store.write " + key);
        MemoryPreferenceStore::SetString(key, value);
    }
    bool Save() override {
        Journal().push_back("store.save");
        return MemoryPreferenceStore::Save();
    }
};

// The override does not call the base class, so a pause or resume of the ads leaves a journal
// entry and no other effect.
class JournalAds : public AdsManager {
public:
    void DoOnApplicationPause(bool paused) override {
        Journal().push_back(std::string("ads.pause ") + (paused ? "true" : "false"));
    }
};

// The money calls do nothing; what matters is when the bank is set up and disposed of. Both of
// those call the base class first and journal afterwards, so an entry means that the base work has
// already finished.
class JournalBank : public VLGameCore::Bank::BaseBank {
public:
    void AddMoney(int64_t, const std::string&, const std::string&, const std::string&) override {}
    void OverrideMoney(int64_t, const std::string&) override {}
    bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
    int64_t FetchCurrentMoney(const std::string&) override { return 0; }
    void InitialiseBank(IDelegate* del) override {
        BaseBank::InitialiseBank(del);
        Journal().push_back("bank.initialise");
    }
    void Dispose() override {
        BaseBank::Dispose();
        Journal().push_back("bank.dispose");
    }
};

// Each call to GetServerBank builds a new bank and passes its ownership to the caller. The
// start-up reaches it when the bank type is SERVER_BANK, which the pause and quit test selects.
class BankMarket : public ZUDiru::MarketInterface {
public:
    ZUDiru::IMarket* GetMarketServer() override { return nullptr; }
    std::unique_ptr<VLGameCore::Bank::BaseBank> GetServerBank() override { return std::make_unique<JournalBank>(); }
};

// The main scene's canvas component: hands its canvas over on its first frame.
class CanvasHandOver : public engine::Behaviour {
protected:
    // The start-up object is found by its name, so it has to be called "Bootstrap" here as in
    // MakeBootstrap. If it or its CoreUIInterface is missing, no canvas is handed over and nothing
    // is reported.
    void Start() override {
        engine::Handle<engine::GameObject> boot = engine::GameObject::Find("Bootstrap");
        if (!boot) return;
        if (auto coreUI = boot->GetComponent<ZUDiru::Interface::CoreUIInterface>())
            coreUI->SetCanvas(engine::Handle<engine::GameObject>(gameObject()));
    }
};

// The subscriptions and factories made here capture this fixture, so they must be dropped before
// it is destroyed; the Reset in TearDown does that. A test that subscribes lambdas over its own
// locals relies on the same clean-up.
class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come first: it clears the store, the log subscribers, the ads factory and
        // the core events, and would wipe out the set-up below if it ran later.
        Reset();
        platform::Prefs::SetStore(std::make_shared<JournalStore>());
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        // The count goes up whenever an ads manager is requested. The ads are made in the second
        // half of the start-up, so adsMade staying at 1 is how the tests show that this half did
        // not run twice.
        AdsManager::SetFactory([this](engine::GameObject& host) {
            ++adsMade;
            return engine::Handle<AdsManager>(host.AddComponent<JournalAds>());
        });
        CoreEvents::OnSplashScreenCompleted.Subscribe([this](bool fromSplash) { completed.push_back(fromSplash); });
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        ResetServices();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
        // Cleared last, so that entries journalled while the services above are being reset do not
        // leak into the next test.
        Journal().clear();
    }
    // The start-up's services and hubs, as a new process over the same store finds them.
    static void ResetServices() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        CoreEvents::ResetForTests();
        VLGameCore::Events::VLLoadEvents::ResetForTests();
        VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Clear();
        SplashScreenInterface::ResetForTests();
        // Dropping the factory also drops its pointer to the fixture. After a ResetServices in the
        // middle of a test, a new run therefore no longer counts in adsMade.
        AdsManager::SetFactory(nullptr);
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(kDt);
    }

    // A splash pop-up that stays up until the test closes it.
    void UseHeldSplashPopUp() {
        // The presenter keeps the closing callback instead of calling it, and returns true to
        // report that the pop-up is showing. The splash then stays open until the test calls
        // closeSplash, which is empty until a pop-up has been presented.
        SplashScreenInterface::SetPopUpPresenter(
            [this](engine::Handle<engine::GameObject>, float, std::function<void()> onClosed) {
                closeSplash = std::move(onClosed);
                return true;
            });
    }

    // A start-up object built on an inactive object, so the plug-ins are in place when it wakes.
    engine::Handle<Bootstrap> MakeBootstrap(const std::function<void(engine::GameObject&, Bootstrap&)>& wire = {}) {
        // Adding the component to an inactive object delays its wake-up until SetActive(true),
        // after wire has run. The start-up steps done on waking are therefore complete when this
        // returns, with no frame stepped. The returned handle can become empty later, as it does
        // for a second start-up object.
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
        go->SetActive(false);
        engine::Handle<Bootstrap> bootstrap = go->AddComponent<Bootstrap>();
        if (wire) wire(*go, *bootstrap);
        go->SetActive(true);
        return bootstrap;
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    // Returns null both when there is no object of that name and when it has no splash component,
    // so callers check the pointer before using it.
    static SplashScreenInterface* Splash() {
        engine::Handle<engine::GameObject> boot = engine::GameObject::Find("Bootstrap");
        return boot ? boot->GetComponent<SplashScreenInterface>().get() : nullptr;
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
    std::vector<bool> completed;
    int adsMade = 0;
    std::function<void()> closeSplash;
};

}  // namespace

TEST_F(BootstrapTest, PauseAndQuitFanOutsRunInTheirOrder) {
    // One subscriber goes on each side of the built-in work. The lambdas copy tag because the
    // string ends with its loop pass, while the events are raised much later.
    for (const char* name : {"high", "low"}) {
        const std::string tag = name;
        auto& pause = tag == "high" ? CoreEvents::highPriorityOnApplicationPause : CoreEvents::lowPriorityOnApplicationPause;
        auto& quit = tag == "high" ? CoreEvents::highPriorityOnApplicationQuit : CoreEvents::lowPriorityOnApplicationQuit;
        pause.Subscribe([tag](bool paused) { Journal().push_back(tag + ".pause " + (paused ? "true" : "false")); });
        quit.Subscribe([tag] { Journal().push_back(tag + ".quit"); });
    }
    MakeBootstrap([](engine::GameObject& go, Bootstrap& bootstrap) {
        auto gameCore = go.AddComponent<VLGameCore::Interface::GameCoreInterface>();
        gameCore->SetBankType(VLGameCore::BankType::SERVER_BANK);
        bootstrap.SetGameCoreInterface(gameCore);
        bootstrap.SetMarketInterface(go.AddComponent<BankMarket>());
    });
    ASSERT_NE(Umbrella::Core(), nullptr);
    Frames(6);  // the initial focus gain (a resume), and the start-up steps up to the notification permission
    Journal().clear();

    // Changing a value marks its bucket for the next write. This is what puts BUCKET_USE_STATS in
    // the list expected from the pause.
    Umbrella::Core()->SetInt("stats_boot_count", 4);
    engine::Engine::SetFocus(false);
    // The first pause also writes the analytics install flag and the notification permission asked at start-up.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"high.pause true", "store.write BUCKET_USE_STATS",
                                                   "store.write BUCKET_CORE", "store.write BUCKET_ANALYTICS",
                                                   "store.save", "ads.pause true", "low.pause true"}));
    Journal().clear();

    // The resume visits the high-priority subscribers, the ads and the low-priority ones in the
    // same order as the pause, but writes and saves nothing.
    engine::Engine::SetFocus(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"high.pause false", "ads.pause false", "low.pause false"}));
    Journal().clear();

    // A quit without a focus loss still writes what changed.
    Umbrella::Core()->SetInt("stats_boot_count", 5);
    // One bucket is expected because one value has changed since the pause saved the rest. The
    // save comes before the bank is disposed of, and low-priority subscribers hear of the quit
    // after both.
    engine::Engine::Shutdown();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"high.quit", "store.write BUCKET_USE_STATS", "store.save",
                                                   "bank.dispose", "low.quit"}));
}

TEST_F(BootstrapTest, TheRequestQueueIsPublishedAndItsCacheFollowsPauseAndQuit) {
    using ZUDiru::CoreRequests::CoreRequest;
    using ZUDiru::CoreRequests::CoreRequestsCache;
    using ZUDiru::CoreRequests::RequestMethod;
    TempDir data;
    const std::filesystem::path previous = platform::DataFolder::Path();
    platform::DataFolder::SetPath(data.Path());
    // With no connection the request stays in the queue, so there is something left to put in the
    // cache on pause and again on quit.
    platform::Reachability::SetInternetReachable(false);
    const std::filesystem::path cache = data.Path() / CoreRequestsCache::CACHE_FILE_NAME;

    engine::Handle<Bootstrap> bootstrap = MakeBootstrap();
    ASSERT_NE(bootstrap->GetCoreRequestsHandler(), nullptr);
    EXPECT_TRUE(bootstrap->GetCoreRequestsHandler()->IsProcessActive());
    ASSERT_NE(Umbrella::Core(), nullptr);
    Umbrella::Core()->AddNewCoreServerRequest(std::make_shared<CoreRequest>(
        RequestMethod::POST, "", "http://127.0.0.1:9/", "batch", std::nullopt,
        std::vector<ZUDiru::CoreRequests::CoreRequestHeader>{}, nullptr, nullptr, true));
    Frames(1);
    // Adding a request and stepping a frame does not create the file, so its appearance below is
    // due to the focus loss.
    EXPECT_FALSE(platform::Files::Exists(cache));

    engine::Engine::SetFocus(false);
    EXPECT_TRUE(platform::Files::Exists(cache));
    // The file from the pause is removed so that finding it again after Shutdown proves that the
    // quit wrote it anew.
    ASSERT_TRUE(platform::Files::Remove(cache));
    engine::Engine::SetFocus(true);
    engine::Engine::Shutdown();
    EXPECT_TRUE(platform::Files::Exists(cache));

    // Reachability and the data folder are static and are not covered by the fixture's Reset, so
    // the test puts them back itself.
    platform::Reachability::SetInternetReachable(true);
    platform::DataFolder::SetPath(previous);
}

TEST_F(BootstrapTest, OneStartUpObjectSurvivesDetachedAndASecondDestroysItself) {
    engine::Handle<engine::GameObject> parent = engine::GameObject::Create("SceneRoot");
    // The object starts out as a child on purpose. To outlive its scene it has to leave its parent
    // and move to the persistent scene, and both are checked right after it wakes.
    engine::Handle<Bootstrap> first = MakeBootstrap([&](engine::GameObject& go, Bootstrap&) {
        go.transform()->SetParent(parent->transform());
    });
    ASSERT_EQ(Bootstrap::Instance(), first.get());
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::PersistentScene());
    Umbrella::CoreAccess* core = Umbrella::Core();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(adsMade, 1);

    // The second object wakes while the first is alive. It is gone after one frame, and the
    // instance, the core and the ads count are what they were before, so it replaced nothing.
    engine::Handle<Bootstrap> second = MakeBootstrap();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Bootstrap::Instance(), first.get());
    EXPECT_EQ(Umbrella::Core(), core);
    EXPECT_EQ(adsMade, 1);

    // A scene change destroys ordinary objects, so parent goes away while the start-up object
    // stays. The two frames give the load time to finish and the new scene time to become active.
    engine::SceneManager::RegisterScene("Other", [] {});
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_EQ(ActiveScene(), "Other");
    EXPECT_TRUE(first);
    EXPECT_FALSE(parent);
}

TEST_F(BootstrapTest, WithoutASplashTheSecondHalfStillRunsThenSplashCompletedFalse) {
    bool adsBeforeCompleted = false;
    // The ads pointer is sampled inside the event, because a check after MakeBootstrap could not
    // tell whether the ads came before or after the completion was announced.
    CoreEvents::OnSplashScreenCompleted.Subscribe([&](bool) { adsBeforeCompleted = Umbrella::Ads() != nullptr; });
    engine::Handle<Bootstrap> bootstrap = MakeBootstrap();

    EXPECT_TRUE(bootstrap->HasRunSecondHalf());
    EXPECT_EQ(completed, std::vector<bool>{false});
    EXPECT_TRUE(adsBeforeCompleted);
    EXPECT_TRUE(bootstrap->GetEventsQueue()->IsQueueActive());
    EXPECT_TRUE(Logged("no SplashScreenInterface"));
}

TEST_F(BootstrapTest, SplashGateRunsTheSecondHalfOnceAndActivatesOnlyWhenAllHaveCome) {
    engine::SceneManager::RegisterScene("MainScene", [] {
        engine::GameObject::Create("Canvas")->AddComponent<CanvasHandOver>();
    });
    UseHeldSplashPopUp();
    Bootstrap::FirstSceneSetup setup;
    setup.waitForCanvasOverride = true;
    Bootstrap::RegisterFirstScene(setup);
    engine::Engine::Boot("Bootstrap");
    // Five frames are half a second, far below the 10-second wait for settings, so the time-out
    // cannot be what starts the second half in this test.
    Frames(5);

    Bootstrap* bootstrap = Bootstrap::Instance();
    SplashScreenInterface* splash = Splash();
    ASSERT_NE(bootstrap, nullptr);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(closeSplash);
    // This is the state between the halves: the core and the bank already exist, but the ads do
    // not, because they wait for settings or for the time-out.
    EXPECT_FALSE(bootstrap->HasRunSecondHalf());
    EXPECT_EQ(Umbrella::Ads(), nullptr);
    EXPECT_NE(Umbrella::Core(), nullptr);
    EXPECT_NE(bootstrap->GetBank(), nullptr);

    // Settings before the pop-up has closed: the second half and the load start at once...
    splash->OnGameSettingsReceived();
    EXPECT_TRUE(bootstrap->HasRunSecondHalf());
    EXPECT_NE(Umbrella::Ads(), nullptr);
    EXPECT_EQ(adsMade, 1);
    EXPECT_TRUE(splash->SceneIsLoading());

    // ...but the main scene waits for the pop-up, however long loading has been at 0.9.
    Frames(10);
    EXPECT_GE(splash->GetSceneLoad().progress(), SplashScreenInterface::SPLASH_LOAD_VALUE);
    EXPECT_EQ(ActiveScene(), "Bootstrap");
    EXPECT_TRUE(completed.empty());

    // The pop-up was the last thing holding the main scene back. Once it closes, the loaded scene
    // activates, its canvas is handed over and the splash completes with true, all within three
    // frames.
    closeSplash();
    Frames(3);
    EXPECT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_TRUE(bootstrap->GetEventsQueue()->IsQueueActive());
    EXPECT_FALSE(Logged("handed over no canvas"));

    // Later settings, the time-out and more frames start nothing again.
    splash->OnGameSettingsReceived();
    // These 110 frames are 11 seconds, which takes the run past the 10-second time-out and shows
    // that its late expiry starts nothing either.
    Frames(110);
    EXPECT_EQ(adsMade, 1);
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_EQ(Bootstrap::Instance(), bootstrap);
}

TEST_F(BootstrapTest, WithoutPopUpSettingsOrCanvasTheSplashStillCompletes) {
    Bootstrap::FirstSceneSetup setup;
    setup.waitForCanvasOverride = true;  // the empty main scene never hands over a canvas
    Bootstrap::RegisterFirstScene(setup);
    engine::Engine::Boot("Bootstrap");
    // No presenter has been set, so the pop-up fails during Boot. The splash counts as finished at
    // once instead of waiting for a close that cannot come.
    EXPECT_TRUE(Logged("splash pop-up could not be shown"));
    SplashScreenInterface* splash = Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->SplashHasFinished());

    // No settings ever arrive and there is no loading screen: the loading
    // gate's wait still runs out after 10 seconds and counts as settings.
    Frames(95);
    EXPECT_FALSE(Bootstrap::Instance()->HasRunSecondHalf());
    Frames(10);
    EXPECT_TRUE(Bootstrap::Instance()->HasRunSecondHalf());

    // The main scene activates, and with no canvas the splash completes a bounded number of frames later.
    int framesToActive = 0;
    // The limit of ten frames stops the loop if the scene does not activate, and the assertion
    // after it then reports the failure. Stepping singly also stops early enough to see that the
    // completion has not been sent yet.
    while (ActiveScene() != "MainScene" && framesToActive < 10) {
        Frames(1);
        ++framesToActive;
    }
    ASSERT_EQ(ActiveScene(), "MainScene");
    EXPECT_TRUE(completed.empty());
    Frames(SplashScreenInterface::CANVAS_WAIT_FRAMES + 1);
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_TRUE(Logged("handed over no canvas"));
    EXPECT_TRUE(Bootstrap::Instance()->GetEventsQueue()->IsQueueActive());
}

TEST_F(BootstrapTest, ASettingsUpdateStartsTheSecondHalfOnce) {
    UseHeldSplashPopUp();
    Bootstrap::RegisterFirstScene();
    engine::Engine::Boot("Bootstrap");
    // After 0.2 seconds no time-out can have expired, so the update event below is what starts the
    // second half. The repeated event finds it already done and makes no second ads manager.
    Frames(2);
    ASSERT_FALSE(Bootstrap::Instance()->HasRunSecondHalf());
    VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_TRUE(Bootstrap::Instance()->HasRunSecondHalf());
    VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(adsMade, 1);
}

TEST_F(BootstrapTest, LaterBootsWaitOneSecondForSettingsWithoutAGameCoreSection) {
    auto store = std::make_shared<platform::MemoryPreferenceStore>();
    platform::Prefs::SetStore(store);
    Bootstrap::RegisterFirstScene();
    engine::Engine::Boot("Bootstrap");
    Frames(2);
    // The shutdown lets the first run save its boot count. The second run reads it from the same
    // store, which is why the store is left in place while the services are reset.
    engine::Engine::Shutdown();

    // The next run on the same store is boot 2.
    engine::Engine::Reset();
    Umbrella::ResetForTests();
    CoreEvents::ResetForTests();
    Bootstrap::RegisterFirstScene();
    engine::Engine::Boot("Bootstrap");
    // Eight frames are 0.8 seconds and twelve are 1.2, on either side of the one-second wait. On a
    // first boot the wait would be 10 seconds, and the second half would still be pending here.
    Frames(8);
    EXPECT_FALSE(Bootstrap::Instance()->HasRunSecondHalf());
    Frames(4);
    EXPECT_TRUE(Bootstrap::Instance()->HasRunSecondHalf());
}

TEST_F(BootstrapTest, HeadlessRunKeepsChangedBucketsAfterQuit) {
    auto store = std::make_shared<platform::MemoryPreferenceStore>();
    platform::Prefs::SetStore(store);
    Bootstrap::RegisterFirstScene();
    engine::Engine::Boot("Bootstrap");
    // With no pop-up and no settings, the 10-second wait has to run out first. The 120 frames are
    // 12 seconds, leaving two for the scene to activate and the splash to complete.
    Frames(120);
    EXPECT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(completed, std::vector<bool>{true});

    Umbrella::Core()->SetBool("RATING_SHOWN", true);
    engine::Engine::Shutdown();
    store->DiscardUnsaved();  // only what reached the disk counts
    // The rating bucket was changed just before the quit and must be stored. The haptic bucket was
    // not changed, so it has no key at all.
    EXPECT_TRUE(store->HasKey("BUCKET_RATING"));
    EXPECT_FALSE(store->HasKey("BUCKET_HAPTIC_MANAGER"));
    EXPECT_EQ(Umbrella::Core(), nullptr);
}

// A run killed after its start-up has still counted its boot.
TEST_F(BootstrapTest, TheBootCountIsStoredByTheEndOfTheStartUp) {
    auto store = std::make_shared<platform::MemoryPreferenceStore>();
    platform::Prefs::SetStore(store);
    // Run 1 must store a count of 1, and run 2 must read that and store 2. A count that stayed in
    // memory would be lost by the discard and fail the comparison.
    for (int run = 1; run <= 2; ++run) {
        Bootstrap::RegisterFirstScene();
        engine::Engine::Boot("Bootstrap");
        Frames(120);
        ASSERT_EQ(ActiveScene(), "MainScene");
        store->DiscardUnsaved();  // killed: no pause, no quit
        std::string failure;
        const std::optional<ZUDiru::Utils::JsonTable> stats = ZUDiru::SaveData::BucketBase::DecodeStoredEntry(
            ZUDiru::Utils::JsonSerializer::JsonDecode(store->GetString("BUCKET_USE_STATS")), failure);
        ASSERT_TRUE(stats) << "run " << run << ": " << failure;
        const auto count = stats->find("stats_boot_count");
        ASSERT_NE(count, stats->end()) << "run " << run;
        EXPECT_EQ(count->second.ToInt32(), run);
        // The next run starts over what was stored.
        ResetServices();
        store->DiscardUnsaved();
    }
}

TEST_F(BootstrapTest, TheSplashHoldsTheLoadingScreenUntilSplashCompleted) {
    // Starting at -1 separates an event that was not raised from one raised with no screen closed,
    // which would give 0. The expected 1 means that the screen had closed before the completion
    // was announced.
    int closedAtCompletion = -1;
    int closed = 0;
    VLGameCore::Events::VLLoadEvents::LoadScreenClosedEvent.Subscribe([&] { ++closed; });
    CoreEvents::OnSplashScreenCompleted.Subscribe([&](bool) { closedAtCompletion = closed; });
    engine::Templates::Register("Prefabs/LoadingScreen", [] { return engine::GameObject::Create("LoadingScreen"); });
    UseHeldSplashPopUp();
    Bootstrap::FirstSceneSetup setup;
    // This callback runs during Boot, early enough for the loading screen to be made from the
    // prefab and placed under CoreCanvas. It expects both interface components to be on the
    // start-up object already and does not check for them.
    setup.configure = [](Bootstrap& bootstrap, SplashScreenInterface&) {
        engine::Handle<engine::GameObject> host(bootstrap.gameObject());
        auto gameCore = host->GetComponent<VLGameCore::Interface::GameCoreInterface>();
        gameCore->SetLoadingScreenPrefab(engine::Templates::Load("Prefabs/LoadingScreen"));
        auto canvas = engine::GameObject::Create("CoreCanvas");
        host->GetComponent<ZUDiru::Interface::CoreUIInterface>()->SetSceneCanvas(canvas);
    };
    Bootstrap::RegisterFirstScene(setup);
    engine::Engine::Boot("Bootstrap");
    Bootstrap* bootstrap = Bootstrap::Instance();
    VLGameCore::LoadGame::VLLoadManager* gate = bootstrap->GetLoadManager();
    ASSERT_NE(gate, nullptr);
    // The handle becomes empty when the screen is destroyed, so the same variable shows below that
    // the screen is still there after the settings wait and gone after the splash.
    engine::Handle<engine::GameObject> screen = gate->GetLoadScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->transform()->parent()->gameObject()->name(), "CoreCanvas");
    EXPECT_TRUE(gate->IsRegistered(Splash()));

    // The first boot waits 10 seconds for settings, then goes on as if they had come.
    Frames(95);
    EXPECT_FALSE(bootstrap->HasRunSecondHalf());
    Frames(10);
    EXPECT_TRUE(bootstrap->HasRunSecondHalf());
    EXPECT_TRUE(screen);
    EXPECT_EQ(closed, 0);

    closeSplash();
    Frames(5);
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_EQ(closedAtCompletion, 1);  // the splash lets go just before it announces completion
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen);
    EXPECT_TRUE(gate->IsLoadingScreenFinished());
    // Two more seconds show that the close event is not raised again once the gate has finished.
    Frames(20);
    EXPECT_EQ(closed, 1);
}

TEST_F(BootstrapTest, TheTrackingPromptCompletesAtStartUpAndAnswersAtOnce) {
    int idfaCompleted = 0;
    CoreEvents::OnIDFACompleted.Subscribe([&] { ++idfaCompleted; });
    MakeBootstrap();
    // One completion has arrived with no frame stepped. The prompt counts as complete although it
    // was neither answered nor rejected, as the two flags below show.
    EXPECT_EQ(idfaCompleted, 1);
    ASSERT_NE(Bootstrap::Instance()->GetIDFAManager(), nullptr);
    Umbrella::CoreAccess* core = Umbrella::Core();
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->IsIDFAAnswered());
    EXPECT_FALSE(core->IsIDFARejected());
    int called = 0;
    // Both pop-up calls run their callback before they return, so code that waits for it is not
    // held up. The count goes from 0 to 1 and then to 2.
    core->TryShowIDFAHardPopUp([&] { ++called; });
    EXPECT_EQ(called, 1);
    core->TryShowIDFASoftPopUp([&] { ++called; });
    EXPECT_EQ(called, 2);
}

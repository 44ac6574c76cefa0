/*
 * Checks the path of game settings from a plug-in's source through GameSettingsManager to the
 * Umbrella facade, and the update event that tells readers to fetch again. Trees are immutable
 * snapshots: a reader may keep a section while a newer tree replaces the old one. Where a source
 * is absent or throws, the manager answers with a fallback tree whose sections are null, and the
 * facade turns missing values into neutral ones. Scripted plug-ins supply the trees and failures,
 * and the fixture resets the process-wide state before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/settings/mediation/AdMediatorIronsource.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/mediation/AdsMediatorMAX.h"
#include "core/settings/mediation/AdsMediatorOstrel.h"
#include "core/settings/services/Analytics.h"
#include "core/settings/services/AppsFlyer.h"
#include "core/settings/game/Audio.h"
#include "core/startup/Bootstrap.h"
#include "core/settings/game/Connectivity.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/settings/FallbackSettings.h"
#include "core/settings/game/GameCore.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/services/Huq.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/services/PushNotifications.h"
#include "core/settings/game/Rating.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/settings/game/Survey.h"
#include "core/facade/Umbrella.h"
#include "core/settings/services/UserConsentForms.h"
#include "core/settings/game/XPromo.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using namespace VLGameSettings;
using ZUDiru::Bootstrap;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;

namespace {

// Journals its calls and hands out whatever tree it holds.
class ScriptedSource : public IGameSettings {
public:
    void Initialise(engine::Handle<GameSettingsInterface> settingsInterface) override {
        // Journal and handle are written before the throw, so a test can still see that a failed
        // initialisation was attempted.
        journal.push_back("initialise");
        initialisedWith = std::move(settingsInterface);
        if (throwOnInitialise) throw std::runtime_error("no connection");
    }
    void DoOnApplicationPause(bool isPaused) override {
        journal.push_back(std::string("pause ") + (isPaused ? "true" : "false"));
    }
    std::shared_ptr<const GameSettings> GetGameSettings() override {
        if (throwOnGet) throw std::runtime_error("model missing");
        return tree;
    }

    std::shared_ptr<const GameSettings> tree;
    engine::Handle<GameSettingsInterface> initialisedWith;
    std::vector<std::string> journal;
    bool throwOnInitialise = false;
    bool throwOnGet = false;
};

// The answers are public fields, so a test can change them after the manager has taken the
// plug-in. The source exists from construction on and can be given a tree before Initialise().
class ScriptedInterface : public GameSettingsInterface {
public:
    std::shared_ptr<IGameSettings> GetGameSettingsServer() override { return source; }
    bool HasSettings() const override { return hasSettings; }
    Text GetABGroupText() const override { return abGroup; }

    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    bool hasSettings = true;
    Text abGroup = std::string("B");
};

// Keeps the base answers of the interface and supplies no source.
class NoSourceInterface : public GameSettingsInterface {
public:
    std::shared_ptr<IGameSettings> GetGameSettingsServer() override { return nullptr; }
};

// Holds only if the setter can be called on a T. A const T, or a type without the setter, makes it
// false instead of failing to compile.
template <class T>
concept CanSetMusic = requires(T& audio) { audio.SetEnableMusic(true); };
// What readers get is read-only; only the builder writes.
static_assert(!CanSetMusic<const Audio>);
static_assert(CanSetMusic<StoredAudio>);
// Even the getter of a const tree yields a pointer to const, so holding a tree gives no way to
// change a section.
static_assert(std::is_same_v<decltype(std::declval<const GameSettings&>().Audio()), std::shared_ptr<const Audio>>);
// The constness reaches down through nested sections: the list and each entry in it are read-only
// too.
static_assert(std::is_same_v<decltype(std::declval<const Ads&>().Interstitials()->Locations()),
                             std::shared_ptr<const std::vector<std::shared_ptr<const AdsInterstitialLocation>>>>);

// Builds a tree from the inside out: each MakeSnapshot call lets its lambda fill a writable object
// and hands the result on as a finished section. Only audio and interstitial ads are set; tests
// rely on the other sections, such as XPromo and RewardAds, staying null. Each name in locations
// becomes one entry with the same cooldown and thresholds.
std::shared_ptr<const GameSettings> BuildTree(bool music, const std::vector<std::string>& locations) {
    return MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
        tree.SetAudio(MakeSnapshot<StoredAudio>([&](StoredAudio& audio) {
            audio.SetEnableMusic(music);
            audio.SetEnableSFX(true);
        }));
        tree.SetAds(MakeSnapshot<StoredAds>([&](StoredAds& ads) {
            ads.SetInterstitials(MakeSnapshot<StoredAdsInterstitial>([&](StoredAdsInterstitial& interstitials) {
                interstitials.SetStartDelay(1500);
                std::vector<Section<AdsInterstitialLocation>> entries;
                for (const std::string& name : locations)
                    entries.push_back(MakeSnapshot<StoredAdsInterstitialLocation>([&](auto& location) {
                        location.SetLocation(name);
                        location.SetCooldown(30000);
                        location.SetImpressionsThreshold(MakeList<float>({0.25f, 0.5f}));
                    }));
                interstitials.SetLocations(MakeList(std::move(entries)));
            }));
        }));
    });
}

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        // Store and listener are set up after Reset(), which resets both Prefs and the Debugger.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { Reset(); }

    // Static and free of fixture members, so it can run on either side of a test. Process-wide
    // state that a test here touches belongs in this list, or it would leak into the next test.
    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        GameSettingsEvents::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    template <class T>
    static engine::Handle<T> MakeInterface() {
        // Each plug-in gets a game object of its own, so a test can destroy one without touching
        // the others.
        return engine::GameObject::Create("Settings")->AddComponent<T>();
    }

    // A null tree gives false, so this check also shows that a tree was returned at all.
    static bool IsFallback(const std::shared_ptr<const GameSettings>& tree) {
        return dynamic_cast<const FallbackSettings*>(tree.get()) != nullptr;
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace

TEST_F(GameSettingsTest, FallbackTreeHasEverySectionNullAndIsHandedOutFreshWithoutASource) {
    const FallbackSettings fallback;
// The property list expands this macro once per section, so a section added to that list is
// checked here without further work. #Name puts the section's name into the failure message.
#define EXPECT_NULL_SECTION(Type, Name) EXPECT_EQ(fallback.Name(), nullptr) << #Name;
    VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(EXPECT_NULL_SECTION)
#undef EXPECT_NULL_SECTION

    GameSettingsManager manager;
    std::shared_ptr<const GameSettings> first = manager.GetGameSettings();
    std::shared_ptr<const GameSettings> second = manager.GetGameSettings();
    EXPECT_TRUE(IsFallback(first));
    EXPECT_TRUE(IsFallback(second));
    // Both trees are still held, so different addresses really mean two objects and not one
    // address used twice.
    EXPECT_NE(first, second);
    EXPECT_FALSE(manager.HasSettings());
    // Text can also be null. The default answer is an empty text, which does not compare equal to
    // a null one.
    EXPECT_EQ(manager.GetABGroupText(), Text(""));
    manager.DoOnApplicationPause(true);  // nothing to forward to
}

TEST_F(GameSettingsTest, ANewerSnapshotReplacesTheOldWhileAReaderKeepsItsSection) {
    engine::Handle<ScriptedInterface> plugin = MakeInterface<ScriptedInterface>();
    plugin->source->tree = BuildTree(true, {"level_end"});
    GameSettingsManager manager;
    manager.Initialise(plugin);
    Umbrella::InitialiseGameSettingsUmbrella(&manager);

    // The reader keeps only sections, not the tree.
    Section<Audio> audio = Umbrella::GameSettings()->GetGameSettings()->Audio();
    // The temporary tree behind this chain is gone after the statement; the list lives on through
    // its own shared pointer.
    List<Section<AdsInterstitialLocation>> locations =
        Umbrella::GameSettings()->GetGameSettings()->Ads()->Interstitials()->Locations();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(locations, nullptr);

    int rereads = 0;
    GameSettingsEvents::GameSettingsUpdated.Subscribe([&] { ++rereads; });
    // The source drops the old tree here. From now on the two sections are held up by the reader's
    // pointers, not by the source.
    plugin->source->tree = BuildTree(false, {"level_end", "home"});
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(rereads, 1);

    // The old snapshot still says music on, although the new tree says off: a section in hand is
    // never updated in place.
    EXPECT_TRUE(audio->EnableMusic());
    ASSERT_EQ(locations->size(), 1u);
    EXPECT_EQ((*locations)[0]->Location(), Text("level_end"));
    EXPECT_EQ((*locations)[0]->Cooldown(), 30000);
    EXPECT_EQ(*(*locations)[0]->ImpressionsThreshold(), (std::vector<float>{0.25f, 0.5f}));

    // Asking again is what brings the new tree; the update event itself carries no data.
    std::shared_ptr<const GameSettings> fresh = Umbrella::GameSettings()->GetGameSettings();
    EXPECT_FALSE(fresh->Audio()->EnableMusic());
    EXPECT_TRUE(fresh->Audio()->EnableSFX());
    EXPECT_EQ(fresh->Ads()->Interstitials()->StartDelay(), 1500);
    EXPECT_EQ(fresh->Ads()->Interstitials()->Locations()->size(), 2u);
    // Sections the builder left alone stay null, as readers expect of a missing section.
    EXPECT_EQ(fresh->XPromo(), nullptr);
    EXPECT_EQ(fresh->Ads()->RewardAds(), nullptr);
}

TEST_F(GameSettingsTest, GameSettingsUpdatedRunsHandlersInOrderAndALateOneMissesTheSend) {
    GameSettingsEvents::SendGameSettingsUpdatedEvent();  // none: nothing happens

    std::vector<std::string> calls;
    engine::EventToken first = GameSettingsEvents::GameSettingsUpdated.Subscribe([&] { calls.push_back("first"); });
    GameSettingsEvents::GameSettingsUpdated.Subscribe([&] {
        calls.push_back("second");
        // Subscribes once only. In the first send calls holds "first" and "second" at this point,
        // so the size is 2. In the second send calls was cleared and "first" is unsubscribed, so
        // the size is 1 and no further handler is added.
        if (calls.size() == 2)
            GameSettingsEvents::GameSettingsUpdated.Subscribe([&] { calls.push_back("late"); });
    });
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    // "late" was added while the send was running, so it must wait for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    GameSettingsEvents::GameSettingsUpdated.Unsubscribe(first);
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));

    calls.clear();
    // The reset drops the handlers still subscribed, "second" and "late", so the next send reaches
    // nobody.
    GameSettingsEvents::ResetForTests();
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameSettingsTest, FacadeAccessAnswersNeutralValuesForWhatIsMissing) {
    // Before initialisation the access object itself is null, so callers must check it before
    // asking for settings.
    EXPECT_EQ(Umbrella::GameSettings(), nullptr);

    // A null manager still publishes an access object. Its tree is null here, not a fallback,
    // because the fallback comes from the manager.
    Umbrella::InitialiseGameSettingsUmbrella(nullptr);
    ASSERT_NE(Umbrella::GameSettings(), nullptr);
    EXPECT_EQ(Umbrella::GameSettings()->GetGameSettings(), nullptr);
    EXPECT_FALSE(Umbrella::GameSettings()->HasRemoteSettings());
    EXPECT_EQ(Umbrella::GameSettings()->GetABGroupText(), "");

    // The first initialisation wins.
    GameSettingsManager manager;
    Umbrella::InitialiseGameSettingsUmbrella(&manager);
    // Still the answer of the null manager: the second call did not replace it. Only
    // ResetForTests() makes room for another manager.
    EXPECT_EQ(Umbrella::GameSettings()->GetGameSettings(), nullptr);
    Umbrella::ResetForTests();
    EXPECT_EQ(Umbrella::GameSettings(), nullptr);

    // A manager without an interface.
    Umbrella::InitialiseGameSettingsUmbrella(&manager);
    Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    EXPECT_TRUE(IsFallback(access->GetGameSettings()));
    EXPECT_FALSE(access->HasRemoteSettings());
    EXPECT_EQ(access->GetABGroupText(), "");

    // An interface with the base answers, and one whose A/B text is null.
    GameSettingsManager baseManager;
    baseManager.Initialise(MakeInterface<NoSourceInterface>());
    // This plug-in overrides only the source getter, so these are the answers of the base class.
    EXPECT_FALSE(baseManager.HasSettings());
    EXPECT_EQ(baseManager.GetABGroupText(), Text(""));

    engine::Handle<ScriptedInterface> plugin = MakeInterface<ScriptedInterface>();
    plugin->source->tree = BuildTree(true, {});
    GameSettingsManager remoteManager;
    remoteManager.Initialise(plugin);
    Umbrella::ResetForTests();
    Umbrella::InitialiseGameSettingsUmbrella(&remoteManager);
    access = Umbrella::GameSettings();
    EXPECT_TRUE(access->HasRemoteSettings());
    EXPECT_EQ(access->GetABGroupText(), "B");
    // The access object asks the plug-in on each call, so the change shows at once, and the facade
    // turns a null text into an empty one.
    plugin->abGroup = std::nullopt;
    EXPECT_EQ(access->GetABGroupText(), "");

    // The interface goes; the source it handed over stays with the manager.
    engine::Object::DestroyImmediate(plugin->gameObject());
    // The plug-in's own field still said true, so false shows that the manager notices a destroyed
    // interface.
    EXPECT_FALSE(access->HasRemoteSettings());
    EXPECT_EQ(access->GetABGroupText(), "");
    ASSERT_NE(access->GetGameSettings(), nullptr);
    // The source is shared, not owned by the plug-in alone, so the last tree stays readable.
    EXPECT_TRUE(access->GetGameSettings()->Audio()->EnableMusic());
}

TEST_F(GameSettingsTest, BrokenPlugInsLeaveTheFallbackAndLogInsteadOfThrowing) {
    GameSettingsManager noInterface;
    // An empty handle is a legal argument and leaves the manager on the fallback.
    noInterface.Initialise({});
    EXPECT_TRUE(IsFallback(noInterface.GetGameSettings()));

    GameSettingsManager noSource;
    noSource.Initialise(MakeInterface<NoSourceInterface>());
    EXPECT_TRUE(IsFallback(noSource.GetGameSettings()));
    EXPECT_TRUE(Logged("gave no settings source"));

    engine::Handle<ScriptedInterface> failing = MakeInterface<ScriptedInterface>();
    failing->source->tree = BuildTree(true, {});
    // The source does hold a tree, so a fallback below shows that a source whose start failed is
    // not read.
    failing->source->throwOnInitialise = true;
    GameSettingsManager failedStart;
    failedStart.Initialise(failing);
    EXPECT_TRUE(IsFallback(failedStart.GetGameSettings()));
    // Must not reach the failed source: the journal keeps just the "initialise" entry that was
    // written before the throw.
    failedStart.DoOnApplicationPause(true);
    EXPECT_EQ(failing->source->journal, std::vector<std::string>{"initialise"});
    EXPECT_TRUE(Logged("initialising the settings source failed: no connection"));

    engine::Handle<ScriptedInterface> throwing = MakeInterface<ScriptedInterface>();
    // Here the start succeeds and only the read throws. The manager catches it, logs it and
    // answers with a fallback tree, so the reader never sees the exception.
    throwing->source->throwOnGet = true;
    GameSettingsManager failedRead;
    failedRead.Initialise(throwing);
    EXPECT_TRUE(IsFallback(failedRead.GetGameSettings()));
    EXPECT_TRUE(Logged("GetGameSettings failed: model missing"));
}

TEST_F(GameSettingsTest, StartUpCreatesAndPublishesTheManagerWithAndWithoutTheInterface) {
    for (bool withInterface : {false, true}) {
        SCOPED_TRACE(withInterface ? "with interface" : "without interface");
        // Gives the second round a fresh process. Without it the facade would keep the first
        // round's manager, because the first initialisation wins, and the old log listener would
        // still be attached.
        TearDown();
        SetUp();
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Bootstrap");
        // The object stays inactive while it is wired, because start-up runs when the component
        // wakes. The settings interface has to be in place by then.
        host->SetActive(false);
        engine::Handle<Bootstrap> bootstrap = host->AddComponent<Bootstrap>();
        engine::Handle<ScriptedInterface> plugin;
        if (withInterface) {
            plugin = host->AddComponent<ScriptedInterface>();
            plugin->source->tree = BuildTree(true, {"level_end"});
            bootstrap->SetGameSettingsInterface(plugin);
        }
        // Start-up happens inside this call, so the facade can be read right after it.
        host->SetActive(true);

        Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
        ASSERT_NE(access, nullptr);
        std::shared_ptr<const GameSettings> tree = access->GetGameSettings();
        if (!withInterface) {
            EXPECT_TRUE(IsFallback(tree));
            EXPECT_FALSE(access->HasRemoteSettings());
            continue;
        }
        // The same pointer, not merely equal content: the source's snapshot is passed through
        // uncopied.
        EXPECT_EQ(tree, plugin->source->tree);
        EXPECT_TRUE(access->HasRemoteSettings());
        EXPECT_EQ(plugin->source->initialisedWith.get(), plugin.get());
        EXPECT_EQ(plugin->source->journal, std::vector<std::string>{"initialise"});

        engine::Engine::Step(0.1);  // the initial focus gain
        // Drops the entries from start-up and the first frame, so the journal below holds only the
        // two focus changes.
        plugin->source->journal.clear();
        engine::Engine::SetFocus(false);
        engine::Engine::SetFocus(true);
        // Losing focus arrives at the source as a pause and regaining it as the end of one, in
        // that order.
        EXPECT_EQ(plugin->source->journal, (std::vector<std::string>{"pause true", "pause false"}));
    }
}

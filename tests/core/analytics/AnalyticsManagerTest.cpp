#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/facade/AnalyticsAccess.h"
#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/save/buckets/services/BucketAnalytics.h"
#include "core/startup/Bootstrap.h"
#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/analytics/DebugAnalyticsProvider.h"
#include "core/debug/Debugger.h"
#include "core/settings/services/Analytics.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/settings/IGameSettings.h"
#include "core/save/buckets/sdk/BucketUseStats.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/ServerInterface.h"
#include "engine/scene/SceneManager.h"
#include "core/analytics/schemas/SessionSchema.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/facade/Umbrella.h"
#include "core/stats/UseStatsManager.h"
#include "core/save/VendorID.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using VLAnalytics::Analytics::AnalyticsManager;
using VLAnalytics::Analytics::BaseProvider;
using VLAnalytics::Analytics::BaseSchema;
using VLAnalytics::Analytics::DebugAnalyticsProvider;
using VLAnalytics::Analytics::GenericEvent;
using VLAnalytics::Analytics::OpenSchema;
using VLAnalytics::Analytics::PlayerPopupSchema;
using VLAnalytics::Analytics::SessionSchema;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using Table = ZUDiru::Utils::JsonTable;
using Strings = std::vector<std::string>;

namespace {

// One list for the whole process, made on first use. Providers, server, store and the debug
// subscription all append here, which is what makes their relative order visible; the fixture's
// Reset empties it.
Strings& Journal() {
    static Strings journal;
    return journal;
}

// The journal without the store's saves.
Strings Events() {
    // Here and in the tests below, rfind(prefix, 0) == 0 means "starts with": the search may match
    // at position 0 and nowhere else.
    Strings events;
    for (const std::string& entry : Journal())
        if (entry.rfind("store.", 0) != 0) events.push_back(entry);
    return events;
}

// Gives an empty string for a missing key and also for a value that isn't text, so an empty result
// does not tell the two apart.
std::string Text(const Table& table, const std::string& key) {
    auto found = table.find(key);
    if (found == table.end()) return "";
    const std::string* text = found->second.AsString();
    return text ? *text : "";
}

// Journals what the hub hands it; keeps a snapshot of each event.
class JournalProvider : public BaseProvider {
public:
    explicit JournalProvider(std::string label = "provider") : m_label(std::move(label)) {}

    void StartSession() override {}
    void FlushSession() override {
        // Recorded before the throw, as in the two methods below, so the journal proves that the
        // hub reached this provider even when the call fails.
        Journal().push_back(m_label + ".flush");
        if (throwing) throw std::runtime_error(m_label + " flush broke");
    }
    void LogEventInternal(BaseSchema& schema) override {
        // The table is taken first because the entry needs its context, and it is moved into the
        // list after that. An entry reads "provider.event app_session ENDED".
        Table table = schema.GetDataHastable();
        Journal().push_back(m_label + ".event " + schema.EventName() + Context(table));
        tables.push_back(std::move(table));
        if (throwing) throw std::runtime_error(m_label + " event broke");
    }
    void AppSuspendHasBegun(bool suspend) override {
        Journal().push_back(m_label + ".suspend " + (suspend ? "true" : "false"));
        if (throwing) throw std::runtime_error(m_label + " suspend broke");
    }

    // Brings its own leading space, so an event without a context ends right after its name, as in
    // "provider.event a".
    static std::string Context(const Table& table) {
        const std::string context = Text(table, "app_action_context");
        return context.empty() ? "" : " " + context;
    }

    bool throwing = false;
    std::vector<Table> tables;

private:
    std::string m_label;
};

// A backend plug-in that stamps its own parameter into every event.
class ParamsServer : public ZUDiru::ServerInterface {
public:
    ZUDiru::IServer* GetServer() override { return nullptr; }
    // Changes the event in place, which is how the tag gets into the snapshots that providers take
    // afterwards. A tag already there would be overwritten.
    void AddCustomAnalyticsParams(BaseSchema& schema) override {
        Journal().push_back("server.params " + schema.EventName());
        schema.GetDataDictionary().insert_or_assign("server_tag", ZUDiru::Utils::JsonValue("tagged"));
    }
};

// A settings plug-in whose tree the test sets.
class FixedSettingsInterface : public VLGameSettings::GameSettingsInterface {
public:
    class Source : public VLGameSettings::IGameSettings {
    public:
        void Initialise(engine::Handle<VLGameSettings::GameSettingsInterface>) override {}
        void DoOnApplicationPause(bool) override {}
        // Hands out whatever tree is set at the moment of the call, null until a test sets one. A
        // test can therefore swap the settings without initialising the manager again.
        std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings() override { return tree; }
        std::shared_ptr<const VLGameSettings::GameSettings> tree;
    };
    std::shared_ptr<VLGameSettings::IGameSettings> GetGameSettingsServer() override { return source; }
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

// Writes through to memory and journals what reaches the disk.
class JournalStore : public platform::MemoryPreferenceStore {
public:
    // Journalled before the real save, so the entry marks the attempt and its place in the order,
    // not its success.
    bool Save() override {
        Journal().push_back("store.save");
        return MemoryPreferenceStore::Save();
    }
};

// Base fixture: static state reset, an in-memory store in place, log lines collected and the debug
// provider's events journalled. It starts no hub, so a test can choose how and when that happens.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting first clears what earlier tests in the process left behind. The subscriptions
        // below have to come after it, since it also resets the classes they are made on.
        Reset();
        store = std::make_shared<JournalStore>();
        platform::Prefs::SetStore(store);
        Debugger::Init();
        // The callback holds this fixture's address, so the Debugger reset in tear-down must run
        // while the fixture still exists.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        DebugAnalyticsProvider::DebugAnalyticSent.Subscribe(
            [](const Table& table) { Journal().push_back("debug.event " + Text(table, "event_info_type")); });
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        AnalyticsManager::ResetForTests();
        OpenSchema::ResetJoinKeysForTests();
        DebugAnalyticsProvider::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        ZUDiru::Utils::VendorID::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
        // Cleared last, so entries written while the other parts are being reset go as well.
        Journal().clear();
    }

    // A save store on the preference store, published as the core access (as a new run would).
    void StartSaveData() {
        // The facade is given a plain pointer to the save manager, so it is reset before the old
        // manager is replaced. The new manager sits on the same store, which is why calling this
        // twice acts like a second run that finds the first run's saved data.
        Umbrella::ResetForTests();
        save = std::make_shared<ZUDiru::SaveData::SaveDataManager>();
        save->Initialise(nullptr, {});
        ZUDiru::Utils::VendorID::SetSaveDataManager(save);
        Umbrella::InitialiseCoreUmbrella(nullptr, save.get(), nullptr, nullptr, {}, nullptr, nullptr, nullptr, {},
                                         nullptr, {});
    }

    // Every provider gets a game object of its own, so a test can destroy one without touching the
    // others.
    static engine::Handle<JournalProvider> MakeProvider(const std::string& label) {
        return engine::GameObject::Create(label)->AddComponent<JournalProvider>(label);
    }

    // Counts the lines that contain the fragment; a line holding it twice still counts once.
    int CountLines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<JournalStore> store;
    std::shared_ptr<ZUDiru::SaveData::SaveDataManager> save;
    Strings lines;
};

// A started hub with one journalling provider behind the debug provider.
class HubTest : public AnalyticsTest {
protected:
    // Save data has to be ready before the hub starts, because the hub looks there for whether the
    // install event was already sent. On this empty store it sends one, so the records are cleared
    // afterwards and tests see just their own events.
    void SetUp() override {
        AnalyticsTest::SetUp();
        StartSaveData();
        provider = MakeProvider("provider");
        hub.Initialize({}, provider);
        provider->tables.clear();
        Journal().clear();
        lines.clear();
    }

    // A new object per call but the same class, which matters because events opened without a key
    // are told apart by class and not by name.
    static std::shared_ptr<GenericEvent> Generic(const std::string& name) {
        auto event = std::make_shared<GenericEvent>(1, 1);
        event->SetEventName(name);
        return event;
    }
    static std::string JoinId(BaseSchema& schema) { return Text(schema.GetDataHastable(), "event_join_id"); }

    AnalyticsManager hub;
    engine::Handle<JournalProvider> provider;
};

}  // namespace

// Session ids

TEST_F(AnalyticsTest, SessionIdIsKeptAcrossAPauseOfAtMostTwoMinutes) {
    struct Case {
        double pauseSeconds;
        bool keepsId;
    };
    // Probes the limit from both sides: exactly 120 seconds keeps the id, 120.001 seconds does
    // not.
    for (const Case& c : {Case{1.0, true}, Case{120.0, true}, Case{120.001, false}, Case{600.0, false}}) {
        AnalyticsManager::ResetForTests();
        AnalyticsManager hub;
        hub.Initialize({}, {});
        engine::Engine::Step(0.5);
        // This first gain comes before the id is read, so the comparison below depends on the
        // pause alone.
        hub.DoOnApplicationPause(false);  // the first focus gain
        const std::string id = AnalyticsManager::GetGameSessionID();
        // A session id is 32 upper-case hex digits without dashes, unlike the 36 character join
        // ids further down.
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;

        hub.DoOnApplicationPause(true);
        // Moves the engine's clock by the whole pause in a single step.
        engine::Engine::Step(c.pauseSeconds);
        hub.DoOnApplicationPause(false);
        EXPECT_EQ(AnalyticsManager::GetGameSessionID() == id, c.keepsId) << "pause of " << c.pauseSeconds << " s";
    }
}

TEST_F(HubTest, SessionIdIsRedrawnByAResumeWithoutAPauseAndByARestart) {
    const std::string first = AnalyticsManager::GetGameSessionID();
    engine::Engine::Step(1.0);
    hub.DoOnApplicationPause(false);
    EXPECT_EQ(AnalyticsManager::GetGameSessionID(), first);  // still within the start-up's own window
    engine::Engine::Step(1.0);
    hub.DoOnApplicationPause(false);
    // Two seconds without a pause in between: the first focus gain kept the id, and the second one
    // drew a new one.
    const std::string second = AnalyticsManager::GetGameSessionID();
    EXPECT_NE(second, first);

    // Events carry the id of the session they were made in.
    const Table& started = provider->tables.back();
    // The reference points into the provider's list and must be read before another event is
    // appended, since growth may move the tables. The pause further down appends one.
    EXPECT_EQ(Text(started, "app_action_context"), "STARTED");
    EXPECT_EQ(Text(started, "game_session_id"), second);
    EXPECT_EQ(Text(started, "app_session_id"), AnalyticsManager::GetEngineSessionID());
    EXPECT_FALSE(AnalyticsManager::GetEngineSessionID().empty());

    // A new process a few seconds after a pause starts a new session.
    hub.DoOnApplicationPause(true);
    // Three seconds is far below the two minute limit, so the new id below comes from the restart
    // and not from the length of the pause.
    engine::Engine::Step(3.0);
    AnalyticsManager::ResetForTests();
    AnalyticsManager restarted;
    restarted.Initialize({}, {});
    EXPECT_NE(AnalyticsManager::GetGameSessionID(), second);
}

// Open events

TEST_F(HubTest, OpenEventOfAClassIsKeptOnceAndARefusedDuplicateLeavesItsJoinIdAlone) {
    std::shared_ptr<GenericEvent> first = Generic("ad_watch");
    hub.AddOpenEvent(first);
    const std::string joinId = JoinId(*first);
    // The length of a UUID written with its four dashes. The id is there as soon as the event is
    // opened, before anything is sent.
    ASSERT_EQ(joinId.size(), 36u);
    EXPECT_EQ(hub.GetOpenEvent<GenericEvent>(), first);

    std::shared_ptr<GenericEvent> duplicate = Generic("ad_watch");
    hub.AddOpenEvent(duplicate);
    EXPECT_EQ(CountLines("AddOpenEvent() open schemas already contain a schema of type "
                         "VLAnalytics.Analytics.GenericEvent"),
              1);
    EXPECT_EQ(hub.GetOpenEvent<GenericEvent>(), first);
    // The refused event must not disturb the first one's join id, as the two share class and name.
    EXPECT_EQ(JoinId(*first), joinId);

    EXPECT_EQ(hub.GetOpenOrJoinEvent<GenericEvent>(), first);
    hub.CloseOpenEvent<GenericEvent>();
    EXPECT_EQ(hub.GetOpenEvent<GenericEvent>(), nullptr);
    // One table proves that closing sent the first event and that the duplicate was dropped rather
    // than sent.
    ASSERT_EQ(provider->tables.size(), 1u);
    EXPECT_EQ(Text(provider->tables[0], "event_join_id"), joinId);
    EXPECT_EQ(Text(provider->tables[0], "event_info_type"), "ad_watch");

    // Closing what is not open sends nothing; get-or-join makes and keeps one.
    hub.CloseOpenEvent<PlayerPopupSchema>();
    std::shared_ptr<PlayerPopupSchema> joined = hub.GetOpenOrJoinEvent<PlayerPopupSchema>();
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(hub.GetOpenOrJoinEvent<PlayerPopupSchema>(), joined);
    // Still the one table from before: neither closing an unopened class nor creating the popup
    // event by get-or-join sends anything.
    EXPECT_EQ(provider->tables.size(), 1u);
}

// The keys run like this: two adds take 0 and 1, get-or-join occupies 2 while the counter stays at
// 2, and the next add finds 2 taken and returns 3. After the flush the counter goes on with 4, so
// an old key can't reach a newer event.
TEST_F(HubTest, KeysCountUpAndNeverCollideWithAJoinedEvent) {
    EXPECT_EQ(hub.AddOpenEventWithKey(Generic("a")), 0);
    EXPECT_EQ(hub.AddOpenEventWithKey(Generic("b")), 1);

    // A get-or-join under the next key does not move the counter...
    std::shared_ptr<GenericEvent> joined = hub.GetOpenOrJoinEventWithKey<GenericEvent>(2);
    joined->SetEventName("joined");
    EXPECT_EQ(hub.NextOpenSchemaKey(), 2);
    EXPECT_EQ(hub.GetOpenOrJoinEventWithKey<GenericEvent>(2), joined);
    // ...and the next add skips that key instead of losing an event.
    EXPECT_EQ(hub.AddOpenEventWithKey(Generic("c")), 3);
    EXPECT_EQ(hub.GetOpenEventWithKey<GenericEvent>(2), joined);
    EXPECT_EQ(hub.OpenEventCount(), 4u);

    hub.FlushSession();
    // Debug entries are left out, since the debug provider would repeat each event name.
    Strings events;
    for (const std::string& entry : Journal())
        if (entry.rfind("provider.", 0) == 0) events.push_back(entry);
    EXPECT_EQ(events, (Strings{"provider.event a", "provider.event b", "provider.event joined", "provider.event c",
                               "provider.flush"}));
    EXPECT_EQ(hub.OpenEventCount(), 0u);
    // Keys are not reused after a flush.
    EXPECT_EQ(hub.AddOpenEventWithKey(Generic("d")), 4);
}

TEST_F(HubTest, KeyedEventsCloseOnlyAsTheirOwnClass) {
    const int32_t key = hub.AddOpenEventWithKey(Generic("generic"));
    ASSERT_GE(key, 0);
    // The class asked for has to fit the stored event. A mismatch gives null and leaves the event
    // where it is, while asking for its base class finds it.
    EXPECT_EQ(hub.GetOpenEventWithKey<PlayerPopupSchema>(key), nullptr);
    EXPECT_NE(hub.GetOpenEventWithKey<OpenSchema>(key), nullptr);  // a base class matches

    // Closing under the wrong class sends nothing and keeps the event open, so the right owner can
    // still close it two steps later.
    hub.CloseOpenEventWithKey<PlayerPopupSchema>(key);
    EXPECT_TRUE(provider->tables.empty());
    EXPECT_NE(hub.GetOpenEventWithKey<GenericEvent>(key), nullptr);
    hub.CloseOpenEventWithKey<GenericEvent>(key);
    ASSERT_EQ(provider->tables.size(), 1u);
    EXPECT_EQ(hub.GetOpenEventWithKey<GenericEvent>(key), nullptr);
    hub.CloseOpenEventWithKey<GenericEvent>(key);  // nothing left: only the key line
    EXPECT_EQ(provider->tables.size(), 1u);
    // Three closes were tried on this key, as the wrong class, as the right class and with nothing
    // left, and the line is logged for all of them.
    EXPECT_EQ(CountLines("CloseOpenEventWithKey() key: " + std::to_string(key)), 3);

    // Get-or-join of another class under a taken key replaces the event, with an error line.
    const int32_t other = hub.AddOpenEventWithKey(Generic("replaced"));
    std::shared_ptr<PlayerPopupSchema> popup = hub.GetOpenOrJoinEventWithKey<PlayerPopupSchema>(other);
    EXPECT_EQ(CountLines("GetOpenOrJoinEventWithKey() a different event type exists with the same key, overriding!"),
              1);
    // The key now belongs to the popup event; whoever opened the generic one can no longer reach
    // it there.
    EXPECT_EQ(hub.GetOpenEventWithKey<PlayerPopupSchema>(other), popup);
}

TEST_F(HubTest, AJoinedEventCarriesTheJoinIdOfTheEventOpenedBeforeIt) {
    auto opened = std::make_shared<PlayerPopupSchema>(std::string("settings"));
    const int32_t key = hub.AddOpenEventWithKey(opened);
    const std::string joinId = JoinId(*opened);
    ASSERT_FALSE(joinId.empty());
    // The key after the opened one is still free, so get-or-join has to create an event here
    // instead of returning the existing one.
    std::shared_ptr<PlayerPopupSchema> joined = hub.GetOpenOrJoinEventWithKey<PlayerPopupSchema>(key + 1);
    joined->SetPopupType("settings");
    // The newcomer takes over the id and the opened event keeps its own, so the two can be matched
    // up later.
    EXPECT_EQ(JoinId(*joined), joinId);
    EXPECT_EQ(JoinId(*opened), joinId);
}

TEST_F(HubTest, DebugEventsAreKeptOnlyWhileTheSettingsAskForThem) {
    enum class Tree { NoAccess, NoAnalyticsSection, DebugOff, DebugOn };
    struct Case {
        Tree tree;
        int32_t key;
        bool errorLine;
    };
    VLGameSettings::GameSettingsManager settingsManager;
    engine::Handle<FixedSettingsInterface> plugin =
        engine::GameObject::Create("Settings")->AddComponent<FixedSettingsInterface>();
    settingsManager.Initialise(plugin);
    // A refused event gets key -1. The two cases without usable settings also log an error, while
    // debug mode switched off refuses silently.
    for (const Case& c : {Case{Tree::NoAccess, -1, true}, Case{Tree::NoAnalyticsSection, -1, true},
                          Case{Tree::DebugOff, -1, false}, Case{Tree::DebugOn, 0, false}}) {
        // Also resets the facade, so the settings access of the previous case is gone and NoAccess
        // really has none.
        StartSaveData();
        if (c.tree != Tree::NoAccess) Umbrella::InitialiseGameSettingsUmbrella(&settingsManager);
        plugin->source->tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>(
            [&](VLGameSettings::StoredGameSettings& tree) {
                // Leaves the tree without an analytics section, which is a different case from a
                // section that has debug mode off.
                if (c.tree == Tree::NoAnalyticsSection) return;
                tree.SetAnalytics(VLGameSettings::MakeSnapshot<VLGameSettings::StoredAnalytics>(
                    [&](VLGameSettings::StoredAnalytics& analytics) { analytics.SetDebugMode(c.tree == Tree::DebugOn); }));
            });
        AnalyticsManager debugHub;
        std::shared_ptr<GenericEvent> byKey = Generic("debug_by_key");
        std::shared_ptr<GenericEvent> byClass = Generic("debug_by_class");
        lines.clear();
        EXPECT_EQ(debugHub.AddOpenDebugEventWithKey(byKey), c.key);
        debugHub.AddOpenDebugEvent(byClass);
        const bool kept = c.tree == Tree::DebugOn;
        // In the refused cases the lookup has to give something other than the event, so one
        // comparison covers both outcomes.
        EXPECT_EQ(debugHub.GetOpenEventWithKey<GenericEvent>(0) == byKey, kept);
        EXPECT_EQ(debugHub.GetOpenEvent<GenericEvent>() == byClass, kept);
        // Two lines, because both the keyed and the unkeyed add above report the missing settings.
        EXPECT_EQ(CountLines("Could not add debug analytic because game settings were not found"),
                  c.errorLine ? 2 : 0);
        if (c.tree == Tree::DebugOff) {
            EXPECT_EQ(lines, Strings{});
        }
    }
}

// Sessions, install, flush

TEST_F(AnalyticsTest, PlayerInstallIsSentOncePerInstall) {
    StartSaveData();
    {
        // The inner scope ends the first hub before the second run begins.
        AnalyticsManager hub;
        hub.Initialize({}, MakeProvider("provider"));
        EXPECT_EQ(Events(), (Strings{"debug.event player_install", "provider.event player_install"}));
        EXPECT_TRUE(Umbrella::Core()->GetBool(ZUDiru::SaveData::BucketAnalytics::SENT_PLAYER_INSTALL_EVENT));
        // The second run starts with a new save manager, so the flag has to be in the store by
        // then.
        save->Save();
    }
    // The next run reads the flag back from the store.
    Journal().clear();
    AnalyticsManager::ResetForTests();
    StartSaveData();
    AnalyticsManager hub;
    hub.Initialize({}, MakeProvider("provider"));
    // Nothing at all is expected, not even from the debug provider: the flag stops the event
    // before it is handed out.
    EXPECT_EQ(Events(), Strings{});
}

TEST_F(HubTest, PauseEndsTheSessionThenFlushesOpenEventsAndResumeStartsOne) {
    hub.AddOpenEvent(Generic("open_by_class"));
    hub.AddOpenEventWithKey(Generic("open_by_key"));
    hub.AppSuspendHasBegun(true);
    hub.DoOnApplicationPause(true);
    // The session end goes out before the open events, those kept by class come before those kept
    // by key, and the provider's flush is last so that it covers everything sent before it.
    EXPECT_EQ(Journal(), (Strings{"provider.suspend true", "debug.event app_session", "provider.event app_session ENDED",
                                  "debug.event open_by_class", "provider.event open_by_class",
                                  "debug.event open_by_key", "provider.event open_by_key", "provider.flush"}));
    EXPECT_EQ(hub.OpenEventCount(), 0u);

    Journal().clear();
    hub.AppSuspendHasBegun(false);
    hub.DoOnApplicationPause(false);
    // Both open events went out with the pause, so the resume brings back nothing but a new
    // session start.
    EXPECT_EQ(Journal(), (Strings{"provider.suspend false", "debug.event app_session",
                                  "provider.event app_session STARTED"}));

    Journal().clear();
    hub.AddOpenEvent(Generic("left_open"));
    hub.DoOnApplicationQuit();
    // Quitting directly sends what is open and flushes, but sends no session end; that belongs to
    // the pause.
    EXPECT_EQ(Journal(), (Strings{"debug.event left_open", "provider.event left_open", "provider.flush"}));
    EXPECT_EQ(CountLines("DoOnApplicationQuit"), 1);
}

TEST_F(HubTest, DebugProviderOutlivesTheMainScenesLoad) {
    engine::SceneManager::RegisterScene("Main", [] {});
    engine::SceneManager::LoadScene("Main");
    engine::Engine::Step(1.0 / 60.0);
    // Drops whatever the scene change itself journalled, so the entry found below must come from
    // the pause after it.
    Journal().clear();
    hub.AppSuspendHasBegun(true);
    hub.DoOnApplicationPause(true);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "debug.event app_session"), Journal().end());
}

TEST_F(HubTest, ProvidersGetEveryEventInOrderEvenWhenOneThrows) {
    engine::Handle<JournalProvider> last = MakeProvider("last");
    hub.RegisterProvider(last);
    hub.RegisterProvider({});  // ignored
    // Three means debug, "provider" and "last": the empty handle was not stored. The debug
    // provider comes first, which is why its entries lead in the expected journals.
    ASSERT_EQ(hub.Providers().size(), 3u);
    EXPECT_NE(hub.Providers()[0].As<DebugAnalyticsProvider>(), nullptr);
    EXPECT_EQ(hub.Providers()[0]->gameObject()->name(), "DebugAnalyticsProvider");

    // Makes the middle provider fail in all three calls. The one registered after it shows whether
    // the hub carries on past a failure.
    provider->throwing = true;
    SessionSchema started(SessionSchema::State::STARTED);
    SessionSchema ended(SessionSchema::State::ENDED);
    hub.AddInstantEvent(started);
    hub.AddInstantEvent(ended);
    hub.AppSuspendHasBegun(true);
    hub.FlushSession();
    EXPECT_EQ(Journal(), (Strings{"debug.event app_session", "provider.event app_session STARTED",
                                  "last.event app_session STARTED", "debug.event app_session",
                                  "provider.event app_session ENDED", "last.event app_session ENDED",
                                  "provider.suspend true", "last.suspend true", "provider.flush", "last.flush"}));
    // The hub logs a failure per call: two events, one suspend and one flush.
    EXPECT_EQ(CountLines("provider event broke"), 2);
    EXPECT_EQ(CountLines("provider suspend broke"), 1);
    EXPECT_EQ(CountLines("provider flush broke"), 1);

    // A destroyed provider is skipped.
    engine::Object::DestroyImmediate(last->gameObject());
    Journal().clear();
    provider->throwing = false;
    hub.AddInstantEvent(started);
    EXPECT_EQ(Journal(), (Strings{"debug.event app_session", "provider.event app_session STARTED"}));
}

TEST_F(AnalyticsTest, ServerInterfacesAddTheirParametersBeforeTheProvidersSeeTheEvent) {
    StartSaveData();
    engine::Handle<engine::GameObject> go = engine::GameObject::Create("Server");
    engine::Handle<ZUDiru::ServerInterface> server(go->AddComponent<ParamsServer>().get());
    engine::Handle<ZUDiru::ServerInterface> plain;  // missing entries are skipped
    engine::Handle<JournalProvider> provider = MakeProvider("provider");
    AnalyticsManager hub;
    // The empty entry comes first on purpose: skipping it must not end the walk before the real
    // server is reached.
    hub.Initialize({plain, server}, provider);
    // The parameters are added once and before the debug provider too, so both providers see the
    // same finished event.
    EXPECT_EQ(Events(), (Strings{"server.params player_install", "debug.event player_install",
                                 "provider.event player_install"}));
    ASSERT_EQ(provider->tables.size(), 1u);
    EXPECT_EQ(Text(provider->tables[0], "server_tag"), "tagged");
}

TEST_F(HubTest, DebugProviderKeepsTheNewestEventsAndWritesThemToTheDevelopmentLog) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tt-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Debugger::EnableLogFile(folder.string()));
    auto debug = hub.Providers()[0].As<DebugAnalyticsProvider>();
    ASSERT_NE(debug, nullptr);

    const size_t extra = 5;
    // Sends five events more than the list can hold. Events 0 to 4 fall out, so the oldest one
    // left is event_5.
    for (size_t i = 0; i < DebugAnalyticsProvider::MAX_KEPT_EVENTS + extra; ++i) {
        std::shared_ptr<GenericEvent> event = Generic("event_" + std::to_string(i));
        hub.AddOpenEvent(event);
        hub.CloseOpenEvent<GenericEvent>();
    }
    ASSERT_EQ(debug->EventList().size(), DebugAnalyticsProvider::MAX_KEPT_EVENTS);
    EXPECT_EQ(Text(debug->EventList().front(), "event_info_type"), "event_" + std::to_string(extra));
    // Five events were dropped but the notice appears once, so a long session doesn't flood the
    // log.
    EXPECT_EQ(CountLines("older ones are dropped"), 1);

    // Logging to the file ends before it is read, and before its folder is removed.
    Debugger::DisableLogFile();
    std::ifstream file(folder / std::string(Debugger::SAVE_FILE));
    std::stringstream text;
    text << file.rdbuf();
    // event_0 has already left the list in memory, yet the log still has it: the limit applies to
    // the list and not to the file.
    EXPECT_NE(text.str().find("ANALYTICS_V2 :: Debug analytic: event_0 {"), std::string::npos)
        << text.str().substr(0, 400);
    std::filesystem::remove_all(folder);
}

// The facade and the start-up object

TEST_F(HubTest, FacadeForwardsToTheHub) {
    // Without a hub the facade offers no analytics access at all, so callers have to check for
    // null.
    Umbrella::InitialiseAnalyticsUmbrella(nullptr);
    EXPECT_EQ(Umbrella::Analytics(), nullptr);
    Umbrella::InitialiseAnalyticsUmbrella(&hub);
    Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics();
    ASSERT_NE(analytics, nullptr);

    analytics->AddEvent(SessionSchema(SessionSchema::State::STARTED));
    std::shared_ptr<GenericEvent> byClass = Generic("by_class");
    analytics->AddEvent(byClass);
    // Returning the very event added above shows that facade and hub share one set of open events.
    EXPECT_EQ(analytics->GetOrJoinEvent<GenericEvent>(), byClass);
    const int32_t key = analytics->AddEventWithKey(Generic("by_key"));
    EXPECT_EQ(key, 0);
    EXPECT_NE(analytics->GetOrJoinEventWithKey<GenericEvent>(key), nullptr);
    analytics->CloseEventWithKey<GenericEvent>(key);
    analytics->CloseEvent<GenericEvent>();
    analytics->AddEventWithKey(Generic("flushed"));
    analytics->FlushSession();

    Strings seen;
    for (const std::string& entry : Journal())
        if (entry.rfind("provider.", 0) == 0) seen.push_back(entry);
    // The order follows the closing and not the opening: by_key was opened after by_class but
    // closed first. The last event was never closed and goes out with the flush.
    EXPECT_EQ(seen, (Strings{"provider.event app_session STARTED", "provider.event by_key", "provider.event by_class",
                             "provider.event flushed", "provider.flush"}));
}

TEST_F(AnalyticsTest, StartUpSendsPlayerCreatedOnlyOnTheFirstBootWithoutABackend) {
    struct Case {
        int32_t earlierBoots;
        bool withServer;
        bool sent;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{0, true, false}}) {
        engine::Engine::Reset();
        StartSaveData();
        // StartSaveData has already published a core access without statistics. It is withdrawn
        // here so that one with useStats can be published below.
        Umbrella::ResetForTests();
        save->SetInt(ZUDiru::SaveData::BucketUseStats::STATS_BOOT_COUNT, "", c.earlierBoots);
        ZUDiru::Stats::UseStatsManager useStats;
        useStats.Initialise(save.get());
        // Initialising counts the current boot, so 0 earlier boots makes this boot 1 and 1 earlier
        // boot makes it boot 2.
        ASSERT_EQ(useStats.GetNumberOfBoots(), c.earlierBoots + 1);
        // Published first, so the start-up's core access reads these statistics.
        Umbrella::InitialiseCoreUmbrella(nullptr, save.get(), nullptr, &useStats, {}, nullptr, nullptr, nullptr, {},
                                         nullptr, {});

        engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
        // The object stays inactive while it is being set up, so the start-up begins at
        // SetActive(true) with provider and servers already in place.
        go->SetActive(false);
        engine::Handle<ZUDiru::Bootstrap> bootstrap = go->AddComponent<ZUDiru::Bootstrap>();
        bootstrap->SetAnalyticsProvider(go->AddComponent<JournalProvider>("redshift"));
        if (c.withServer) bootstrap->SetServerInterfaces({engine::Handle<ZUDiru::ServerInterface>(
                              go->AddComponent<ParamsServer>().get())});
        go->SetActive(true);
        // Drops what activation has sent, such as the install event, and leaves what the first
        // frame sends.
        Journal().clear();
        engine::Engine::Step(0.1);
        const Strings events = Events();
        const bool sent =
            std::find(events.begin(), events.end(), "redshift.event player_created") != events.end();
        EXPECT_EQ(sent, c.sent) << "earlier boots " << c.earlierBoots << ", server " << c.withServer;
        // Clears the engine while useStats still exists, since it is local to this pass and the
        // core access was given its address.
        engine::Engine::Reset();
    }
}

TEST_F(AnalyticsTest, StartUpPublishesTheHubAndRelaysPauseAndQuitInOrder) {
    engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
    go->SetActive(false);
    engine::Handle<ZUDiru::Bootstrap> bootstrap = go->AddComponent<ZUDiru::Bootstrap>();
    engine::Handle<JournalProvider> redshift = go->AddComponent<JournalProvider>("redshift");
    bootstrap->SetAnalyticsProvider(redshift);
    go->SetActive(true);

    ASSERT_NE(Umbrella::Analytics(), nullptr);
    EXPECT_TRUE(engine::GameObject::Find("DebugAnalyticsProvider"));
    // Keeps the provider's entries and the saves in their common order and then empties the
    // journal, so a call returns just what happened since the one before.
    auto ours = [] {
        Strings kept;
        for (const std::string& entry : Journal())
            if (entry.rfind("redshift.", 0) == 0 || entry == "store.save") kept.push_back(entry);
        Journal().clear();
        return kept;
    };
    EXPECT_EQ(Events(), (Strings{"debug.event player_install", "redshift.event player_install"}));
    Journal().clear();

    // The first frame (player created on boot 1), then the first focus gain; the device's tracking
    // answer is saved at once.
    engine::Engine::Step(0.1);
    // player_created goes out ahead of the first session start, so it comes before the session
    // that the focus gain opens.
    EXPECT_EQ(ours(), (Strings{"store.save", "redshift.event player_created", "redshift.suspend false",
                               "redshift.event app_session STARTED"}));
    // Without a splash the start-up queue runs at once: after the consent step, the notification permission.
    for (int i = 0; i < 5; ++i) engine::Engine::Step(0.1);
    EXPECT_EQ(ours(), (Strings{"redshift.event game_push_notifications accepted"}));

    engine::Engine::SetFocus(false);
    // On losing focus the provider is flushed before the save is written. Quitting, at the end of
    // this test, does it the other way round.
    EXPECT_EQ(ours(), (Strings{"redshift.suspend true", "redshift.event app_session ENDED", "redshift.flush",
                               "store.save"}));
    engine::Engine::SetFocus(true);
    EXPECT_EQ(ours(), (Strings{"redshift.suspend false", "redshift.event app_session STARTED"}));

    // Quit: suspend first, the flush after save data is written.
    engine::Engine::Shutdown();
    // The session end was sent at the earlier focus loss; this quit comes while focused and sends
    // none, just the suspend, the save and the flush.
    EXPECT_EQ(ours(), (Strings{"redshift.suspend true", "store.save", "redshift.flush"}));
}

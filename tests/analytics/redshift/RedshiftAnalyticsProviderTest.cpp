/*
 * Drives the Redshift analytics provider inside a rebuilt slice of the program and checks, over
 * HTTP on loopback, which events reach an endpoint, in what order, and what stays stored. A test
 * sets an endpoint and calls StartRun; Log then passes an event through the hub to the provider,
 * and Advance steps the engine while the request queue talks to the server. QuitRun or EndRun
 * followed by another StartRun acts as a restart: the objects are new, but the saved data is found
 * again. The two server classes record what arrives on the HTTP server's threads, so their records
 * are guarded by a mutex and handed out as copies.
 */
#include <gtest/gtest.h>

#include "tests/platform/http/LoopbackServer.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analytics/redshift/RedshiftAnalyticsProvider.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/facade/CoreAccess.h"
#include "core/json/JsonSerializer.h"
#include "core/requests/CoreRequestsHandler.h"
#include "core/save/SaveDataManager.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/services/Analytics.h"
#include "core/time/NTPServerTimeManager.h"
#include "engine/scene/GameObject.h"
#include "platform/files/DataFolder.h"
#include "platform/http/HttpRequest.h"
#include "tests/analytics/redshift/AnalyticsTestKit.h"
#include "tests/platform/files/TempDir.h"

namespace analyticstest {
namespace {

using VLAnalytics::Analytics::AnalyticsManager;
using VLAnalytics::Analytics::GenericEvent;
using VLAnalytics::Analytics::RedshiftAnalyticsProvider;
using ZUDiru::CoreRequests::CoreRequestsHandler;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;
using Names = std::vector<std::string>;

// Log puts this text into the events it makes, so finding it in a log line proves that event
// contents leaked there.
constexpr const char* kSecret = "secret-parameter-value";

// A settings plug-in whose tree the test sets.
class FixedSettingsInterface : public VLGameSettings::GameSettingsInterface {
public:
    class Source : public VLGameSettings::IGameSettings {
    public:
        void Initialise(engine::Handle<VLGameSettings::GameSettingsInterface>) override {}
        void DoOnApplicationPause(bool) override {}
        std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings() override { return tree; }
        // Null until SetSettings fills it. StartRun initialises the settings manager before that,
        // so a read in between gets null.
        std::shared_ptr<const VLGameSettings::GameSettings> tree;
    };
    std::shared_ptr<VLGameSettings::IGameSettings> GetGameSettingsServer() override { return source; }
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

// The analytics endpoint on 127.0.0.1: answers each batch with the status the
// test sets and keeps what it answered.
class EventsServer {
public:
    // A fixed port lets a test bring the server up at an address that refused connections before.
    // With the default of 0, take the address from Url().
    explicit EventsServer(int port = 0) : m_server(port) {
        m_server.server().Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            response.status = status.load();
            // The refusal text is a marker: ExpectLogsTrimmed looks for it to show that the
            // provider does not log a server's answer.
            response.set_content(response.status < 300 ? "ok" : "refused: server-reply-text", "text/plain");
            std::lock_guard lock(m_mutex);
            // Recorded before the handler returns, so by the time the client has seen the reply
            // the batch is already in the list and a test can check it without waiting.
            m_answered.push_back({response.status, request.body});
        });
    }
    bool ok() const { return m_server.ok(); }
    std::string Url() const { return m_server.Url("/events"); }
    std::vector<LoopbackServer::Seen> Requests() const { return m_server.Requests(); }

    // Event names of the batches it accepted, in arrival order.
    Names Accepted() const {
        std::lock_guard lock(m_mutex);
        Names names;
        for (const auto& [code, body] : m_answered) {
            if (code < 200 || code >= 300) continue;
            // Batch borders are lost here: accepted batches of {a, b} and then {c} read as a, b,
            // c. Tests that care about the borders also check the number of requests.
            for (const std::string& object : SplitObjects(body))
                names.push_back(JsonSerializer::JsonDecode(object).Find("event_info_type")->GetString());
        }
        return names;
    }

    // Written by the test and read on a server thread, hence atomic. A change applies to batches
    // handled after it.
    std::atomic<int> status{200};

private:
    LoopbackServer m_server;
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_answered;
};

// One run of the program's analytics: save data over the shared preference
// store, the request queue, the settings, the hub and the provider.
class ProviderTest : public AnalyticsStoreTest {
protected:
    // A quarter has an exact binary value, so the sum in Advance has no rounding drift:
    // Advance(1.0) is exactly four steps.
    static constexpr double kDt = 0.25;

    void SetUp() override {
        AnalyticsStoreTest::SetUp();
        m_previousDataFolder = platform::DataFolder::Path();
        platform::DataFolder::SetPath(m_dataDir.Path());
        // Shorter than the ten seconds Settle allows, so an exchange without an answer ends by its
        // own time-out before Settle gives up.
        CoreRequestsHandler::SetRequestTimeout(5.0);
    }
    void TearDown() override {
        // The run ends first, while the store and the data folder its objects were built on are
        // still in place.
        EndRun();
        AnalyticsStoreTest::TearDown();
        // The configured endpoint is static and EndRun leaves it alone, so a second StartRun in
        // the same test still has it. It is cleared only here, between tests.
        RedshiftAnalyticsProvider::ResetForTests();
        CoreRequestsHandler::SetRequestTimeout(0.0);
        platform::DataFolder::SetPath(m_previousDataFolder);
    }

    void StartRun(int32_t countToSend, const std::string& remoteEndPoint = "") {
        // No time server is set: events do not wait for network time.
        networkTime = std::make_unique<ZUDiru::Utils::NTPServerTimeManager>();
        networkTime->Initialise();
        requests = std::make_unique<CoreRequestsHandler>();
        requests->Initialise();
        // Save data gets the request queue, so the queue has to exist by now.
        StartSaveData(requests.get());
        settingsPlugin = engine::GameObject::Create("Settings")->AddComponent<FixedSettingsInterface>();
        settingsManager = std::make_unique<VLGameSettings::GameSettingsManager>();
        settingsManager->Initialise(settingsPlugin);
        ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(settingsManager.get());
        // Must come before the hub starts: the install event is logged during start-up and, with a
        // count of 1, is sent at once, so the count and the endpoint have to be readable by then.
        SetSettings(countToSend, remoteEndPoint);
        provider = engine::GameObject::Create("Redshift")->AddComponent<RedshiftAnalyticsProvider>();
        hub = std::make_unique<AnalyticsManager>();
        // In a test's first run this logs player_install, which counts towards countToSend. A
        // later run over the same save data does not log it again, as the restart tests' expected
        // lists show.
        hub->Initialize({}, provider);
    }

    // Replaces the whole tree instead of changing it, so a snapshot handed out earlier keeps its
    // values. It may be called in the middle of a run, and the next batch then goes by the new
    // settings.
    void SetSettings(int32_t countToSend, const std::string& remoteEndPoint) {
        settingsPlugin->source->tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>(
            [&](VLGameSettings::StoredGameSettings& tree) {
                tree.SetAnalytics(VLGameSettings::MakeSnapshot<VLGameSettings::StoredAnalytics>(
                    [&](VLGameSettings::StoredAnalytics& analytics) {
                        analytics.SetCountToSend(countToSend);
                        analytics.SetApiEndPoint(remoteEndPoint);
                    }));
            });
    }

    // The start-up object's quit path: save data is written before analytics flushes.
    void QuitRun() {
        hub->AppSuspendHasBegun(true);
        save->DoOnApplicationQuit();
        // The flush happens after save data has had its own quit step, so the events it stores
        // must still reach the store from here. The restart tests check this with an event logged
        // just before quitting.
        hub->DoOnApplicationQuit();
        // The queue quits after the hub, so it is still there while analytics flushes.
        requests->DoOnApplicationQuit();
        EndRun();
    }
    // Also serves as the end of a run that dies without quitting, since nothing is flushed here.
    // Calling it twice, as happens when TearDown follows QuitRun, only resets pointers that are
    // already empty. The provider and settingsPlugin handles must not be used again until the next
    // StartRun assigns them.
    void EndRun() {
        hub.reset();
        networkTime.reset();
        requests.reset();
        settingsManager.reset();
        ZUDiru::Umbrella::ResetForTests();
        save.reset();
        // The scene is reset only after the hub, queue, settings and save data are gone, and the
        // static state is cleared after that, so the next StartRun begins from nothing but the
        // saved data.
        engine::Engine::Reset();
        AnalyticsManager::ResetForTests();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
    }

    // Answers the id the hub gave the event.
    std::string Log(const std::string& name, std::optional<double> revenue = std::nullopt) {
        GenericEvent event(1, 1);
        event.SetEventName(name);
        event.GetDataDictionary().insert_or_assign("very_long_string", JsonValue(kSecret));
        if (revenue) event.GetDataDictionary().insert_or_assign("app_ad_publisher_revenue", JsonValue(*revenue));
        hub->LogEvent(event);
        return event.EventId();
    }

    // Frames without stepped time until every exchange in flight has come back.
    void Settle() {
        // The deadline uses the real clock because the exchanges run in real time, while the steps
        // below add nothing to the engine's time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A batch that waits for its next try is not in flight and does not hold the loop; its
        // pause passes only through Advance. Without a run there is no queue and the loop is
        // skipped.
        while (requests && requests->HasRequestsInFlight()) {
            // A failed assertion leaves only this function. Advance carries on with its remaining
            // steps, and the test is still marked as failed.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "an exchange never came back";
            engine::Engine::Step(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Runs even when nothing was in flight, so a call steps at least one frame.
        engine::Engine::Step(0.0);
    }
    void Advance(double seconds) {
        // Rounds up to whole steps: 130 seconds are 520 steps, and 0.3 would be two. Settling
        // after each step keeps a slow reply from spilling into later stepped time, so retry
        // pauses and save delays do not depend on the machine's speed.
        for (double done = 0.0; done < seconds; done += kDt) {
            engine::Engine::Step(kDt);
            Settle();
        }
    }

    // The store keeps one page per event: four undelivered events make four pages.
    int32_t Pages() { return provider->LocalStorage().PageCount(); }

    // No log line carries an event's contents, a server's answer or the vendor id.
    void ExpectLogsTrimmed() {
        const std::string vendorId = ZUDiru::Utils::VendorID::get();
        for (const std::string& line : Lines()) {
            // The development mirror and the save store's own dump are not this provider's.
            if (line.find("Debug analytic:") != std::string::npos) continue;
            if (line.find("decompressed data:") != std::string::npos) continue;
            EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
            EXPECT_EQ(line.find("server-reply-text"), std::string::npos) << line;
            // This is a field name of every encoded event, so it shows up in a line that logs a
            // body even if the marker value was cut off.
            EXPECT_EQ(line.find("event_info_type"), std::string::npos) << line;
            // An empty text is found at position 0 of any line, so searching for an empty id would
            // fail on every line.
            if (!vendorId.empty()) {
                EXPECT_EQ(line.find(vendorId), std::string::npos) << line;
            }
        }
    }

    std::unique_ptr<ZUDiru::Utils::NTPServerTimeManager> networkTime;
    std::unique_ptr<CoreRequestsHandler> requests;
    engine::Handle<FixedSettingsInterface> settingsPlugin;
    std::unique_ptr<VLGameSettings::GameSettingsManager> settingsManager;
    // A handle to a component living in the scene, not an owner. Each StartRun creates a new one.
    engine::Handle<RedshiftAnalyticsProvider> provider;
    std::unique_ptr<AnalyticsManager> hub;

private:
    TempDir m_dataDir;
    std::filesystem::path m_previousDataFolder;
};

// Shows the threshold from both sides: player_install and "first" make two and stay cached for a
// whole second, then "second" makes three and the batch leaves.
TEST_F(ProviderTest, ABatchGoesOutAtCountToSendAsObjectsOneRightAfterAnother) {
    EventsServer server;
    ASSERT_TRUE(server.ok());
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(3);  // the install event is the first of the three
    Log("first");
    Advance(1.0);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(provider->CachedEventCount(), 2u);

    Log("second");
    // No frame is stepped after the log call, so the cache is emptied inside it and not by a later
    // update.
    EXPECT_EQ(provider->CachedEventCount(), 0u);
    Advance(1.0);
    const std::vector<LoopbackServer::Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");

    const std::string& body = seen[0].body;
    const std::vector<std::string> objects = SplitObjects(body);
    ASSERT_EQ(objects.size(), 3u);
    std::string joined;
    for (const std::string& object : objects) {
        joined += object;
        // Each is the codec's own compact text of the event.
        EXPECT_EQ(JsonSerializer::JsonEncode(JsonSerializer::JsonDecode(object)), object);
        const JsonValue event = JsonSerializer::JsonDecode(object);
        // The member has to be there with a null value. A missing member would fail here, and the
        // check also guards the pointer used on the next line.
        ASSERT_NE(event.Find("event_info_created_ntp"), nullptr);
        EXPECT_TRUE(event.Find("event_info_created_ntp")->IsNull());  // network time unknown
        EXPECT_NE(event.Find("game_player_id"), nullptr);
    }
    EXPECT_EQ(joined, body);  // nothing before, between or after them
    EXPECT_EQ(server.Accepted(), (Names{"player_install", "first", "second"}));

    // Accepted: nothing is kept or waits any longer.
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(provider->PendingBatchCount(), 0u);
    ExpectLogsTrimmed();
}

TEST_F(ProviderTest, WithTheServerDownEventsOutliveARestartAndArriveOnceWhenItIsBack) {
    // Nothing listens on this port now. The same number is given to EventsServer after the
    // restart, so the unchanged endpoint address starts to answer.
    const int port = LoopbackServer::ClosedPort();
    ASSERT_GT(port, 0);
    RedshiftAnalyticsProvider::SetConfiguredEndPoint("http://127.0.0.1:" + std::to_string(port) + "/events");

    StartRun(2);
    Log("a");  // with the install event: a batch, which finds no server
    Advance(4.0);
    Log("b");
    Log("c");  // a second batch
    Advance(4.0);
    // The four are player_install, a, b and c, sent in two batches of two. A failed delivery
    // removes no page.
    EXPECT_EQ(Pages(), 4);
    EXPECT_EQ(provider->PendingBatchCount(), 2u);  // the queue tries them again
    // At least one line per batch. Retries within the stepped time may add more, so the exact
    // number is left open.
    EXPECT_GE(CountLines("EventErrorCallback: a batch of 2 events was not delivered"), 2);
    Log("d");  // waits in memory until the quit flushes it
    QuitRun();

    EventsServer server(port);
    ASSERT_TRUE(server.ok());
    StartRun(1);
    // The four undelivered events plus "d", which the quit stored.
    EXPECT_EQ(Pages(), 5);
    Log("e");
    Advance(2.0);
    // The event that triggers the batch comes first and the stored ones follow in the order they
    // were logged. All six travel in one request, as the request count below confirms.
    EXPECT_EQ(server.Accepted(), (Names{"e", "player_install", "a", "b", "c", "d"}));
    EXPECT_EQ(Pages(), 0);
    Advance(130.0);  // longer than any pause between retries
    EXPECT_EQ(server.Requests().size(), 1u);
    QuitRun();

    // Delivered events are gone for good.
    StartRun(1);
    Log("f");
    Advance(2.0);
    // The server's list spans both runs, so a delivered event that was sent again would appear
    // here twice.
    EXPECT_EQ(server.Accepted(), (Names{"e", "player_install", "a", "b", "c", "d", "f"}));
    ExpectLogsTrimmed();
}

TEST_F(ProviderTest, ARefusedBatchLeavesItsEventsForTheNextOne) {
    EventsServer server;
    ASSERT_TRUE(server.ok());
    server.status = 400;
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(1);  // the install event goes at once, and is refused
    Advance(1.0);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(CountLines("EventErrorCallback: a batch of 1 events was not delivered"), 1);
    // Unlike a failed connection, a 400 is not tried again by the queue. The event survives only
    // as its page in the store and leaves with a later batch.
    EXPECT_EQ(provider->PendingBatchCount(), 0u);  // the queue gave it up
    EXPECT_EQ(Pages(), 1);

    server.status = 200;
    Log("next");
    Advance(1.0);
    EXPECT_EQ(server.Accepted(), (Names{"next", "player_install"}));
    EXPECT_EQ(Pages(), 0);
    Advance(130.0);
    // The refused request and the accepted one. A leftover retry of the first would have made a
    // third during the long wait.
    EXPECT_EQ(server.Requests().size(), 2u);
    ExpectLogsTrimmed();
}

TEST_F(ProviderTest, WithoutAnEndPointEventsWaitInTheStoreUntilOneIsSet) {
    EventsServer server;
    ASSERT_TRUE(server.ok());
    StartRun(1);  // no endpoint anywhere: there is no built-in one
    Log("a");
    Advance(2.0);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(Pages(), 2);
    // One line for each attempt to send: the install event's and that of "a".
    EXPECT_EQ(CountLines("Firehose SendEventsToHTTP() no api Endpoint"), 2);

    // The remote settings name one.
    SetSettings(1, server.Url());
    Log("b");
    Advance(1.0);
    EXPECT_EQ(server.Accepted(), (Names{"b", "player_install", "a"}));

    // The program's own setting wins over the remote one.
    SetSettings(1, "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/events");
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    Log("c");
    Advance(1.0);
    EXPECT_EQ(server.Accepted(), (Names{"b", "player_install", "a", "c"}));

    // Not an http address: treated as none.
    RedshiftAnalyticsProvider::SetConfiguredEndPoint("file:///tmp/events");
    SetSettings(1, "");
    Log("d");
    Advance(1.0);
    // Still the batch of "b" and the one of "c". With the configured address rejected and the
    // remote one empty, "d" stays behind as the single page.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(Pages(), 1);
}

TEST_F(ProviderTest, OfflineEventsAreStoredAndLeaveWithTheFirstEventOnlineWithTheirDoublesExact) {
    EventsServer server;
    ASSERT_TRUE(server.ok());
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    // Set before StartRun because the install event is logged during start-up and would otherwise
    // be sent right away.
    platform::Reachability::SetInternetReachable(false);
    StartRun(1);
    Log("offline", 0.1234567890123);
    Advance(1.0);
    EXPECT_EQ(Pages(), 2);
    QuitRun();

    StartRun(1);
    // Comes after the restart, so the new run starts offline and the stored events wait until
    // "online" is logged.
    platform::Reachability::SetInternetReachable(true);
    Log("online", 0.1234567890123);
    Advance(1.0);
    EXPECT_EQ(server.Accepted(), (Names{"online", "player_install", "offline"}));
    const std::vector<std::string> objects = SplitObjects(server.Requests().at(0).body);
    ASSERT_EQ(objects.size(), 3u);
    // Stored or not, the double goes out with the same digits (a float would give 0.123456791043282).
    auto revenueText = [](const std::string& object) {
        const std::string key = "\"app_ad_publisher_revenue\":";
        const size_t at = object.find(key);
        if (at == std::string::npos) return std::string();
        const size_t end = object.find_first_of(",}", at);
        return object.substr(at + key.size(), end - at - key.size());
    };
    EXPECT_EQ(revenueText(objects[0]), "0.1234567890123");
    // The third object is "offline", which went through the store and a restart. The first was
    // logged and sent in the same run.
    EXPECT_EQ(revenueText(objects[2]), "0.1234567890123");
    // This member belongs to the storage format and must not show up in what is sent.
    EXPECT_EQ(objects[2].find(VLAnalytics::Analytics::AnalyticProviderLocalStorage::DOUBLES_MEMBER),
              std::string::npos);
}

// The analytics endpoint on 127.0.0.1 answering each batch by the test's rule;
// it keeps every batch with its ids, event names and answer.
class RuleServer {
public:
    // The ids come from the request header and the names from the body; equal positions belong to
    // the same event.
    struct Batch {
        std::string method;
        std::string path;
        int status = 0;
        std::vector<std::string> ids;
        Names names;
        std::string body;
    };
    using Rule = std::function<void(const Batch&, httplib::Response&)>;

    RuleServer() {
        // One handler serves both paths and both methods, so a batch that followed a redirect, or
        // turned into a GET, is recorded and not lost in a 404.
        auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            Batch batch;
            batch.method = request.method;
            batch.path = request.path;
            batch.body = request.body;
            batch.ids = SplitIds(request.get_header_value(RedshiftAnalyticsProvider::EVENT_IDS_HEADER));
            for (const std::string& object : SplitObjects(request.body))
                batch.names.push_back(JsonSerializer::JsonDecode(object).Find("event_info_type")->GetString());
            Rule rule;
            {
                std::lock_guard lock(m_mutex);
                // The rule is copied under the lock and called outside it, so it may take its time
                // without blocking SetRule or the getters.
                rule = m_rule;
            }
            // The answer when there is no rule, or when the rule leaves the status alone.
            response.status = 200;
            if (rule) rule(batch, response);
            // Read after the rule has run, because the rule may change the status directly or
            // through set_redirect.
            batch.status = response.status;
            std::lock_guard lock(m_mutex);
            m_batches.push_back(std::move(batch));
        };
        m_server.server().Post("/events", handle);
        m_server.server().Get("/events", handle);
        m_server.server().Post("/moved", handle);
        m_server.server().Get("/moved", handle);
    }
    bool ok() const { return m_server.ok(); }
    std::string Url() const { return m_server.Url("/events"); }
    void SetRule(Rule rule) {
        std::lock_guard lock(m_mutex);
        m_rule = std::move(rule);
    }
    std::vector<Batch> Batches() const {
        std::lock_guard lock(m_mutex);
        return m_batches;
    }
    // Event names of the accepted batches, in arrival order.
    Names Accepted() const {
        Names names;
        for (const Batch& batch : Batches())
            if (batch.status >= 200 && batch.status < 300) names.insert(names.end(), batch.names.begin(), batch.names.end());
        return names;
    }

    static std::vector<std::string> SplitIds(const std::string& text) {
        std::vector<std::string> ids;
        size_t start = 0;
        while (start < text.size()) {
            // The last id has no comma after it, so the end of the text stands in. For "a,b" the
            // comma is at 1 and gives "a", then start is 2 and the end, 3, gives "b". An empty
            // header yields no ids.
            const size_t comma = std::min(text.find(',', start), text.size());
            ids.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
        return ids;
    }

private:
    LoopbackServer m_server;
    mutable std::mutex m_mutex;
    Rule m_rule;
    std::vector<Batch> m_batches;
};

bool Holds(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What a process killed now would find: the events in the saved store.
int32_t SavedPages(const std::shared_ptr<platform::MemoryPreferenceStore>& prefs) {
    (void)prefs;
    // A second manager reads the store beside the running one, so it sees only what was really
    // written and not what the running manager still holds in memory. A missing count reads as 0.
    ZUDiru::SaveData::SaveDataManager next;
    next.Initialise(nullptr, {});
    return next.GetInt(Bucket::ITEM_COUNT, "", 0);
}

TEST_F(ProviderTest, EveryEventIsSavedWithinASecondOfItsLoggingAndBeforeItIsSent) {
    RuleServer server;
    ASSERT_TRUE(server.ok());
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(5);
    Log("a");
    Log("b");  // with the install event: three in memory, waiting for two more
    EXPECT_EQ(provider->CachedEventCount(), 3u);
    // One step more than the delay, so the delay has certainly run out.
    Advance(RedshiftAnalyticsProvider::SAVE_DELAY + kDt);
    EXPECT_EQ(SavedPages(prefs), 3);
    EXPECT_TRUE(server.Batches().empty());

    // The batch is due: its events are saved before the request is even queued.
    Log("c");
    Log("d");
    // Checked without stepping a frame: the save happens within the log call that completes the
    // batch, not after the delay.
    EXPECT_EQ(SavedPages(prefs), 5);
    Advance(1.0);
    EXPECT_EQ(server.Accepted(), (Names{"player_install", "a", "b", "c", "d"}));
    // The acceptance is saved at once: a restart now sends nothing again.
    EXPECT_EQ(SavedPages(prefs), 0);
}

TEST_F(ProviderTest, EachEventKeepsItsIdThroughRetriesAndRestartsAndTheBodyStaysTheEventsOwn) {
    RuleServer server;
    ASSERT_TRUE(server.ok());
    std::atomic<int> calls{0};
    server.SetRule([&calls](const RuleServer::Batch&, httplib::Response& response) {
        // Only the first request gets the 500. Counting and comparing happen in one expression, so
        // the count stays right across server threads.
        response.status = ++calls == 1 ? 500 : 200;
    });
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(2);
    const std::string a = Log("a");
    ASSERT_EQ(a.size(), 36u);
    Advance(4.0);
    std::vector<RuleServer::Batch> batches = server.Batches();
    ASSERT_EQ(batches.size(), 2u);  // refused with 500, then sent again
    EXPECT_EQ(batches[0].names, (Names{"player_install", "a"}));
    ASSERT_EQ(batches[0].ids.size(), 2u);
    EXPECT_EQ(batches[0].ids[1], a);
    // Both ids and body are compared, so a retry must repeat the batch exactly and not build a new
    // one.
    EXPECT_EQ(batches[1].ids, batches[0].ids);
    EXPECT_EQ(batches[1].body, batches[0].body);
    EXPECT_EQ(batches[0].body.find(a), std::string::npos);  // not among the event's fields

    // Stored across a restart while the endpoint is away, the ids come back as they were.
    const int port = LoopbackServer::ClosedPort();
    RedshiftAnalyticsProvider::SetConfiguredEndPoint("http://127.0.0.1:" + std::to_string(port) + "/events");
    const std::string b = Log("b");
    const std::string c = Log("c");
    Advance(2.0);
    QuitRun();
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(1);
    const std::string d = Log("d");
    Advance(2.0);
    batches = server.Batches();
    // The two earlier requests plus one. The batch of "b" and "c" went to the closed port and
    // never reached this server.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].names, (Names{"d", "b", "c"}));
    // The ids returned by Log before the restart must come back in the header, in the order of the
    // names.
    EXPECT_EQ(batches[2].ids, (std::vector<std::string>{d, b, c}));
    EXPECT_EQ(Pages(), 0);
}

TEST_F(ProviderTest, AnAcceptanceWithAReplyLongerThanTheClientReadsIsAnAcceptance) {
    RuleServer server;
    ASSERT_TRUE(server.ok());
    // Beyond what the HTTP client takes of any reply.
    const size_t length = platform::HttpRequest::kDefaultMaxResponseBytes + 1024u * 1024u;
    server.SetRule([length](const RuleServer::Batch&, httplib::Response& response) {
        // The server asks for the body piece by piece, passing how much is left, so the large
        // reply is made from one repeated 64 KiB chunk and the last piece is cut to fit.
        response.set_content_provider(length, "text/plain", [](size_t offset, size_t size, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            (void)offset;
            return sink.write(chunk.data(), std::min(size, chunk.size()));
        });
    });
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(1);
    Log("a");
    // Long enough for a retry to show, had the cut-off reply been taken for a failure.
    Advance(130.0);
    EXPECT_EQ(server.Batches().size(), 2u);  // one a batch, neither sent again
    EXPECT_EQ(server.Accepted(), (Names{"player_install", "a"}));
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(CountLines("EventErrorCallback"), 0);
}

TEST_F(ProviderTest, ARedirectNeverTurnsABatchIntoAGetAndTheEventsWaitForTheirAcceptance) {
    RuleServer server;
    ASSERT_TRUE(server.ok());
    std::atomic<int> calls{0};
    server.SetRule([&calls](const RuleServer::Batch& batch, httplib::Response& response) {
        // The first request to /events gets a 302, the second a 303 and the third falls through to
        // 200. The path is tested first, so a request to /moved would not use up a count.
        if (batch.path == "/events" && ++calls <= 2) response.set_redirect("/moved", calls == 1 ? 302 : 303);
    });
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(2);
    Log("a");
    Advance(10.0);
    const std::vector<RuleServer::Batch> batches = server.Batches();
    // Two redirected tries and the accepted one: a redirect counts as a failed delivery that is
    // retried at the original address.
    ASSERT_EQ(batches.size(), 3u);
    for (const RuleServer::Batch& batch : batches) {
        EXPECT_EQ(batch.method, "POST");
        EXPECT_EQ(batch.path, "/events");
        EXPECT_EQ(batch.names, (Names{"player_install", "a"}));
    }
    EXPECT_EQ(server.Accepted(), (Names{"player_install", "a"}));
    EXPECT_EQ(Pages(), 0);
}

TEST_F(ProviderTest, AnEventTheEndpointRefusesForGoodIsFoundSetAsideAndTheRestDelivered) {
    RuleServer server;
    ASSERT_TRUE(server.ok());
    server.SetRule([](const RuleServer::Batch& batch, httplib::Response& response) {
        // The endpoint never says which event is at fault, so the provider can find it only by
        // sending smaller batches.
        if (Holds(batch.names, "bad")) response.status = 400;
    });
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    // The install event and the seven names below make exactly one batch of eight.
    StartRun(8);
    std::string badId;
    for (const char* name : {"e1", "e2", "e3", "bad", "e4", "e5", "e6"}) {
        const std::string id = Log(name);
        if (std::string(name) == "bad") badId = id;
    }
    Advance(20.0);
    Names accepted = server.Accepted();
    // Splitting changes the order of arrival, so only the set of names is compared.
    std::sort(accepted.begin(), accepted.end());
    EXPECT_EQ(accepted, (Names{"e1", "e2", "e3", "e4", "e5", "e6", "player_install"}));
    EXPECT_EQ(Pages(), 0);
    EXPECT_EQ(provider->LocalStorage().SetAsideCount(), 1);
    EXPECT_EQ(CountLines("the endpoint refuses \"bad\" (id " + badId + ") with status 400; it is set aside"), 1);
    // Splitting takes a few requests, not one per event.
    EXPECT_LE(server.Batches().size(), 8u);

    // Later batches, in this run and the next, go without it.
    const size_t before = server.Batches().size();
    for (int i = 0; i < 8; ++i) Log("later");
    Advance(2.0);
    QuitRun();
    StartRun(1);
    Log("next");
    Advance(2.0);
    const std::vector<RuleServer::Batch> batches = server.Batches();
    // Starts at the first batch after the split, so the earlier refusals are not counted. The list
    // also covers the restarted run.
    for (size_t i = before; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].status, 200);
        EXPECT_FALSE(Holds(batches[i].names, "bad"));
    }
    EXPECT_EQ(provider->LocalStorage().SetAsideCount(), 1);
    EXPECT_EQ(Pages(), 0);
    ExpectLogsTrimmed();
}

// A refusal of every batch says nothing about the events: none is set aside.
TEST_F(ProviderTest, AnEndpointThatRefusesEverythingSetsNothingAside) {
    RuleServer server;
    ASSERT_TRUE(server.ok());
    std::atomic<bool> refuse{true};
    server.SetRule([&refuse](const RuleServer::Batch&, httplib::Response& response) {
        if (refuse) response.status = 400;
    });
    RedshiftAnalyticsProvider::SetConfiguredEndPoint(server.Url());
    StartRun(4);
    for (const char* name : {"a", "b", "c"}) Log(name);
    Advance(20.0);
    EXPECT_TRUE(server.Accepted().empty());
    EXPECT_EQ(provider->LocalStorage().SetAsideCount(), 0);
    // The four events stay stored, however small the batches they were refused in.
    EXPECT_EQ(Pages(), 4);

    refuse = false;
    for (const char* name : {"d", "e", "f", "g"}) Log(name);
    Advance(5.0);
    // The four that were refused before and the four new ones. The new ones complete a batch and
    // the stored ones are delivered as well.
    EXPECT_EQ(server.Accepted().size(), 8u);
    EXPECT_EQ(Pages(), 0);
}

}  // namespace
}  // namespace analyticstest

#include "platform/liveops/LiveOpsClient.h"

#include "platform/system/Reachability.h"
#include "tests/platform/liveops/LiveOpsTestKit.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform::liveops;
using Level = platform::PlatformLog::Level;

namespace {

// Serves a fixed table of URLs; unknown ones answer 404. In held mode the
// answers wait until Release.
class FakeServer {
public:
    std::map<std::string, FetchResult> pages;
    bool hold = false;
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, FetchCallback>> held;

    Fetcher AsFetcher()
    {
        return [this](const std::string& url, FetchCallback done) {
            asked.push_back(url);
            if (hold) {
                held.emplace_back(url, std::move(done));
                return;
            }
            done(Answer(url));
        };
    }
    FetchResult Answer(const std::string& url) const
    {
        auto it = pages.find(url);
        return it != pages.end() ? it->second : FetchResult{true, 404, "not found", {}};
    }
    void Release()
    {
        auto waiting = std::move(held);
        held.clear();
        for (auto& [url, done] : waiting)
            done(Answer(url));
    }
    void Serve(const std::string& key, std::string body, int32_t status = 200)
    {
        pages["http://127.0.0.1:9/live/" + key] = FetchResult{true, status, std::move(body), {}};
    }
};

class LiveOpsClientTest : public LiveOpsFolders {
protected:
    void SetUp() override
    {
        LiveOpsFolders::SetUp();
        platform::Reachability::SetInternetReachable(true);
        Ship("Gameplay.json", "{\"models\": [1]}");
        Ship("Store.json", "{\"models\": [2]}");
        Ship("version.txt", "1");
        client = MakeClient();
    }
    void TearDown() override
    {
        client.reset();
        platform::Reachability::SetInternetReachable(true);
        LiveOpsFolders::TearDown();
    }

    std::unique_ptr<LiveOpsClient> MakeClient()
    {
        LiveOpsClient::Host host;
        host.now = [this] { return now; };
        auto made = std::make_unique<LiveOpsClient>(host);
        StorageHooks hooks;
        hooks.prepareModels = [this] { trace.push_back("prepare " + Doc("Gameplay")); };
        made->SetStorageHooks(hooks);
        made->SetFetcher(server.AsFetcher());
        return made;
    }

    std::string Doc(const std::string& name) const { return client ? client->Document(name).value_or("-") : "-"; }

    Config MakeConfig(std::string address = {})
    {
        Config config;
        config.gameId = "game";
        config.publicKey = "key";
        config.environment = 2;
        config.preInit = 2;
        config.contentFolder = Content();
        config.dataFolder = Data();
        config.contentAddress = std::move(address);
        config.documents = {"Gameplay", "Store"};
        config.validateDocument = [](const std::string&, const std::string& text) {
            return !text.empty() && text.front() == '{';
        };
        config.onProgress = [this](LoadingStatus s) { trace.push_back("progress " + std::to_string(int(s))); };
        config.onReady = [this](const ReadyResponse& r) {
            trace.push_back(std::string("ready ") + (r.success ? "ok " : "failed ") +
                            std::to_string(r.deployVersion));
        };
        config.onContentUpdated = [this](int32_t n) { trace.push_back("updated " + std::to_string(n)); };
        return config;
    }

    void ServeAll(const std::string& gameplay, int32_t version = 5)
    {
        server.Serve("version.txt", std::to_string(version));
        server.Serve("Gameplay.json", gameplay);
        server.Serve("Store.json", "{\"models\": [2]}");
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            client->Update();
    }

    std::vector<std::string> Take()
    {
        auto taken = std::move(trace);
        trace.clear();
        return taken;
    }

    class Listener : public ISmartObjectsEvents {
    public:
        explicit Listener(std::vector<std::string>& t) : trace(t) {}
        std::vector<std::string>& trace;
        void OnSystemProfileConflictAppeared() override {}
        void OnNewOfferActivated(std::shared_ptr<const OfferInfo>) override {}
        void OnNewOfferGroupActivated(std::shared_ptr<const OfferGroupInfo>) override {}
        void OnOfferDeactivated(std::shared_ptr<const OfferInfo>, bool) override {}
        void OnOfferGroupDeactivated(std::shared_ptr<const OfferGroupInfo>, bool) override {}
        void OnNewEventActivated(std::shared_ptr<const GameEventInfo>) override {}
        void OnEventDeactivated(std::shared_ptr<const GameEventInfo>) override {}
        void OnOfferPurchased(std::shared_ptr<const OfferInfo>) override {}
        void OnOfferGroupPurchased(std::shared_ptr<const OfferGroupInfo>, std::shared_ptr<const StoreItemInfo>) override {}
        void OnOfferFailedToPurchase(std::shared_ptr<const OfferInfo>, const std::string&) override {}
        void OnStoreItemFailedToPurchase(std::shared_ptr<const StoreItemInfo>, const std::string&) override {}
        void OnSegmentUpdated(std::shared_ptr<const SegmentInfo>) override {}
        void OnUserProfilesLoaded() override {}
        void OnSmartObjectsInitialized() override { trace.push_back("objects initialised"); }
        void OnAbTestStarted(std::shared_ptr<const AbTestInfo>) override {}
        void OnAbTestEnded(std::shared_ptr<const AbTestInfo>) override {}
    };

    void ListenToObjects() { client->SetListeners(std::make_shared<Listener>(trace), nullptr); }

    double now = 1000.0;
    FakeServer server;
    std::vector<std::string> trace;
    std::unique_ptr<LiveOpsClient> client;
};

const std::vector<std::string> kStartCallbacks = {"progress 0", "progress 1", "progress 2", "ready ok 1",
                                                  "progress 3", "objects initialised"};

TEST_F(LiveOpsClientTest, StartCallbacksComeInOrderOnTheNextFrameNeverInsideInit)
{
    ListenToObjects();
    client->Init(MakeConfig());
    // Pre-initialised: the models exist before Init returns, nothing else has been called.
    EXPECT_EQ(Take(), std::vector<std::string>{"prepare {\"models\": [1]}"});
    EXPECT_FALSE(client->IsReady());

    Frames(1);
    EXPECT_EQ(Take(), kStartCallbacks);
    EXPECT_TRUE(client->IsReady());
    Frames(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LiveOpsClientTest, WithoutPreInitialisationTheModelsArePreparedOnceWhenTheDownloadSettles)
{
    ServeAll("{\"models\": [\"new\"]}");
    Config config = MakeConfig("http://127.0.0.1:9/live");
    config.preInit = 0;
    client->Init(config);
    EXPECT_TRUE(Take().empty());
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"prepare {\"models\": [\"new\"]}", "progress 0", "progress 1",
                                                "progress 2", "ready ok 5", "progress 3"}));
}

TEST_F(LiveOpsClientTest, CallbacksWaitForALaterFrameOfTheHost)
{
    int64_t frame = 7;
    LiveOpsClient::Host host;
    host.frame = [&frame] { return frame; };
    LiveOpsClient framed(host);
    std::vector<std::string> seen;
    Config config = MakeConfig();
    config.onReady = [&](const ReadyResponse&) { seen.push_back("ready"); };
    framed.Init(config);

    framed.Update();  // still frame 7, the frame of Init
    EXPECT_TRUE(seen.empty());
    ++frame;
    framed.Update();
    EXPECT_EQ(seen, std::vector<std::string>{"ready"});
}

TEST_F(LiveOpsClientTest, InvalidConfigurationIsReportedAndAnsweredAsFailedLater)
{
    Config config = MakeConfig();
    config.publicKey.clear();
    client->Init(config);
    EXPECT_TRUE(Logged(Level::Error, "[ERROR] the public key is empty"));
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"ready failed 0"});
    EXPECT_FALSE(client->IsStarted());
}

TEST_F(LiveOpsClientTest, DownloadedDocumentsReplaceTheShippedOnesBeforeReady)
{
    ServeAll("{\"models\": [\"new\"]}");
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    EXPECT_EQ(server.asked.size(), 3u);
    EXPECT_EQ(server.asked.front(), "http://127.0.0.1:9/live/version.txt");
    Take();

    Frames(1);  // the answers arrive; the models are prepared again, the callbacks queued
    EXPECT_EQ(Take(), (std::vector<std::string>{"prepare {\"models\": [\"new\"]}", "progress 0", "progress 1"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"progress 2", "ready ok 5", "progress 3"}));
    EXPECT_EQ(client->ContentOrigin(), "downloaded documents");

    // The next start, with the server down, uses the downloaded copy.
    server.pages.clear();
    client = MakeClient();
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    Frames(2);
    EXPECT_EQ(client->ContentOrigin(), "local copy");
    EXPECT_EQ(Doc("Gameplay"), "{\"models\": [\"new\"]}");
    EXPECT_TRUE(Logged(Level::Warning, "content download failed (version.txt: HTTP 404); keeping the local copy"));
}

TEST_F(LiveOpsClientTest, FailedDownloadsKeepWhatWasThere)
{
    struct Case {
        const char* what;
        std::function<void(FakeServer&)> serve;
        const char* reason;
    };
    const Case cases[] = {
        {"server error", [](FakeServer& s) { s.Serve("Gameplay.json", "{}", 500); }, "Gameplay.json: HTTP 500"},
        {"transport", [](FakeServer& s) {
             s.pages["http://127.0.0.1:9/live/Store.json"] = FetchResult{false, 0, {}, "connection refused"};
         }, "Store.json: connection refused"},
        {"corrupt body", [](FakeServer& s) { s.Serve("Gameplay.json", "<html>"); }, "Gameplay.json is not a valid"},
        {"bad version", [](FakeServer& s) { s.Serve("version.txt", "v2"); }, "version.txt is not a version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Data());
        server.pages.clear();
        ServeAll("{\"models\": [\"new\"]}");
        c.serve(server);
        client = MakeClient();
        client->Init(MakeConfig("http://127.0.0.1:9/live"));
        Frames(2);
        EXPECT_EQ(client->ContentOrigin(), "shipped documents");
        EXPECT_EQ(Doc("Gameplay"), "{\"models\": [1]}");
        EXPECT_TRUE(Logged(Level::Warning, c.reason));
        EXPECT_TRUE(client->IsReady());
    }
}

TEST_F(LiveOpsClientTest, OversizedDocumentsAndSetsAreRefusedAndWhatWasThereStays)
{
    struct Case {
        const char* what;
        std::size_t maxDocument;
        std::size_t maxDownload;
        const char* reason;
    };
    const std::string gameplay = "{\"models\": [\"" + std::string(80, 'x') + "\"]}";
    const Case cases[] = {
        {"one document", 64, kDefaultMaxDownloadBytes, "Gameplay.json: larger than 64 bytes"},
        {"the whole set", kDefaultMaxDocumentBytes, 100, "the documents take more than 100 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Data());
        server.pages.clear();
        ServeAll(gameplay);
        client = MakeClient();
        Config config = MakeConfig("http://127.0.0.1:9/live");
        config.maxDocumentBytes = c.maxDocument;
        config.maxDownloadBytes = c.maxDownload;
        client->Init(config);
        Frames(2);
        EXPECT_EQ(Doc("Gameplay"), "{\"models\": [1]}");
        EXPECT_TRUE(Logged(Level::Warning, c.reason));
        EXPECT_TRUE(client->IsReady());
    }
    // Within both bounds the same set is taken.
    client = MakeClient();
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    Frames(2);
    EXPECT_EQ(Doc("Gameplay"), gameplay);
}

TEST_F(LiveOpsClientTest, ADownloadedCopyTheCheckRefusesGivesWayToTheShippedDocuments)
{
    ContentBundle kept;
    kept.source = ContentBundle::Source::Remote;
    kept.version = 9;
    kept.documents = {{"Gameplay", "<html>"}, {"Store", "{\"models\": [2]}"}};
    std::filesystem::create_directories(Data());
    ASSERT_TRUE(platform::Files::WriteAtomic(Data() / DocumentStore::kLocalCopyFile, kept.Serialize()));
    client->Init(MakeConfig());
    EXPECT_EQ(client->ContentOrigin(), "shipped documents");
    EXPECT_EQ(Doc("Gameplay"), "{\"models\": [1]}");
    EXPECT_TRUE(Logged(Level::Warning, "local copy unusable (Gameplay.json is not a valid document)"));

    // A good downloaded copy is still kept.
    kept.documents["Gameplay"] = "{\"models\": [\"kept\"]}";
    ASSERT_TRUE(platform::Files::WriteAtomic(Data() / DocumentStore::kLocalCopyFile, kept.Serialize()));
    client = MakeClient();
    client->Init(MakeConfig());
    EXPECT_EQ(client->ContentOrigin(), "local copy");
    EXPECT_EQ(Doc("Gameplay"), "{\"models\": [\"kept\"]}");
}

TEST_F(LiveOpsClientTest, TheJournalShowsAddressesWithoutTheirCredentials)
{
    client->Init(MakeConfig("http://reader:s3cret@127.0.0.1:9/live"));
    ASSERT_FALSE(server.asked.empty());
    EXPECT_EQ(server.asked.front(), "http://reader:s3cret@127.0.0.1:9/live/version.txt");
    bool fetched = false;
    for (const std::string& entry : client->Journal()) {
        EXPECT_EQ(entry.find("s3cret"), std::string::npos) << entry;
        fetched = fetched || entry == "Fetch http://127.0.0.1:9/live/version.txt";
    }
    EXPECT_TRUE(fetched);
}

TEST_F(LiveOpsClientTest, ADownloadThatNeverAnswersTimesOutAndLateAnswersAreDropped)
{
    ServeAll("{\"models\": [\"late\"]}");
    server.hold = true;
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    Take();
    Frames(5);
    EXPECT_EQ(Take(), (std::vector<std::string>{"progress 0", "progress 1"}));

    now += 21.0;
    Frames(1);
    EXPECT_TRUE(Logged(Level::Warning, "content download failed (timed out)"));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"progress 2", "ready ok 1", "progress 3"}));

    server.Release();
    Frames(2);
    EXPECT_EQ(Doc("Gameplay"), "{\"models\": [1]}");
    EXPECT_TRUE(Take().empty());
}

TEST_F(LiveOpsClientTest, AnswersMayComeFromAnotherThread)
{
    ServeAll("{\"models\": [\"threaded\"]}");
    server.hold = true;
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    std::thread worker([this] { server.Release(); });
    worker.join();
    Frames(2);
    EXPECT_EQ(Doc("Gameplay"), "{\"models\": [\"threaded\"]}");
}

TEST_F(LiveOpsClientTest, NoDownloadWhenOfflineOrWithoutAFetchFunction)
{
    platform::Reachability::SetInternetReachable(false);
    ServeAll("{}");
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    Frames(1);
    EXPECT_TRUE(server.asked.empty());
    EXPECT_TRUE(client->IsReady());

    platform::Reachability::SetInternetReachable(true);
    client = MakeClient();
    client->SetFetcher(nullptr);
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    Frames(1);
    EXPECT_TRUE(client->IsReady());
    EXPECT_TRUE(Logged(Level::Warning, "no way to fetch"));
}

TEST_F(LiveOpsClientTest, TheContentIsRefreshedEveryUpdatePeriod)
{
    ServeAll("{\"models\": [1]}", 1);
    client->Init(MakeConfig("http://127.0.0.1:9/live"));
    Frames(2);
    Take();
    server.asked.clear();

    now += 299.0;
    Frames(1);
    EXPECT_TRUE(server.asked.empty());

    ServeAll("{\"models\": [\"fresh\"]}", 2);
    now += 1.0;
    Frames(1);
    EXPECT_EQ(server.asked.size(), 3u);
    Frames(2);  // the answers, then the callback
    EXPECT_EQ(Take(), (std::vector<std::string>{"prepare {\"models\": [\"fresh\"]}", "updated 1"}));
    EXPECT_EQ(client->DeployVersion(), 2);

    now += 300.0;
    Frames(3);
    EXPECT_EQ(Take(), std::vector<std::string>{"updated 0"});  // same documents: nothing to prepare
}

TEST_F(LiveOpsClientTest, TheUserIsMadeOnceAndKeptInTheDataFolder)
{
    client->Init(MakeConfig());
    const std::string user = client->UserId();
    EXPECT_TRUE(client->IsNewUser());
    EXPECT_EQ(user.size(), 33u);
    EXPECT_EQ(client->ProfileId(), user);

    client = MakeClient();
    client->Init(MakeConfig());
    EXPECT_EQ(client->UserId(), user);
    EXPECT_FALSE(client->IsNewUser());

    client = MakeClient();
    Config offline = MakeConfig();
    offline.offlineMode = true;
    client->Init(offline);
    EXPECT_EQ(client->UserId(), "");
    EXPECT_EQ(client->ProfileId(), "LocalUser");
}

TEST_F(LiveOpsClientTest, AStoredUserIdThatIsNotPlainIsReplaced)
{
    std::filesystem::create_directories(Data());
    ASSERT_TRUE(platform::Files::WriteAtomic(Data() / "user.txt", "../../elsewhere\n"));
    client->Init(MakeConfig());
    EXPECT_NE(client->UserId(), "../../elsewhere");
    EXPECT_TRUE(client->IsNewUser());
}

TEST_F(LiveOpsClientTest, ProfileRootsLoadOnALaterFrameAndChangesAreSaved)
{
    client->Init(MakeConfig());
    Frames(1);
    const std::string user = client->ProfileId();
    std::string stored = "{\"Installed\": false}";
    client->Profiles().Attach(user, "ProfileData", [&stored] { return stored; });
    client->Profiles().ReportChange("ProfileData.CoreData.Installed", true);
    stored = "{\"Installed\": true}";
    Frames(1);

    std::vector<LiveOpsClient::ProfileLoadResult> results;
    client->LoadProfileRoot(user, "ProfileData", [&](LiveOpsClient::ProfileLoadResult r) { results.push_back(r); });
    client->LoadProfileRoot(user, "Unknown", [&](LiveOpsClient::ProfileLoadResult r) { results.push_back(r); });
    client->LoadProfileRoot("../x", "ProfileData", [&](LiveOpsClient::ProfileLoadResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    Frames(1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].success);
    EXPECT_EQ(results[0].text, "{\"Installed\": true}");
    EXPECT_TRUE(results[1].success);
    EXPECT_FALSE(results[1].text);
    EXPECT_FALSE(results[2].success);
    EXPECT_EQ(results[2].errorCode, "InvalidId");
    EXPECT_FALSE(std::filesystem::exists(Data() / "Profiles" / ".." / "x"));
}

TEST_F(LiveOpsClientTest, ARestartClearsTheProfileThenInitialisesTheObjectsAgain)
{
    ListenToObjects();
    std::vector<std::string> resets;
    StorageHooks hooks;
    hooks.resetAllProfiles = [&](const std::string& user, std::function<void()> done) {
        resets.push_back(user);
        done();
    };
    client->SetStorageHooks(hooks);
    client->Init(MakeConfig());
    Frames(1);
    Take();

    client->RestartUserProfile([this] { trace.push_back("restarted"); });
    EXPECT_EQ(resets, std::vector<std::string>{client->ProfileId()});
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"restarted", "objects initialised"}));
}

TEST_F(LiveOpsClientTest, ARestartWithoutAHookClearsTheStoredRoots)
{
    client->Init(MakeConfig());
    const std::string user = client->ProfileId();
    ASSERT_TRUE(client->Profiles().Write(user, "ProfileData", "{}"));
    client->RestartUserProfile({});
    EXPECT_FALSE(client->Profiles().Read(user, "ProfileData").text);
}

TEST_F(LiveOpsClientTest, ConflictsKeepTheDevicesCopyAndSaySo)
{
    client->Init(MakeConfig());
    client->SolveProfileConflict(1);
    EXPECT_EQ(client->Journal().back(), "SolveProfileConflict 1");
    EXPECT_TRUE(Logged(Level::Info, "device's copy"));
}

} // namespace

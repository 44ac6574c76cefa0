/*
 * Runs a LiveOpsClient against a real HTTP server on the loopback address and checks which
 * Gameplay document it ends up with: the downloaded one, a copy from an earlier download, or the
 * shipped one. A test puts its handlers on the server, calls Start to build and initialise a
 * client, and then UntilReady, which pumps Update until the ready callback has written to the
 * fixture. The shipped and downloaded documents differ in their text, so reading the document back
 * tells which source won.
 */
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "platform/liveops/HttpFetcher.h"
#include "platform/liveops/LiveOpsClient.h"
#include "platform/system/Reachability.h"
#include "tests/platform/http/LoopbackServer.h"
#include "tests/platform/liveops/LiveOpsTestKit.h"

using namespace platform::liveops;

namespace {

// The documents come over real HTTP from a server on 127.0.0.1.
class LiveOpsHttpTest : public LiveOpsFolders {
protected:
    void SetUp() override {
        LiveOpsFolders::SetUp();
        platform::Reachability::SetInternetReachable(true);
        Ship("Gameplay.json", "{\"models\": [\"shipped\"]}");
        Ship("version.txt", "1");
        // A fatal failure here skips the test body but not TearDown, which then resets pointers
        // that are still null.
        ASSERT_TRUE(server.ok());
    }
    void TearDown() override {
        // The client goes first because its ready callback writes to this fixture; the base class
        // comes last so that the log sink stays in place while the rest shuts down.
        client.reset();
        http.reset();
        server.Stop();
        LiveOpsFolders::TearDown();
    }

    // A second call within one test acts as a restart: the data folder stays the same, so the new
    // client finds what the earlier one stored.
    void Start(double timeoutSeconds = 5.0) {
        http = MakeWorkerThreadHttpClient();
        client = std::make_unique<LiveOpsClient>(LiveOpsClient::Host{});
        client->SetFetcher(MakeHttpFetcher(http, timeoutSeconds));
        Config config;
        config.gameId = "game";
        config.publicKey = "key";
        config.environment = 2;
        config.preInit = 2;
        config.contentFolder = Content();
        config.dataFolder = Data();
        config.contentAddress = server.Url("/live");
        config.documents = {"Gameplay"};
        // Looks at the first character alone. "not json" fails here, while the "{}" sent with
        // status 500 would pass, so that answer has to be refused for its status.
        config.validateDocument = [](const std::string&, const std::string& text) {
            return !text.empty() && text.front() == '{';
        };
        config.downloadTimeoutSeconds = 10.0;
        config.onReady = [this](const ReadyResponse& r) { ready = r.success ? 1 : 0; };
        client->Init(config);
    }

    // Frames until the ready callback, with a real-time bound.
    void UntilReady() {
        // The answers arrive in real time, hence the sleep. 2000 rounds of 2 ms give at least 4
        // seconds, well beyond the 0.3 second time-out used against the silent server.
        for (int i = 0; i < 2000 && ready < 0; ++i) {
            client->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_GE(ready, 0) << "no ready callback";
    }

    LoopbackServer server;
    std::shared_ptr<platform::HttpClient> http;
    std::unique_ptr<LiveOpsClient> client;
    // -1 means no callback yet, 0 a failed start and 1 a successful one.
    int ready = -1;
};

TEST_F(LiveOpsHttpTest, DocumentsComeOverHttpAndTheLocalCopyServesWhenTheServerIsGone) {
    server.server().Get("/live/version.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("7", "text/plain");
    });
    server.server().Get("/live/Gameplay.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"models\": [\"downloaded\"]}", "application/json");
    });
    Start();
    UntilReady();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(client->ContentOrigin(), "downloaded documents");
    EXPECT_EQ(client->Document("Gameplay").value_or("-"), "{\"models\": [\"downloaded\"]}");

    // The next start finds nobody listening and keeps the downloaded copy.
    server.Stop();
    client.reset();
    // Without this the 1 from the first run would end UntilReady before its first frame.
    ready = -1;
    Start();
    UntilReady();
    EXPECT_EQ(client->ContentOrigin(), "local copy");
    EXPECT_EQ(client->Document("Gameplay").value_or("-"), "{\"models\": [\"downloaded\"]}");
}

TEST_F(LiveOpsHttpTest, ACorruptOrFailingAnswerKeepsTheShippedDocuments) {
    struct Case {
        int status;
        std::string body;
    };
    Case current;
    server.server().Get("/live/version.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("3", "text/plain");
    });
    server.server().Get("/live/Gameplay.json", [&current](const httplib::Request&, httplib::Response& res) {
        res.status = current.status;
        res.set_content(current.body, "application/json");
    });
    for (const Case& c : std::vector<Case>{{500, "{}"}, {200, "not json"}}) {
        current = c;
        ready = -1;
        Start();
        UntilReady();
        EXPECT_EQ(client->Document("Gameplay").value_or("-"), "{\"models\": [\"shipped\"]}") << c.status;
        // The old client is gone before the next round changes the answer that the handler reads
        // by reference.
        client.reset();
    }
}

TEST_F(LiveOpsHttpTest, ADocumentBeyondTheSizeLimitIsCutOffAndRefused) {
    server.server().Get("/live/version.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("4", "text/plain");
    });
    // Well-formed, and three times what a document may take.
    const std::string huge = "{\"models\": [\"" + std::string(3 * kDefaultMaxDocumentBytes, 'x') + "\"]}";
    server.server().Get("/live/Gameplay.json", [&huge](const httplib::Request&, httplib::Response& res) {
        res.set_content(huge, "application/json");
    });
    Start();
    UntilReady();
    // Even cut short, the body still begins with '{' and would pass the validator, so the refusal
    // has to come from the size limit.
    EXPECT_EQ(client->Document("Gameplay").value_or("-"), "{\"models\": [\"shipped\"]}");
    EXPECT_TRUE(Logged(platform::PlatformLog::Level::Warning,
                       "Gameplay.json: response larger than " + std::to_string(kDefaultMaxDocumentBytes) + " bytes"));
}

TEST_F(LiveOpsHttpTest, AServerThatNeverAnswersGivesWayToTheTimeOut) {
    server.server().Get("/live/version.txt", [this](const httplib::Request&, httplib::Response& res) {
        server.Hold(std::chrono::seconds(3));
        res.set_content("9", "text/plain");
    });
    Start(/*timeoutSeconds*/ 0.3);
    UntilReady();
    EXPECT_EQ(client->Document("Gameplay").value_or("-"), "{\"models\": [\"shipped\"]}");
    server.Release();
}

}  // namespace

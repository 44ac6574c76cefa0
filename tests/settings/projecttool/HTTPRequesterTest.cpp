/*
 * Checks that a request posted to a loopback server ends in one raised event, either a record of
 * the kind asked for or an error text, and that the records are read leniently from JSON. The
 * server answers on its own threads while the test steps the engine and waits for the event. The
 * engine, dispatcher, log and requester keep static state, so each case resets them before and
 * after. A newer request takes the place of one still waiting.
 */
#include "settings/projecttool/HTTPRequester.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "tests/platform/http/LoopbackServer.h"

namespace {

using ZUDiru::Debugging::Debugger;

// The answer of "/starter". The first test compares its fields one by one, so a change here needs
// the same change there.
const std::string kStarter = R"({
  "projectConfigSettings": [
    {"configName": ["Release", "Debug"], "companyName": "Vorlen", "bundleIDAndroid": "zuv.vorlen.timbertumble",
     "bundleIDIOS": "zuv.vorlen.timbertumble.ios", "projectDefinitions": "TT_RELEASE;TT_ADS",
     "generateNewKeyStore": true}
  ],
  "desktopToolSettings": {"desktopToolTips": {"toolTips": ["Pick a project"]}},
  "editorToolSettings": {
    "facebookWindowSettings": {"className": "FacebookSettings", "link": "https://example.invalid/fb"},
    "keystoreSettings": {"passSuffix": "_suffix"},
    "editorToolTips": {"toolTips": ["Build", "Sign"]}
  }
})";

// Errors and responses are plain vectors without a lock, so they rely on the events being raised
// on the thread that steps the engine. Log lines may come from other threads and are guarded by
// the mutex.
class HTTPRequesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // With a manual clock, engine time moves only by the steps the test takes, while RunUntil
        // measures its own time limit in real time.
        engine::Time::SetClock(std::make_shared<engine::ManualClock>());
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        Debugger::ResetForTests();
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        });
        HTTPRequester::ResetForTests();
        HTTPRequester::HTTPErrorReceived.Subscribe([this](const std::string& error) { errors.push_back(error); });
        HTTPRequester::HTTPResponseReceived.Subscribe(
            [this](const ServerResponse& response) { responses.push_back(response); });
        ASSERT_TRUE(server.ok());
        server.server().Post("/starter", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kStarter, "application/json");
        });
        server.server().Post("/server", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"status":"ok","count":3})", "application/json");
        });
        // The arrival is counted before the handler blocks, so a test can tell that the request is
        // in flight. The answer goes out only after Release.
        server.server().Post("/held", [this](const httplib::Request&, httplib::Response& response) {
            ++heldArrivals;
            server.Hold();
            response.set_content(R"({"from":"held"})", "application/json");
        });
        // The body is valid JSON on purpose: the status alone has to make this an error.
        server.server().Post("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content(R"({"status":"down"})", "application/json");
        });
        // The opposite case: the request succeeds, but its body cannot be read as a record.
        server.server().Post("/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html>not a record</html>", "text/html");
        });
    }
    void TearDown() override {
        // Comes first, because a test that stopped early may have left a handler blocked in Hold,
        // and its request could then not finish.
        server.Release();
        HTTPRequester::ResetForTests();
        engine::Engine::Reset();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        Debugger::ResetForTests();
    }

    // Steps the engine until done() holds, or returns false after ten real seconds so that the
    // caller's ASSERT reports it instead of hanging. The condition is tested before the first
    // step, so one that already holds costs no step. The short sleep gives the network threads
    // time to work.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::Step(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Answered() const { return !errors.empty() || !responses.empty(); }
    int LinesWith(const std::string& part) {
        std::lock_guard lock(m_mutex);
        int n = 0;
        // Adds 0 or 1 for each line, so a line that holds the part twice still counts once.
        for (const std::string& line : m_lines) n += line.find(part) != std::string::npos;
        return n;
    }

    LoopbackServer server;
    // Atomic because a server thread raises it while the test thread polls it.
    std::atomic<int> heldArrivals{0};
    std::vector<std::string> errors;
    std::vector<ServerResponse> responses;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST_F(HTTPRequesterTest, ABodylessJsonPostBringsTheRecordOfTheKindAskedFor) {
    HTTPRequester::HTTPRequest(server.Url("/starter"), ServerDataType::ProjectStarterData);
    // The flag is set by the call itself, before any engine step.
    EXPECT_TRUE(HTTPRequester::IsRequesting());
    ASSERT_TRUE(RunUntil([&] { return Answered(); }));
    // The streamed errors[0] is evaluated only when the assertion fails, which is when the vector
    // has an element.
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(responses.size(), 1u);
    // get_if gives null when the variant holds another kind, so this also checks that the kind
    // asked for decided the record.
    const auto* starter = std::get_if<ProjectStarterData>(&responses[0]);
    ASSERT_NE(starter, nullptr);
    ASSERT_EQ(starter->projectConfigSettings.size(), 1u);
    const ProjectConfigSettings& config = starter->projectConfigSettings[0];
    EXPECT_EQ(config.configName, (std::vector<std::string>{"Release", "Debug"}));
    EXPECT_EQ(config.companyName, "Vorlen");
    EXPECT_EQ(config.bundleIDAndroid, "zuv.vorlen.timbertumble");
    EXPECT_EQ(config.bundleIDIOS, "zuv.vorlen.timbertumble.ios");
    EXPECT_EQ(config.projectDefinitions, "TT_RELEASE;TT_ADS");
    EXPECT_TRUE(config.generateNewKeyStore);
    EXPECT_EQ(starter->desktopToolSettings.desktopToolTips.toolTips, (std::vector<std::string>{"Pick a project"}));
    EXPECT_EQ(starter->editorToolSettings.facebookWindowSettings.className, "FacebookSettings");
    EXPECT_EQ(starter->editorToolSettings.facebookWindowSettings.link, "https://example.invalid/fb");
    EXPECT_EQ(starter->editorToolSettings.keystoreSettings.passSuffix, "_suffix");
    EXPECT_EQ(starter->editorToolSettings.editorToolTips.toolTips, (std::vector<std::string>{"Build", "Sign"}));
    EXPECT_FALSE(HTTPRequester::IsRequesting());

    // GetData is the same request.
    HTTPRequester::GetData(server.Url("/server"), ServerDataType::ServerData);
    // The first response is still in the vector, so the second answer brings the size to 2.
    ASSERT_TRUE(RunUntil([&] { return responses.size() == 2; }));
    const auto* data = std::get_if<ServerData>(&responses[1]);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->data.contains("count"));
    EXPECT_EQ(data->data.find("count")->second.ToInt32(), 3);

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    // Both requests are sent without a body but still declare JSON as their content type.
    for (const LoopbackServer::Seen& request : seen) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
    }
}

TEST_F(HTTPRequesterTest, NoAnswerAFailedAnswerOrAnUnreadableOneIsRaisedAsAnError) {
    struct Case {
        const char* name;
        std::string url;
        std::string error;  // a part of the raised text
        bool sendError;     // logged after "Error While Sending: "
    };
    // The first two cases fail in the sending and are logged with the prefix; the last two are
    // answered with success and fail in the reading, so they are logged without it.
    const std::vector<Case> cases = {
        {"no server", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/server", "", true},
        {"server error", server.Url("/broken"), "HTTP 500", true},
        {"not a record", server.Url("/text"), "not a ServerData record", false},
        {"not a starter record", server.Url("/text"), "not a ProjectStarterData record", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, Answered() would hold at once because of the previous case's error.
        errors.clear();
        responses.clear();
        const bool starter = std::string(c.name) == "not a starter record";
        HTTPRequester::HTTPRequest(c.url, starter ? ServerDataType::ProjectStarterData : ServerDataType::ServerData);
        ASSERT_TRUE(RunUntil([&] { return Answered(); }));
        EXPECT_TRUE(responses.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors[0].empty());
        // The text for a failed connection depends on the system, so that case has an empty part.
        // find("") gives 0 and this check passes, leaving the non-empty check above to cover it.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(LinesWith(std::string(HTTPRequester::SEND_ERROR) + errors[0]), c.sendError ? 1 : 0);
        // Lines are not cleared between cases, so a count of 1 relies on each case raising a
        // different text. The two "/text" cases differ because the message names the kind of
        // record.
        EXPECT_EQ(LinesWith(errors[0]), 1);
    }
}

TEST_F(HTTPRequesterTest, OnlyTheLastRequestIsAnswered) {
    HTTPRequester::HTTPRequest(server.Url("/held"), ServerDataType::ServerData);
    // Waits until the server has the first request; otherwise the second could overtake one that
    // was never sent.
    ASSERT_TRUE(RunUntil([&] { return heldArrivals == 1; }));
    HTTPRequester::HTTPRequest(server.Url("/server"), ServerDataType::ServerData);
    ASSERT_TRUE(RunUntil([&] { return Answered(); }));
    server.Release();
    // Twenty rounds of 5 ms give the released answer about 100 ms to arrive and, if it were not
    // dropped, to be raised.
    for (int i = 0; i < 20; ++i) {
        engine::Engine::Step(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(responses.size(), 1u);
    const auto* data = std::get_if<ServerData>(&responses[0]);
    ASSERT_NE(data, nullptr);
    // Only the answer of "/server" has "count"; the held one has "from".
    EXPECT_TRUE(data->data.contains("count"));
    EXPECT_FALSE(HTTPRequester::IsRequesting());
}

TEST(ProjectStarterDataTest, MissingOrMistypedMembersKeepTheirDefaultsAndOnlyObjectsAreRecords) {
    const std::optional<ProjectStarterData> partial = ProjectStarterData::CreateFromJSON(R"({
      "projectConfigSettings": [7, {"companyName": 3, "configName": ["A", 1, "B"], "generateNewKeyStore": "yes"}],
      "desktopToolSettings": [],
      "editorToolSettings": {"keystoreSettings": {"passSuffix": "x"}, "editorToolTips": "none"}
    })");
    ASSERT_TRUE(partial.has_value());
    // The 7 in the list is not an object and is skipped, so one of the two entries is left.
    ASSERT_EQ(partial->projectConfigSettings.size(), 1u);
    EXPECT_EQ(partial->projectConfigSettings[0].companyName, "");
    // Lists are filtered by element: the number between "A" and "B" is dropped and the order is
    // kept.
    EXPECT_EQ(partial->projectConfigSettings[0].configName, (std::vector<std::string>{"A", "B"}));
    // The string "yes" is not converted to a boolean, so the default of false stays.
    EXPECT_FALSE(partial->projectConfigSettings[0].generateNewKeyStore);
    EXPECT_TRUE(partial->desktopToolSettings.desktopToolTips.toolTips.empty());
    EXPECT_EQ(partial->editorToolSettings.keystoreSettings.passSuffix, "x");
    EXPECT_TRUE(partial->editorToolSettings.editorToolTips.toolTips.empty());
    // An empty object is a complete record with every member at its default.
    EXPECT_TRUE(ProjectStarterData::CreateFromJSON("{}").has_value());

    // Text that is empty or cut off, and valid JSON whose top level is an array, a string or null,
    // give no record at all rather than one with defaults.
    for (const char* text : {"", "[]", "\"text\"", "{\"projectConfigSettings\": [", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ProjectStarterData::CreateFromJSON(text).has_value());
        EXPECT_FALSE(ServerData::CreateFromJSON(text).has_value());
    }
}

}  // namespace

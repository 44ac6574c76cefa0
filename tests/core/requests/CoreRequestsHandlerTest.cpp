#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/facade/CoreAccess.h"
#include "platform/files/Files.h"
#include "core/facade/Umbrella.h"
#include "core/time/TimeUtils.h"
#include "tests/core/requests/RequestsTestKit.h"

namespace requeststest {
namespace {

class CoreRequestsHandlerTest : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        ASSERT_TRUE(server.ok());
        auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("reply-to-" + request.method, "text/plain");
        };
        server.server().Get("/echo", echo);
        server.server().Post("/echo", echo);
        server.server().Put("/echo", echo);
        server.server().Delete("/echo", echo);
        server.server().Patch("/echo", echo);
        server.server().Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("server says no", "text/plain");
        });
        server.server().Post("/flaky", [this](const httplib::Request&, httplib::Response& response) {
            response.status = ++flakyCalls <= 2 ? 503 : 201;
            response.set_content("flaky", "text/plain");
        });
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            server.Hold();
            response.set_content("late", "text/plain");
        });
    }

    LoopbackServer server;
    std::atomic<int> flakyCalls{0};
};

TEST_F(CoreRequestsHandlerTest, PostGoesOutWithExactBodyAndHeaderAndOnlyItsLengthIsLogged) {
    Start();
    Outcome outcome;
    const std::string body = "{\"event\":\"secret-body-\xc3\xa9\"}";
    handler->AddNewCoreRequest(Make(RequestMethod::POST, server.Url("/echo"), outcome, body, true,
                                    {CoreRequestHeader(RequestHeader::CONTENT_TYPE, "application/json")}));
    Advance(0.5);

    ASSERT_EQ(server.RequestCount(), 1u);
    const LoopbackServer::Seen seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    EXPECT_EQ(outcome.successes, std::vector<std::string>{"reply-to-POST"});
    EXPECT_TRUE(outcome.errors.empty());

    EXPECT_TRUE(Logged("coreRequest.postData length: " + std::to_string(body.size())));
    EXPECT_TRUE(Logged("HTTP_RESPONSE :: SendRequestToServer() Response Code : 200"));
    for (const auto& [time, line] : Lines()) {
        EXPECT_EQ(line.find("secret-body"), std::string::npos) << line;
        EXPECT_EQ(line.find("reply-to-POST"), std::string::npos) << line;
    }
}

TEST_F(CoreRequestsHandlerTest, EveryMethodIsSentInOrderOnePerHalfSecond) {
    Start();
    Outcome outcome;
    ZUDiru::Utils::JsonTable payload;
    payload.insert_or_assign("k", 1);
    payload.insert_or_assign("n", nullptr);
    payload.insert_or_assign("a b", "x&y");
    const std::vector<RequestMethod> methods = {RequestMethod::GET,    RequestMethod::POST, RequestMethod::PUT,
                                                RequestMethod::DELETE, RequestMethod::HEAD, RequestMethod::PATCH};
    for (RequestMethod method : methods)
        handler->AddNewCoreRequest(Make(method, server.Url(""), outcome, "body", true, {}, payload, "/echo"));
    Advance(3.0);

    const std::vector<LoopbackServer::Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), methods.size());
    const char* names[] = {"GET", "POST", "PUT", "DELETE", "HEAD", "PATCH"};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(seen[i].method, names[i]);
        EXPECT_EQ(seen[i].path, "/echo");
        const bool carriesBody = i != 0 && i != 4;
        EXPECT_EQ(seen[i].body, carriesBody ? "body" : "");
        // The payload is the query of a GET only.
        EXPECT_EQ(seen[i].query, i == 0 ? "k=1&n=null&a+b=x%26y" : "");
    }
    EXPECT_EQ(outcome.successes.size(), methods.size());
    EXPECT_TRUE(outcome.errors.empty());

    const std::vector<double> sent = TimesOf(kSendLine);
    ASSERT_EQ(sent.size(), methods.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_DOUBLE_EQ(sent[i], 0.5 * static_cast<double>(i + 1));
}

TEST_F(CoreRequestsHandlerTest, OfflineNothingStartsAndEachTickSaysSo) {
    Start();
    platform::Reachability::SetInternetReachable(false);
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::GET, server.Url("/echo"), outcome));
    Advance(2.0);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(TimesOf("XPROMO :: HasInternetConnection() Couldn't connect to server."),
              (std::vector<double>{0.5, 1.0, 1.5, 2.0}));

    platform::Reachability::SetInternetReachable(true);
    Advance(0.5);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(outcome.successes.size(), 1u);
}

TEST_F(CoreRequestsHandlerTest, RefusalIsReportedOnceAndGivenUp) {
    Start();
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::GET, server.Url("/status/404"), outcome));
    Advance(0.5);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_TRUE(outcome.successes.empty());
    const std::string& error = outcome.errors[0];
    EXPECT_EQ(error.rfind("SendRequestToServer() - libcurl web request failed with error: ", 0), 0u) << error;
    EXPECT_NE(error.find("\nResponse Code : 404\n"), std::string::npos) << error;
    EXPECT_NE(error.find("message: server says no\nuri: " + server.Url("/status/404")), std::string::npos) << error;

    // Longer than every pause between retries.
    Advance(130.0);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(outcome.errors.size(), 1u);
}

TEST_F(CoreRequestsHandlerTest, AnAddressThatCanNeverBeSentIsDroppedNotRetried) {
    Start();
    for (const char* address : {"", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
        SCOPED_TRACE(address);
        Outcome outcome;
        handler->AddNewCoreRequest(Make(RequestMethod::POST, address, outcome, "batch"));
        Advance(0.5);
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_NE(outcome.errors[0].find("failed with error: refused"), std::string::npos) << outcome.errors[0];
        Advance(5.0);
        EXPECT_EQ(outcome.errors.size(), 1u);
    }
    handler->DoOnApplicationPause(true);
    EXPECT_FALSE(platform::Files::Exists(CachePath()));
}

TEST_F(CoreRequestsHandlerTest, ServerErrorsAreRetriedAfterGrowingPausesUntilAccepted) {
    Start();
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::POST, server.Url("/flaky"), outcome, "batch"));
    Advance(10.0);

    EXPECT_EQ(flakyCalls.load(), 3);
    EXPECT_EQ(outcome.errors.size(), 2u);
    EXPECT_NE(outcome.errors[0].find("Response Code : 503"), std::string::npos);
    // 201 is a success as well.
    EXPECT_EQ(outcome.successes, std::vector<std::string>{"flaky"});
    const std::vector<double> sent = TimesOf(kSendLine);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_DOUBLE_EQ(sent[1] - sent[0], CoreRequestsHandler::RetryDelay(1));
    EXPECT_DOUBLE_EQ(sent[2] - sent[1], CoreRequestsHandler::RetryDelay(2));
    EXPECT_GT(CoreRequestsHandler::RetryDelay(2), CoreRequestsHandler::RetryDelay(1));
    EXPECT_DOUBLE_EQ(CoreRequestsHandler::RetryDelay(50), CoreRequestsHandler::RETRY_MAX_DELAY);
}

TEST_F(CoreRequestsHandlerTest, TimeOutIsAFailureThatIsRetried) {
    CoreRequestsHandler::SetRequestTimeout(0.2);
    Start();
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::GET, server.Url("/slow"), outcome));
    Advance(0.5);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("timed out"), std::string::npos) << outcome.errors[0];
    EXPECT_NE(outcome.errors[0].find("Response Code : 0"), std::string::npos);

    server.Release();
    Advance(CoreRequestsHandler::RetryDelay(1));
    EXPECT_EQ(outcome.successes, std::vector<std::string>{"late"});
}

TEST_F(CoreRequestsHandlerTest, ServerDownThenBackDeliversOnRetry) {
    const int port = LoopbackServer::ClosedPort();
    ASSERT_GT(port, 0);
    Start();
    Outcome outcome;
    handler->AddNewCoreRequest(
        Make(RequestMethod::POST, "http://127.0.0.1:" + std::to_string(port) + "/echo", outcome, "kept"));
    Advance(0.5);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("Response Code : 0"), std::string::npos);

    LoopbackServer back(port);
    ASSERT_TRUE(back.ok());
    back.server().Post("/echo", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("welcome back", "text/plain");
    });
    Advance(CoreRequestsHandler::RetryDelay(1));
    EXPECT_EQ(outcome.successes, std::vector<std::string>{"welcome back"});
    ASSERT_EQ(back.RequestCount(), 1u);
    EXPECT_EQ(back.Requests()[0].body, "kept");
}

TEST_F(CoreRequestsHandlerTest, AFullQueueGivesUpItsOldestWithAWarning) {
    struct Case {
        const char* what;
        size_t maxRequests;
        size_t maxBytes;  // 0: the default
    };
    const std::string address = server.Url("/echo");
    const size_t oneRequest = address.size() + 100;
    const std::vector<Case> cases = {
        {"three requests", 3, 0},
        {"the bytes of three requests", 100, 3 * oneRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreRequestsHandler::SetQueueLimits(c.maxRequests, c.maxBytes);
        const size_t before = server.RequestCount();
        Start();
        platform::Reachability::SetInternetReachable(false);
        std::vector<Outcome> outcomes(5);
        for (size_t i = 0; i < outcomes.size(); ++i)
            handler->AddNewCoreRequest(Make(RequestMethod::POST, address, outcomes[i],
                                            std::to_string(i) + std::string(99, 'x')));
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(outcomes[i].errors.size(), i < 2 ? 1u : 0u);
            if (i < 2) {
                EXPECT_NE(outcomes[i].errors[0].find("given up: the queue is full"), std::string::npos);
            }
        }
        EXPECT_TRUE(Logged("WARNING HTTP_REQUEST :: SendRequestToServer() POST " + address +
                           " is given up: the queue is full"));

        platform::Reachability::SetInternetReachable(true);
        Advance(2.0);
        const std::vector<LoopbackServer::Seen> all = server.Requests();
        const std::vector<LoopbackServer::Seen> seen(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        ASSERT_EQ(seen.size(), 3u);
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].body[0], static_cast<char>('2' + i));
        handler.reset();
    }
}

TEST_F(CoreRequestsHandlerTest, ARequestIsGivenUpOnceItsTimeLimitHasPassed) {
    CoreRequestsHandler::SetRequestLifetime(10.0);
    Start();
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::GET, server.Url("/status/503"), outcome));
    Advance(11.0);
    const size_t attempts = server.RequestCount();
    EXPECT_GE(attempts, 3u);
    ASSERT_FALSE(outcome.errors.empty());
    EXPECT_NE(outcome.errors.back().find("given up: not delivered within its time limit"), std::string::npos);
    EXPECT_TRUE(Logged("is given up: not delivered within its time limit"));
    // Well past the next retry: nothing more goes.
    Advance(60.0);
    EXPECT_EQ(server.RequestCount(), attempts);
    handler.reset();

    // One that was waiting in the file since before the limit is not sent at all.
    Outcome unused;
    auto stale = Make(RequestMethod::GET, server.Url("/echo"), unused);
    stale->SetCreatedAtMs(ZUDiru::Utils::TimeUtils::GetEpochTimeMills() - 20000);
    CoreRequestsCache().Write({stale});
    Start();
    Advance(1.0);
    EXPECT_EQ(server.RequestCount(), attempts);
    EXPECT_FALSE(platform::Files::Exists(CachePath()));
}

TEST_F(CoreRequestsHandlerTest, LoggedAddressesAndErrorTextsCarryNoUserOrPassword) {
    const std::string path = "/status/500";
    const std::string clean = server.Url(path);
    const std::string withCredentials = "http://analytics:hunter2@" + clean.substr(std::string("http://").size());
    Start();
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::GET, withCredentials, outcome));
    Advance(0.5);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("Authorization"), "Basic YW5hbHl0aWNzOmh1bnRlcjI=");
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("\nuri: " + clean), std::string::npos) << outcome.errors[0];
    EXPECT_TRUE(Logged("URI: " + clean));
    for (const std::string& text : outcome.errors) EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    for (const auto& [time, line] : Lines()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("analytics:"), std::string::npos) << line;
    }
}

TEST_F(CoreRequestsHandlerTest, RequestsBeforeStartAreQueuedWithAnErrorLine) {
    handler = std::make_unique<CoreRequestsHandler>();
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::GET, server.Url("/echo"), outcome));
    EXPECT_TRUE(Logged("ERROR DEFAULT :: AddNewCoreRequest() - Request added before queue is active"));
    EXPECT_FALSE(handler->IsProcessActive());
    handler->Initialise();
    Advance(0.5);
    EXPECT_EQ(outcome.successes.size(), 1u);
}

TEST_F(CoreRequestsHandlerTest, NoCacheAtStartStartsEmpty) {
    Start();
    EXPECT_TRUE(Logged("SERVER_CACHE :: Read()"));
    EXPECT_TRUE(Logged("SERVER_CACHE :: Read() Cache does not exist"));
    Advance(1.0);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(CoreRequestsHandlerTest, TheFacadeHandsRequestsOnAndFailsThemAtOnceWithoutAQueue) {
    using ZUDiru::Umbrella;
    Umbrella::ResetForTests();
    Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {}, nullptr, {});
    Outcome outcome;
    Umbrella::Core()->AddNewCoreServerRequest(Make(RequestMethod::GET, server.Url("/echo"), outcome));
    EXPECT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(Umbrella::Core()->BeautifyJSONSubstring("a [b]c"), "a [b]c");

    Umbrella::ResetForTests();
    Start();
    Umbrella::InitialiseCoreUmbrella(handler.get(), nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {},
                                     nullptr, {});
    Umbrella::Core()->AddNewCoreServerRequest(Make(RequestMethod::GET, server.Url("/echo"), outcome));
    Advance(0.5);
    EXPECT_EQ(outcome.successes, std::vector<std::string>{"reply-to-GET"});
    EXPECT_EQ(Umbrella::Core()->BeautifyJSONSubstring("a [b]c"), "a[b]");
    Umbrella::ResetForTests();
}

TEST(CoreRequestsHandlerTextTest, BeautifyJsonSubstring) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"(x "{\"a\":1}" y)", R"(x {"a":1} y)"},
        {R"(list: ["{\"a\":1}","{\"b\":2}"]!)", R"(list:[{"a":1},{"b":2}])"},
        {"[a]", "[a]"},
        {"no brackets", "no brackets"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CoreRequestsHandler::BeautifyJsonSubstring(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace requeststest

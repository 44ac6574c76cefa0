/*
 * Runs the HTTP client against a local server and checks what goes over the wire and what comes
 * back. The fixture sets up the routes, Request builds a request for one of them, and Exchange
 * sends it and waits. The client hands a finished result to MainQueue from another thread, and the
 * callback runs only when the test's thread pumps the queue. The server's record of requests shows
 * whether something was sent, how often and with which bytes.
 */
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/UrlEscape.h"
#include "tests/platform/http/LoopbackServer.h"

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::HttpResultKind;

namespace {

// Stands in for the main-thread dispatcher: results wait here until the test pumps.
class MainQueue {
public:
    // The returned function keeps a pointer to this queue, so the queue must outlive the client
    // that holds it. It only stores the action under the lock; running it there would put the
    // callback on the client's thread.
    HttpClient::MainThreadPoster Poster()
    {
        return [this](std::function<void()> action) {
            std::lock_guard lock(m_mutex);
            m_actions.push_back(std::move(action));
        };
    }
    // The list is swapped out under the lock and run without it. An action may therefore post
    // again without locking the mutex twice, and what it posts waits for the next Pump.
    void Pump()
    {
        std::vector<std::function<void()>> actions;
        {
            std::lock_guard lock(m_mutex);
            actions.swap(m_actions);
        }
        for (auto& action : actions)
            action();
    }
    // Pumps until `done` holds or ten seconds of real time went by.
    bool PumpUntil(const std::function<bool()>& done)
    {
        // The steady clock is not moved by changes to the system time, so the limit stays ten
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Counts results that were handed over but not yet taken by Pump, which lets a test see an
    // arrival without running its callback.
    size_t Waiting()
    {
        std::lock_guard lock(m_mutex);
        return m_actions.size();
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_actions;
};

// Each test gets a new server, queue and client, so request counts start at zero. SetUp registers
// the routes before the test body sends anything.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // server.
        ASSERT_TRUE(server.ok());
        // The echo puts the method in a header as well as in the body. HEAD needs this: httplib
        // runs the GET handler for it but sends no body.
        auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Method", request.method);
            response.set_content(request.method + ":" + request.body, "text/plain");
        };
        server.server().Get("/echo", echo);
        server.server().Post("/echo", echo);
        server.server().Put("/echo", echo);
        server.server().Delete("/echo", echo);
        server.server().Patch("/echo", echo);
        server.server().Options("/echo", echo);
        server.server().Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status body", "text/plain");
        });
        // Hold keeps the answer back, so an exchange with this route stays open until the client
        // times out, is cancelled or shuts down.
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            server.Hold();
            response.set_content("late", "text/plain");
        });
        server.server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        server.server().Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/x");
        });
        server.server().Get("/to-echo", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/echo");
        });
        // An upload answered with a redirect of each kind; GET there answers 200.
        server.server().Post("/moved/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            // The path picks the status: /moved/307 answers 307 with /echo as its target.
            response.set_redirect("/echo", std::stoi(request.matches[1]));
        });
        server.server().Put("/moved/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect("/echo", std::stoi(request.matches[1]));
        });
        // A large body announced with its length, and one sent in chunks.
        server.server().Post("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(200000, 'x'), "text/plain");
        });
        // This sends 50 * 4096 = 204800 bytes without announcing a length, so the client can only
        // notice the size while reading. A write fails once the client hangs up, and returning
        // false then ends the response.
        server.server().Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(4096, 'y');
                for (int i = 0; i < 50; ++i)
                    if (!sink.write(chunk.data(), chunk.size()))
                        return false;
                sink.done();
                return true;
            });
        });
    }

    // Sends and waits for the one result.
    HttpResponse Exchange(HttpRequest request)
    {
        // The optional tells "no result yet" apart from a result that holds only default values.
        std::optional<HttpResponse> result;
        client.Send(std::move(request), [&result](HttpResponse response) { result = std::move(response); });
        EXPECT_TRUE(queue.PumpUntil([&result] { return result.has_value(); }));
        // If the wait ran out, the EXPECT above has already recorded the failure, and the default
        // response avoids reading an empty optional.
        return result.value_or(HttpResponse{});
    }

    HttpRequest Request(const std::string& method, const std::string& path, std::string body = "")
    {
        HttpRequest request;
        request.method = method;
        request.url = server.Url(path);
        request.body = std::move(body);
        return request;
    }

    // The order of these three matters. The client is built from the queue's poster, and members
    // are destroyed in reverse, so the client goes first while the queue and the server still
    // exist.
    LoopbackServer server;
    MainQueue queue;
    HttpClient client{queue.Poster()};
};

TEST_F(HttpClientTest, EveryMethodGoesOutWithItsBody)
{
    struct Case {
        const char* method;
        const char* body;
        const char* expected;  // what the echo answers
    };
    const Case cases[] = {
        {"GET", "", "GET:"},
        {"POST", "{\"a\":1}", "POST:{\"a\":1}"},
        {"PUT", "put body", "PUT:put body"},
        {"DELETE", "", "DELETE:"},
        {"PATCH", "patch body", "PATCH:patch body"},
        {"OPTIONS", "", "OPTIONS:"},
        {"HEAD", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The count taken before the exchange lets the test require exactly one new request, which
        // rules out a silent retry.
        const size_t before = server.RequestCount();
        const HttpResponse response = Exchange(Request(c.method, "/echo", c.body));
        EXPECT_EQ(response.kind, HttpResultKind::Ok) << response.error;
        EXPECT_EQ(response.status, 200);
        EXPECT_TRUE(response.IsSuccess());
        EXPECT_EQ(response.body, c.expected);
        // The server set "X-Method" and the lookup uses lower case, so finding it shows that
        // Header ignores case, as HTTP header names require.
        EXPECT_EQ(response.Header("x-method"), c.method);
        const std::vector<LoopbackServer::Seen> seen = server.Requests();
        // This has to be an ASSERT: back() on an empty list would be undefined.
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().method, c.method);
        EXPECT_EQ(seen.back().body, c.body);
    }
}

TEST_F(HttpClientTest, BodyBytesAndHeadersGoOutExactlyAndInOrder)
{
    static constexpr char kRaw[] = "a\0b\xff\xfe{\"x\":\"\xc3\xa9\"}";
    // sizeof counts the closing zero of the literal, hence the - 1: 16 becomes 15 bytes. Passing
    // the length keeps the zero byte inside the text, and 0xff and 0xfe are not valid UTF-8, so
    // any text conversion on the way would show.
    const std::string raw(kRaw, sizeof(kRaw) - 1);
    HttpRequest request = Request("POST", "/echo", raw);
    // The same name appears twice on purpose. Both values must arrive, in this order, and not
    // replace each other.
    request.headers = {{"Content-Type", "application/json"}, {"X-Order", "first"}, {"X-Order", "second"}};
    const HttpResponse response = Exchange(std::move(request));
    ASSERT_TRUE(response.IsSuccess()) << response.error;
    const LoopbackServer::Seen seen = server.Requests().back();
    EXPECT_EQ(seen.body, raw);
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    EXPECT_EQ(seen.Header("X-Order", 0), "first");
    EXPECT_EQ(seen.Header("X-Order", 1), "second");
    // An Expect header asks the server for a go-ahead before the body is sent, which can delay an
    // upload; none may be added.
    EXPECT_FALSE(seen.HasHeader("Expect"));
}

TEST_F(HttpClientTest, RawBodyWithoutContentTypeIsNotLabelledAsAForm)
{
    ASSERT_TRUE(Exchange(Request("PUT", "/echo", "raw")).IsSuccess());
    // A body without a type is sent as plain bytes, while the empty POST below gets no
    // Content-Type at all.
    EXPECT_EQ(server.Requests().back().Header("Content-Type"), "application/octet-stream");
    ASSERT_TRUE(Exchange(Request("POST", "/echo")).IsSuccess());
    EXPECT_FALSE(server.Requests().back().HasHeader("Content-Type"));
}

TEST_F(HttpClientTest, ErrorStatusesAreAnswersNotFailures)
{
    // The kind says whether an exchange took place, and the status says what the server thought of
    // it. A 404 is therefore Ok as a kind, with its body kept and no error text, while IsSuccess
    // is false.
    for (const int status : {404, 500}) {
        SCOPED_TRACE(status);
        const HttpResponse response = Exchange(Request("GET", "/status/" + std::to_string(status)));
        EXPECT_EQ(response.kind, HttpResultKind::Ok);
        EXPECT_EQ(response.status, status);
        EXPECT_FALSE(response.IsSuccess());
        EXPECT_EQ(response.body, "status body");
        EXPECT_TRUE(response.error.empty());
    }
}

TEST_F(HttpClientTest, NoAnswerInTimeIsATimeOut)
{
    HttpRequest request = Request("GET", "/slow");
    // Timeouts may be fractions of a second. The route holds its answer, so 0.2 seconds run out
    // first.
    request.timeoutSeconds = 0.2;
    const HttpResponse response = Exchange(std::move(request));
    EXPECT_EQ(response.kind, HttpResultKind::TimedOut);
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, ServerDownIsANetworkError)
{
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/";
    const HttpResponse response = Exchange(std::move(request));
    EXPECT_EQ(response.kind, HttpResultKind::NetworkError);
    // A status of 0 means that no answer came, which tells this apart from an error status sent by
    // the server.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSentAndRefusalsComeLater)
{
    struct Case {
        const char* what;
        HttpRequest request;
    };
    // The six cases are two foreign schemes, a malformed address, two malformed headers and a
    // malformed method. Those with a valid server address would show up in the request count at
    // the end if they were sent.
    std::vector<Case> cases;
    cases.push_back({"file scheme", {}});
    cases.back().request.url = "file:///etc/passwd";
    cases.push_back({"ftp scheme", {}});
    cases.back().request.url = "ftp://127.0.0.1/";
    cases.push_back({"space in address", Request("GET", "/echo x")});
    cases.push_back({"header injection", Request("GET", "/echo")});
    // The CR LF inside the value would end the header line and start a second header, X-Injected,
    // of its own.
    cases.back().request.headers = {{"X-A", "1\r\nX-Injected: 2"}};
    cases.push_back({"bad header name", Request("GET", "/echo")});
    cases.back().request.headers = {{"X A", "1"}};
    cases.push_back({"bad method", Request("GE T", "/echo")});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool called = false;
        HttpResponse result;
        client.Send(std::move(c.request), [&](HttpResponse response) {
            called = true;
            result = std::move(response);
        });
        // Even a refusal known at once goes through the queue. Callers can rely on Send returning
        // before their callback runs, for example to store the id first.
        EXPECT_FALSE(called);  // never inside the call
        ASSERT_TRUE(queue.PumpUntil([&called] { return called; }));
        EXPECT_EQ(result.kind, HttpResultKind::NetworkError);
    }
    // Checked after the whole loop: none of the six requests reached the server.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpClientTest, RedirectsFollowOnlyToHttp)
{
    // The target "/echo" is relative and is resolved against the address of the request. The
    // method stays GET, as the echoed "GET:" shows.
    const HttpResponse followed = Exchange(Request("GET", "/to-echo"));
    EXPECT_TRUE(followed.IsSuccess());
    EXPECT_EQ(followed.body, "GET:");
    for (const char* path : {"/to-file", "/to-ftp"}) {
        SCOPED_TRACE(path);
        // The first request is allowed, but its redirect leaves HTTP, so the whole exchange fails
        // and the 302 is not handed back.
        EXPECT_EQ(Exchange(Request("GET", path)).kind, HttpResultKind::NetworkError);
    }
}

// A redirect must never turn an upload into a body-less GET: the 3xx itself is the answer.
TEST_F(HttpClientTest, UploadsGetTheRedirectItselfAndAreNotResentAsAnotherMethod)
{
    for (const char* method : {"POST", "PUT"}) {
        // 303 asks for a GET, and clients commonly switch to GET on 301 and 302 too, while 307 and
        // 308 keep the method. The client follows none of them for an upload, so the caller sees
        // the code and decides.
        for (const int code : {301, 302, 303, 307, 308}) {
            SCOPED_TRACE(std::string(method) + " " + std::to_string(code));
            const size_t before = server.RequestCount();
            const HttpResponse response = Exchange(Request(method, "/moved/" + std::to_string(code), "payload"));
            EXPECT_EQ(response.kind, HttpResultKind::Ok);
            EXPECT_EQ(response.status, code);
            EXPECT_FALSE(response.IsSuccess());
            const std::vector<LoopbackServer::Seen> seen = server.Requests();
            ASSERT_EQ(seen.size(), before + 1);  // nothing followed
            EXPECT_EQ(seen.back().method, method);
            EXPECT_EQ(seen.back().body, "payload");
        }
    }
}

TEST_F(HttpClientTest, ATruncatedBodyKeepsTheAnswersStatus)
{
    // The first body is 200000 bytes with its length announced, the second 204800 bytes in chunks.
    // The third, "status body", has 11 bytes and fits under the cap of 100.
    for (const auto& [method, path] : {std::pair{"POST", "/big"}, std::pair{"GET", "/big-chunked"}, std::pair{"GET", "/status/503"}}) {
        SCOPED_TRACE(path);
        HttpRequest request = Request(method, path);
        request.maxResponseBytes = 100;
        // Truncate turns a body that is too long into a normal answer: the first 100 bytes, the
        // real status and headers, and the truncated mark.
        request.longBody = HttpRequest::LongBody::Truncate;
        const HttpResponse response = Exchange(std::move(request));
        EXPECT_EQ(response.kind, HttpResultKind::Ok);
        if (std::string(path) == "/status/503") {
            EXPECT_EQ(response.status, 503);  // short: whole, not marked
            EXPECT_EQ(response.body, "status body");
            EXPECT_FALSE(response.truncated);
            continue;
        }
        EXPECT_TRUE(response.IsSuccess());
        EXPECT_TRUE(response.truncated);
        EXPECT_EQ(response.body.size(), 100u);
        EXPECT_EQ(response.Header("Content-Type"), "text/plain");
    }
    // Cut or refused, the client still works afterwards.
    EXPECT_TRUE(Exchange(Request("GET", "/echo")).IsSuccess());
}

TEST_F(HttpClientTest, OversizedResponseIsRefused)
{
    HttpRequest request = Request("GET", "/big");
    // longBody keeps its default here. The 5000 bytes exceed the cap of 1000, so the exchange
    // fails and no partial body is passed on.
    request.maxResponseBytes = 1000;
    const HttpResponse response = Exchange(std::move(request));
    EXPECT_EQ(response.kind, HttpResultKind::NetworkError);
    EXPECT_TRUE(response.body.empty());
    // The same address works with the default cap, so the failure above came from the cap alone.
    EXPECT_TRUE(Exchange(Request("GET", "/big")).IsSuccess());
}

TEST_F(HttpClientTest, CancelEndsAnExchangeWithCancelled)
{
    std::vector<HttpResultKind> results;
    const auto id = client.Send(Request("GET", "/slow"), [&](HttpResponse r) { results.push_back(r.kind); });
    client.Send(Request("GET", "/slow"), [&](HttpResponse r) { results.push_back(r.kind); });
    // Only the first of two identical requests is cancelled. The second stays held by the server,
    // so exactly one result can arrive until CancelAll.
    client.Cancel(id);
    ASSERT_TRUE(queue.PumpUntil([&] { return results.size() == 1; }));
    // Cancelling still delivers a result through the queue, unlike Shutdown, so each of these two
    // sends gets its callback.
    EXPECT_EQ(results[0], HttpResultKind::Cancelled);
    client.CancelAll();
    ASSERT_TRUE(queue.PumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1], HttpResultKind::Cancelled);
    // A send after CancelAll is not caught by it.
    const HttpResponse later = Exchange(Request("GET", "/echo"));
    EXPECT_TRUE(later.IsSuccess());
}

TEST_F(HttpClientTest, ShutdownAbortsWithoutCallingBackAndDropsWaitingResults)
{
    int called = 0;
    client.Send(Request("GET", "/echo"), [&](HttpResponse) { ++called; });
    // Wait until that result is handed over but not yet run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This polls Waiting and does not pump, because pumping would run the callback that has to be
    // still pending when Shutdown is called.
    while (queue.Waiting() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(queue.Waiting(), 1u);
    client.Send(Request("GET", "/slow"), [&](HttpResponse) { ++called; });
    client.Shutdown();  // returns although /slow is still held
    // The first result is already in the queue, which Shutdown does not empty. Pump still runs
    // that action, but it must not reach the callback, whose owner may be gone by then.
    queue.Pump();
    EXPECT_EQ(called, 0);
    // After Shutdown, Send returns 0 in place of an id and never calls back, so a caller must not
    // wait for a result.
    EXPECT_EQ(client.Send(Request("GET", "/echo"), [&](HttpResponse) { ++called; }), 0u);
    queue.Pump();
    EXPECT_EQ(called, 0);
}

TEST(UrlEscapeTest, FormEscaping)
{
    EXPECT_EQ(platform::FormUrlEscape("aZ09*-._"), "aZ09*-._");
    // Form rules turn a space into a plus and escape the tilde as %7E, which ordinary
    // percent-encoding leaves alone. Escaping works on UTF-8 bytes, so the two bytes of é become
    // %C3%A9.
    EXPECT_EQ(platform::FormUrlEscape("a b&c=d/é~"), "a+b%26c%3Dd%2F%C3%A9%7E");
    EXPECT_EQ(platform::FormUrlEscape(""), "");
}

}  // namespace

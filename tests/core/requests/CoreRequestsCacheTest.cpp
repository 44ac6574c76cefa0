#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/encoding/Gzip.h"
#include "platform/files/Files.h"
#include "tests/core/requests/RequestsTestKit.h"

namespace requeststest {
namespace {

std::string Prefix(int32_t length) {
    const auto bits = static_cast<uint32_t>(length);
    return std::string{static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                       static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
}

std::string Gz(const std::string& content) { return platform::ToString(*platform::Gzip::Compress(content)); }

// The file's serialized list, checked against its length prefix.
std::optional<std::string> Unpack(const std::filesystem::path& path) {
    const std::optional<std::string> file = platform::Files::ReadAll(path);
    if (!file || file->size() < 4) return std::nullopt;
    const std::optional<platform::Bytes> content = platform::Gzip::Decompress(std::string_view(*file).substr(4));
    if (!content || Prefix(static_cast<int32_t>(content->size())) != file->substr(0, 4)) return std::nullopt;
    return platform::ToString(*content);
}

class CoreRequestsCacheTest : public RequestsTest {
protected:
    void WriteCacheFile(const std::string& bytes) { ASSERT_TRUE(platform::Files::WriteAtomic(CachePath(), bytes)); }
    std::filesystem::path AsidePath() const {
        std::filesystem::path aside = CachePath();
        aside += CoreRequestsCache::CORRUPT_SUFFIX;
        return aside;
    }
};

TEST_F(CoreRequestsCacheTest, PauseWritesWhatWaitsAndTheNextStartSendsItOnceWithoutTheStoredSecret) {
    const int port = LoopbackServer::ClosedPort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/collect";
    Start();
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::POST, address, outcome, "first-batch", true,
                                    {CoreRequestHeader(RequestHeader::CONTENT_TYPE, "application/json"),
                                     CoreRequestHeader(RequestHeader::AUTHORIZATION, "Bearer s3cret")}));
    handler->AddNewCoreRequest(Make(RequestMethod::POST, address, outcome, "not-cacheable", false));
    handler->AddNewCoreRequest(Make(RequestMethod::PUT, address, outcome, "second-batch", true,
                                    {CoreRequestHeader(RequestHeader::CUSTOM_HEADER, "7", "X-Try")}));
    Advance(0.5);  // the first fails: server down
    ASSERT_EQ(outcome.errors.size(), 1u);

    handler->DoOnApplicationPause(true);
    EXPECT_TRUE(Logged("CORE :: DoOnApplicationPause(), pause: True"));
    EXPECT_TRUE(Logged("SERVER_CACHE :: Write() cache written successfully"));
    const std::optional<std::string> stored = Unpack(CachePath());
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("first-batch"), std::string::npos);
    EXPECT_NE(stored->find("second-batch"), std::string::npos);
    EXPECT_NE(stored->find("requestHeaderType"), std::string::npos);
    EXPECT_EQ(stored->find("not-cacheable"), std::string::npos);
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    EXPECT_EQ(stored->find("Authorization"), std::string::npos);
    handler.reset();

    // Next start: the server is up, and the live credentials are at hand.
    LoopbackServer server(port);
    ASSERT_TRUE(server.ok());
    server.server().Post("/collect", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    server.server().Put("/collect", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    handler = std::make_unique<CoreRequestsHandler>();
    handler->SetAuthorizationSource([](const CoreRequest&) { return std::optional<std::string>("Bearer fresh"); });
    EXPECT_TRUE(Logged("SERVER_CACHE :: Read() Cache loaded successfully"));
    handler->Initialise();
    EXPECT_TRUE(platform::Files::Exists(CachePath()));  // until its requests are delivered
    Advance(3.0);

    const std::vector<LoopbackServer::Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body, "first-batch");
    EXPECT_EQ(seen[0].Header("Authorization"), "Bearer fresh");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(seen[1].method, "PUT");
    EXPECT_EQ(seen[1].body, "second-batch");
    EXPECT_EQ(seen[1].Header("X-Try"), "7");
    EXPECT_FALSE(seen[1].HasHeader("Authorization"));

    // Delivered: nothing is left for a third start.
    handler->DoOnApplicationQuit();
    EXPECT_FALSE(platform::Files::Exists(CachePath()));
    handler = std::make_unique<CoreRequestsHandler>();
    handler->Initialise();
    Advance(2.0);
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(CoreRequestsCacheTest, TheFileKeepsRestoredRequestsUntilEachIsDeliveredAcrossKills) {
    const int port = LoopbackServer::ClosedPort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/collect";
    Outcome unused;
    {
        CoreRequestsCache earlierRun;
        earlierRun.Write({Make(RequestMethod::POST, address, unused, "batch-a"),
                          Make(RequestMethod::POST, address, unused, "batch-b")});
    }

    // The server is down, and the program is killed (no pause, no quit).
    Start();
    Advance(1.0);
    EXPECT_EQ(TimesOf(kSendLine).size(), 2u);
    handler.reset();
    std::optional<std::string> stored = Unpack(CachePath());
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("batch-a"), std::string::npos);
    EXPECT_NE(stored->find("batch-b"), std::string::npos);

    // The server is up: the first is delivered and leaves the file at once; a kill follows.
    LoopbackServer server(port);
    ASSERT_TRUE(server.ok());
    server.server().Post("/collect", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    Start();
    Advance(0.5);
    ASSERT_EQ(server.RequestCount(), 1u);
    stored = Unpack(CachePath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("batch-a"), std::string::npos);
    EXPECT_NE(stored->find("batch-b"), std::string::npos);
    handler.reset();

    Start();
    Advance(2.0);
    const std::vector<LoopbackServer::Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body, "batch-a");
    EXPECT_EQ(seen[1].body, "batch-b");
    EXPECT_FALSE(platform::Files::Exists(CachePath()));
}

TEST_F(CoreRequestsCacheTest, AFileOfAnEarlierBuildIsReadAndItsTimeLimitRunsAcrossRestarts) {
    // As earlier builds wrote it: no creation times.
    const std::string list =
        R"([{"method":1,"endpoint":"","uri":"http://127.0.0.1:1/x","postData":"old-batch","authPayload":null,)"
        R"("requestHeaders":[],"shouldCacheRequests":true}])";
    WriteCacheFile(Prefix(static_cast<int32_t>(list.size())) + Gz(list));
    CoreRequestsHandler::SetRequestLifetime(10.0);
    platform::Reachability::SetInternetReachable(false);
    Start();
    Advance(6.0);
    std::optional<std::string> stored = Unpack(CachePath());
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("old-batch"), std::string::npos);
    EXPECT_NE(stored->find("\"createdAt\""), std::string::npos);
    handler.reset();

    Start();
    Advance(6.0);
    EXPECT_TRUE(Logged("is given up: not delivered within its time limit"));
    EXPECT_FALSE(platform::Files::Exists(CachePath()));
}

TEST_F(CoreRequestsCacheTest, QueuedCacheableRequestsReachTheFileWithinATick) {
    Start();
    platform::Reachability::SetInternetReachable(false);
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::POST, "http://127.0.0.1:1/x", outcome, "kept-batch"));
    handler->AddNewCoreRequest(Make(RequestMethod::POST, "http://127.0.0.1:1/x", outcome, "passing", false));
    Advance(0.5);
    const std::optional<std::string> stored = Unpack(CachePath());
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("kept-batch"), std::string::npos);
    EXPECT_EQ(stored->find("passing"), std::string::npos);
}

TEST_F(CoreRequestsCacheTest, AListBeyondTheBoundIsWrittenWithoutItsOldestRequests) {
    Outcome outcome;
    std::vector<std::shared_ptr<CoreRequest>> requests;
    // In the order they would be sent; created at these times.
    const std::vector<int64_t> created = {3000, 1000, 4000, 5000, 2000};
    for (size_t i = 0; i < created.size(); ++i) {
        requests.push_back(Make(RequestMethod::POST, "http://127.0.0.1:1/x", outcome,
                                "body-" + std::to_string(created[i]) + std::string(200, 'x')));
        requests.back()->SetCreatedAtMs(created[i]);
    }
    // Room for exactly the three newest.
    const std::vector<std::shared_ptr<CoreRequest>> newest = {requests[0], requests[2], requests[3]};
    const std::optional<std::string> fitting = CoreRequestsCache::Serialize(newest);
    ASSERT_TRUE(fitting);

    CoreRequestsCache cache(dir.Path(), static_cast<int32_t>(fitting->size()));
    cache.Write(requests);
    EXPECT_TRUE(Logged("SERVER_CACHE :: Write() the cache may hold " + std::to_string(fitting->size()) +
                       " bytes; the 2 oldest of 5 requests are left out"));
    EXPECT_TRUE(Logged("SERVER_CACHE :: Write() cache written successfully"));
    const std::vector<std::shared_ptr<CoreRequest>> read = cache.Read();
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->postData(), newest[i]->postData());
        EXPECT_EQ(read[i]->createdAtMs(), newest[i]->createdAtMs());
    }

    // A request that cannot fit at all leaves an empty list, not the old file.
    CoreRequestsCache tiny(dir.Path(), 16);
    tiny.Write({requests[3]});
    EXPECT_TRUE(tiny.Read().empty());
}

TEST_F(CoreRequestsCacheTest, QuitWritesTheCacheAndStopsSending) {
    LoopbackServer server;
    server.server().Get("/echo", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    Start();
    platform::Reachability::SetInternetReachable(false);
    Outcome outcome;
    handler->AddNewCoreRequest(Make(RequestMethod::GET, server.Url("/echo"), outcome));
    Advance(1.0);
    handler->DoOnApplicationQuit();
    EXPECT_TRUE(Logged("CORE :: DoOnApplicationQuit"));
    ASSERT_TRUE(Unpack(CachePath()));

    platform::Reachability::SetInternetReachable(true);
    handler->DoOnApplicationPause(true);  // as a late focus loss would
    Advance(2.0);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(outcome.successes.empty());
}

TEST_F(CoreRequestsCacheTest, AnUnreadableFileIsMovedAsideAndTheQueueStartsEmpty) {
    const std::string list = R"([{"method":0,"endpoint":"","uri":"http://127.0.0.1:1/","postData":null}])";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"shorter than the prefix", "ab"},
        {"not gzip", Prefix(5) + "hello"},
        {"truncated gzip", Prefix(static_cast<int32_t>(list.size())) + Gz(list).substr(0, 12)},
        {"prefix beyond the bound", Prefix(0x7FFFFFFF) + Gz(list)},
        {"negative prefix", Prefix(-4) + Gz(list)},
        {"prefix shorter than the content", Prefix(static_cast<int32_t>(list.size()) - 3) + Gz(list)},
        {"prefix longer than the content", Prefix(static_cast<int32_t>(list.size()) + 3) + Gz(list)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(AsidePath());
        WriteCacheFile(c.bytes);
        handler = std::make_unique<CoreRequestsHandler>();
        EXPECT_TRUE(Logged("ERROR DEFAULT :: GetCacheStream() Failed to get stream at '" + CachePath().string() + "': "));
        EXPECT_FALSE(platform::Files::Exists(CachePath()));
        EXPECT_EQ(platform::Files::ReadAll(AsidePath()), c.bytes);
        handler->Initialise();
        Advance(0.5);
        EXPECT_FALSE(handler->HasRequestsInFlight());
        EXPECT_TRUE(TimesOf(kSendLine).empty());
        handler.reset();
    }
}

TEST_F(CoreRequestsCacheTest, ContentThatDoesNotDecodeIsNukedAndOtherJsonReadsAsEmpty) {
    WriteCacheFile(Prefix(9) + Gz("{not json"));
    handler = std::make_unique<CoreRequestsHandler>();
    EXPECT_TRUE(Logged("ERROR DEFAULT :: Read() Failed to read cache: "));
    EXPECT_TRUE(Logged("SERVER_CACHE :: Cache nuked!"));
    EXPECT_FALSE(platform::Files::Exists(CachePath()));
    EXPECT_FALSE(platform::Files::Exists(AsidePath()));

    const std::string table = R"({"method":1})";
    WriteCacheFile(Prefix(static_cast<int32_t>(table.size())) + Gz(table));
    CoreRequestsCache cache;
    EXPECT_TRUE(cache.Read().empty());
    EXPECT_TRUE(Logged("SERVER_CACHE :: Read() Cache loaded successfully"));
}

TEST_F(CoreRequestsCacheTest, WriteAndReadKeepEveryFieldInOrder) {
    ZUDiru::Utils::JsonTable payload;
    payload.insert_or_assign("z", 2);
    payload.insert_or_assign("a", "text");
    Outcome outcome;
    const std::vector<std::shared_ptr<CoreRequest>> written = {
        Make(RequestMethod::PATCH, "http://127.0.0.1:1", outcome, "p\xc3\xa9", true,
             {CoreRequestHeader(RequestHeader::USER_AGENT, "tt"),
              CoreRequestHeader(RequestHeader::CUSTOM_HEADER, "v", "X-Custom"),
              CoreRequestHeader(RequestHeader::ACCEPT, "*/*")},
             std::nullopt, "/end"),
        Make(RequestMethod::GET, "http://127.0.0.1:2", outcome, std::nullopt, true, {}, payload),
    };
    CoreRequestsCache cache;
    EXPECT_EQ(cache.CachePath(), CachePath());
    cache.Write(written);
    const std::vector<std::shared_ptr<CoreRequest>> read = cache.Read();
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->method(), written[i]->method());
        EXPECT_EQ(read[i]->endpoint(), written[i]->endpoint());
        EXPECT_EQ(read[i]->uri(), written[i]->uri());
        EXPECT_EQ(read[i]->postData(), written[i]->postData());
        EXPECT_EQ(read[i]->authPayload().has_value(), written[i]->authPayload().has_value());
        EXPECT_EQ(read[i]->requestHeaders(), written[i]->requestHeaders());
        EXPECT_TRUE(read[i]->shouldCacheRequests());
        EXPECT_FALSE(read[i]->successCallback());
    }
    ASSERT_TRUE(read[1]->authPayload());
    EXPECT_TRUE(*read[1]->authPayload() == payload);
    EXPECT_EQ(read[0]->requestHeaders()[1].requestHeaderType, "X-Custom");

    cache.Write({});
    EXPECT_FALSE(platform::Files::Exists(CachePath()));
}

}  // namespace
}  // namespace requeststest

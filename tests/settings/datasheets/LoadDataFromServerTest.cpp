/*
 * Runs a data-sheet loader against an HTTP server on the local machine and checks four results of
 * each start: the tables handed over, the cache file, the saved version and the analytics event. A
 * test first sets the host's replies, then makes a loader that requires some version and steps
 * frames until no download is under way. The loader under test writes down each hand-over as text,
 * so both order and number can be compared. Handlers run beside the stepping test, which is why
 * the replies sit behind a mutex and the arrival counter is atomic.
 */
#include "settings/datasheets/LoadDataFromServer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonSerializer.h"
#include "core/save/buckets/game/BucketDataSheets.h"
#include "platform/files/Files.h"
#include "settings/datasheets/DataSheetAnalytics.h"
#include "settings/datasheets/TextCompression.h"
#include "tests/platform/http/LoopbackServer.h"
#include "tests/settings/datasheets/DataSheetTestKit.h"

namespace sheettest {
namespace {

using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonTable;

constexpr const char* kSystem = "Quality";
constexpr const char* kEvent = "Quality_data_sheet";
// The lists are parallel columns: entry i of each one belongs to row i, so "Pixel 7" has quality
// "2" and "SM-G991B" has "1".
const std::string kTable = "{\"Model\":[\"Pixel 7\",\"SM-G991B\"],\"Quality\":[\"2\",\"1\"]}";
const std::string kOtherTable = "{\"Model\":[\"Moto G\"],\"Quality\":[\"0\"]}";

// A table as the loader hands it over, written back by the codec.
std::string Handed(const std::string& json) {
    // Expected and recorded tables pass through the same encoder, so a comparison does not depend
    // on spacing or key order in the literal. A table that cannot be encoded shows up as "?".
    return JsonSerializer::JsonEncode(JsonSerializer::JsonDecode(json)).value_or("?");
}

// A sheet system whose LiveOps version and acceptance the test sets.
class TestLoader : public LoadDataFromServer {
public:
    // Read through GetDataSheetVersion whenever the loader asks, so a test can change it between
    // two loads; nullopt plays a model that names no version.
    std::optional<std::string> version;
    bool accept = true;
    // Each hand-over: the table's text, or "null".
    std::vector<std::string> loaded;

protected:
    std::optional<std::string> GetDataSheetVersion() override { return version; }
    bool DataLoaded(const JsonTable* data) override {
        // Recorded before the verdict, so a null or refused table still counts as a hand-over.
        loaded.push_back(data ? JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(*data)).value_or("?") : "null");
        // Null is refused whatever `accept` says; `accept` only decides about real tables.
        return accept && data != nullptr;
    }
};

// The content host: each file name answers with a status and a body; "hold" files wait for Release.
class SheetHost {
public:
    SheetHost() {
        // The pattern also matches slashes, so a file name that contains them still arrives here
        // whole.
        server.server().Get("/sheets/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::string name = request.matches[1];
            // Counted before any holding, so a test can see a request that has not been answered
            // yet.
            ++arrivals;
            Reply reply;
            {
                // The reply is copied and the lock dropped before Hold. Holding under the lock
                // would block Serve, and with it the test, until the release.
                std::lock_guard lock(m_mutex);
                auto it = m_replies.find(name);
                // A name that was never served keeps the defaults of Reply: 404 with "missing".
                if (it != m_replies.end()) reply = it->second;
            }
            if (reply.hold) server.Hold();
            response.status = reply.status;
            response.set_content(reply.body, "text/plain");
        });
    }
    // Replaces an earlier reply of the same name; a request that has already copied the old one
    // still answers with that.
    void Serve(const std::string& name, std::string body, int status = 200, bool hold = false) {
        std::lock_guard lock(m_mutex);
        m_replies[name] = {status, std::move(body), hold};
    }
    std::string Base() const { return server.Url("/sheets/"); }

    LoopbackServer server;
    // Requests that reached a handler, held ones included.
    std::atomic<int> arrivals{0};

private:
    struct Reply {
        int status = 404;
        std::string body = "missing";
        bool hold = false;
    };
    std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
};

class LoadDataFromServerTest : public SheetServicesTest {
protected:
    void SetUp() override {
        SheetServicesTest::SetUp();
        ASSERT_TRUE(host.server.ok());
    }
    void TearDown() override {
        // Comes before the base clean-up, because an ASSERT can end a test early with a handler
        // still held.
        host.server.Release();
        SheetServicesTest::TearDown();
    }

    // The loader and its analytics on one object, as the scene holds them.
    engine::Handle<TestLoader> MakeLoader(std::optional<std::string> version, const std::string& url) {
        auto object = engine::GameObject::Create("DataSheets");
        object->AddComponent<DataSheetAnalytics>();
        auto loader = object->AddComponent<TestLoader>();
        // Setting these after AddComponent is early enough, since the load only starts with the
        // first frame.
        loader->SetSystem(kSystem);
        loader->SetUrl(url);
        loader->SetTimeoutSeconds(5.0);
        loader->version = std::move(version);
        return loader;
    }
    std::string Saved() {
        // Falls back to the default version when nothing was stored, so "default" in a check means
        // that no download has been recorded.
        return saveData->GetString(BucketDataSheets::CURRENT_VERSION, kSystem, BucketDataSheets::DEFAULT_VERSION);
    }
    // The name carries no version, so the sheet of a new version replaces that of the old one.
    std::filesystem::path Cache() const { return dir.Path() / "Quality_data_sheet.txt"; }
    // IsDownloading is also false before a load has begun, so a Frame or a direct trigger must
    // come first, or this could report success too early.
    bool Settled(const engine::Handle<TestLoader>& loader) { return RunUntil([&] { return !loader->IsDownloading(); }); }

    SheetHost host;
};

TEST_F(LoadDataFromServerTest, AFirstStartWithoutNetworkReportsOneFailureAndHandsNothingOver) {
    // Nothing listens on this port, so the connection itself fails and no HTTP status comes back.
    auto loader = MakeLoader("v2", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/");
    Frame();
    ASSERT_TRUE(Settled(loader));

    EXPECT_TRUE(loader->loaded.empty());
    EXPECT_EQ(Saved(), "default");
    EXPECT_FALSE(platform::Files::Exists(Cache()));
    const auto sent = EventsNamed(kEvent);
    ASSERT_EQ(sent.size(), 1u);
    // rfind with position 0 can only match at the start, so this is a "starts with" check; the
    // text after the prefix is left open.
    EXPECT_EQ(sent[0].Text("generic_string_0").rfind("Error downloading the file: ", 0), 0u)
        << sent[0].Text("generic_string_0");
    // The fallback is the opposite of the expected value, so an entry that is not a bool cannot
    // pass by accident.
    EXPECT_FALSE(sent[0].Get("generic_bool_0")->GetBool(true));
    EXPECT_EQ(sent[0].Text("generic_string_1"), "v2");
    // The download time is sent for successes only.
    EXPECT_EQ(sent[0].Get("generic_int_0"), nullptr);
    // The loader's line and the analytics' line.
    EXPECT_EQ(LinesWith("ERROR"), 2);
}

TEST_F(LoadDataFromServerTest, ANewVersionIsDownloadedCachedSavedAndReportedThenReadFromTheCache) {
    // Holding the reply lets the test move the engine clock while the download is under way, which
    // gives the reported duration a known lower bound.
    host.Serve("Quality_data_sheet_v2.txt", TextCompression::CompressString(kTable), 200, /*hold*/ true);
    auto loader = MakeLoader("v2", host.Base());
    Frame(1.0);  // first frame: the download starts, the clock reads 1 s
    EXPECT_TRUE(loader->IsDownloading());
    // Moves the clock from 1 s to 4 s, so the download has lasted at least 3 s when the host
    // answers. Settling may add frames, hence the "at least" in the check below.
    for (int i = 0; i < 3; ++i) Frame(1.0);
    host.server.Release();
    ASSERT_TRUE(Settled(loader));

    ASSERT_EQ(host.server.RequestCount(), 1u);
    EXPECT_EQ(host.server.Requests()[0].path, "/sheets/Quality_data_sheet_v2.txt");
    // One entry only: without a cache file there is no earlier hand-over, not even a null one.
    EXPECT_EQ(loader->loaded, std::vector<std::string>{Handed(kTable)});
    // The cache holds the decompressed text byte for byte, not the Base64 file and not a
    // re-encoded table.
    EXPECT_EQ(platform::Files::ReadAll(Cache()), kTable);
    EXPECT_EQ(Saved(), "v2");
    EXPECT_FALSE(store->GetString(BucketDataSheets::BUCKET_KEY).empty());  // written at once
    const auto sent = EventsNamed(kEvent);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].Get("generic_bool_0")->GetBool(false));
    EXPECT_EQ(sent[0].Get("generic_string_0"), nullptr);
    EXPECT_EQ(sent[0].Text("generic_string_1"), "v2");
    EXPECT_EQ(sent[0].Text("generic_string_2"), "1.0.0.2375");
    EXPECT_EQ(sent[0].Text("generic_string_3"), "Quality");
    EXPECT_GE(sent[0].Get("generic_int_0")->ToInt32(), 3);

    // The next start asks for nothing and hands the cached table over once.
    Restart();
    auto again = MakeLoader("v2", host.Base());
    // The second frame would bring out a repeated hand-over or a late request.
    Frame();
    Frame();
    EXPECT_EQ(again->loaded, std::vector<std::string>{Handed(kTable)});
    EXPECT_FALSE(again->IsDownloading());
    EXPECT_EQ(host.server.RequestCount(), 1u);
    EXPECT_TRUE(EventsNamed(kEvent).empty());
}

TEST_F(LoadDataFromServerTest, ACachedTableIsHandedOverFirstAndTheNewOneWhenItArrives) {
    // The saved version differs from the required one, so the cache is usable but out of date: it
    // bridges the wait and the download still runs.
    saveData->SetString(BucketDataSheets::CURRENT_VERSION, kSystem, "v1");
    ASSERT_TRUE(platform::Files::WriteAtomic(Cache(), kOtherTable));
    host.Serve("Quality_data_sheet_v2.txt", TextCompression::CompressString(kTable));
    auto loader = MakeLoader("v2", host.Base());
    Frame();
    // One frame is enough for the cached table; it does not wait for the host.
    EXPECT_EQ(loader->loaded, std::vector<std::string>{Handed(kOtherTable)});
    ASSERT_TRUE(Settled(loader));
    EXPECT_EQ(loader->loaded, (std::vector<std::string>{Handed(kOtherTable), Handed(kTable)}));
    EXPECT_EQ(Saved(), "v2");
}

TEST_F(LoadDataFromServerTest, ALostOrBrokenCacheOfADownloadedVersionIsDownloadedAgain) {
    host.Serve("Quality_data_sheet_v2.txt", TextCompression::CompressString(kTable));
    saveData->SetString(BucketDataSheets::CURRENT_VERSION, kSystem, "v2");

    auto lost = MakeLoader("v2", host.Base());  // no cache file at all
    Frame();
    ASSERT_TRUE(Settled(lost));
    // A missing cache file causes no hand-over of its own, unlike the unreadable one below.
    EXPECT_EQ(lost->loaded, std::vector<std::string>{Handed(kTable)});
    EXPECT_EQ(platform::Files::ReadAll(Cache()), kTable);

    Restart();
    // The saved version is still "v2" from the download above, so only the cut-off text can make
    // the loader ask again.
    ASSERT_TRUE(platform::Files::WriteAtomic(Cache(), "{\"Model\": [trunc"));
    auto broken = MakeLoader("v2", host.Base());
    Frame();
    ASSERT_TRUE(Settled(broken));
    // The unreadable cache is handed over as null first, then the fresh table follows and the file
    // is rewritten.
    EXPECT_EQ(broken->loaded, (std::vector<std::string>{"null", Handed(kTable)}));
    EXPECT_EQ(platform::Files::ReadAll(Cache()), kTable);
    EXPECT_EQ(host.server.RequestCount(), 2u);
}

TEST_F(LoadDataFromServerTest, TheShippedDefaultVersionAndAMissingModelAskForNothing) {
    auto shipped = MakeLoader("default", host.Base());
    auto unnamed = MakeLoader(std::nullopt, host.Base());
    Frame();
    Frame();
    EXPECT_FALSE(shipped->IsDownloading());
    EXPECT_FALSE(unnamed->IsDownloading());
    // A missing version reads as the word "error", which must not be taken for a version to
    // download.
    EXPECT_EQ(unnamed->GetRequiredVersion(), "error");
    // Two loaders ran for two frames, yet the line appears once: only the unnamed loader logs it,
    // and not again on the second frame.
    EXPECT_EQ(LinesWith("names no Quality data-sheet version"), 1);

    // The loading gate's time-out looks again: the model has arrived by then.
    unnamed->version = "v3";
    host.Serve("Quality_data_sheet_v3.txt", TextCompression::CompressString(kTable));
    // Starts the load directly, so Settled can follow without a Frame. The request count of 1
    // below shows that the loader on "default" still asks for nothing.
    VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Invoke();
    ASSERT_TRUE(Settled(unnamed));
    EXPECT_EQ(unnamed->loaded, std::vector<std::string>{Handed(kTable)});
    EXPECT_EQ(host.server.RequestCount(), 1u);
    EXPECT_TRUE(shipped->loaded.empty());
}

TEST_F(LoadDataFromServerTest, FailedAndCorruptDownloadsAreReportedAndChangeNothing) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool accept;
        const char* prefix;
        // 0 when the failure comes before the text can be parsed, 1 when DataLoaded was called,
        // with null or with a table it refused.
        size_t handOvers;
    };
    // The 503 case carries a valid sheet, so the status alone must reject it. For the lying
    // prefix, four Base64 characters are three bytes: "AAAA" zeroes the low three bytes of the
    // little-endian length. The 52 bytes of kTable are stored as 52,0,0,0, so the prefix becomes 0
    // and no longer fits the text.
    const std::vector<Case> cases = {
        {"not found", 404, "missing", true, "Error downloading the file: HTTP 404", 0},
        {"server error", 503, TextCompression::CompressString(kTable), true, "Error downloading the file: HTTP 503", 0},
        {"not Base64", 200, "<html>oops</html>", true, "Error parsing the file: the sheet is not Base64", 0},
        {"lying prefix", 200, TextCompression::CompressString(kTable).replace(0, 4, "AAAA"), true,
         "Error parsing the file: ", 0},
        {"not an object", 200, TextCompression::CompressString("[1,2]"), true,
         "Error parsing the file: the Quality data sheet is not a JSON object", 1},
        {"broken JSON", 200, TextCompression::CompressString("{\"Model\":"), true,
         "Error parsing the file: the Quality data sheet is not a JSON object", 1},
        {"table refused", 200, TextCompression::CompressString(kTable), false,
         "Error parsing the file: the Quality data sheet's table cannot be used", 1},
    };
    int version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the events of earlier cases would add up and break the count of one.
        events.clear();
        // Cases run as v1 to v7, each with its own file. As no case may save or cache anything,
        // each one also begins like a first start.
        const std::string v = "v" + std::to_string(++version);
        host.Serve("Quality_data_sheet_" + v + ".txt", c.body, c.status);
        auto loader = MakeLoader(v, host.Base());
        loader->accept = c.accept;
        Frame();
        ASSERT_TRUE(Settled(loader));

        EXPECT_EQ(loader->loaded.size(), c.handOvers);
        EXPECT_EQ(Saved(), "default");
        EXPECT_FALSE(platform::Files::Exists(Cache()));
        const auto sent = EventsNamed(kEvent);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Text("generic_string_0").rfind(c.prefix, 0), 0u) << sent[0].Text("generic_string_0");
        EXPECT_FALSE(sent[0].Get("generic_bool_0")->GetBool(true));
        // Removed at once, so this loader takes no part in the frames of the next case.
        engine::Object::DestroyImmediate(loader->gameObject());
    }
}

TEST_F(LoadDataFromServerTest, AHangingHostTimesOutAndTheGatesTimeOutTriesAgain) {
    host.Serve("Quality_data_sheet_v2.txt", TextCompression::CompressString(kTable), 200, /*hold*/ true);
    auto loader = MakeLoader("v2", host.Base());
    // Replaces the 5 s from MakeLoader, so that the held reply outlasts the limit quickly.
    loader->SetTimeoutSeconds(0.3);
    Frame();
    EXPECT_TRUE(loader->IsDownloading());
    loader->LoadFromServer("v2");  // one download at a time
    ASSERT_TRUE(Settled(loader));
    // `arrivals` already includes the held request, so 1 proves that the second LoadFromServer
    // call sent nothing.
    EXPECT_EQ(host.arrivals.load(), 1);

    auto sent = EventsNamed(kEvent);
    ASSERT_EQ(sent.size(), 1u);
    const std::string message = sent[0].Text("generic_string_0");
    EXPECT_EQ(message.rfind("Error downloading the file: ", 0), 0u);
    // The wording of the reason is left open; there only has to be one after the prefix.
    EXPECT_GT(message.size(), std::string("Error downloading the file: ").size());
    EXPECT_TRUE(loader->loaded.empty());
    EXPECT_EQ(Saved(), "default");

    host.server.Release();
    // Swapped for a reply without hold before the retry asks. The failed attempt saved no version,
    // so the retry counts as a new download.
    host.Serve("Quality_data_sheet_v2.txt", TextCompression::CompressString(kTable));
    VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Invoke();
    ASSERT_TRUE(Settled(loader));
    EXPECT_EQ(loader->loaded, std::vector<std::string>{Handed(kTable)});
    EXPECT_EQ(Saved(), "v2");
}

TEST_F(LoadDataFromServerTest, TheVersionStaysInsideTheFileNameOfTheAddress) {
    auto loader = MakeLoader("x", "http://sheets.invalid/base");
    // Without a version the suffix goes together with its underscore, which gives the same name as
    // the cache file.
    EXPECT_EQ(loader->GetFileName(std::nullopt), "Quality_data_sheet.txt");
    EXPECT_EQ(loader->GetFileName(""), "Quality_data_sheet.txt");
    EXPECT_EQ(loader->GetFileName("1.2"), "Quality_data_sheet_1.2.txt");
    // A slash is added when the base lacks one; host.Base() already ends in one and gets no
    // second.
    EXPECT_EQ(loader->GetFileUrl(""), "http://sheets.invalid/base/Quality_data_sheet.txt");
    // Only the file name is escaped, not the base: "/" becomes %2F, "?" %3F, "#" %23 and "@" %40,
    // while dots stay. The version therefore adds no folder, query or fragment to the address.
    EXPECT_EQ(loader->GetFileUrl("1.0 beta/../x?y#z@h"),
              "http://sheets.invalid/base/Quality_data_sheet_1.0%20beta%2F..%2Fx%3Fy%23z%40h.txt");

    const std::string hostile = "../../admin?drop=1#";
    host.Serve("Quality_data_sheet_" + hostile + ".txt", TextCompression::CompressString(kTable));
    auto fetched = MakeLoader(hostile, host.Base());
    Frame();
    ASSERT_TRUE(Settled(fetched));
    ASSERT_EQ(host.server.RequestCount(), 1u);
    // A raw "?" would have split the name and put "drop=1" here. It travelled as %3F, and the
    // server's decoded path below shows the whole name again.
    EXPECT_EQ(host.server.Requests()[0].query, "");
    EXPECT_EQ(host.server.Requests()[0].path, "/sheets/Quality_data_sheet_" + hostile + ".txt");
    EXPECT_EQ(fetched->loaded, std::vector<std::string>{Handed(kTable)});
}

TEST_F(LoadDataFromServerTest, WithoutAContentHostTheDownloadFailsWithoutARequest) {
    auto loader = MakeLoader("v2", "");
    Frame();
    // No Settled is needed: this failure is reported within the first frame.
    EXPECT_FALSE(loader->IsDownloading());
    const auto sent = EventsNamed(kEvent);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].Text("generic_string_0").find("no content host"), std::string::npos);

    // The program-wide host serves loaders without their own.
    LoadDataFromServer::SetDefaultUrl(host.Base());
    host.Serve("Quality_data_sheet_v2.txt", TextCompression::CompressString(kTable));
    // Loads at once, without waiting for a frame or for the gate's event.
    loader->LoadFromGameSetting();
    ASSERT_TRUE(Settled(loader));
    EXPECT_EQ(loader->loaded, std::vector<std::string>{Handed(kTable)});
}

}  // namespace
}  // namespace sheettest

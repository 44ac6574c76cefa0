/*
 * Checks a component that fetches a CSV sheet over HTTP and keeps it as named columns. The
 * fixture's handler answers from `hold`, `status` and `body`, so a test sets these before it calls
 * Fetch, and the callbacks land in `successes` and `failures`. An accepted request ends in one
 * callback of either kind, unless its object is disabled or destroyed first. Waiting is measured
 * on the engine clock, so the tests reach the half-second checks and the long time-out by stepping
 * frames.
 */
#include "settings/datasheets/SpreadSheetHashTable.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "settings/datasheets/SpreadSheetUtility.h"
#include "settings/datasheets/SpreadsheetDownloader.h"
#include "tests/platform/http/LoopbackServer.h"
#include "tests/settings/datasheets/DataSheetTestKit.h"

namespace sheettest {
namespace {

using Column = std::vector<std::string>;

// Holds a quoted cell, a line of blanks, a row one cell short and an empty last line; only two
// data rows may come out of it.
const std::string kCsv = "Model,Quality,Note\r\n\"Pixel 7\",2,fast\r\n  \r\nMoto G,0\r\n\r\n";

class SpreadSheetHashTableTest : public SheetServicesTest {
protected:
    void SetUp() override {
        SheetServicesTest::SetUp();
        ASSERT_TRUE(server.ok());
        server.server().Get("/sheet.csv", [this](const httplib::Request&, httplib::Response& response) {
            // Status and body are read after the hold ends, so a held request answers with the
            // values set at the time of Release.
            if (hold) server.Hold();
            response.status = status;
            response.set_content(body, "text/csv");
        });
        table = engine::GameObject::Create("Sheet")->AddComponent<SpreadSheetHashTable>();
    }
    void TearDown() override {
        // Lets a still held handler finish before the shared clean-up, also when an ASSERT ended
        // the test early.
        server.Release();
        SheetServicesTest::TearDown();
    }

    // Starts a fetch that records what it was told.
    bool Fetch(const std::string& url) {
        // False means the request was refused, and then neither callback follows. Success stores
        // the engine time rather than a flag, because the test of the half-second checks needs the
        // moment.
        return table->GetData(
            url, [this] { successes.push_back(engine::Time::realtimeSinceStartup()); },
            [this](const std::string& error) { failures.push_back(error); });
    }
    bool Answered() const { return !successes.empty() || !failures.empty(); }
    // Time for an answer that should not come.
    static void Frames() {
        // Gives 20 × 0.5 = 10 s of engine time, enough for many checks, and about 100 ms of real
        // time in which the server can answer.
        for (int i = 0; i < 20; ++i) {
            Frame(0.5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    LoopbackServer server;
    std::atomic<bool> hold{false};
    std::atomic<int> status{200};
    // The handler reads this without a lock, so change it only while no request is under way.
    std::string body = kCsv;
    engine::Handle<SpreadSheetHashTable> table;
    std::vector<double> successes;
    std::vector<std::string> failures;
};

TEST_F(SpreadSheetHashTableTest, TheSheetBecomesTheSameColumnTableTheSheetToolMakes) {
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    ASSERT_TRUE(RunUntil([&] { return Answered(); }));

    ASSERT_EQ(successes.size(), 1u);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(table->Data["Model"], (Column{"Pixel 7", "Moto G"}));
    EXPECT_EQ(table->Data["Quality"], (Column{"2", "0"}));
    // The short row is filled, so no column is left shorter than the others.
    EXPECT_EQ(table->Data["Note"], (Column{"fast", ""}));
    EXPECT_EQ(LinesWith("has 2 cells for 3 headings"), 1);

    auto tool = engine::GameObject::Create("Tool")->AddComponent<SpreadsheetDownloader>();
    ASSERT_TRUE(tool->ProcessDownloadedData(kCsv));
    // Both components must read the same text into equal tables, including the filled cell.
    EXPECT_EQ(tool->Data, table->Data);

    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_FALSE(table->IsRequesting());
}

TEST_F(SpreadSheetHashTableTest, ASecondRequestIsRefusedWhileOneIsUnderWay) {
    hold = true;
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    EXPECT_TRUE(table->IsRequesting());
    // The first request has to stay open over several frames, not just within the call that
    // started it.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(Fetch(server.Url("/sheet.csv")));
    server.Release();
    ASSERT_TRUE(RunUntil([&] { return Answered(); }));
    EXPECT_EQ(successes.size(), 1u);
    // An answer frees the component for the next request. The server's count of 2 below shows that
    // the refused call never reached it.
    EXPECT_TRUE(Fetch(server.Url("/sheet.csv")));
    ASSERT_TRUE(RunUntil([&] { return successes.size() == 2; }));
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(SpreadSheetHashTableTest, TheAnswerIsTakenAtTheHalfSecondChecks) {
    const double started = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    // Frames of 1/8 s, so the checks land on exact multiples of half a second.
    ASSERT_TRUE(RunUntil([&] { return Answered(); }, 0.125));
    ASSERT_EQ(successes.size(), 1u);
    const double waited = successes[0] - started;
    // The constant is in milliseconds; even a quick answer is not taken before the first check.
    EXPECT_GE(waited, SpreadSheetUtility::WEB_REQUEST_WAIT_MIL / 1000.0);
    // 1/8 has an exact binary form, so the clock adds up without rounding and the remainder can be
    // compared with 0. An answer taken at 0.625 s would leave 0.125.
    EXPECT_DOUBLE_EQ(std::fmod(waited, SpreadSheetUtility::WEB_REQUEST_WAIT_MIL / 1000.0), 0.0) << waited;
}

TEST_F(SpreadSheetHashTableTest, ARequestWithoutAnAnswerGivesUpAfterSixtySecondsOfRealTime) {
    hold = true;
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    // With a limit of 60 s the loop below runs 119 frames of half a second and stops at 59.5 s,
    // one step before the limit.
    const double started = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() - started < SpreadSheetUtility::WEB_REQUEST_TIMEOUT_SEC - 0.5) Frame(0.5);
    EXPECT_FALSE(Answered());
    EXPECT_TRUE(table->IsRequesting());
    // These two frames take the clock to 60 s and half a second past it, so a check falls on or
    // after the limit.
    Frame(0.5);
    Frame(0.5);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("timed out"), std::string::npos) << failures[0];
    EXPECT_EQ(LinesWith("timed out"), 1);
    EXPECT_FALSE(table->IsRequesting());
    server.Release();
    // The given-up request brings nothing later.
    Frames();
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(SpreadSheetHashTableTest, AFailedRequestOrAnUnusableSheetReportsWhyAndKeepsTheTable) {
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    ASSERT_TRUE(RunUntil([&] { return Answered(); }));
    // The baseline for each case below: a failed fetch must leave the earlier table as it was,
    // neither emptied nor half replaced.
    const SpreadSheetHashTable::ColumnTable before = table->Data;

    struct Case {
        const char* name;
        std::string url;
        int status;
        std::string body;
        std::string error;  // a part of the reason
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/sheet.csv";
    // "server error" sends a valid sheet, so only the status can reject it; the last two arrive
    // with 200 and fail on their content.
    const std::vector<Case> cases = {
        {"not found", server.Url("/sheet.csv"), 404, "missing", "HTTP 404"},
        {"server error", server.Url("/sheet.csv"), 500, kCsv, "HTTP 500"},
        {"no server", closed, 200, kCsv, ""},
        {"no headings", server.Url("/sheet.csv"), 200, "\r\n  \r\n", "has no headings"},
        {"heading twice", server.Url("/sheet.csv"), 200, "Model,Model\r\nA,B\r\n", "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        body = c.body;
        successes.clear();
        failures.clear();
        ASSERT_TRUE(Fetch(c.url));
        ASSERT_TRUE(RunUntil([&] { return Answered(); }));
        EXPECT_TRUE(successes.empty());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_FALSE(failures[0].empty());
        EXPECT_NE(failures[0].find(c.error), std::string::npos) << failures[0];
        // The log is not cleared between cases, so a count of one needs a reason that no earlier
        // case logged.
        EXPECT_EQ(LinesWith(failures[0]), 1) << "the reason is logged";
        EXPECT_EQ(table->Data, before);
        EXPECT_FALSE(table->IsRequesting());
    }
}

TEST_F(SpreadSheetHashTableTest, NothingIsCalledForATableDisabledOrDestroyedMidRequest) {
    hold = true;
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    table->gameObject()->SetActive(false);
    // Disabling drops the request at once, without a failure callback, so a caller must not wait
    // for one.
    EXPECT_FALSE(table->IsRequesting());
    EXPECT_FALSE(Fetch(server.Url("/sheet.csv")));  // inactive
    server.Release();
    Frames();
    EXPECT_FALSE(Answered());

    // Active again, it fetches anew.
    hold = false;
    table->gameObject()->SetActive(true);
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    ASSERT_TRUE(RunUntil([&] { return Answered(); }));
    EXPECT_EQ(successes.size(), 1u);

    successes.clear();
    // Nothing is held this time, so the server does answer; only the destruction keeps the
    // callbacks from running.
    ASSERT_TRUE(Fetch(server.Url("/sheet.csv")));
    engine::Object::Destroy(table->gameObject());
    Frames();
    EXPECT_FALSE(Answered());
}

}  // namespace
}  // namespace sheettest

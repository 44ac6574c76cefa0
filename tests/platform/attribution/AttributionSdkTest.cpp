/*
 * Exercises the attribution SDK through its static calls: set up, start, a later Update that
 * delivers the answers, then events, and at last a stop. The SDK's state is shared by the whole
 * process, so the fixture resets it before and after each test. Log lines are caught in a list to
 * show what was reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/attribution/AttributionSdk.h"
#include "platform/files/Files.h"
#include "platform/system/PlatformLog.h"
#include "tests/platform/files/TempDir.h"

using platform::attribution::AttributionSdk;
using platform::attribution::Callbacks;

namespace {

class AttributionSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        AttributionSdk::ResetForTests();
        // Takes lines of every level. The text arrives as a view, so it is copied into a string
        // that can be read after the call.
        platform::PlatformLog::SetSink([this](platform::PlatformLog::Level, std::string_view text) {
            warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        AttributionSdk::ResetForTests();
        // The sink captures this fixture and must be gone before the fixture is.
        platform::PlatformLog::SetSink(nullptr);
    }
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(AttributionSdkTest, WithoutADeveloperKeyItNeverStartsAndSaysSoOnce) {
    int started = 0;
    Callbacks callbacks;
    callbacks.onRequestResponse = [&](int32_t) { ++started; };
    AttributionSdk::InitSdk("", "", callbacks);
    EXPECT_FALSE(AttributionSdk::StartSdk());
    EXPECT_FALSE(AttributionSdk::StartSdk());
    AttributionSdk::Update();
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(AttributionSdk::SendEvent("af_purchase", {}));
    EXPECT_TRUE(AttributionSdk::Recorded().empty());
    // Two refused starts and a refused event came before this, yet there is just one log line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no developer key"), std::string::npos);
}

TEST_F(AttributionSdkTest, StartedItAnswersOnALaterFrameAndRecordsEventsToTheJournalAndTheSender) {
    TempDir dir;
    // Set before the first event, so the journal lands in the temporary folder where it is read
    // back below.
    AttributionSdk::SetStorageFolder(dir.Path());
    std::vector<std::string> sent;
    AttributionSdk::SetSender([&](const std::string& json) { sent.push_back(json); });
    std::vector<std::string> seen;
    Callbacks callbacks;
    callbacks.onRequestResponse = [&](int32_t status) { seen.push_back("started " + std::to_string(status)); };
    callbacks.onConversionDataSuccess = [&](const std::string& data) { seen.push_back(data); };
    const std::string key = "k3yK3yk3yK3yk3yK3yk3yK";
    AttributionSdk::InitSdk(key, "app", callbacks);
    AttributionSdk::SetCustomerUserId("{\"vendorID\": \"v\"}");
    ASSERT_TRUE(AttributionSdk::StartSdk());
    // StartSdk itself calls nobody back. Both answers come from the next Update, the start status
    // first and the conversion data after it.
    EXPECT_TRUE(seen.empty());
    AttributionSdk::Update();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "started 200");
    EXPECT_NE(seen[1].find("\"af_status\":\"Organic\""), std::string::npos);

    EXPECT_TRUE(AttributionSdk::SendEvent("af_purchase", {{"af_revenue", "0.99000"}}));
    AttributionSdk::StartRevenueSdk();
    EXPECT_TRUE(AttributionSdk::LogAdRevenue("net", 12, 0.0125, "USD", {}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find("\"name\":\"af_purchase\""), std::string::npos);
    EXPECT_NE(sent[0].find("\"af_revenue\":\"0.99000\""), std::string::npos);
    // The amount is written with eight decimals, so 0.0125 becomes 0.01250000.
    EXPECT_NE(sent[1].find("\"revenue\":0.01250000"), std::string::npos);
    std::optional<std::string> journal = platform::Files::ReadAll(dir.Path() / AttributionSdk::JOURNAL_FILE);
    ASSERT_TRUE(journal);
    // One line for each of the two events, the purchase and the ad revenue.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), '\n'), 2);
    // The developer key must not leak into the journal, nor into the recorded list of calls.
    EXPECT_EQ(journal->find(key), std::string::npos);
    for (const std::string& call : AttributionSdk::Calls()) EXPECT_EQ(call.find(key), std::string::npos);

    // Stopped, it takes nothing more.
    AttributionSdk::StopSdk(true);
    EXPECT_FALSE(AttributionSdk::SendEvent("af_purchase", {}));
    EXPECT_FALSE(AttributionSdk::LogAdRevenue("net", 12, 1.0, "USD", {}));
    // Still the two from before the stop, so the refused calls did not reach the sender either.
    EXPECT_EQ(sent.size(), 2u);
}

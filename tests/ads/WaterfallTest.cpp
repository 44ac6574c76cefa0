/*
 * Exercises the interstitial waterfall, which picks the provider with the highest revenue and
 * tells it who came second. Providers are added in order, and asking for the winner also hands
 * that winner a competitor record, which the scripted provider keeps for the checks. The second
 * half covers the report of the competitors' JSON: the size cap, and the step that turns JSON held
 * in strings into nested objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/waterfall/AdsProviderWaterfall.h"
#include "core/json/JsonSerializer.h"
#include "tests/ads/support/ScriptedAdsProvider.h"

namespace {

using adstest::ScriptedAdsProvider;
using VLAds::Ads::AdsProviderInterstitialWaterfall;
using ZUDiru::Utils::JsonSerializer;

// The name matters most here, because the waterfall tells providers apart by it. An empty revenue
// stands for a provider that has no bid.
std::shared_ptr<ScriptedAdsProvider> Make(const std::string& name, std::optional<double> revenue, bool ready = true,
                                          std::string json = "") {
    auto p = std::make_shared<ScriptedAdsProvider>(name);
    p->interstitialReady = ready;
    p->interstitialRevenue = revenue;
    p->interstitialJson = std::move(json);
    return p;
}

TEST(WaterfallTest, OneProviderIsUsedEvenWithNothingLoaded) {
    AdsProviderInterstitialWaterfall waterfall;
    EXPECT_EQ(waterfall.GetWinningProviderToUse(), nullptr);
    auto only = Make("A", std::nullopt, false);
    // A lone provider is returned without comparing bids, even when it is not ready and has no
    // revenue. With several providers a missing bid rules a provider out, as the last row of the
    // next test shows.
    waterfall.AddProviderToTheWaterfall(only);
    waterfall.AddProviderToTheWaterfall(Make("A", 5.0));  // same name: ignored
    waterfall.AddProviderToTheWaterfall(nullptr);
    EXPECT_EQ(waterfall.GetListOfProviders().size(), 1u);
    EXPECT_EQ(waterfall.GetWinningProviderToUse(), only);
    // The winner is given a competitor record even when it has no rival; the bid and the JSON are
    // then absent and the name is empty.
    ASSERT_TRUE(only->lastCompetitor);
    EXPECT_FALSE(only->lastCompetitor->CompetitorBestBid);
    EXPECT_EQ(only->lastCompetitor->CompetitorName, "");
    EXPECT_FALSE(only->lastCompetitor->AllCompetitorsAuctionResultJson);
}

TEST(WaterfallTest, TheHighestRevenueWinsTiesKeepTheEarlierAndTheRunnerUpIsNamed) {
    struct Case {
        std::optional<double> a, b, c;
        const char* winner;
        std::optional<double> runnerUpBid;
        const char* runnerUp;
    };
    // In the first row A and B both bid 1.0: A was added first and stays the winner, and B is
    // named as runner-up at 1.0. In the second, B wins with 3.0 and C's 2.0 beats A's 1.0 for
    // second place, although A was added earlier. A sole bidder wins with no runner-up.
    const Case cases[] = {
        {1.0, 1.0, std::nullopt, "A", 1.0, "B"},
        {1.0, 3.0, 2.0, "B", 2.0, "C"},
        {std::nullopt, 0.5, std::nullopt, "B", std::nullopt, ""},
        {std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        AdsProviderInterstitialWaterfall waterfall;
        auto a = Make("A", c.a), b = Make("B", c.b), cc = Make("C", c.c);
        waterfall.AddProviderToTheWaterfall(a);
        waterfall.AddProviderToTheWaterfall(b);
        waterfall.AddProviderToTheWaterfall(cc);
        auto winner = waterfall.GetWinningProviderToUse();
        if (!c.winner) {
            EXPECT_EQ(winner, nullptr);
            // A row without a winner ends here, as the checks below read through the pointer.
            continue;
        }
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(winner->GetProviderName(), c.winner);
        // The cast holds because every provider in this waterfall came from Make.
        auto* scripted = static_cast<ScriptedAdsProvider*>(winner.get());
        ASSERT_TRUE(scripted->lastCompetitor);
        EXPECT_EQ(scripted->lastCompetitor->CompetitorBestBid, c.runnerUpBid);
        EXPECT_EQ(scripted->lastCompetitor->CompetitorName, c.runnerUp);
    }
}

TEST(WaterfallTest, JsonPastTheCapIsReplacedByASizeError) {
    AdsProviderInterstitialWaterfall waterfall;
    // Seven characters before the run of x and two after it: 7 + 2991 + 2 = 3000.
    const std::string big = "{\"k\": \"" + std::string(2991, 'x') + "\"}";
    ASSERT_EQ(big.size(), 3000u);
    waterfall.AddProviderToTheWaterfall(Make("A", 1.0, true, big));
    // A's 3000 characters fit under the cap; B's would bring the running total to 6000, so only
    // B's text is replaced and A's stays whole.
    waterfall.AddProviderToTheWaterfall(Make("B", 2.0, true, big));
    std::optional<std::string> all = waterfall.GetAllCompetitorsJson();
    ASSERT_TRUE(all);
    ZUDiru::Utils::JsonValue value = JsonSerializer::JsonDecode(*all);
    const auto* table = value.AsTable();
    ASSERT_TRUE(table);
    ASSERT_NE(table->find("A"), table->end());
    const auto* a = table->find("A")->second.AsTable();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->find("k")->second.AsString()->size(), 2991u);
    // B's entry carries the counter and the cumulative size.
    ASSERT_NE(table->find("B2"), table->end());
    const auto* error = table->find("B2")->second.AsTable();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error->find("Error")->second.AsString(), "Json Size Too Big, Size: 6000 For B");
}

TEST(WaterfallTest, EmbeddedJsonComesOutNestedWithItsBackslashesKept) {
    // A string holding JSON becomes a nested object; escapes inside texts survive.
    const std::string inner = R"({"network": "Net", "path": "C:\\ads\\unit", "quote": "say \"hi\""})";
    ZUDiru::Utils::JsonTable table;
    // Stored as a string value, the inner JSON gets a second layer of escapes when encoded.
    // Beautifying has to remove just that layer: taking off too much would break the path and the
    // quoted "hi", too little would leave a string instead of a table.
    table.insert_or_assign("MAX", ZUDiru::Utils::JsonValue(inner));
    const std::string encoded = *JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(table)));
    const std::string beautified = AdsProviderInterstitialWaterfall::BeautifyJsonSubstring(encoded);
    ZUDiru::Utils::JsonValue value = JsonSerializer::JsonDecode(beautified);
    const auto* max = value.AsTable() ? value.AsTable()->find("MAX")->second.AsTable() : nullptr;
    ASSERT_TRUE(max) << beautified;
    EXPECT_EQ(*max->find("path")->second.AsString(), "C:\\ads\\unit");
    EXPECT_EQ(*max->find("quote")->second.AsString(), "say \"hi\"");
    // Not JSON, or JSON nested as strings far deeper than any report: returned whole, no runaway.
    EXPECT_EQ(AdsProviderInterstitialWaterfall::BeautifyJsonSubstring("no json {here"), "no json {here");
    std::string deep = "{}";
    for (int i = 0; i < 400; ++i) {
        ZUDiru::Utils::JsonTable t;
        t.insert_or_assign("d", ZUDiru::Utils::JsonValue(deep));
        deep = *JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(t)));
        // Each round escapes the backslashes of the one before, so their number about doubles and
        // the size limit ends the loop long before 400 rounds.
        if (deep.size() > 200000) break;
    }
    EXPECT_FALSE(AdsProviderInterstitialWaterfall::BeautifyJsonSubstring(deep).empty());
}

}  // namespace

/*
 * Tests the list helpers behind a waterfall and the record kept for an ad unit, without starting a
 * provider. Lists made by Units go straight into MAXAdProviderUtils, and the records in the result
 * are driven by hand through StartLoad, AdLoaded and AdPaid. The cases cover filtering and
 * carry-over of records, choice of the best entry, shuffling, and a record's timing, ids and JSON.
 */
#include <gtest/gtest.h>

#include <set>

#include "ads/mediation/MAXAdProviderUtils.h"
#include "ads/mediation/MAXImpressionDataWrapper.h"
#include "core/json/JsonSerializer.h"
#include "engine/math/Random.h"
#include "engine/runtime/Engine.h"
#include "tests/ads/mediation/MediationTestKit.h"

using namespace VLAds::Ads;
using mediationtest::Units;

namespace {

// Fixes the format, network and precision, so that the tests vary just the unit and its revenue.
platform::mediation::AdInfo Info(const std::string& unit, double revenue) {
    platform::mediation::AdInfo info;
    info.adUnitIdentifier = unit;
    info.format = "INTER";
    info.networkName = "Birch";
    info.revenue = revenue;
    info.revenuePrecision = "exact";
    return info;
}

}  // namespace

TEST(WaterfallRecordsTest, TheListKeepsEnabledUnitsUpToItsCountAndTheirRecords) {
    // With a count of 2, B is skipped as disabled and D falls beyond the count, which leaves A and
    // C. originalIndex is the position in the settings list with disabled units counted, so C has
    // 2 and not 1.
    const auto settings = Units({{"A"}, {"B", false}, {"C"}, {"D"}, {""}});
    MaxWaterfall two = MAXAdProviderUtils::GetUpdatedWaterfallData(settings, 2, false, std::nullopt);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].adUnitId, "A");
    EXPECT_EQ(two[0].originalIndex, 0);
    EXPECT_EQ(two[1].adUnitId, "C");
    EXPECT_EQ(two[1].originalIndex, 2);
    // A count of 0 or less still keeps one.
    EXPECT_EQ(MAXAdProviderUtils::GetUpdatedWaterfallData(settings, 0, false, std::nullopt).size(), 1u);
    // The minimum of one does not apply to a null settings list, which gives an empty result.
    EXPECT_TRUE(MAXAdProviderUtils::GetUpdatedWaterfallData(nullptr, 3, false, std::nullopt).empty());

    // C moves up and A leaves: C keeps its record with its new index, A's is gone.
    two[1].impressionData->StartLoad();
    // The previous list is passed as the last argument and matched by ad unit id. Comparing the
    // pointers shows that C keeps the very same record, so a load under way survives a settings
    // update.
    const auto moved = MAXAdProviderUtils::GetUpdatedWaterfallData(Units({{"C"}, {"D"}}), 2, false, two);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].impressionData, two[1].impressionData);
    EXPECT_EQ(moved[0].originalIndex, 0);
    // D was not in the earlier list and must not inherit the record A left behind.
    EXPECT_NE(moved[1].impressionData, two[0].impressionData);
}

TEST(WaterfallRecordsTest, TheBestEntryIsTheFirstWithTheHighestRevenueAndNeverOneWithout) {
    MaxWaterfall list = MAXAdProviderUtils::GetUpdatedWaterfallData(Units({{"A"}, {"B"}, {"C"}}), 3, false, std::nullopt);
    // -1 stands for no candidate, here because nothing has loaded; a missing list gives the same.
    EXPECT_EQ(MAXAdProviderUtils::GetBestWaterfallIndex(list), -1);
    EXPECT_EQ(MAXAdProviderUtils::GetBestWaterfallIndex(std::nullopt), -1);
    list[0].impressionData->AdLoaded(Info("A", 0.0));
    EXPECT_EQ(MAXAdProviderUtils::GetBestWaterfallIndex(list), -1);  // loaded, but no revenue
    EXPECT_FALSE(list[0].impressionData->GetRevenue());
    list[1].impressionData->AdLoaded(Info("B", 0.01));
    list[2].impressionData->AdLoaded(Info("C", 0.01));
    // B and C tie at 0.01 and the earlier index wins, so a later entry has to be strictly higher
    // to replace it.
    EXPECT_EQ(MAXAdProviderUtils::GetBestWaterfallIndex(list), 1);
    // A paid report updates the revenue too: C rises to 0.02 and overtakes B.
    list[2].impressionData->AdPaid(Info("C", 0.02));
    EXPECT_EQ(MAXAdProviderUtils::GetBestWaterfallIndex(list), 2);
}

TEST(WaterfallRecordsTest, ShufflingChangesTheOrderButNotTheSettingsIndices) {
    engine::Engine::Reset();
    std::vector<mediationtest::Unit> many;
    // The id repeats the settings position, so u5 must report index 5 wherever the shuffle puts
    // it.
    for (int i = 0; i < 8; ++i) many.push_back({"u" + std::to_string(i)});
    const auto settings = Units(many);
    std::set<std::string> orders;
    // Eight units have 40320 orders, so five fair shuffles that all agree are very unlikely. The
    // test asks for two different orders, not for a particular one.
    for (int round = 0; round < 5; ++round) {
        const auto list = MAXAdProviderUtils::GetUpdatedWaterfallData(settings, 8, true, std::nullopt);
        std::string order;
        for (const auto& entry : list) {
            EXPECT_EQ(entry.adUnitId, "u" + std::to_string(entry.originalIndex));
            order += entry.adUnitId;
        }
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST(WaterfallRecordsTest, ARecordCountsLoadTimeWithoutTheTimeInTheBackground) {
    engine::Engine::Reset();
    MAXImpressionDataWrapper record;
    EXPECT_FALSE(record.IsLoaded());
    EXPECT_FALSE(record.IsLoading());
    EXPECT_EQ(record.GetJsonRepresentation(), MAXImpressionDataWrapper::kNotLoadedJson);
    record.StartLoad();
    EXPECT_TRUE(record.IsLoading());
    engine::Engine::Step(1.0);
    // The 10 seconds between the two pause calls must not count. The load time is 1 + 2 seconds,
    // so 3000 ms is expected, with 50 ms of tolerance.
    record.OnPauseChanged(true);
    engine::Engine::Step(10.0);
    record.OnPauseChanged(false);
    engine::Engine::Step(2.0);
    record.AdLoaded(Info("A", 0.5));
    // An assertion that stops the test, since the next check dereferences the value.
    ASSERT_TRUE(record.GetLoadDuration());
    EXPECT_NEAR(static_cast<double>(*record.GetLoadDuration()), 3000.0, 50.0);
    // 36 characters is the length of a GUID written with hyphens: 32 hex digits and 4 hyphens.
    EXPECT_EQ(record.GetAdUniqueID().size(), 36u);

    // Each load is a new ad with a new id; a paid refresh keeps it.
    const std::string first = record.GetAdUniqueID();
    record.AdPaid(Info("A", 0.6));
    EXPECT_EQ(record.GetAdUniqueID(), first);
    record.AdLoaded(Info("A", 0.6));
    EXPECT_NE(record.GetAdUniqueID(), first);

    const auto json = ZUDiru::Utils::JsonSerializer::JsonDecode(record.GetJsonRepresentation());
    ASSERT_TRUE(json.AsTable());
    // Checks that the keys are present, not their values; a failure prints the missing key.
    for (const char* key : {"ad_unit_identifier", "ad_format", "creative_identifier", "network_name",
                            "network_placement", "placement", "revenue", "revenue_precision", "country_code"})
        EXPECT_NE(json.AsTable()->find(key), json.AsTable()->end()) << key;
    // The record's own revenue of 0.6 is not given as a competitor bid; its JSON is wrapped under
    // the "MAX" key.
    const auto competitor = record.GetCompetitorImpressionData();
    EXPECT_FALSE(competitor.CompetitorBestBid);
    EXPECT_EQ(competitor.AllCompetitorsAuctionResultJson, "{\"MAX\":" + record.GetJsonRepresentation() + "}");
}

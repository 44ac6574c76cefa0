/*
 * Pins down what AdsProviderBase does by itself, using a bare subclass that adds no behaviour and
 * a scripted provider for the timed case. The list of provider kinds and the ad events are static
 * on the base class, so they are shared by the whole process and the fixture resets them after
 * each test. Raisers are static functions that forward their arguments to the subscribers of the
 * matching event. The scripted provider moves only when Tick is called, which lets the last test
 * place its answers at exact times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/ads/CoreCompetitorImpressionData.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "tests/ads/support/ScriptedAdsProvider.h"

namespace {

using VLAds::Ads::AdsProviderBase;

// A kind that overrides only what it must.
class BareProvider : public AdsProviderBase {
public:
    void SetBannersVisible(bool) override {}
    std::string GetProviderName() override { return "Bare"; }
    float GetBannerHeight() override { return 0.0f; }
    void ClearInterstitial() override {}
    Impression GetCoreInterstitialImpressionData() override { return nullptr; }
    Impression GetCoreRewardImpressionData() override { return nullptr; }
    Impression GetCoreBannerImpressionData() override { return nullptr; }
    Impression GetCoreNativeImpressionData() override { return nullptr; }
    void SetCompetitorDataInterstitial(const VLAds::Ads::CoreCompetitorImpressionData&) override {}
    void SetCompetitorDataRewarded(const VLAds::Ads::CoreCompetitorImpressionData&) override {}
    void SetCompetitorDataBanner(const VLAds::Ads::CoreCompetitorImpressionData&) override {}
    void SetCompetitorDataNative(const VLAds::Ads::CoreCompetitorImpressionData&) override {}
    using AdsProviderBase::IsProvidingBanner;
    using AdsProviderBase::IsProvidingInterstitials;
    using AdsProviderBase::IsProvidingNative;
    using AdsProviderBase::IsProvidingRewardVideo;
};

class ProviderInterfaceTest : public ::testing::Test {
protected:
    // The listeners below capture locals by reference, and the registry test expects an empty list
    // at its start. Static state left over from one test would therefore reach the next one, and a
    // leftover listener would write to variables that are gone.
    void TearDown() override {
        AdsProviderBase::ResetForTests();
        AdsProviderBase::ClearProviderKindsForTests();
    }
};

TEST_F(ProviderInterfaceTest, BaseAnswersAndDealFlagsOnlyEverTurnOn) {
    BareProvider p;
    // BareProvider overrides none of these queries, so the answers are the base defaults:
    // interstitials and rewarded videos count as ready, native ads do not. A new kind that can be
    // empty has to override the first two.
    EXPECT_TRUE(p.IsInterstitialReady());
    EXPECT_TRUE(p.IsRewardedVideoAvailable("x"));
    EXPECT_FALSE(p.IsNativeReady());
    EXPECT_FALSE(p.IsNativeAdAvailable("x"));
    EXPECT_FALSE(p.IsForcedOverMediators());
    EXPECT_FALSE(p.IsInterstitialPlacementCapped("x"));
    // -1 stands for having no waterfall position, since 0 is a real index. The missing status
    // table is likewise an empty optional, not an empty table.
    EXPECT_EQ(p.GetWaterfallIndex(), -1);
    EXPECT_FALSE(p.GetWaterfallStatusData().has_value());

    EXPECT_FALSE(p.IsProvidingInterstitials() || p.IsProvidingRewardVideo() || p.IsProvidingBanner() ||
                 p.IsProvidingNative());
    // Dealing the same format twice must leave its flag on, so the call sets the flag and does not
    // toggle it. Rewarded videos are still off afterwards, which shows that each format has its
    // own flag.
    p.DealInterstial();
    p.DealInterstial();
    p.DealBanners();
    EXPECT_TRUE(p.IsProvidingInterstitials());
    EXPECT_TRUE(p.IsProvidingBanner());
    EXPECT_FALSE(p.IsProvidingRewardVideo());
    p.DealRewards();
    p.DealNatives();
    EXPECT_TRUE(p.IsProvidingRewardVideo() && p.IsProvidingNative() && p.IsProvidingInterstitials());
}

TEST_F(ProviderInterfaceTest, NamesMatchTreatsAbsentProvidersAsNullNames) {
    BareProvider a, b;
    adstest::ScriptedAdsProvider other("Other");
    EXPECT_TRUE(AdsProviderBase::DoProvidersNamesMatch(nullptr, nullptr));
    EXPECT_FALSE(AdsProviderBase::DoProvidersNamesMatch(nullptr, &a));
    EXPECT_FALSE(AdsProviderBase::DoProvidersNamesMatch(&a, nullptr));
    // Two separate objects match because both answer "Bare"; the comparison goes by name and not
    // by address.
    EXPECT_TRUE(AdsProviderBase::DoProvidersNamesMatch(&a, &b));
    EXPECT_FALSE(AdsProviderBase::DoProvidersNamesMatch(&a, &other));
}

TEST_F(ProviderInterfaceTest, RegistryMakesFreshInstancesOfEveryKindInOrder) {
    EXPECT_TRUE(AdsProviderBase::GetAllProjectProviders().empty());
    AdsProviderBase::RegisterProviderKind("bare", [] { return std::make_shared<BareProvider>(); });
    AdsProviderBase::RegisterProviderKind("scripted",
                                          [] { return std::make_shared<adstest::ScriptedAdsProvider>("S"); });
    // Registering "bare" again must not add a third entry or move the first one: the list stays at
    // two, with "Bare" still ahead of "S". The key is the kind's string, which need not equal the
    // provider's own name.
    AdsProviderBase::RegisterProviderKind("bare", [] { return std::make_shared<BareProvider>(); });
    auto first = AdsProviderBase::GetAllProjectProviders();
    auto second = AdsProviderBase::GetAllProjectProviders();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->GetProviderName(), "Bare");
    EXPECT_EQ(first[1]->GetProviderName(), "S");
    // The factories run on every call, so state set on a provider from one list is not seen in the
    // next list.
    EXPECT_NE(first[0].get(), second[0].get());
}

TEST_F(ProviderInterfaceTest, RaisersReachListenersInOrderAndDoNothingWithoutAny) {
    // Without listeners nothing happens.
    AdsProviderBase::OnInterstitialAdReady();
    AdsProviderBase::OnRewardedVideoAdShowFailed(520, "x");
    AdsProviderBase::OnNativeAdFinished("unit");

    std::vector<std::string> heard;
    AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Subscribe(
        [&](int code, const std::string& error) { heard.push_back("a" + std::to_string(code) + error); });
    AdsProviderBase::OnRewardedVideoAdShowFailedEvent.Subscribe(
        [&](int code, const std::string&) { heard.push_back("b" + std::to_string(code)); });
    AdsProviderBase::OnInterstitialAdStartedEvent.Subscribe(
        [&](const VLAds::Ads::CoreAdImpressionData& d) { heard.push_back(d.location + "/" + d.adUnitIdentifier); });
    AdsProviderBase::OnBannerAdScreenDismissedEvent.Subscribe([&] { heard.push_back("dismissed"); });

    AdsProviderBase::OnRewardedVideoAdShowFailed(520, "net");
    AdsProviderBase::OnInterstitialAdStarted(VLAds::Ads::CoreAdImpressionData("unit", "interstitial", "level_end", {}));
    AdsProviderBase::OnBannerAdScreenDismissed();
    // Both listeners of the failure event ran in the order they subscribed: 520 and "net" give
    // "a520net", then "b520". The started record arrives with its location and ad unit intact,
    // giving "level_end/unit".
    EXPECT_EQ(heard, (std::vector<std::string>{"a520net", "b520", "level_end/unit", "dismissed"}));
}

TEST_F(ProviderInterfaceTest, ImpressionRecordsKeepAbsentValuesAbsent) {
    VLAds::Ads::CoreMediatorImpressionData data("id", VLAds::Ads::AdFormat::BANNER, "banner", "BANNER", std::nullopt,
                                                "{}", "MAX", "net", "", "");
    EXPECT_FALSE(data.Revenue.has_value());
    // Unknown revenue and a revenue of zero are different states; a caller that wants a number has
    // to pick the fallback itself.
    EXPECT_EQ(data.Revenue.value_or(0.0), 0.0);
    VLAds::Ads::CoreAdImpressionData started("unit", std::nullopt, "loc", 0.5f);
    started.SetAdUnitType("reward");
    EXPECT_EQ(started.adUnitType, std::optional<std::string>("reward"));
    EXPECT_EQ(started.location, "loc");
    EXPECT_EQ(started.adUnitIdentifier, "unit");
    EXPECT_EQ(started.cost, std::optional<float>(0.5f));
    VLAds::Ads::CoreCompetitorImpressionData competitor(std::nullopt, "", std::nullopt);
    EXPECT_FALSE(competitor.CompetitorBestBid.has_value());
}

TEST_F(ProviderInterfaceTest, ScriptedProviderAnswersOnlyOnALaterTick) {
    adstest::ScriptedAdsProvider p;
    // The answer is due after 0.5 s. The first tick of 0.4 s falls short, and the next 0.2 s
    // brings the total to 0.6 s, so the started event comes on that second tick.
    p.latency = 0.5;
    int started = 0, finished = 0;
    AdsProviderBase::OnInterstitialAdStartedEvent.Subscribe([&](const auto&) { ++started; });
    AdsProviderBase::OnInterstitialAdFinishedEvent.Subscribe([&](const std::string&) { ++finished; });
    bool called = false;
    p.ShowInterstitial("loc", [&] { called = true; });
    // The callback runs inside ShowInterstitial, before the ad has started, so it cannot be taken
    // as a sign that the ad is over; the finished event tells that.
    EXPECT_TRUE(called);
    EXPECT_EQ(started, 0);
    p.Tick(0.4f);
    EXPECT_EQ(started, 0);
    p.Tick(0.2f);
    EXPECT_EQ(started, 1);
    p.Tick(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(p.PendingAnswers(), 0u);
}

}  // namespace

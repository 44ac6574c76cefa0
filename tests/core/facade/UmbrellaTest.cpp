/*
 * Exercises the static Umbrella facade, whose core, ads and game core access objects are null
 * until their Initialise call publishes them. Tests publish either no services at all or one real
 * service, then call through the access objects and compare the answers. Without a service, a
 * getter gives its default and a waiting caller is called back at once; with one, the call is
 * forwarded. Published objects, preferences, the ad flag and the debugger are process-wide, so the
 * fixture clears them between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ads/AdSystemBase.h"
#include "core/facade/AdsAccess.h"
#include "core/ads/AdsManager.h"
#include "core/ads/AdsProviderBase.h"
#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/facade/GameCoreAccess.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/Umbrella.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/Prefs.h"

using VLAds::Ads::AdsManager;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using VideoResult = VLAds::Ads::AdsManager::VideoResult;

namespace {

// Starts each test with nothing published and an empty log. Publishing is left to the test body,
// because some tests need the state before it.
class UmbrellaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Umbrella::ResetForTests();
        // Clears the static ad state, which one test changes by hand, so a failure halfway cannot
        // leak into the next test.
        VLAds::Ads::AdSystemBase::ResetForTests();
        engine::Engine::Reset();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    // Publishes all three access objects with no service behind any of them. This differs from not
    // publishing: Umbrella::Core() is then non-null and has to cope with the gap on each call.
    static void PublishEmpty() {
        Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {},
                                         nullptr, {});
        Umbrella::InitialiseAdsUmbrella({});
        Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, nullptr);
    }

    // Matches a fragment anywhere in a line, so tests don't depend on the prefix or wording around
    // it.
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Filled by the subscription made in SetUp, in the order the lines were sent.
    std::vector<std::string> lines;
};

// Provider whose name and waterfall status are fixed at construction. The remaining overrides are
// inert and exist to make the class concrete; a status of nullopt stands for a provider with
// nothing to report.
class StatusProvider : public VLAds::Ads::AdsProviderBase {
public:
    StatusProvider(std::string name, std::optional<ZUDiru::Utils::JsonTable> status)
        : m_name(std::move(name)), m_status(std::move(status)) {}
    std::string GetProviderName() override { return m_name; }
    std::optional<ZUDiru::Utils::JsonTable> GetWaterfallStatusData() override { return m_status; }
    void SetBannersVisible(bool) override {}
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

private:
    std::string m_name;
    std::optional<ZUDiru::Utils::JsonTable> m_status;
};

// Answers differently from the base so forwarding is visible.
class ReadyAds : public AdsManager {
public:
    explicit ReadyAds(std::string tag = "ready") : tag(std::move(tag)) {}
    bool CanShowInterstitial(const std::string& location, bool skipCoolDown) override {
        // Records the location together with the cool-down flag, so ("level_end", false) becomes
        // "level_end/cooldown" and a wrongly forwarded flag shows up in the comparison.
        asked.push_back(location + (skipCoolDown ? "/skip" : "/cooldown"));
        return true;
    }
    void ShowRewardAdAd(const std::string&, std::function<void(VideoResult)> onFinish) override {
        // Calls back before returning, so tests can read the result on the next line. Finished is
        // chosen because a missing manager gives Failed.
        onFinish(VideoResult::Finished);
    }
    float GetBannersHeight() override { return 90.0f; }
    void AddProvider(std::shared_ptr<VLAds::Ads::AdsProviderBase> provider) {
        // Appends straight to the inherited list that the status collection walks, null pointers
        // included.
        m_providersToUse.push_back(std::move(provider));
    }
    std::string tag;
    std::vector<std::string> asked;
};

}  // namespace

// Covers publishing order: null before the first call, the same access object after a second one,
// and the first manager kept as the target.
TEST_F(UmbrellaTest, AccessObjectsAppearWhenPublishedAndTheFirstServiceStays) {
    EXPECT_EQ(Umbrella::Core(), nullptr);
    EXPECT_EQ(Umbrella::Ads(), nullptr);
    EXPECT_EQ(Umbrella::GameCore(), nullptr);

    auto first = engine::GameObject::Create("A")->AddComponent<ReadyAds>("first");
    auto second = engine::GameObject::Create("B")->AddComponent<ReadyAds>("second");
    Umbrella::InitialiseAdsUmbrella(first);
    Umbrella::AdsAccess* access = Umbrella::Ads();
    ASSERT_NE(access, nullptr);
    // The second publish must change nothing. Callers may already hold the access pointer, so
    // replacing it or its service would leave them with a stale one.
    Umbrella::InitialiseAdsUmbrella(second);
    EXPECT_EQ(Umbrella::Ads(), access);

    EXPECT_TRUE(access->CanShowInterstitialAd("level_end"));
    // The facade call names no cool-down option, and the recorded suffix shows that it passes
    // false for skipping it.
    EXPECT_EQ(first->asked, std::vector<std::string>{"level_end/cooldown"});
    EXPECT_TRUE(second->asked.empty());

    // A destroyed manager reads as missing: neutral answers, no dangling call.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(access->CanShowInterstitialAd("level_end"));
}

// Runs every check against one set of empty access objects. Each row returns true when its rule
// holds, and the rows share the counters below, so a row that counts calls first sets the counter
// back to 0.
TEST_F(UmbrellaTest, MissingServicesAnswerNeutralAndCallersAreAnsweredAtOnce) {
    PublishEmpty();
    Umbrella::CoreAccess& core = *Umbrella::Core();
    Umbrella::AdsAccess& ads = *Umbrella::Ads();
    Umbrella::GameCoreAccess& gameCore = *Umbrella::GameCore();

    int calls = 0;
    auto count = [&calls] { ++calls; };
    std::optional<VideoResult> video;
    // Passed as the success callback where failure is expected; being called at all fails the
    // test.
    const auto noCall = [] { ADD_FAILURE() << "success callback called without a service"; };

    struct Case {
        const char* name;
        std::function<bool()> holds;
    };
    // The defaults are deliberately unlike a zero value where possible, such as 7, -5 and 1.5, so
    // a getter that returned zero instead of the caller's default would be caught.
    const std::vector<Case> cases = {
        {"GetInt default", [&] { return core.GetInt("stats_boot_count", 7) == 7; }},
        {"GetLong default", [&] { return core.GetLong("stats_install_time", -5) == -5; }},
        {"GetString default", [&] { return core.GetString("vendor_id", "none") == "none"; }},
        {"GetBool default", [&] { return core.GetBool("MUSIC_ENABLED", true); }},
        {"GetFloat default", [&] { return core.GetFloat("total_int_impressions_revenue", 1.5f) == 1.5f; }},
        {"GetList empty", [&] { return core.GetList<int32_t>("completed_levels").empty(); }},
        {"GetDictionary empty", [&] { return core.GetDictionary<std::string, int32_t>("cash").empty(); }},
        {"setters do nothing",
         [&] {
             // None of these writes has a store to go to. The read afterwards passes 0 as its
             // default and must get 0, not the 3 written here.
             core.SetInt("stats_boot_count", 3);
             core.SetList<int32_t>("completed_levels", {1, 2});
             core.DeleteKeyAndSubkeys("stats_boot_count");
             core.SaveBucketData();
             return core.GetInt("stats_boot_count", 0) == 0;
         }},
        {"BucketKeyExists", [&] { return !core.BucketKeyExists("stats_boot_count"); }},
        {"EventsQueue and use stats", [&] { return core.EventsQueue() == nullptr && core.GetUseStats() == nullptr; }},
        {"market queries",
         [&] {
             // A missing market means no purchase and no subscription, and a price of 0 rather
             // than an error.
             return !core.HasPurchasedNoAds() && !core.GetSubscriptionsEnabled() && !core.GetSubscribed() &&
                    !core.CanShowBannerCloseButton() && core.GetPriceWithProductClientID("coin_pack") == 0.0f &&
                    core.GetNoAdsPrice() == 0.0f;
         }},
        {"BuyNoAds reports failure",
         [&] {
             calls = 0;
             // Exactly one of the two callbacks must run, and it must be the failure one, so that
             // a waiting button or dialog can be released.
             core.BuyNoAds(ZUDiru::MarketInterface::NoAdsType::NO_ADS_BUTTON, noCall, count);
             return calls == 1;
         }},
        {"RestorePurchases reports failure",
         [&] {
             calls = 0;
             core.RestorePurchases(noCall, count);
             core.RestorePurchases(noCall);  // no failure callback: nothing to call
             return calls == 1;
         }},
        {"device facts none", [&] { return !core.DeviceGetLanguageCode() && !core.DeviceGetRegion(); }},
        {"player identity empty",
         [&] {
             return core.GetPlayerID().empty() && core.GetGameSegmentId().empty() && core.GetInstallID().empty() &&
                    core.GetPlatformID().empty() && !core.HasPlayer();
         }},
        {"info pop-up counts as closed",
         [&] {
             calls = 0;
             // The caller waits for the pop-up to close. With nothing to show, the close callback
             // has to run straight away.
             core.ShowPopUpInfo(count, "offline");
             return calls == 1;
         }},
        {"no canvas", [&] { return !core.GetCanvas(); }},
        {"tracking prompt answers at once",
         [&] {
             calls = 0;
             // Both prompts call back, which makes 2, yet the state still reads as unanswered and
             // not rejected.
             core.TryShowIDFASoftPopUp(count);
             core.TryShowIDFAHardPopUp(count);
             return calls == 2 && !core.IsIDFAAnswered() && !core.IsIDFARejected() &&
                    !core.IsIDFAHardPopUpAvailable() && !core.IsIDFASoftPopUpAvailable();
         }},
        {"connection gate lets play go on",
         [&] {
             calls = 0;
             // Returning true is the whole answer here, and the callback stays unused, so calls
             // remains 0. Code that waited for the callback after a true result would hang.
             return core.CheckForConnectionToPlay(count) && calls == 0 && !core.IsAirplaneMode();
         }},
        {"input gate false",
         [&] { return !core.GetMouseButtonDown(0) && !core.GetMouseButton(0) && !core.GetMouseButtonUp(0); }},
        {"interstitial finishes at once",
         [&] {
             calls = 0;
             // The callback runs once even though no ad can be shown, because game flow continues
             // from it.
             ads.ShowInterstitialAd("level_end", count);
             return calls == 1 && !ads.CanShowInterstitialAd("level_end");
         }},
        {"rewarded video fails at once",
         [&] {
             // Cleared first, so a value left from elsewhere cannot pass for this call's result.
             video.reset();
             ads.ShowRewardAd("revive", [&](VideoResult r) { video = r; });
             return video == VideoResult::Failed;
         }},
        {"banners",
         [&] {
             // Enabling is dropped, not remembered: the getter still reads false afterwards.
             ads.SetBannerAdsEnabled(true);
             return !ads.GetBannerAdsEnabled() && ads.GetBannersHeight() == 0.0f;
         }},
        {"waterfall status empty table",
         [&] {
             // With no manager the result is a present but empty table. A manager whose providers
             // report nothing gives no value at all, so the two cases can be told apart.
             auto status = ads.GetProvidersWaterfallStatus();
             return status.has_value() && status->empty();
         }},
        {"ad showing flag read without a manager",
         [&] {
             // The flag is static on the ad system base, so the facade can read it with no manager
             // published. It is put back to false before the second read, which proves the value
             // is read live and not kept.
             VLAds::Ads::AdSystemBase::s_isAdShowing = true;
             const bool showing = ads.IsAdShowing();
             VLAds::Ads::AdSystemBase::s_isAdShowing = false;
             return showing && !ads.IsAdShowing();
         }},
        {"progress neutral",
         [&] {
             // The progress object exists even without a service behind it, and it is that object
             // which gives the zero answers.
             auto* progress = gameCore.ProgressManager();
             if (!progress) return false;
             // Must be harmless: the level, stage and active flag checked next stay at 0 and
             // false.
             progress->StartStage(-1, -1, "");
             return progress->GetCurrentLevel() == 0 && progress->GetCurrentStage() == 0 &&
                    progress->GetLastActiveLevel() == 0 && progress->GetLastActiveStage() == 0 &&
                    !progress->IsStageActive() && !progress->CompleteStage(1, -1, -1, "");
         }},
        {"no bank", [&] { return gameCore.Bank() && gameCore.Bank()->BaseBank() == nullptr; }},
        {"no survey", [&] { return !gameCore.CanShowSurvey(); }},
    };
    // EXPECT rather than ASSERT lets the loop continue after a failure, so one run names every
    // broken row.
    for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.name;
}

TEST_F(UmbrellaTest, AThrowingCallerCallbackIsLoggedNotPropagated) {
    PublishEmpty();
    // No manager is published, so the Failed result is delivered inside this call and the
    // exception is thrown while the facade is still on the stack. It has to be caught there.
    EXPECT_NO_THROW(Umbrella::Ads()->ShowRewardAd("revive", [](VideoResult) { throw std::runtime_error("boom"); }));
    // The success callback is an empty function, which must not matter as only the failure path
    // runs.
    EXPECT_NO_THROW(Umbrella::Core()->BuyNoAds(ZUDiru::MarketInterface::NoAdsType::BANNER_CLOSE, {},
                                               [] { throw std::runtime_error("bang"); }));
    EXPECT_TRUE(Logged("boom"));
    EXPECT_TRUE(Logged("bang"));
}

// Uses a real save data manager with the other services left null, showing that one service works
// without the rest.
TEST_F(UmbrellaTest, CoreAccessForwardsSaveDataToTheStore) {
    ZUDiru::SaveData::SaveDataManager saveData;
    saveData.Initialise(nullptr, {});
    Umbrella::InitialiseCoreUmbrella(nullptr, &saveData, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {},
                                     nullptr, {});
    Umbrella::CoreAccess& core = *Umbrella::Core();

    core.SetInt("stats_boot_count", 3);
    // 9000000000 is above the 32-bit limit of 2147483647, so a narrowing anywhere on the way would
    // change it. The last argument is a subkey that separates balances.
    core.SetLong("simple_bank_money_core", 9000000000LL, "coin");
    core.SetList<int32_t>("LEVEL_ATTEMPT_COUNT", {4, 5}, "lvl_1");
    EXPECT_EQ(core.GetInt("stats_boot_count", 0), 3);
    EXPECT_EQ(core.GetLong("simple_bank_money_core", 0, "coin"), 9000000000LL);
    // Same key, different subkey: "gem" was never written, so the default 0 comes back and not the
    // value for "coin".
    EXPECT_EQ(core.GetLong("simple_bank_money_core", 0, "gem"), 0);
    EXPECT_EQ(core.GetList<int32_t>("LEVEL_ATTEMPT_COUNT", "lvl_1"), (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(core.BucketKeyExists("stats_boot_count"));
    EXPECT_FALSE(core.BucketKeyExists("no_such_key"));

    // The setters above have not written this bucket to preferences yet; its key appears after
    // SaveBucketData.
    EXPECT_FALSE(platform::Prefs::Store()->HasKey("BUCKET_USE_STATS"));
    core.SaveBucketData();
    EXPECT_TRUE(platform::Prefs::Store()->HasKey("BUCKET_USE_STATS"));
    EXPECT_TRUE(platform::Prefs::Store()->HasKey("BUCKET_GAME_CORE"));
    // Saving does not create a key for every bucket: this one is still absent after the call.
    EXPECT_FALSE(platform::Prefs::Store()->HasKey("BUCKET_RATING"));
}

TEST_F(UmbrellaTest, AdsAccessForwardsAndCollectsWaterfallStatus) {
    auto ads = engine::GameObject::Create("AdsManager")->AddComponent<ReadyAds>();
    Umbrella::InitialiseAdsUmbrella(ads);
    Umbrella::AdsAccess& access = *Umbrella::Ads();

    std::optional<VideoResult> video;
    access.ShowRewardAd("revive", [&](VideoResult r) { video = r; });
    EXPECT_EQ(video, VideoResult::Finished);
    EXPECT_EQ(access.GetBannersHeight(), 90.0f);

    // Providers that report nothing give none, not an empty table.
    ads->AddProvider(std::make_shared<StatusProvider>("silent", std::nullopt));
    // A null entry in the list must be skipped, not called.
    ads->AddProvider(nullptr);
    EXPECT_FALSE(access.GetProvidersWaterfallStatus().has_value());

    ZUDiru::Utils::JsonTable status;
    status.insert_or_assign("unit_1", ZUDiru::Utils::JsonValue(std::string("loaded")));
    ads->AddProvider(std::make_shared<StatusProvider>("max", status));
    auto result = access.GetProvidersWaterfallStatus();
    ASSERT_TRUE(result.has_value());
    // Three providers are registered but one entry results: the silent one and the null one leave
    // no trace, not even an empty value.
    ASSERT_EQ(result->size(), 1u);
    ASSERT_NE(result->find("max"), result->end());
    // The status is nested under the provider's name, giving max, then unit_1, then "loaded".
    EXPECT_TRUE(result->find("max")->second.AsTable() != nullptr);
}

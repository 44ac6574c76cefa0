/*
 * Drives interstitial and rewarded-video requests through the ad systems with small test pop-ups
 * that only record what they are handed, so the test decides when a button counts as pressed.
 * BootWithPopUps prepares these pop-ups and a canvas for the boot, a request goes in through
 * Umbrella::Ads(), and the test then calls the captured callbacks or the blocker's delegate by
 * hand. Step moves time on, and results are read from the provider's journal and from the answers
 * counted. The rule under test is that a request is answered once, even when something calls late.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/systems/AdPopUpContracts.h"
#include "ads/systems/AdSystemInterstitials.h"
#include "ads/systems/AdSystemRewardVideos.h"
#include "core/ads/AdsInterface.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/Templates.h"
#include "engine/ui/factory/UIFactory.h"
#include "tests/ads/support/AdsTestKit.h"

namespace {

using adstest::AdsTest;
using adstest::ShowOutcome;
using Result = VLAds::Ads::AdsManager::VideoResult;
using VLAds::Ads::AdSystemBase;

class TestAdBreakPopup : public VLAds::UI::AdBreakPopupBase {
public:
    // Declaring the copy constructor suppresses the implicit default one, so both are spelled out.
    TestAdBreakPopup() = default;
    TestAdBreakPopup(const TestAdBreakPopup&) = default;
    void Initialize(std::function<void()> showAd, std::function<void()> end) override {
        show = std::move(showAd);
        endRequest = std::move(end);
    }
    std::function<void()> show;
    std::function<void()> endRequest;
};

class TestClearPopUp : public ZUDiru::UI::PopUpBase {
public:
    TestClearPopUp() = default;
    TestClearPopUp(const TestClearPopUp&) = default;
};

class TestBlocker : public VLAds::UI::RewardAdBlockerBase {
public:
    TestBlocker() = default;
    TestBlocker(const TestBlocker&) = default;
    // The delegate is borrowed, not owned; the tests call it to play the blocker's own retry and
    // kill.
    void Initialise(IDelegate* d) override { del = d; }
    void AdLoaded() override { ++loaded; }
    void AdShowFailed() override { ++failed; }
    bool IsFinished() override { return finished; }
    IDelegate* del = nullptr;
    int loaded = 0;
    int failed = 0;
    // Stays false in these tests, so a failed attempt leaves the request open until the kill.
    bool finished = false;
};

template <class T>
engine::Handle<engine::GameObject> Template(const std::string& path) {
    // The factory is stored and runs later, so it captures path by value rather than the caller's
    // reference.
    engine::Templates::Register(path, [path] {
        auto body = engine::UI::UIFactory::CreateImage(path, nullptr, {1, 1, 1, 1}, {400, 300}, 0);
        engine::Handle<engine::GameObject> root(body->gameObject());
        root->AddComponent<T>();
        return root;
    });
    return engine::Templates::Load(path);
}

class AdPopUpPathsTest : public AdsTest {
protected:
    void BootWithPopUps(const adstest::AdsTreeSpec& spec) {
        // The hook has to be set before BootAds. It also fills adsInterface, which is empty until
        // the hook has run.
        wire = [this](engine::GameObject& go, ZUDiru::Bootstrap& b) {
            adsInterface = go.AddComponent<VLAds::Interface::AdsInterface>();
            adsInterface->SetAdBreakPopup(Template<TestAdBreakPopup>("Prefabs/Test/AdBreak"));
            adsInterface->SetInterstitialClearPrefab(Template<TestClearPopUp>("Prefabs/Test/Clear"));
            adsInterface->SetRewardAdBlocker(Template<TestBlocker>("Prefabs/Test/Blocker"));
            b.SetAdsInterface(adsInterface);
            auto canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
            auto ui = go.AddComponent<ZUDiru::Interface::CoreUIInterface>();
            ui->SetSceneCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
            b.SetCoreUIInterface(ui);
        };
        BootAds(spec);
    }
    engine::Handle<VLAds::Interface::AdsInterface> adsInterface;
    int calls = 0;
};

TEST_F(AdPopUpPathsTest, TakingTheAdBreakPopUpsOtherOfferEndsTheRequestOnce) {
    adstest::AdsTreeSpec spec;
    spec.locations[0].adBreak = true;
    BootWithPopUps(spec);
    auto* ints = Manager()->Interstitials();
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [this] { ++calls; });
    ASSERT_TRUE(ints->AdBreakPopup());
    auto* popUp = static_cast<TestAdBreakPopup*>(ints->AdBreakPopup().get());
    // Copies of both callbacks let the test call them after the pop-up may have gone; popUp is not
    // touched after the first endRequest().
    const auto show = popUp->show;
    const auto endRequest = popUp->endRequest;
    EXPECT_FALSE(Provider()->JournalHas("ShowInterstitial level_end"));
    endRequest();
    EXPECT_EQ(calls, 1);
    // Neither the clear pop-up, nor a late show, nor the next request calls it again.
    Step(1.0);
    endRequest();
    show();
    EXPECT_FALSE(Provider()->JournalHas("ShowInterstitial level_end"));
    // The empty callback keeps this request out of the count, so calls could only rise if the
    // first request were answered again.
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("nowhere", [] {});
    EXPECT_EQ(calls, 1);
}

TEST_F(AdPopUpPathsTest, TheAdBreakPopUpsShowRunsTheInterstitial) {
    adstest::AdsTreeSpec spec;
    spec.locations[0].adBreak = true;
    script = [](adstest::ScriptedAdsProvider& p) { p.adLength = 0.5; };
    BootWithPopUps(spec);
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [this] { ++calls; });
    ASSERT_TRUE(Manager()->Interstitials()->AdBreakPopup());
    auto* popUp = static_cast<TestAdBreakPopup*>(Manager()->Interstitials()->AdBreakPopup().get());
    const auto endRequest = popUp->endRequest;
    popUp->show();
    EXPECT_TRUE(Provider()->JournalHas("ShowInterstitial level_end"));
    // One second covers the 0.5-second ad, so the request is answered by the ad's end and the
    // later endRequest() must add nothing.
    Step(1.0);
    EXPECT_EQ(calls, 1);
    endRequest();
    EXPECT_EQ(calls, 1);
}

TEST_F(AdPopUpPathsTest, WithNothingToShowTheClearPopUpIsTheWayBack) {
    script = [](adstest::ScriptedAdsProvider& p) { p.interstitialReady = false; };
    BootWithPopUps({});
    auto* ints = Manager()->Interstitials();
    ZUDiru::Umbrella::Ads()->ShowInterstitialAd("level_end", [this] { ++calls; });
    EXPECT_EQ(calls, 0);
    // The clear pop-up comes up after a delay: absent at 0.3 seconds, present by 0.7. The request
    // stays unanswered until that pop-up closes.
    Step(0.3);
    EXPECT_FALSE(ints->ClearPopUp());
    Step(0.4);
    ASSERT_TRUE(ints->ClearPopUp());
    ints->ClearPopUp()->Close(false);
    Step(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Provider()->JournalHas("ClearInterstitial"));
    auto fills = journal->Named("no_fill");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().Text("app_ad_rejection_cause_mediator"), "NO_FILL");
}

TEST_F(AdPopUpPathsTest, TheBlockersRetryHoldsTheShowingFlagAndItsKillFailsOnce) {
    adstest::AdsTreeSpec spec;
    spec.blockerEnabled = true;
    script = [](adstest::ScriptedAdsProvider& p) { p.rewardedAvailable = false; };
    BootWithPopUps(spec);
    auto* rvs = Manager()->RewardVideos();
    std::vector<Result> answers;
    ZUDiru::Umbrella::Ads()->ShowRewardAd("revive", [&](Result r) { answers.push_back(r); });
    ASSERT_TRUE(rvs->Blocker());
    auto* blocker = static_cast<TestBlocker*>(rvs->Blocker().get());
    EXPECT_TRUE(answers.empty());  // no fill: the blocker retries
    // Availability stays false, yet the retry still reaches the provider, where it now fails on
    // display instead of being refused at the request.
    Provider()->rewardedOutcome = ShowOutcome::DisplayFail;
    blocker->del->RetryRewardVideo();
    EXPECT_TRUE(AdSystemBase::IsAdShowing());
    EXPECT_TRUE(Provider()->JournalHas("ShowRewardedVideo revive"));
    Step(0.2);
    // The opening no-fill and the retry's failure were both answered; not finished: no answer yet.
    EXPECT_EQ(blocker->failed, 2);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(AdSystemBase::IsAdShowing());
    // The delegate is read out first because the kill may take the blocker, and its del field,
    // with it.
    VLAds::UI::RewardAdBlockerBase::IDelegate* del = blocker->del;
    del->KillRewardAdBlocker();
    EXPECT_EQ(answers, std::vector<Result>{Result::Failed});
    // Leaves 12 seconds for a late second answer to turn up.
    Step(12.0);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace

/*
 * Drives MediationSdk through loads, shows, banners, native ads and consent on a clock that moves
 * only when a test steps it. The fixture subscribes to the callbacks and turns them into short
 * lines in one list, so a test can compare both what was reported and in which order. A typical
 * test initialises, scripts the outcomes it wants, makes a call, advances time with Step or Run,
 * and compares what Take returns. Because Take empties the list, an expectation covers the time
 * since the previous Take.
 */
#include "platform/mediation/MediationSdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/PlatformLog.h"

using namespace platform::mediation;

namespace {

// The SDK on a stepped clock, with every callback written to one list.
class MediationSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first two functions read the fixture's members at the moment of the call, so
        // changing frame and now is enough to move the SDK's time.
        sdk.SetHost({[this] { return frame; }, [this] { return now; }, [] { return 2.0f; }});
        // Builds a subscriber for callbacks that carry a unit and an AdInfo. The label is captured
        // by value because the subscriber outlives the string passed in.
        auto note = [this](const std::string& what) {
            return [this, what](const std::string& unit, const AdInfo&) { heard.push_back(what + " " + unit); };
        };
        for (auto* cb : {&sdk.Interstitial, &sdk.Rewarded}) {
            const std::string kind = cb == &sdk.Interstitial ? "int" : "rv";
            cb->loaded.Subscribe(note(kind + " loaded"));
            // These subscribers capture kind by value, since it is a local of the loop body and is
            // gone when the callback comes.
            cb->loadFailed.Subscribe([this, kind](const std::string& unit, const AdError& e) {
                heard.push_back(kind + " load failed " + unit + " " + e.CodeName());
            });
            cb->displayed.Subscribe(note(kind + " displayed"));
            cb->displayFailed.Subscribe([this, kind](const std::string& unit, const AdError& e, const AdInfo&) {
                heard.push_back(kind + " display failed " + unit + " " + e.CodeName());
            });
            cb->clicked.Subscribe(note(kind + " clicked"));
            cb->hidden.Subscribe(note(kind + " hidden"));
            cb->revenuePaid.Subscribe(note(kind + " paid"));
        }
        sdk.Rewarded.receivedReward.Subscribe([this](const std::string& unit, const Reward&, const AdInfo&) {
            heard.push_back("rv reward " + unit);
        });
        sdk.Banner.loaded.Subscribe(note("banner loaded"));
        sdk.Banner.loadFailed.Subscribe([this](const std::string& unit, const AdError& e) {
            heard.push_back("banner load failed " + unit + " " + e.CodeName());
        });
        sdk.Banner.revenuePaid.Subscribe(note("banner paid"));
        sdk.Banner.clicked.Subscribe(note("banner clicked"));
        sdk.Native.loaded.Subscribe(note("native loaded"));
        sdk.Native.revenuePaid.Subscribe(note("native paid"));
    }

    // The frame number moves before Update because the SDK holds callbacks back until a later
    // frame. Calling Update alone, as some tests do, stands for a second update within the same
    // frame.
    void Step(double seconds = 1.0 / 60.0) {
        ++frame;
        now += seconds;
        sdk.Update();
    }
    // Advances in frames of at most 1/60 second and shortens the last one to land on the end time.
    // Run(0.5) takes 30 steps; the 1e-9 margin keeps a rounding remainder from adding one more
    // tiny frame.
    void Run(double seconds) {
        const double end = now + seconds;
        while (now + 1e-9 < end) Step(std::min(1.0 / 60.0, end - now));
    }
    // Leaves the SDK initialised and the list empty, so a test sees nothing but the results of its
    // own calls.
    void Initialise() {
        sdk.SetSdkKey("key");
        sdk.Initialize();
        Step();
        heard.clear();
    }
    // What was heard since the last call.
    std::vector<std::string> Take() {
        auto out = heard;
        heard.clear();
        return out;
    }

    MediationSdk sdk;
    int64_t frame = 0;
    double now = 100.0;
    std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(MediationSdkTest, CallbacksComeInALaterFrameNeverInsideTheCall) {
    bool initialised = false;
    sdk.OnSdkInitialized.Subscribe([&](const SdkConfiguration& configuration) {
        initialised = true;
        EXPECT_EQ(configuration.countryCode, "US");
        EXPECT_FALSE(configuration.networks.empty());
    });
    sdk.SetSdkKey("key");
    sdk.Initialize();
    sdk.Update();  // the same frame: nothing yet
    EXPECT_FALSE(initialised);
    Step();
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(sdk.IsInitialized());

    sdk.LoadInterstitial("int-a");
    EXPECT_TRUE(heard.empty());
    // The frame number has not changed since the load, so this Update must not deliver the result.
    sdk.Update();
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_EQ(Take(), (Lines{"int loaded int-a"}));
    EXPECT_TRUE(sdk.IsInterstitialReady("int-a"));

    sdk.ShowInterstitial("int-a", "level_end");
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_EQ(Take(), (Lines{"int displayed int-a"}));
}

TEST_F(MediationSdkTest, TheSdkKeyIsNeitherJournalledNorLogged) {
    // A run of one letter makes leaks easy to find: a piece of just four characters would contain
    // "kkkk".
    const std::string key(86, 'k');
    std::vector<std::string> logged;
    platform::PlatformLog::SetSink([&](platform::PlatformLog::Level, std::string_view text) {
        logged.emplace_back(text);
    });
    sdk.SetSdkKey(key);
    sdk.Initialize();
    Step();
    // The sink writes to a local of this test, so it is taken out before that list is read and
    // later destroyed.
    platform::PlatformLog::SetSink(nullptr);
    EXPECT_TRUE(sdk.HasSdkKey());
    for (const auto& line : sdk.Journal()) EXPECT_EQ(line.find("kkkk"), std::string::npos) << line;
    for (const auto& line : logged) EXPECT_EQ(line.find("kkkk"), std::string::npos) << line;
    // The iterators come from separate calls of Journal, so it has to return a reference to one
    // list; a copy per call would not form a valid range.
    EXPECT_NE(std::find(sdk.Journal().begin(), sdk.Journal().end(), "set sdk key (86 characters)"),
              sdk.Journal().end());
}

TEST_F(MediationSdkTest, ScriptedLoadsFillFailOrFindNoFillAfterTheirLatency) {
    Initialise();
    LoadScript fill;
    fill.latencySeconds = 2.0;
    fill.networkName = "Birch";
    fill.revenue = 0.02;
    LoadScript noFill;
    noFill.outcome = LoadScript::Outcome::NoFill;
    noFill.latencySeconds = 0.5;
    LoadScript timeout;
    timeout.outcome = LoadScript::Outcome::Failure;
    timeout.error = ErrorCode::NetworkTimeout;
    sdk.ScriptLoads("a", {fill});
    // Scripts belong to a unit and are used up in order, one per load: the first load of b finds
    // no fill and the second one fills.
    sdk.ScriptLoads("b", {noFill, fill});
    sdk.ScriptLoads("c", {timeout});
    // The fixture's list keeps just the unit name, so a second subscriber catches the ad's
    // details.
    AdInfo loadedInfo;
    sdk.Interstitial.loaded.Subscribe([&](const std::string&, const AdInfo& info) { loadedInfo = info; });

    sdk.LoadInterstitial("a");
    sdk.LoadInterstitial("b");
    sdk.LoadRewardedAd("c");
    Step();
    EXPECT_EQ(Take(), (Lines{"rv load failed c NetworkTimeout"}));
    // Counted from the loads, the checks fall at about 0.02, 0.52, 1.92 and 2.12 seconds. That
    // puts b's 0.5 second latency before the second check and a's 2.0 seconds between the last
    // two.
    Run(0.5);
    EXPECT_EQ(Take(), (Lines{"int load failed b NoFill"}));
    Run(1.4);
    EXPECT_TRUE(Take().empty());
    Run(0.2);
    EXPECT_EQ(Take(), (Lines{"int loaded a"}));
    EXPECT_EQ(loadedInfo.networkName, "Birch");
    EXPECT_DOUBLE_EQ(loadedInfo.revenue, 0.02);
    EXPECT_EQ(loadedInfo.format, "INTER");
    EXPECT_FALSE(loadedInfo.creativeIdentifier.empty());

    // The second load of b takes its second script.
    sdk.LoadInterstitial("b");
    Run(2.1);
    EXPECT_EQ(Take(), (Lines{"int loaded b"}));
    // A failed load leaves the unit without an ad.
    EXPECT_FALSE(sdk.IsRewardedAdReady("c"));
}

TEST_F(MediationSdkTest, ALoadOfAUnitStillLoadingOrReadyIsIgnored) {
    Initialise();
    LoadScript slow;
    slow.latencySeconds = 1.0;
    sdk.ScriptLoads("a", {slow});
    sdk.LoadInterstitial("a");
    // Comes while the first load is still running; the third call below comes when the ad is
    // already there.
    sdk.LoadInterstitial("a");
    Run(1.1);
    sdk.LoadInterstitial("a");
    // As long as the first wait, so a result from an ignored load would have had time to turn up
    // as a second "int loaded a".
    Run(1.1);
    EXPECT_EQ(Take(), (Lines{"int loaded a"}));
    EXPECT_EQ(std::count(sdk.Journal().begin(), sdk.Journal().end(), "load INTER a ignored: still loading"), 1);
    EXPECT_EQ(std::count(sdk.Journal().begin(), sdk.Journal().end(), "load INTER a ignored: already ready"), 1);
}

TEST_F(MediationSdkTest, AnInterstitialRunsItsCountdownAndClosesOnceClosable) {
    Initialise();
    sdk.LoadInterstitial("a");
    Step();
    Take();
    sdk.ShowInterstitial("a", "level_end");
    EXPECT_FALSE(sdk.IsInterstitialReady("a"));  // used up by the show
    // The displayed callback comes in the first frame after the show and the revenue in a later
    // one, hence two steps.
    Step();
    Step();
    EXPECT_EQ(Take(), (Lines{"int displayed a", "int paid a"}));
    auto view = sdk.ShowingFullscreen();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->info.placement, "level_end");
    EXPECT_FALSE(view->closable);
    // A refused close returns false and leaves the ad running, as the later checks on the same
    // view show.
    EXPECT_FALSE(sdk.CloseFullscreen());

    // A second show while this one is on screen fails, and so does a show of an empty unit.
    sdk.LoadInterstitial("b");
    Step();
    sdk.ShowInterstitial("b", "x");
    // Unit c was never loaded, yet the reason is the ad on screen: that check comes before the one
    // for readiness. With the screen free, the same call at the end of the test gives
    // FullscreenAdNotReady.
    sdk.ShowInterstitial("c", "x");
    Step();
    EXPECT_EQ(Take(), (Lines{"int loaded b", "int display failed b FullscreenAdAlreadyShowing",
                             "int display failed c FullscreenAdAlreadyShowing"}));

    Run(sdk.GetTiming().closableAfterSeconds);
    view = sdk.ShowingFullscreen();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->closable);
    // Closable and finished are separate states: the ad may be closed before it has run its full
    // length.
    EXPECT_FALSE(view->ranToEnd);
    sdk.ClickFullscreen();
    EXPECT_TRUE(sdk.CloseFullscreen());
    // The view goes away inside the close call, while the clicked and hidden callbacks wait for
    // the next frame.
    EXPECT_FALSE(sdk.ShowingFullscreen());
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_EQ(Take(), (Lines{"int clicked a", "int hidden a"}));
    Run(20.0);
    EXPECT_TRUE(Take().empty());  // the end card's own close was called off
    sdk.ShowInterstitial("c", "x");
    Step();
    EXPECT_EQ(Take(), (Lines{"int display failed c FullscreenAdNotReady"}));
}

TEST_F(MediationSdkTest, ARewardedVideoPaysOnlyWhenItRanToTheEnd) {
    struct Case {
        const char* name;
        ShowScript script;
        Lines afterClose;  // heard from the close onwards
    };
    // The fixed times rely on the rewarded video ending later than 3 seconds and no later than 8.
    // A change to the default rewarded length that breaks this would change which cases earn the
    // reward.
    ShowScript early;
    early.closeAfterSeconds = 3.0;
    ShowScript full;
    full.closeAfterSeconds = 8.0;
    // Copied from the full viewing, so this case and the next differ from it only in how the
    // reward is reported.
    ShowScript late = full;
    late.reward = ShowScript::RewardTiming::AfterHidden;
    late.rewardDelaySeconds = 0.3;
    ShowScript never = full;
    never.reward = ShowScript::RewardTiming::Never;
    ShowScript failing;
    failing.displayFails = true;
    ShowScript viewerWaits;  // no scripted close: the end card closes by itself
    const Case cases[] = {
        {"closed early", early, {"rv hidden a"}},
        {"watched to the end", full, {"rv reward a", "rv hidden a"}},
        {"reward after the close", late, {"rv hidden a", "rv reward a"}},
        {"no reward callback", never, {"rv hidden a"}},
        {"end card closes by itself", viewerWaits, {"rv reward a", "rv hidden a"}},
    };
    Initialise();
    // The cases share one SDK and one unit, so each must end with the ad closed and its callbacks
    // taken before the next begins.
    for (const auto& c : cases) {
        sdk.ScriptShows("a", {c.script});
        sdk.LoadRewardedAd("a");
        Step();
        sdk.ShowRewardedAd("a", "revive");
        Step();
        Step();
        EXPECT_EQ(Take(), (Lines{"rv loaded a", "rv displayed a", "rv paid a"})) << c.name;
        // Long enough for the scripted closes, the delayed reward and the end card that closes by
        // itself.
        Run(30.0);
        EXPECT_EQ(Take(), c.afterClose) << c.name;
        EXPECT_FALSE(sdk.ShowingFullscreen()) << c.name;
    }
    // Kept out of the table because a failed display gives neither the displayed nor the paid line
    // that the loop expects.
    sdk.ScriptShows("a", {failing});
    sdk.LoadRewardedAd("a");
    Step();
    sdk.ShowRewardedAd("a", "revive");
    Run(30.0);
    EXPECT_EQ(Take(), (Lines{"rv loaded a", "rv display failed a AdDisplayFailed"}));
    // The failed display has used up the ad; another show would need a new load.
    EXPECT_FALSE(sdk.IsRewardedAdReady("a"));
}

TEST_F(MediationSdkTest, TheRewardAfterTheCloseComesOnItsDelay) {
    Initialise();
    ShowScript late;
    // Closing exactly at the end of the video still counts as a full viewing.
    late.closeAfterSeconds = sdk.GetTiming().rewardedSeconds;
    late.reward = ShowScript::RewardTiming::AfterHidden;
    late.rewardDelaySeconds = 0.3;
    sdk.ScriptShows("a", {late});
    sdk.LoadRewardedAd("a");
    Step();
    sdk.ShowRewardedAd("a", "revive");
    Step();
    // With T as the video length, the checks fall near T - 0.1, T + 0.15 and T + 0.35 after the
    // display. The close at T lies between the first two and the reward at T + 0.3 between the
    // last two, with 0.05 seconds left for frame steps.
    Run(sdk.GetTiming().rewardedSeconds - 0.1);
    EXPECT_EQ(Take(), (Lines{"rv loaded a", "rv displayed a", "rv paid a"}));
    Run(0.25);
    EXPECT_EQ(Take(), (Lines{"rv hidden a"}));
    Run(0.2);
    EXPECT_EQ(Take(), (Lines{"rv reward a"}));
}

TEST_F(MediationSdkTest, BannersPayWhenShownAndRefreshByThemselves) {
    Initialise();
    LoadScript fail;
    fail.outcome = LoadScript::Outcome::Failure;
    // The first script serves the load made by CreateBanner, the next two serve the refreshes.
    // Later refreshes find no script left and fill by default, which the check after HideBanner
    // relies on.
    sdk.ScriptLoads("ban", {LoadScript{}, LoadScript{}, fail});
    sdk.CreateBanner("ban", BannerPosition::BottomCenter);
    Step();
    EXPECT_EQ(Take(), (Lines{"banner loaded ban"}));
    ASSERT_EQ(sdk.Banners().size(), 1u);
    // A new banner loads while hidden, so no revenue is reported until it is shown.
    EXPECT_FALSE(sdk.Banners()[0].visible);
    EXPECT_TRUE(sdk.Banners()[0].loaded);

    sdk.ShowBanner("ban");
    // Showing a banner that is already visible is no new impression, so one payment is expected.
    sdk.ShowBanner("ban");
    Step();
    EXPECT_EQ(Take(), (Lines{"banner paid ban"}));
    sdk.UpdateBannerPosition("ban", BannerPosition::TopCenter);
    sdk.SetBannerBackgroundColor("ban", Rgba{1, 1, 1, 1});
    EXPECT_EQ(sdk.Banners()[0].position, BannerPosition::TopCenter);
    EXPECT_EQ(sdk.Banners()[0].background, (Rgba{1, 1, 1, 1}));
    sdk.ClickBanner("ban");
    Step();
    EXPECT_EQ(Take(), (Lines{"banner clicked ban"}));

    // The extra 0.1 second covers the frames between the refresh falling due and its callbacks.
    Run(sdk.GetTiming().bannerRefreshSeconds + 0.1);
    EXPECT_EQ(Take(), (Lines{"banner loaded ban", "banner paid ban"}));
    // A failed refresh keeps the creative on screen and tries again later.
    Run(sdk.GetTiming().bannerRefreshSeconds + 0.1);
    EXPECT_EQ(Take(), (Lines{"banner load failed ban NetworkError"}));
    EXPECT_TRUE(sdk.Banners()[0].loaded);
    sdk.HideBanner("ban");
    Run(sdk.GetTiming().bannerRefreshSeconds + 0.1);
    EXPECT_EQ(Take(), (Lines{"banner loaded ban"}));  // hidden: no impression, no pay

    sdk.DestroyBanner("ban");
    EXPECT_TRUE(sdk.Banners().empty());
    // Three refresh periods of silence show that destroying the banner also ended its refresh
    // cycle.
    Run(3 * sdk.GetTiming().bannerRefreshSeconds);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MediationSdkTest, ConsentFlagsStayUnsetUntilSet) {
    EXPECT_FALSE(sdk.HasUserConsent());
    EXPECT_FALSE(sdk.DoNotSell());
    EXPECT_FALSE(sdk.IsAgeRestrictedUser());
    sdk.SetHasUserConsent(true);
    // An explicit false is an answer too, and gets its own journal line below.
    sdk.SetDoNotSell(false);
    sdk.SetIsAgeRestrictedUser(true);
    EXPECT_EQ(sdk.HasUserConsent(), true);
    EXPECT_EQ(sdk.DoNotSell(), false);
    EXPECT_EQ(sdk.IsAgeRestrictedUser(), true);
    EXPECT_EQ(sdk.Journal(), (Lines{"consent has_user_consent true", "consent do_not_sell false",
                                    "consent age_restricted true"}));
}

TEST_F(MediationSdkTest, NativeAdsLoadAndPayOncePerImpression) {
    Initialise();
    sdk.LoadNativeAd("nat");
    // The ad appears with the loaded callback, not inside the load call.
    EXPECT_FALSE(sdk.NativeAd("nat"));
    Step();
    EXPECT_EQ(Take(), (Lines{"native loaded nat"}));
    ASSERT_TRUE(sdk.NativeAd("nat"));
    EXPECT_FALSE(sdk.NativeAd("nat")->title.empty());
    sdk.ReportNativeImpression("nat");
    // A repeated report for the same loaded ad pays nothing more.
    sdk.ReportNativeImpression("nat");
    Step();
    EXPECT_EQ(Take(), (Lines{"native paid nat"}));
    sdk.DestroyNativeAd("nat");
    EXPECT_FALSE(sdk.NativeAd("nat"));
}

TEST_F(MediationSdkTest, WithoutTheInitialisedReportNothingLoads) {
    InitScript silent;
    silent.reportsInitialised = false;
    sdk.ScriptInit(silent);
    int initialised = 0;
    sdk.OnSdkInitialized.Subscribe([&](const SdkConfiguration&) { ++initialised; });
    sdk.SetSdkKey("key");
    sdk.Initialize();
    // Having called Initialize is not enough. Loads are refused until initialisation is reported,
    // which this script prevents, and the refusals still arrive as callbacks.
    sdk.LoadInterstitial("a");
    sdk.CreateBanner("ban", BannerPosition::BottomCenter);
    Run(5.0);
    EXPECT_EQ(initialised, 0);
    EXPECT_EQ(Take(), (Lines{"int load failed a NotInitialised", "banner load failed ban NotInitialised"}));
    // The refused banner leaves no entry behind.
    EXPECT_TRUE(sdk.Banners().empty());
}

TEST_F(MediationSdkTest, TheScreenDensityComesFromTheHost) {
    EXPECT_FLOAT_EQ(sdk.ScreenDensity(), 2.0f);
    // With no host set, the density falls back to 1.
    MediationSdk plain;
    EXPECT_FLOAT_EQ(plain.ScreenDensity(), 1.0f);
}

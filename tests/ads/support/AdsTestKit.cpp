/*
 * Turns an AdsTreeSpec into a settings tree and boots the SDK on it with scripted ad providers and
 * an analytics journal. A test sets kinds, wire and script on the fixture, calls BootAds, moves
 * time with Step, and then looks at the journal or at the provider it gets from Provider. BootAds
 * registers the provider kinds and installs the ads manager before it boots, and the boot callback
 * adds the settings and the journal. The provider registry, the ad system state and the GDPR
 * events are static, so SetUp and TearDown both reset them.
 */
#include "tests/ads/support/AdsTestKit.h"

#include <utility>

#include "ads/systems/AdSystemInterstitials.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdsProviderBase.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/settings/ads/AdsInterstitialSplashSettings.h"
#include "core/settings/ads/AdsRewardAdBlockerSettings.h"
#include "core/settings/game/GameCore.h"
#include "engine/math/Random.h"

namespace adstest {

using namespace VLGameSettings;

// A missing key and a value that is not text both give an empty string; Has separates the two
// cases.
std::string EventJournal::Sent::Text(const std::string& key) const {
    auto found = params.find(key);
    if (found == params.end()) return "";
    const std::string* text = found->second.AsString();
    return text ? *text : "";
}

// A number may be stored with 32 or 64 bits, so both are tried and the result is widened to 64.
// Any other type gives nullopt, just like a missing key.
std::optional<int64_t> EventJournal::Sent::Int(const std::string& key) const {
    auto found = params.find(key);
    if (found == params.end()) return std::nullopt;
    if (const int32_t* v = found->second.AsInt32()) return *v;
    if (const int64_t* v = found->second.AsInt64()) return *v;
    return std::nullopt;
}

bool EventJournal::Sent::Has(const std::string& key) const { return params.find(key) != params.end(); }

void EventJournal::LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) {
    sent.push_back({schema.EventName(), schema.GetDataHastable()});
}

// Returns copies in the order of arrival, so the result stays valid while more events are logged.
std::vector<EventJournal::Sent> EventJournal::Named(const std::string& name) const {
    std::vector<Sent> found;
    for (const Sent& s : sent)
        if (s.name == name) found.push_back(s);
    return found;
}

std::shared_ptr<const GameSettings> MakeAdsTree(const AdsTreeSpec& spec) {
    return MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
        tree.SetXPromo(MakeSnapshot<StoredXPromo>([&](StoredXPromo& x) {
            // The XPromo section is set whatever the spec says, so an unset cooldown and a
            // cooldown of 0 give the same tree.
            x.SetNoFillCooldown(spec.xpromoNoFillCooldown.value_or(0));
            x.SetSimulationMode(spec.simulation);
        }));
        // Leaves the whole section out when the option is unset, which is a different case from a
        // section that says false.
        if (spec.showNoAds)
            tree.SetGameCore(MakeSnapshot<StoredGameCore>([&](StoredGameCore& g) { g.SetShowNoAds(*spec.showNoAds); }));
        // Leaves the callback, not MakeAdsTree: the tree is still made, with XPromo and, if asked
        // for, the game core section.
        if (!spec.withAdsSection) return;
        tree.SetAds(MakeSnapshot<StoredAds>([&](StoredAds& ads) {
            ads.SetEnableMetricAdaptiveAdSystem(spec.metricAdaptive);
            if (spec.withPlacement) {
                // One provider list serves all four ad formats, in the order the spec gives.
                std::vector<Text> names(spec.providers.begin(), spec.providers.end());
                ads.SetPlacementProviderWaterfall(
                    MakeSnapshot<StoredAdsPlacementProviderWaterfall>([&](StoredAdsPlacementProviderWaterfall& p) {
                        p.SetInterstitial(MakeList(names));
                        p.SetReward(MakeList(names));
                        p.SetBanner(MakeList(names));
                        p.SetNative(MakeList(names));
                    }));
            }
            ads.SetInterstitials(MakeSnapshot<StoredAdsInterstitial>([&](StoredAdsInterstitial& ints) {
                ints.SetStartDelay(spec.startDelay);
                ints.SetStartDelayFirst(spec.startDelayFirst);
                ints.SetGlobalCooldown(spec.globalCooldown);
                ints.SetEnableDoubleIntSystem(spec.doubleInt);
                std::vector<Section<AdsInterstitialLocation>> locations;
                for (const auto& l : spec.locations)
                    locations.push_back(
                        MakeSnapshot<StoredAdsInterstitialLocation>([&](StoredAdsInterstitialLocation& e) {
                            e.SetLocation(l.name);
                            e.SetCanShow(l.canShow);
                            e.SetCooldown(l.cooldown);
                            e.SetProbability(l.probability);
                            e.SetEnableAdBreakPopup(l.adBreak);
                            e.SetImpressionsThreshold(MakeList(l.thresholds));
                            // The flag separates a missing list from an empty one. The ordinary
                            // thresholds above have no such flag and are set even when empty.
                            if (l.hasNoFillList) e.SetNoFillImpressionsThreshold(MakeList(l.noFillThresholds));
                        }));
                ints.SetLocations(MakeList(locations));
                // One non-zero value is enough to create the section: 0 and 2 give a section
                // holding both numbers, while 0 and 0 give none.
                if (spec.splashAfterBoots != 0 || spec.splashEveryBoots != 0)
                    ints.SetSplashSettings(
                        MakeSnapshot<StoredAdsInterstitialSplashSettings>([&](StoredAdsInterstitialSplashSettings& s) {
                            s.SetStartShowingAfterBoots(spec.splashAfterBoots);
                            s.SetShowEveryXBoots(spec.splashEveryBoots);
                        }));
            }));
            ads.SetRewardAds(MakeSnapshot<StoredAdsRewardAds>([&](StoredAdsRewardAds& r) {
                r.SetInterstitialCoolDown(spec.rewardCooldown);
                // Present in any tree with an ads section, so a blocker that is off appears as a
                // disabled section and not as a missing one.
                r.SetBlockerSettings(MakeSnapshot<StoredAdsRewardAdBlockerSettings>(
                    [&](StoredAdsRewardAdBlockerSettings& b) {
                        b.SetEnabled(spec.blockerEnabled);
                        b.SetDuration(spec.blockerDuration);
                        b.SetRetryInterval(spec.blockerRetryInterval);
                        b.SetOvertimeToKill(spec.blockerOvertime);
                    }));
            }));
            // The spec's function is itself the section builder, so the test fills in the fields.
            // An empty function means no section.
            if (spec.breakPopup) ads.SetBreakPopup(MakeSnapshot<StoredAdsBreakPopup>(spec.breakPopup));
            // Coefficients, the no-fill scale and the compensation limit have no effect on the
            // tree unless withPlayerAdScore is set.
            if (spec.withPlayerAdScore)
                ads.SetPlayerAdScore(MakeSnapshot<StoredAdsPlayerAdScore>([&](StoredAdsPlayerAdScore& s) {
                    s.SetMaxAdTimeCompensationMs(spec.maxCompensation);
                    s.SetNoFillThresholdScaleFactor(spec.noFillScale);
                    std::vector<Section<AdsScoreCoeficient>> coefficients;
                    for (const auto& c : spec.coefficients)
                        coefficients.push_back(MakeSnapshot<StoredAdsScoreCoeficient>([&](StoredAdsScoreCoeficient& e) {
                            e.SetMetric(c.metric);
                            e.SetWeight(c.weight);
                            e.SetRelativeWeight(c.relativeWeight);
                            e.SetTimeInterval(c.interval);
                        }));
                    s.SetCoefficients(MakeList(coefficients));
                }));
        }));
    });
}

void AdsTest::SetUp() {
    sdktest::BootedSdkTest::SetUp();
    VLAds::Ads::AdsProviderBase::ClearProviderKindsForTests();
    VLAds::Ads::AdSystemBase::ResetForTests();
    DEZEZO::GDPR::GDPREvents::ResetForTests();
    // A fixed seed makes draws from engine::Random repeat from run to run, so tests with
    // probabilities give steady results.
    engine::Random::InitState(7);
}

void AdsTest::TearDown() {
    // The booted SDK is taken down first, and the static state is cleared after that, so anything
    // the shutdown leaves there is removed as well.
    sdktest::BootedSdkTest::TearDown();
    VLAds::Ads::AdsProviderBase::ClearProviderKindsForTests();
    VLAds::Ads::AdSystemBase::ResetForTests();
    DEZEZO::GDPR::GDPREvents::ResetForTests();
}

void AdsTest::BootAds(const AdsTreeSpec& spec) {
    // The factory copies kind, because the loop variable is a reference, but it holds the fixture
    // by pointer. TearDown empties the registry, so no factory stays registered there after its
    // fixture is gone.
    for (const std::string& kind : kinds)
        VLAds::Ads::AdsProviderBase::RegisterProviderKind(kind, [this, kind] {
            auto provider = std::make_shared<ScriptedAdsProvider>(kind);
            // Read when a provider is made, not when its kind is registered.
            if (script) script(*provider);
            return provider;
        });
    VLAds::Ads::GameAdsManager::Install();
    std::shared_ptr<const GameSettings> tree = MakeAdsTree(spec);
    // Runs during the boot with the object and bootstrap being set up. journal is assigned in
    // here, so it cannot be used before BootAds.
    bootstrap = Boot([this, tree](engine::GameObject& go, ZUDiru::Bootstrap& b) {
        engine::Handle<sdktest::FixedSettingsInterface> settings = go.AddComponent<sdktest::FixedSettingsInterface>();
        settings->source->tree = tree;
        b.SetGameSettingsInterface(settings);
        journal = go.AddComponent<EventJournal>();
        b.SetAnalyticsProvider(journal);
        // Comes last, so the test's own wiring is applied after the settings and analytics set
        // above.
        if (wire) wire(go, b);
    });
    // Four frames at the default 0.05 seconds, which give the ads start-up step time to run.
    Step(0.2);
}

void AdsTest::Step(double seconds, double dt) {
    // The margin keeps rounding in t from adding a frame when seconds is a multiple of dt.
    // Otherwise the time is rounded up: Step(0.12) runs three frames of 0.05, 0.15 seconds in all.
    // dt must be above zero.
    for (double t = 0.0; t < seconds - 1e-9; t += dt) engine::Engine::Step(dt);
}

// Null before BootAds, and also when the bootstrap holds an ads manager of another type.
VLAds::Ads::GameAdsManager* AdsTest::Manager() const {
    if (!bootstrap) return nullptr;
    return dynamic_cast<VLAds::Ads::GameAdsManager*>(bootstrap->GetAdsManager().get());
}

// Returns the first provider with the given name, or null if there is no manager, no such name, or
// the match is not a scripted provider. Tests should check the result before using it.
std::shared_ptr<ScriptedAdsProvider> AdsTest::Provider(const std::string& name) const {
    VLAds::Ads::GameAdsManager* manager = Manager();
    if (!manager) return nullptr;
    for (const auto& provider : manager->GetProvidersInProject())
        if (provider->GetProviderName() == name) return std::dynamic_pointer_cast<ScriptedAdsProvider>(provider);
    return nullptr;
}

}  // namespace adstest

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/manager/GameAdsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/ads/AdSystemBase.h"
#include "core/facade/AdsAccess.h"
#include "core/consent/GDPREvents.h"
#include "core/json/JsonValue.h"
#include "core/settings/GameSettings.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsBreakPopup.h"
#include "core/settings/ads/AdsInterstitial.h"
#include "core/settings/ads/AdsInterstitialLocation.h"
#include "core/settings/ads/AdsPlayerAdScore.h"
#include "core/settings/ads/AdsRewardAds.h"
#include "core/settings/ads/AdsScoreCoeficient.h"
#include "core/settings/game/XPromo.h"
#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"
#include "tests/ads/support/ScriptedAdsProvider.h"
#include "tests/core/startup/BootedSdk.h"

namespace adstest {

// Every analytics event the hub hands out, by name with its parameters.
class EventJournal : public VLAnalytics::Analytics::BaseProvider {
public:
    struct Sent {
        std::string name;
        ZUDiru::Utils::JsonTable params;
        std::string Text(const std::string& key) const;
        std::optional<int64_t> Int(const std::string& key) const;
        bool Has(const std::string& key) const;
    };
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override;
    void ProductPurchasedInternal(double, const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {}
    std::vector<Sent> Named(const std::string& name) const;
    std::vector<Sent> sent;
};

// What a test settings tree holds; each part may be left out.
struct AdsTreeSpec {
    std::vector<std::string> providers = {"Scripted"};
    bool withAdsSection = true;
    bool withPlacement = true;
    struct Location {
        Location(std::string n = "") : name(std::move(n)) {}
        std::string name;
        bool canShow = true;
        int64_t cooldown = 0;
        float probability = 0.0f;
        bool adBreak = false;
        std::vector<float> thresholds;
        std::vector<float> noFillThresholds;
        bool hasNoFillList = false;
    };
    std::vector<Location> locations = {{"level_end"}};
    int32_t startDelay = 0;
    int32_t startDelayFirst = 0;
    int32_t globalCooldown = 0;
    int32_t rewardCooldown = 0;
    bool doubleInt = false;
    bool blockerEnabled = false;
    int64_t blockerDuration = 0;
    int64_t blockerRetryInterval = 0;
    int64_t blockerOvertime = 0;
    // The game-core section's ShowNoAds; no section when unset.
    std::optional<bool> showNoAds;
    // Sets the ad-break pop-up's section when given.
    std::function<void(VLGameSettings::StoredAdsBreakPopup&)> breakPopup;
    bool metricAdaptive = false;
    bool withPlayerAdScore = false;
    float noFillScale = 1.0f;
    int64_t maxCompensation = 0;
    struct Coefficient {
        std::string metric;
        float weight = 1.0f;
        float relativeWeight = 1.0f;
        int64_t interval = 60000;
    };
    std::vector<Coefficient> coefficients;
    std::optional<int64_t> xpromoNoFillCooldown;
    bool simulation = false;
    int32_t splashAfterBoots = 0;
    int32_t splashEveryBoots = 0;
};

std::shared_ptr<const VLGameSettings::GameSettings> MakeAdsTree(const AdsTreeSpec& spec);

// A booted SDK with the working ads manager over scripted providers.
class AdsTest : public sdktest::BootedSdkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots with the tree; the ads start-up step has run when it returns.
    void BootAds(const AdsTreeSpec& spec = {});
    // Steps the engine; the manager ticks the providers and the systems.
    void Step(double seconds, double dt = 0.05);

    VLAds::Ads::GameAdsManager* Manager() const;
    // The provider instance the ads use ("Scripted" unless named).
    std::shared_ptr<ScriptedAdsProvider> Provider(const std::string& name = "Scripted") const;

    engine::Handle<EventJournal> journal;
    engine::Handle<ZUDiru::Bootstrap> bootstrap;
    // Provider kinds the registry offers, each a fresh scripted provider of that name.
    std::vector<std::string> kinds = {"Scripted"};
    // More start-up wiring (the ads interface, for one).
    std::function<void(engine::GameObject&, ZUDiru::Bootstrap&)> wire;
    // Applied to every scripted provider the registry makes.
    std::function<void(ScriptedAdsProvider&)> script;
};

}  // namespace adstest

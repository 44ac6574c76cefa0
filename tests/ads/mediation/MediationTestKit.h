/*
 * Gives mediation tests a fixture that runs the MAX ads provider on a stepped engine and records
 * the analytics it causes. A test describes the remote settings as a Remote, Publish turns that
 * into a settings tree and hands it to the settings manager, and Start then builds and initialises
 * the provider. Time moves when the test calls Step or Run. Results are read back from the SDK's
 * journal and from the list behind Events(), which JournalProvider fills. SetUp creates the
 * settings manager but publishes nothing, so a test that needs settings calls Publish itself,
 * before Start.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/mediation/AdsProviderMAX.h"
#include "ads/mediation/MAXBannersProvider.h"
#include "ads/mediation/MAXFullscreenProvider.h"
#include "ads/mediation/MediationSdkHost.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdsProviderBase.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/debug/Debugger.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsInterstitial.h"
#include "core/settings/mediation/AdsMAXPlatformAdUnity.h"
#include "core/settings/mediation/AdsMAXWaterfallData.h"
#include "core/settings/mediation/AdsMAXWaterfallPlatform.h"
#include "core/settings/mediation/AdsMediatorMAX.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/mediation/MediationSdk.h"
#include "tests/core/startup/BootedSdk.h"

namespace mediationtest {

using platform::mediation::MediationSdk;
using VLAds::Ads::AdsProviderMAX;

// An aggregate, so {"A"} is an enabled unit and {"B", false} a disabled one.
struct Unit {
    std::string id;
    bool enabled = true;
};

// The remote settings the mediation code reads.
struct Remote {
    std::vector<Unit> interstitial;
    std::vector<Unit> reward;
    std::vector<Unit> banner;
    // This flag and shuffle end up in the waterfall data of the MAX mediator section, while
    // doubleInt and jsonMaxCount go to the general ads section.
    bool multiple = false;
    bool shuffle = false;
    bool doubleInt = false;
    int64_t jsonMaxCount = 0;

    // Banners and all flags keep their defaults. Of({{"A"}, {"B"}}) gives two enabled interstitial
    // units and no rewarded ones; set the other fields on the result.
    static Remote Of(std::vector<Unit> interstitialUnits, std::vector<Unit> rewardUnits = {}) {
        Remote remote;
        remote.interstitial = std::move(interstitialUnits);
        remote.reward = std::move(rewardUnits);
        return remote;
    }
};

// Keeps the order and passes on disabled units and empty ids unchanged, so that filtering is left
// to the code under test.
inline VLGameSettings::List<VLGameSettings::Section<VLGameSettings::AdsMAXPlatformAdUnity>> Units(
    const std::vector<Unit>& units) {
    std::vector<VLGameSettings::Section<VLGameSettings::AdsMAXPlatformAdUnity>> list;
    for (const Unit& unit : units)
        list.push_back(VLGameSettings::MakeSnapshot<VLGameSettings::StoredAdsMAXPlatformAdUnity>(
            [&](VLGameSettings::StoredAdsMAXPlatformAdUnity& u) {
                u.SetAdUnit(unit.id);
                u.SetEnabled(unit.enabled);
            }));
    return VLGameSettings::MakeList(std::move(list));
}

// Builds the nested snapshots from the outside in, with each callback filling its own section. The
// callbacks capture by reference, so remote has to outlive the call.
inline std::shared_ptr<const VLGameSettings::GameSettings> Tree(const Remote& remote) {
    using namespace VLGameSettings;
    return MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
        tree.SetAdsMediatorMAX(MakeSnapshot<StoredAdsMediatorMAX>([&](StoredAdsMediatorMAX& max) {
            max.SetWaterfallData(MakeSnapshot<StoredAdsMAXWaterfallData>([&](StoredAdsMAXWaterfallData& data) {
                data.SetEnableMultipleWaterfalls(remote.multiple);
                data.SetEnableWaterfallsShuffle(remote.shuffle);
                // The unit lists go to the Android section alone; no other platform is filled
                // here.
                data.SetAndroid(MakeSnapshot<StoredAdsMAXWaterfallPlatform>([&](StoredAdsMAXWaterfallPlatform& p) {
                    p.SetInterstitial(Units(remote.interstitial));
                    p.SetReward(Units(remote.reward));
                    p.SetBanner(Units(remote.banner));
                }));
            }));
        }));
        tree.SetAds(MakeSnapshot<StoredAds>([&](StoredAds& ads) {
            ads.SetMediatorJsonMaxCount(remote.jsonMaxCount);
            ads.SetInterstitials(MakeSnapshot<StoredAdsInterstitial>(
                [&](StoredAdsInterstitial& i) { i.SetEnableDoubleIntSystem(remote.doubleInt); }));
        }));
    });
}

// One analytics event as the hub handed it on.
struct Sent {
    std::string name;
    ZUDiru::Utils::JsonTable table;
    // Returns an empty string both for a missing key and for a value that is not text. Use Has to
    // tell the two apart.
    std::string String(const std::string& key) const {
        auto it = table.find(key);
        const std::string* text = it == table.end() ? nullptr : it->second.AsString();
        return text ? *text : "";
    }
    bool Has(const std::string& key) const { return table.find(key) != table.end(); }
};

// A static local of an inline function, so all test files that include this header share one list.
// It outlives the fixture, which is why SetUp clears it.
inline std::vector<Sent>& Events() {
    static std::vector<Sent> events;
    return events;
}

// Keeps its records in static storage rather than in the component, so tests can read them without
// a handle to it.
class JournalProvider : public VLAnalytics::Analytics::BaseProvider {
public:
    JournalProvider() = default;
    JournalProvider(const JournalProvider&) = default;
    void StartSession() override {}
    void FlushSession() override { ++flushes; }
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override {
        Events().push_back({schema.EventName(), schema.GetDataHastable()});
    }
    // Counts FlushSession calls across instances; SetUp sets it back to zero.
    static inline int flushes = 0;
};

// The mediation provider over the SDK stand-in on the stepped engine, with the
// settings tree and an analytics hub that keeps what it is sent.
class MediationTest : public sdktest::BootedSdkTest {
protected:
    void SetUp() override {
        BootedSdkTest::SetUp();
        // The host, the key and the consent source are reached through static calls and so are not
        // tied to one fixture. They are reset here and again in TearDown, so that one test's
        // values do not reach the next.
        VLAds::Ads::MediationSdkHost::ResetForTests();
        AdsProviderMAX::SetSdkKey("");
        AdsProviderMAX::SetConsentSource(nullptr);
        ZUDiru::Debugging::Debugger::Init();
        Events().clear();
        JournalProvider::flushes = 0;
        // The component starts without a tree from this fixture; Publish supplies it.
        settings = engine::GameObject::Create("Settings")->AddComponent<sdktest::FixedSettingsInterface>();
        settingsManager = std::make_unique<VLGameSettings::GameSettingsManager>();
        hub = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Analytics");
        hub->Initialize({}, engine::Handle<VLAnalytics::Analytics::BaseProvider>(host->AddComponent<JournalProvider>()));
        // The umbrella is given a plain pointer; the fixture keeps ownership of the hub.
        ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(hub.get());
    }
    void TearDown() override {
        // The provider goes first, while the hub and the settings manager still exist, so its
        // destructor runs with both in place. The base class is torn down last, after everything
        // built on top of it.
        provider.reset();
        VLAds::Ads::MediationSdkHost::ResetForTests();
        AdsProviderMAX::SetSdkKey("");
        AdsProviderMAX::SetConsentSource(nullptr);
        hub.reset();
        settingsManager.reset();
        BootedSdkTest::TearDown();
    }

    // Publishes the settings (again: a settings update).
    void Publish(const Remote& remote) {
        // The tree has to be in the source before Initialise, because the manager is handed the
        // settings component and not the tree. A later call swaps the tree and initialises the
        // same manager again.
        settings->source->tree = Tree(remote);
        settingsManager->Initialise(settings);
        ZUDiru::Umbrella::InitialiseGameSettingsUmbrella(settingsManager.get());
    }
    MediationSdk& Sdk() { return MediationSdk::Instance(); }

    // A provider dealt the given formats, initialised, the SDK's report heard.
    AdsProviderMAX& Start(bool interstitials, bool rewarded, bool banners) {
        // On a second call the new provider is constructed before the old one is destroyed. The
        // returned reference is good until the next Start or TearDown.
        provider = std::make_unique<AdsProviderMAX>();
        if (interstitials) provider->DealInterstial();
        if (rewarded) provider->DealRewards();
        if (banners) provider->DealBanners();
        provider->Init({});
        Step();
        return *provider;
    }
    static void Step(double dt = 1.0 / 60.0) { engine::Engine::Step(dt); }
    static void Run(double seconds, double dt = 1.0 / 60.0) {
        // The small margin stops rounding in the summed t from adding a step at the end. A
        // duration that is no multiple of dt is rounded up: Run(0.05, 0.02) makes three steps,
        // 0.06 seconds in all. dt must be positive or the loop does not end.
        for (double t = 0; t + 1e-9 < seconds; t += dt) Step(dt);
    }
    // Leaves the outcome at the script's default; Failure is the one that sets it.
    static platform::mediation::LoadScript Fill(double revenue, double latency = 0.0) {
        platform::mediation::LoadScript script;
        script.revenue = revenue;
        script.latencySeconds = latency;
        return script;
    }
    static platform::mediation::LoadScript Failure(double latency = 0.0) {
        platform::mediation::LoadScript script;
        script.outcome = platform::mediation::LoadScript::Outcome::Failure;
        script.latencySeconds = latency;
        return script;
    }
    int Journalled(const std::string& line) {
        int count = 0;
        // The whole line must match, as the comparison adds 1 for an equal entry and 0 otherwise.
        for (const auto& entry : Sdk().Journal()) count += entry == line;
        return count;
    }
    // Returns copies in the order the events were sent. An event without app_ad_type reads as an
    // empty type, so it does not match a named one.
    std::vector<Sent> Impressions(const std::string& type) {
        std::vector<Sent> found;
        for (const Sent& sent : Events())
            if (sent.name == "ad_impression_unified" && sent.String("app_ad_type") == type) found.push_back(sent);
        return found;
    }

    // Members are destroyed in reverse order of declaration, so provider, hub and settingsManager
    // would go in the same order TearDown uses. Keep provider last.
    engine::Handle<sdktest::FixedSettingsInterface> settings;
    std::unique_ptr<VLGameSettings::GameSettingsManager> settingsManager;
    std::unique_ptr<VLAnalytics::Analytics::AnalyticsManager> hub;
    std::unique_ptr<AdsProviderMAX> provider;
};

}  // namespace mediationtest

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace VLGameSettings {
class AdsPlacementProviderWaterfall;
}

namespace VLAnalytics::Analytics {
class AdSchema;
}

namespace VLAds::Interface {
class AdsInterface;
}

namespace VLAds::Ads {

class AdsProviderBase;
class AdsProviderWaterfallBase;

// Base of the four ad format systems: the ads switch, the current request's
// location and provider, the provider waterfall and the ad analytics event
// every system sends. The SDK core reads only the shared showing flag.
class AdSystemBase {
public:
    enum class AdInteraction : int32_t {
        SHOWN = 0,
        CLICKED = 1,
        REWARDED = 2,
        SKIPPED = 3,
        CLOSED = 4,
        FAILED = 5,
    };

    using ProviderList = std::vector<std::shared_ptr<AdsProviderBase>>;

    explicit AdSystemBase(std::string systemName = "");
    virtual ~AdSystemBase();
    AdSystemBase(const AdSystemBase&) = delete;
    AdSystemBase& operator=(const AdSystemBase&) = delete;

    // True from the moment a full-screen ad request reaches a provider until its answer.
    static std::atomic<bool> s_isAdShowing;
    static bool IsAdShowing() { return s_isAdShowing.load(std::memory_order_relaxed); }

    // The manager's start-up step hands every system its providers.
    virtual void Initialise(const ProviderList& providers, engine::Handle<Interface::AdsInterface> adsInterface) {
        (void)adsInterface;
        InitialiseProviders(providers);
    }
    virtual void InitialiseProviders(const ProviderList& adsProvider) = 0;
    virtual void CoreInitialisationCompleted() {}
    virtual void ProductsStateUpdated() {}
    virtual void SetAdsEnabled(bool enabled) { m_adsEnabled = enabled; }
    virtual std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
        const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) = 0;
    virtual void DealProviderAd() = 0;
    virtual std::unique_ptr<VLAnalytics::Analytics::AdSchema> GetNewAdSchema() = 0;
    virtual void SetAdUniqueIDToSchema(VLAnalytics::Analytics::AdSchema& adSchema) { (void)adSchema; }
    virtual void SetRejectionCause(const std::string& rejectionCauseSystem,
                                   const std::string& rejectionCauseMediator) {
        (void)rejectionCauseSystem;
        (void)rejectionCauseMediator;
    }

    const std::string& SystemName() const { return m_systemName; }
    bool AdsEnabled() const { return m_adsEnabled; }
    // This system's list of the remote placement waterfall; none when the
    // settings, their ads section or the placement section are missing.
    std::optional<std::vector<std::string>> GetProvidersWaterfall();
    // The current provider's name, "" without one.
    std::string GetMediatorName() const;
    static bool IsXPromoSimulationMode();
    void OnAdStarted();
    // The system's ad event with the interaction; the stack index goes out when above 0.
    void SendPelionAdEvent(AdInteraction interaction, int waterfallChosen = 0);

    AdsProviderWaterfallBase* ProvidersWaterfall() const { return m_providersWaterfall.get(); }
    AdsProviderBase* CurrentProviderInUse() const { return m_currentProviderInUse.get(); }
    const std::optional<std::string>& CurrentAdLocation() const { return m_currentAdLocation; }

    static void ResetForTests() { s_isAdShowing.store(false); }

protected:
    static void SetAdShowing(bool showing) { s_isAdShowing.store(showing, std::memory_order_relaxed); }

    bool m_adsEnabled = true;
    std::optional<std::string> m_currentAdLocation;
    std::shared_ptr<AdsProviderBase> m_currentProviderInUse;
    std::shared_ptr<AdsProviderWaterfallBase> m_providersWaterfall;

private:
    std::string m_systemName;
};

}  // namespace VLAds::Ads

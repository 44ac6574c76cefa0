#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/AdSystemBase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace VLAds::Ads {

// Native ads inside a view the caller provides. A show request is answered
// once: when the ad ends or fails, at once when ads are off or nothing can fill it.
class AdSystemNative : public AdSystemBase {
public:
    static constexpr const char* AD_UNIT_TYPE_NATIVE = "native";
    static constexpr double LOAD_DELAY = 3.0;

    AdSystemNative();
    ~AdSystemNative() override;

    void Initialise(const ProviderList& providers, engine::Handle<Interface::AdsInterface> adsInterface) override;
    void EnableNativeAds(bool enabled);
    template <class T>
    void ShowNativeAd(const std::string& location, T nativeAdView, std::function<void()> onFinish) {
        ShowNativeAdObject(location, std::any(std::move(nativeAdView)), std::move(onFinish));
    }
    void ShowNativeAdObject(const std::string& location, std::any nativeAdView, std::function<void()> onFinish);
    void DestroyNativeAd();
    engine::Handle<engine::GameObject> GetNativeGameObject() const;
    // Every frame, with the unscaled frame time: the load delay.
    void Tick(double unscaledDt);

    void InitialiseProviders(const ProviderList& adsProvider) override;
    void SetAdsEnabled(bool enabled) override;
    std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
        const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) override;
    void DealProviderAd() override;
    std::unique_ptr<VLAnalytics::Analytics::AdSchema> GetNewAdSchema() override;

    bool IsLoadDelayRunning() const { return m_loadDelay.has_value(); }
    bool HasWaitingCallback() const { return static_cast<bool>(m_adCallback); }

private:
    void LoadNative();
    void RestartLoadDelay();
    void CallNativeCallBack();
    void Subscribe();
    void Unsubscribe();

    bool m_nativeAdsEnabled = false;
    std::function<void()> m_adCallback;
    engine::Handle<Interface::AdsInterface> m_delegate;
    // Real seconds left of the one load delay.
    std::optional<double> m_loadDelay;
    std::vector<std::function<void()>> m_unsubscribers;
};

}  // namespace VLAds::Ads

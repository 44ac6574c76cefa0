/*
 * Decides which manager component the start-up object gets, and gives the base manager's answers
 * for when no ad can show. A registered factory is tried first and the base class is the fallback,
 * so AddTo does not depend on the ad subsystem being present. Caller callbacks and the factory run
 * through one guard.
 */
#include "core/ads/AdsManager.h"

#include <exception>
#include <mutex>

#include "core/ads/AdsInterface.h"
#include "core/ads/AdsProviderBase.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/scene/GameObject.h"
#include "core/debug/Guarded.h"

namespace VLAds::Ads {

namespace {

std::mutex s_factoryLock;
// Built on first use, so a factory can be registered even during static initialisation of another
// translation unit. Access it with s_factoryLock held.
AdsManager::Factory& FactorySlot() {
    static AdsManager::Factory factory;
    return factory;
}

// A caller's callback must not take the ads down with it.
template <class Fn>
void RunGuarded(const char* what, Fn&& fn) {
    // The name goes into the message: "ShowRewardAdAd" gives "ShowRewardAdAd callback failed".
    ZUDiru::Debugging::RunGuarded(std::string(what) + " callback failed", fn);
}

}  // namespace

// The last registration wins, and an empty function brings back the base manager.
void AdsManager::SetFactory(Factory factory) {
    std::lock_guard<std::mutex> lock(s_factoryLock);
    FactorySlot() = std::move(factory);
}

engine::Handle<AdsManager> AdsManager::AddTo(engine::GameObject& host) {
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(s_factoryLock);
        // Copied under the lock and called after its release, so a factory that itself calls
        // SetFactory does not deadlock.
        factory = FactorySlot();
    }
    if (factory) {
        // Stays empty when the factory yields nothing, and AddTo then falls through to the base
        // manager.
        engine::Handle<AdsManager> made;
        RunGuarded("AdsManager factory", [&] { made = factory(host); });
        if (made) return made;
        ZUDiru::Debugging::Debugger::Warning("AdsManager factory made no manager; using the base manager",
                                             SharedSystems::ADS);
    }
    return host.AddComponent<AdsManager>();
}

void AdsManager::Initialise(engine::Handle<Interface::AdsInterface> adsInterface) {
    m_adsInterface = std::move(adsInterface);
}

bool AdsManager::CanShowInterstitial(const std::string&, bool) { return false; }

// The callback runs before this method returns, so a caller waiting for the ad to end carries on.
void AdsManager::TryToShowInterstitial(const std::string&, std::function<void()> onFinish, bool) {
    if (onFinish) RunGuarded("TryToShowInterstitial", onFinish);
}

// Reports Failed before returning, so the caller gives no reward.
void AdsManager::ShowRewardAdAd(const std::string&, std::function<void(VideoResult)> onFinish) {
    if (onFinish) RunGuarded("ShowRewardAdAd", [&] { onFinish(VideoResult::Failed); });
}

void AdsManager::ShowNativeAdObject(const std::string&, std::any, std::function<void()>) {}

}  // namespace VLAds::Ads

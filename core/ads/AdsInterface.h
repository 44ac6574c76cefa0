/*
 * Stores five object references for the ads and gives them back through getters. Scene set-up
 * calls the setters first and the ad systems read afterwards; a change is not announced, so a
 * handle fetched earlier stays the old one.
 */
#pragma once

#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace VLAds::Interface {

// Scene component on the start-up object that hands the ads their templates.
// Each reference may be unset; the ad systems cope with a missing one.
class AdsInterface : public engine::Behaviour {
public:
    AdsInterface() = default;

    // Virtual, so a derived component can supply its templates from elsewhere than the fields
    // below.
    virtual engine::Handle<engine::GameObject> GetRewardAdBlocker();
    virtual engine::Handle<engine::GameObject> GetInterstitialClearPrefab();
    virtual engine::Handle<engine::GameObject> GetAdBreakPopup();
    virtual engine::Handle<engine::GameObject> GetBannerBackgroundPrefab();
    virtual engine::Handle<engine::GameObject> GetNativeView();

    // Scene set-up.
    void SetRewardAdBlocker(engine::Handle<engine::GameObject> prefab) { m_prefabRewardAdBlocker = std::move(prefab); }
    // Taken by value and moved into the field. Passing an empty handle unsets the reference again.
    void SetInterstitialClearPrefab(engine::Handle<engine::GameObject> prefab) {
        m_prefabInterstitialClear = std::move(prefab);
    }
    void SetBannerBackgroundPrefab(engine::Handle<engine::GameObject> prefab) {
        m_prefabBannerBackground = std::move(prefab);
    }
    void SetAdBreakPopup(engine::Handle<engine::GameObject> prefab) { m_prefabAdBreakPopup = std::move(prefab); }
    void SetNativeView(engine::Handle<engine::GameObject> view) { m_nativeViewObject = std::move(view); }

private:
    // These start out unset, and each has its own setter, so set-up may fill just some of them and
    // in any order.
    engine::Handle<engine::GameObject> m_prefabRewardAdBlocker;
    engine::Handle<engine::GameObject> m_prefabInterstitialClear;
    engine::Handle<engine::GameObject> m_prefabBannerBackground;
    engine::Handle<engine::GameObject> m_prefabAdBreakPopup;
    engine::Handle<engine::GameObject> m_nativeViewObject;
};

}  // namespace VLAds::Interface

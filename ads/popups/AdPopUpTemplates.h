#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace VLAds::UI {

// The code-built templates of the ad pop-ups, and the ads interface that
// hands them to the ad systems.
class AdPopUpTemplates {
public:
    AdPopUpTemplates() = delete;

    static constexpr const char* AD_BREAK_POPUP = "Prefabs/Ads/AdBreakPopup";
    static constexpr const char* REWARD_AD_BLOCKER = "Prefabs/Ads/RewardAdBlocker";
    static constexpr const char* CLEAR_INTERSTITIAL = "Prefabs/Ads/ClearInterstitialPopUp";

    static void Register();
    // Registers the templates and has the ads manager use them when the
    // start-up object brings no ads interface of its own.
    static void Install();

    static engine::Handle<engine::GameObject> BuildAdBreakPopup();
    static engine::Handle<engine::GameObject> BuildRewardAdBlocker();
    static engine::Handle<engine::GameObject> BuildClearInterstitialPopUp();
};

}  // namespace VLAds::UI

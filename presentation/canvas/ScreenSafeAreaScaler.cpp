/*
 * Fits a rectangle's anchors to the screen's safe area, less the ad banners' height where that is
 * wanted. ApplySafeArea gathers the pixel values and FitAnchors turns them into fractions of the
 * screen. A banner change repeats the fit only if both banner flags are set.
 */
#include "presentation/canvas/ScreenSafeAreaScaler.h"

#include <cmath>

#include "core/ads/AdEvents.h"
#include "core/facade/AdsAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ZUDiru::UI {

using VLAds::Ads::AdEvents;

// A copy listens for itself once it wakes.
ScreenSafeAreaScaler::ScreenSafeAreaScaler(const ScreenSafeAreaScaler& other)
    : Behaviour(other),
      m_adjustBottomToBanners(other.m_adjustBottomToBanners),
      m_adjustToBannersDynamically(other.m_adjustToBannersDynamically) {}

void ScreenSafeAreaScaler::Awake() {
    m_subscribed = true;
    AdEvents::OnBannersStatusChangedEvent.Subscribe([this] { OnBannersStatusChanged(); }, this);
}

void ScreenSafeAreaScaler::OnDestroy() {
    // The handler captures this, so it must not outlive the object.
    if (m_subscribed) AdEvents::OnBannersStatusChangedEvent.UnsubscribeOwner(this);
    m_subscribed = false;
}

void ScreenSafeAreaScaler::OnBannersStatusChanged() {
    if (m_adjustBottomToBanners && m_adjustToBannersDynamically) ApplySafeArea();
}

void ScreenSafeAreaScaler::ApplySafeArea() {
    engine::UI::RectTransform* rect = GetComponent<engine::UI::RectTransform>().get();
    if (!rect) return;
    engine::Rect area = engine::Screen::safeArea();
    // Without dynamic adjustment the banner space is kept free even while banners are disabled.
    if (m_adjustBottomToBanners && (!m_adjustToBannersDynamically || BannerAdsEnabled())) {
        const float banners = BannersHeight();
        // Raises the bottom edge and keeps the top: y 0 and height 2400 with banners of 150 become
        // 150 and 2250, still ending at 2400.
        area.y += banners;
        area.height -= banners;
    }
    FitAnchors(*rect, area, engine::Screen::width(), engine::Screen::height());
}

bool ScreenSafeAreaScaler::FitAnchors(engine::UI::RectTransform& rect, engine::Rect area, int screenWidth,
                                      int screenHeight) {
    // A size of 0 would make the divisions below yield infinite or NaN anchors; on false the
    // rectangle is untouched.
    if (screenWidth <= 0 || screenHeight <= 0) return false;
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height))
        return false;
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    // On a screen 2000 high, an area with y 100 and height 1800 gives vertical anchors 0.05 and
    // 0.95.
    rect.SetAnchors({area.x / width, area.y / height},
                    {(area.x + area.width) / width, (area.y + area.height) / height});
    return true;
}

float ScreenSafeAreaScaler::BannersHeight() {
    Umbrella::AdsAccess* ads = Umbrella::Ads();
    return ads ? ads->GetBannersHeight() : 0.0f;
}

bool ScreenSafeAreaScaler::BannerAdsEnabled() {
    Umbrella::AdsAccess* ads = Umbrella::Ads();
    return ads && ads->GetBannerAdsEnabled();
}

}  // namespace ZUDiru::UI

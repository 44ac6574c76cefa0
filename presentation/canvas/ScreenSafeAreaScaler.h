#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"

namespace engine::UI {
class RectTransform;
}

namespace ZUDiru::UI {

// Fits its own rectangle to the screen's safe area, less the banners at the
// bottom, when the banners change - and only with both of its switches on.
// It does nothing before the first banner change.
class ScreenSafeAreaScaler : public engine::Behaviour {
public:
    ScreenSafeAreaScaler() = default;
    ScreenSafeAreaScaler(const ScreenSafeAreaScaler& other);

    void SetAdjustBottomToBanners(bool value) { m_adjustBottomToBanners = value; }
    void SetAdjustToBannersDynamically(bool value) { m_adjustToBannersDynamically = value; }

    void ApplySafeArea();

    // Sets the anchors to the area as fractions of the screen. Skipped (false)
    // for a screen of width or height 0 or an area that is not a number.
    static bool FitAnchors(engine::UI::RectTransform& rect, engine::Rect area, int screenWidth, int screenHeight);
    // The facade's banner height, 0 without ads.
    static float BannersHeight();
    static bool BannerAdsEnabled();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBannersStatusChanged();

    bool m_adjustBottomToBanners = false;
    bool m_adjustToBannersDynamically = false;
    bool m_subscribed = false;
};

}  // namespace ZUDiru::UI

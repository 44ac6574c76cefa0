/*
 * Fits a canvas's content rectangle to what the safe area and the banners leave of the screen.
 * Start picks the rectangle and runs ApplySafeArea once; banner changes, heard from Awake on, run
 * it again when both banner switches are on. ApplySafeArea adjusts the area in screen units and
 * leaves the anchors to ScreenSafeAreaScaler. Until Start has set m_rect, a banner change has no
 * effect.
 */
#include "presentation/canvas/VorlenCanvas.h"

#include <cmath>

#include "core/ads/AdEvents.h"
#include "core/debug/Debugger.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/canvas/ScreenSafeAreaScaler.h"

namespace ZUDiru::UI {

using VLAds::Ads::AdEvents;

// Leaves out m_rect and m_subscribed: a copy picks its rectangle in its own Start and subscribes
// in its own Awake.
VorlenCanvas::VorlenCanvas(const VorlenCanvas& other)
    : Behaviour(other),
      m_canvas(other.m_canvas),
      m_safeAreaRect(other.m_safeAreaRect),
      m_backgroundImage(other.m_backgroundImage),
      m_bgSprite(other.m_bgSprite),
      m_useTopSafeArea(other.m_useTopSafeArea),
      m_useBottomSafeArea(other.m_useBottomSafeArea),
      m_adjustBottomToBanners(other.m_adjustBottomToBanners),
      m_adjustToBannersDynamically(other.m_adjustToBannersDynamically),
      m_overrideCanvas(other.m_overrideCanvas) {}

void VorlenCanvas::Awake() {
    m_subscribed = true;
    // The handler holds a bare this, so OnDestroy has to remove it by owner.
    AdEvents::OnBannersStatusChangedEvent.Subscribe(
        [this] {
            if (m_adjustBottomToBanners && m_adjustToBannersDynamically) ApplySafeArea();
        },
        this);
}

void VorlenCanvas::OnDestroy() {
    if (m_subscribed) AdEvents::OnBannersStatusChangedEvent.UnsubscribeOwner(this);
    m_subscribed = false;
}

void VorlenCanvas::Start() {
    engine::UI::Canvas* canvas = m_canvas.get();
    if (!canvas) {
        Debugging::Debugger::Error("VorlenCanvas - Canvas is not set");
    } else {
        m_rect = m_safeAreaRect ? m_safeAreaRect : canvas->rectTransform();
        if (m_overrideCanvas) {
            if (Umbrella::CoreAccess* core = Umbrella::Core())
                core->SetCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
        }
    }
    if (engine::UI::Image* background = m_backgroundImage.get()) {
        if (m_bgSprite) background->SetSprite(m_bgSprite);
        else background->gameObject()->SetActive(false);
    }
    ApplySafeArea();
}

bool VorlenCanvas::BannerAdjustmentApplies() const {
    return m_adjustBottomToBanners && m_useBottomSafeArea &&
           (!m_adjustToBannersDynamically || ScreenSafeAreaScaler::BannerAdsEnabled());
}

void VorlenCanvas::ApplySafeArea() {
    engine::UI::RectTransform* rect = m_rect.get();
    const int screenWidth = engine::Screen::width();
    const int screenHeight = engine::Screen::height();
    engine::Rect area = engine::Screen::safeArea();
    if (!rect || screenHeight == 0 || screenWidth == 0 || std::isnan(area.y)) return;

    // Stretches the area up to the screen's top: with a screen height of 2000 and y at 100 it
    // becomes 1900 high.
    if (!m_useTopSafeArea) area.height = static_cast<float>(screenHeight) - area.y;
    if (!m_useBottomSafeArea) {
        area.height += area.y;
        area.x = 0.0f;
        area.y = 0.0f;
    }
    if (BannerAdjustmentApplies()) {
        const float banners = ScreenSafeAreaScaler::BannersHeight();
        // Raising the bottom and cutting the height by the same amount keeps the top edge still: y
        // 100, height 1800 and banners of 150 give 250 and 1650, both ending at 1900.
        area.y += banners;
        area.height -= banners;
    }
    ScreenSafeAreaScaler::FitAnchors(*rect, area, screenWidth, screenHeight);
}

}  // namespace ZUDiru::UI

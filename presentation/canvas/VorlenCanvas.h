#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class Canvas;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine::UI

namespace ZUDiru::UI {

// Looks after a canvas of a scene: on its first frame it can hand the canvas
// to the core as the one pop-ups go on (override), shows its background, and
// fits the safe-area rectangle to the screen's safe area (optionally reaching
// the top or the bottom of the screen, and leaving room for the banners, also
// whenever they change when set to follow them).
//
// The fitted rectangle is the one set with SetSafeAreaRect, else the
// canvas's own. A root canvas sizes itself to the screen, so on one the
// fitting belongs on a full-stretch child holding the content.
class VorlenCanvas : public engine::Behaviour {
public:
    VorlenCanvas() = default;
    VorlenCanvas(const VorlenCanvas& other);

    void SetCanvas(engine::Handle<engine::UI::Canvas> canvas) { m_canvas = std::move(canvas); }
    engine::Handle<engine::UI::Canvas> GetCanvas() const { return m_canvas; }
    void SetSafeAreaRect(engine::Handle<engine::UI::RectTransform> rect) { m_safeAreaRect = std::move(rect); }
    void SetBackgroundImage(engine::Handle<engine::UI::Image> image) { m_backgroundImage = std::move(image); }
    void SetBackgroundSprite(std::shared_ptr<engine::UI::Sprite> sprite) { m_bgSprite = std::move(sprite); }
    void SetUseTopSafeArea(bool value) { m_useTopSafeArea = value; }
    void SetUseBottomSafeArea(bool value) { m_useBottomSafeArea = value; }
    void SetAdjustBottomToBanners(bool value) { m_adjustBottomToBanners = value; }
    void SetAdjustToBannersDynamically(bool value) { m_adjustToBannersDynamically = value; }
    void SetOverrideCanvas(bool value) { m_overrideCanvas = value; }

    // The rectangle being fitted (null before the first frame).
    engine::Handle<engine::UI::RectTransform> GetRect() const { return m_rect; }
    void ApplySafeArea();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool BannerAdjustmentApplies() const;

    engine::Handle<engine::UI::Canvas> m_canvas;
    engine::Handle<engine::UI::RectTransform> m_safeAreaRect;
    engine::Handle<engine::UI::Image> m_backgroundImage;
    std::shared_ptr<engine::UI::Sprite> m_bgSprite;
    bool m_useTopSafeArea = true;
    bool m_useBottomSafeArea = true;
    bool m_adjustBottomToBanners = false;
    bool m_adjustToBannersDynamically = false;
    bool m_overrideCanvas = false;
    engine::Handle<engine::UI::RectTransform> m_rect;
    bool m_subscribed = false;
};

}  // namespace ZUDiru::UI

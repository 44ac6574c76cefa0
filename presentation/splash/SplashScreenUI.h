#pragma once

#include <utility>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"
#include "presentation/popups/PopUpBase.h"

namespace engine::UI {
class CanvasGroup;
class Image;
}  // namespace engine::UI

namespace ZUDiru::UI {

// The splash pop-up: fades its logo over the splash length by its curve
// (the fraction of the splash time to the logo's opacity), then closes. The
// fade runs on real time, so a time scale of 0 cannot hold the start-up.
class SplashScreenUI : public PopUpBase {
public:
    SplashScreenUI();
    SplashScreenUI(const SplashScreenUI&) = default;

    // Starts the fade on itself.
    void InitSplash(float length);
    // The frame-stepped fade; ends by closing the pop-up.
    engine::Task LerpLogoColour(float length);
    void DestroySplash();

    // Template set-up. The logo image takes the opacity in its colour's alpha
    // (times the alpha it was made with); the group, when set, fades the rest of the logo.
    void SetLogo(engine::Handle<engine::UI::Image> logo) { m_logo = std::move(logo); }
    void SetLogoGroup(engine::Handle<engine::UI::CanvasGroup> group) { m_logoGroup = std::move(group); }
    void SetCurve(engine::AnimationCurve curve) { m_curve = std::move(curve); }
    const engine::AnimationCurve& GetCurve() const { return m_curve; }
    // The opacity the fade shows now (0 before it starts).
    float GetOpacity() const { return m_opacity; }

private:
    void ShowOpacity(float opacity, float baseAlpha);

    engine::Handle<engine::UI::Image> m_logo;
    engine::Handle<engine::UI::CanvasGroup> m_logoGroup;
    engine::AnimationCurve m_curve;
    float m_opacity = 0.0f;
};

}  // namespace ZUDiru::UI

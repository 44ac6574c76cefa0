/*
 * Runs the logo fade as a coroutine that sets the opacity from the curve once a frame and closes
 * the pop-up when the time is over.
 */
#include "presentation/splash/SplashScreenUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace ZUDiru::UI {

// In quickly, then held until the end.
SplashScreenUI::SplashScreenUI() : m_curve({{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 1.0f}}) {}

void SplashScreenUI::InitSplash(float length) { StartCoroutine(LerpLogoColour(length)); }

void SplashScreenUI::DestroySplash() { engine::Object::Destroy(gameObject()); }

void SplashScreenUI::ShowOpacity(float opacity, float baseAlpha) {
    m_opacity = opacity;
    if (engine::UI::Image* logo = m_logo.get()) {
        engine::Color colour = logo->color();
        colour.a = baseAlpha * opacity;
        logo->SetColor(colour);
    }
    if (engine::UI::CanvasGroup* group = m_logoGroup.get()) group->SetAlpha(opacity);
}

engine::Task SplashScreenUI::LerpLogoColour(float length) {
    float elapsed = 0.0f;
    const engine::UI::Image* logo = m_logo.get();
    // Read once, before ShowOpacity overwrites it; otherwise the alpha would shrink frame by
    // frame. A base of 0.8 at opacity 0.5 shows 0.4.
    const float baseAlpha = logo ? logo->color().a : 1.0f;
    while (elapsed <= length) {
        // Length 0 avoids the division and shows full opacity for one pass; a negative length
        // skips the loop and closes at once.
        const float fraction = length > 0.0f ? elapsed / length : 1.0f;
        ShowOpacity(std::clamp(m_curve.Evaluate(fraction), 0.0f, 1.0f), baseAlpha);
        // Real time: a paused game (time scale 0) must not stop the start-up here.
        elapsed += engine::Time::unscaledDeltaTime();
        co_await engine::WaitForNextFrame();
    }
    Close(false);
}

}  // namespace ZUDiru::UI

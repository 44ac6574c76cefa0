#pragma once

#include <string>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
namespace UI {
class CanvasGroup;
class RectTransform;
}  // namespace UI
}  // namespace engine

namespace Look {

// The opening and closing motion of a pop-up: while its animator plays the
// opening state the window fades in and grows to full size with a little
// overshoot; while it plays the closing state it fades out and shrinks a
// touch. The animator itself only keeps the time (states without positions).
class PopUpMotion : public engine::Behaviour {
public:
    static constexpr const char* kIntro = "Intro";
    static constexpr const char* kOutro = "Outro";

    PopUpMotion() = default;
    PopUpMotion(const PopUpMotion&) = default;

    // group: fades the whole pop-up; body: the window that grows (may be missing).
    void Setup(engine::Handle<engine::Animator> animator, engine::Handle<engine::UI::CanvasGroup> group,
               engine::Handle<engine::UI::RectTransform> body);
    void SetScaleFrom(float scale) { m_scaleFrom = scale; }
    // Rises into place and sinks away at full size instead of growing and
    // shrinking: for windows of running text, which would rewrap at every size.
    void SetSlides(bool slides) { m_slides = slides; }
    // A part that fades out first on closing, while the rest stays opaque,
    // so nothing of it shows together with what the window uncovers.
    void SetFadesFirst(engine::Handle<engine::UI::CanvasGroup> front) { m_front = std::move(front); }
    // The share of the closing state the front part takes to fade.
    static constexpr float kFrontShare = 0.45f;
    // How far a sliding window travels per unit of the scale it would have lost.
    static constexpr float kSlideTravel = 400.0f;

    // The look at a normalised time of the opening (intro) or closing state.
    static float IntroAlpha(float t);
    static float IntroScale(float t, float from);
    static float OutroAlpha(float t);
    static float OutroScale(float t);

protected:
    void Awake() override;
    void LateUpdate() override { Apply(); }

private:
    void Apply();
    void Show(float alpha, float scale);

    engine::Handle<engine::Animator> m_animator;
    engine::Handle<engine::UI::CanvasGroup> m_group;
    engine::Handle<engine::UI::RectTransform> m_body;
    engine::Handle<engine::UI::CanvasGroup> m_front;
    float m_scaleFrom = 0.82f;
    bool m_slides = false;
    bool m_homeKnown = false;
    engine::Vector2 m_home;
};

}  // namespace Look

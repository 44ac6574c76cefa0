/*
 * Turns the animator's current state and its normalised time into an alpha and a scale, and puts
 * them on the pop-up. Setup, Awake and each LateUpdate go through Apply, which picks the look, and
 * Show, which writes it. With no animator, or in a state other than the two named ones, the window
 * stands fully shown.
 */
#include "presentation/look/PopUpMotion.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/tween/VLEase.h"

namespace Look {

void PopUpMotion::Setup(engine::Handle<engine::Animator> animator, engine::Handle<engine::UI::CanvasGroup> group,
                        engine::Handle<engine::UI::RectTransform> body) {
    m_animator = std::move(animator);
    m_group = std::move(group);
    m_body = std::move(body);
    Apply();
}

// Full at t = 0.4, well before the growing ends.
float PopUpMotion::IntroAlpha(float t) { return std::clamp(t * 2.5f, 0.0f, 1.0f); }

float PopUpMotion::IntroScale(float t, float from) {
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (1.0f - from) * VLGameCore::VLEase::EaseOutBack(t);
}

float PopUpMotion::OutroAlpha(float t) { return 1.0f - std::clamp(t, 0.0f, 1.0f); }

float PopUpMotion::OutroScale(float t) { return 1.0f - 0.08f * std::clamp(t, 0.0f, 1.0f); }

// The first frame is drawn before the behaviour's first LateUpdate: start it at the state's first look.
void PopUpMotion::Awake() { Apply(); }

void PopUpMotion::Apply() {
    const engine::Animator* animator = m_animator.get();
    if (!animator) {
        Show(1.0f, 1.0f);
        return;
    }
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (state.IsName(kIntro)) {
        Show(IntroAlpha(state.normalizedTime), IntroScale(state.normalizedTime, m_scaleFrom));
    } else if (state.IsName(kOutro)) {
        if (engine::UI::CanvasGroup* front = m_front.get()) {
            // The front goes first; then the rest fades over what lies behind.
            const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
            // With a share of 0.45, at t = 0.2 the front is at about 0.56 and the rest still at 1,
            // because OutroAlpha clamps the negative time; at t = 0.725 the front is gone and the
            // rest is at 0.5.
            front->SetAlpha(1.0f - std::clamp(t / kFrontShare, 0.0f, 1.0f));
            Show(OutroAlpha((t - kFrontShare) / (1.0f - kFrontShare)), OutroScale(t));
            return;
        }
        Show(OutroAlpha(state.normalizedTime), OutroScale(state.normalizedTime));
    } else {
        Show(1.0f, 1.0f);
    }
}

void PopUpMotion::Show(float alpha, float scale) {
    if (engine::UI::CanvasGroup* group = m_group.get()) group->SetAlpha(alpha);
    engine::UI::RectTransform* body = m_body.get();
    if (!body) return;
    if (!m_slides) {
        body->transform()->SetLocalScale({scale, scale, 1.0f});
        return;
    }
    if (!m_homeKnown) {
        // Taken once, before the first slide moves the body; reading it again later would add up
        // the shifts.
        m_home = body->anchoredPosition();
        m_homeKnown = true;
    }
    // Setup already applies a look, so a scale may be left from before sliding was switched on.
    body->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // A scale of 0.82 puts the body 72 units below home, and an overshoot above 1 lifts it past
    // home.
    body->SetAnchoredPosition({m_home.x, m_home.y - (1.0f - scale) * kSlideTravel});
}

}  // namespace Look

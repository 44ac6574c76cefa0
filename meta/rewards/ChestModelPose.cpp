/*
 * Reads the animator's layer 0 state and its normalized time, derives scale, squash, drop, sway
 * and lid angle from them, and writes these to the model after the frame's updates. A state's
 * branch overrides the rest pose, and the shared tail applies the result. m_open carries over
 * between frames: the opening sets it and the intro clears it, so the lid stays up in states
 * without a branch of their own.
 */
#include "meta/rewards/ChestModelPose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "meta/rewards/ChestUnlockAnimation.h"

using engine::Vector3;
using engine::tween::Ease;
using engine::tween::Evaluate;

namespace {

constexpr float kLidOpen = 112.0f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// The part of [from, to] that t has covered, 0..1.
float Span(float t, float from, float to) { return Clamp01((t - from) / (to - from)); }

}  // namespace

void ChestModelPose::LateUpdate() {
    engine::Animator* animator = m_animator.get();
    engine::Transform* model = m_parts.model.get();
    if (!animator || !model) return;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const float t = state.normalizedTime;
    float scale = 1.0f, squashY = 1.0f, drop = 0.0f, sway = 0.0f, lid = m_open ? kLidOpen : 0.0f;

    if (state.IsName(ChestUnlockAnimation::ANIM_ANIM_CHEST_INTRO)) {
        m_open = false;
        const float fall = Span(t, 0.0f, 0.55f);
        drop = 2.2f * (1.0f - Evaluate(Ease::InQuad, fall));
        scale = 0.6f + 0.4f * Evaluate(Ease::OutBack, Span(t, 0.0f, 0.7f));
        // A bump as it lands.
        const float land = Span(t, 0.55f, 1.0f);
        // The last factor damps the bump: halfway through the landing squashY is 1 - 0.18 * 1 *
        // 0.5 = 0.91, and it is back at 1 by the end.
        squashY = 1.0f - 0.18f * std::sin(land * 3.14159f) * (1.0f - land);
        lid = 0.0f;
    } else if (state.IsName(ChestUnlockAnimation::ANIM_ANIM_CHEST_KNOCKING)) {
        // Two knocks per pass, then a rest.
        const float pass = t - std::floor(t);
        // One full sine over the first half of the pass. The lid lifts on its positive part, up to
        // 9 degrees at pass 0.125, while the sway swings both ways.
        const float knock = pass < 0.5f ? std::sin(Span(pass, 0.0f, 0.5f) * 3.14159f * 2.0f) : 0.0f;
        lid = 9.0f * std::max(0.0f, knock);
        sway = 0.05f * knock;
        squashY = 1.0f + 0.03f * std::fabs(knock);
    } else if (state.IsName(ChestUnlockAnimation::ANIM_ANIM_CHEST_OPEN)) {
        const float squash = Span(t, 0.0f, 0.3f);
        squashY = 1.0f - 0.16f * std::sin(squash * 3.14159f);
        scale = 1.0f + 0.08f * Span(t, 0.3f, 0.6f);
        lid = kLidOpen * Evaluate(Ease::OutBack, Span(t, 0.3f, 0.65f));
        if (t >= 0.3f) m_open = true;
    } else if (state.IsName(ChestUnlockAnimation::ANIM_ANIM_CHEST_OUTRO)) {
        lid = kLidOpen;
        // InBack dips below zero first, so the chest swells past 1.08 before it shrinks to 0.
        scale = 1.08f * (1.0f - Evaluate(Ease::InBack, Clamp01(t)));
    } else if (m_open) {
        scale = 1.08f;
    }

    scale = std::max(0.0f, scale);
    // Widens x as y flattens: squashY 0.84 gives x about 1.09. The 0.2 floor keeps the divisor
    // away from zero.
    model->SetLocalScale({scale / std::sqrt(std::max(0.2f, squashY)), scale * squashY, scale});
    model->SetLocalPosition({sway, drop, 0.0f});
    m_lidAngle = lid;
    if (engine::Transform* lidTransform = m_parts.lid.get()) lidTransform->SetLocalEulerAngles({lid, 0.0f, 0.0f});
    // The 20 degree threshold lies above the 9 degree knocks, so knocking does not light the glow.
    if (engine::Transform* glow = m_parts.glow.get()) glow->gameObject()->SetActive(lid > 20.0f);
}

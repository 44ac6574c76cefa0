/*
 * Starts the intro and outro states on a list of animators and tells the caller when the outro's
 * wait is over. Start plays the intro by itself; the outro is asked for by the owner of the view,
 * whose callback runs from a delayed coroutine on this component.
 */
#include "gameplay/hud/ScreenAnimator.h"

#include <algorithm>
#include <utility>

#include "core/debug/Debugger.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "presentation/tween/CoroutineUtils.h"

namespace {

// An animator that can play a state: alive, on an active object, with that state.
bool CanPlay(engine::Animator* animator, const char* state) {
    // The order matters: the pointer and the controller are checked before the state is looked up
    // on layer 0.
    if (!animator || !animator->hasController() || !animator->isActiveAndEnabled()) return false;
    return animator->HasState(0, engine::Animator::StringToHash(state));
}

}  // namespace

ScreenAnimator::ScreenAnimator(const ScreenAnimator& other) : engine::Behaviour(other), m_animators(other.m_animators) {}

void ScreenAnimator::AddAnimator(engine::Handle<engine::Animator> animator) {
    if (animator) m_animators.push_back(std::move(animator));
}

void ScreenAnimator::Start() { PlayIntroAnimations(); }

void ScreenAnimator::PlayIntroAnimations() {
    for (const auto& handle : m_animators)
        if (engine::Animator* animator = handle.get(); CanPlay(animator, ANIM_IN)) animator->Play(ANIM_IN, 0, 0.0f);
}

void ScreenAnimator::PlayOutroAnimations(std::function<void()> callback) {
    float longest = 0.0f;
    for (const auto& handle : m_animators) {
        engine::Animator* animator = handle.get();
        // An animator with a controller adds to the wait even if it has no "Out" state to play.
        if (!animator || !animator->hasController()) continue;
        // The length of what plays now decides the wait, as the view was drawn to.
        longest = std::max(longest, animator->GetCurrentAnimatorStateInfo(0).length);
        if (CanPlay(animator, ANIM_OUT)) animator->Play(ANIM_OUT, 0, 0.0f);
    }
    // A new outro cancels a wait still running, and the callback of the earlier call is dropped
    // with it.
    if (m_outro.IsRunning()) StopCoroutine(m_outro);
    // Playing lengths of 0.3 and 0.5 seconds give a wait of 0.5; with no usable animator it is 0.
    m_outro = StartCoroutine(VLGameCore::CoroutineUtils::Delay(longest, [callback = std::move(callback)] {
        if (!callback) return;
        try {
            callback();
        } catch (...) {
            ZUDiru::Debugging::Debugger::Error("ScreenAnimator: the outro callback failed");
        }
    }));
}

/*
 * Follows a play through two indices into the state list: PlayAnimation sets the incoming one, and
 * Update makes it the active one once the animator reports that state's hash. Update then watches
 * the active state until it ends and runs the finished callback, while LateUpdate adjusts the
 * position the animator wrote for states flagged as relative or override. PlayAnimation needs an
 * enabled animator on an active object, so it has to come after OnEnable has switched the animator
 * on.
 */
#include "presentation/popups/UIAnimator.h"

#include <exception>
#include <utility>

#include "core/debug/Debugger.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "core/debug/Guarded.h"

namespace ZUDiru::UI {

using Debugging::Debugger;

// Worked out on first use and then cached, so code that changes a name through GetAnimationList
// must also put the hash back to -1.
int32_t UIAnimator::UIAnimState::GetAnimationNameHash() {
    if (animationNameHash == -1) animationNameHash = engine::Animator::StringToHash(animationName);
    return animationNameHash;
}

UIAnimator::UIAnimator(const UIAnimator& other)
    : BaseBehaviour(other),
      m_animStates(other.m_animStates),
      m_animator(other.m_animator),
      m_useFirstFrameHack(other.m_useFirstFrameHack),
      m_continueAnimationOnEnable(other.m_continueAnimationOnEnable),
      m_turnOnAnimatorOnEnable(other.m_turnOnAnimatorOnEnable) {}

void UIAnimator::Awake() {
    if (!m_animator) m_animator = GetComponent<engine::Animator>();
}

void UIAnimator::Start() {
    if (!m_useFirstFrameHack) return;
    // Steps the animator by 0.02 at once, without waiting for its next regular advance.
    if (engine::Animator* animator = GetAnimator().get()) animator->Update(0.02f);
}

void UIAnimator::OnEnable() {
    engine::Animator* animator = GetAnimator().get();
    if (!animator) return;
    // The flag is written either way: when false, the animator is switched off here and
    // PlayAnimation refuses until something enables it.
    animator->SetEnabled(m_turnOnAnimatorOnEnable);
    // Picks up at the normalised time Update last stored, so a state disabled at 0.4 goes on from
    // 0.4.
    if (UIAnimState* active = StateAt(m_activeUIAnimState); active && m_continueAnimationOnEnable)
        animator->Play(active->animationName, m_layer, m_currentClipTime);
}

void UIAnimator::OnDisable() {
    if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
}

engine::Handle<engine::Animator> UIAnimator::GetAnimator() {
    if (!m_animator) m_animator = GetComponent<engine::Animator>();
    return m_animator;
}

void UIAnimator::SetAnimator(engine::Handle<engine::Animator> animator) { m_animator = std::move(animator); }

// The checks come before any play is recorded, so a refused call leaves the running play and its
// callback as they were.
bool UIAnimator::PlayAnimation(const std::string& animationName, Callback animationFinishedCallback, float startTime,
                               bool checkIsPlaying, float crossFadeTime, int32_t layer) {
    const std::string trying = "Trying to play animation: " + animationName;
    engine::Animator* animator = GetAnimator().get();
    if (!animator || !animator->enabled()) {
        Debugger::Error(trying + ", but animator is disabled");
        return false;
    }
    if (checkIsPlaying && animator->GetCurrentAnimatorStateInfo(layer).IsName(animationName)) {
        Debugger::Error(trying + ", but it is alreay playing");
        return false;
    }
    const engine::GameObject* object = gameObject();
    // The animator may have been set from another object, so its own object is checked as well.
    if (!object->activeSelf() || !object->activeInHierarchy() || !animator->gameObject()->activeInHierarchy()) {
        Debugger::Error(trying + ", but the object is not active");
        return false;
    }
    int32_t index = -1;
    for (size_t i = 0; i < m_animStates.size(); ++i) {
        if (m_animStates[i].animationName == animationName) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    // The one refusal that logs nothing.
    if (index < 0) return false;

    // A play of a state the animator lacks would wait for ever for it to start.
    UIAnimState& state = m_animStates[static_cast<size_t>(index)];
    const int32_t hash = state.GetAnimationNameHash();
    int32_t playedLayer = -1;
    // A negative layer means the first layer that has the state: asked with -1 for a state found
    // only on layer 1, this gives 1. Update needs that real layer to read the state's progress.
    if (layer >= 0) {
        if (animator->HasState(layer, hash)) playedLayer = layer;
    } else {
        for (int32_t at = 0; at < animator->layerCount() && playedLayer < 0; ++at)
            if (animator->HasState(at, hash)) playedLayer = at;
    }
    if (playedLayer < 0) {
        Debugger::Error(trying + ", but the animator has no such state");
        return false;
    }

    // Held back until the new play is set up, because it may itself call PlayAnimation, and the
    // lines below would overwrite what that call stored.
    Callback replaced = std::move(m_animFinishedCallback);
    m_animFinishedCallback = std::move(animationFinishedCallback);
    m_incomingUIAnimState = index;
    // Taken before the state is played, so it is where the object stood and not a pose from the
    // new curve.
    m_startPosition = animator->transform()->localPosition();
    m_layer = playedLayer;
    m_isRelativePosition = state.isPositionRelative;
    m_isOverrideFirstPosition = state.overrideFirstPosition;
    if (crossFadeTime > 0.0f) animator->CrossFade(animationName, crossFadeTime);
    else animator->Play(animationName, layer, startTime);
    // Until MakeActive sets this, LateUpdate keeps an override state at its start position.
    m_animStarted = false;
    m_currentClipTime = 0.0f;
    // The replaced play will never be seen to finish: its caller is told now.
    if (replaced) RunCallback(std::move(replaced));
    return true;
}

void UIAnimator::Update() {
    engine::Animator* animator = GetAnimator().get();
    if (!animator) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(m_layer);
    m_currentClipTime = info.normalizedTime;

    // Until the played state is seen, the state it replaces neither finishes
    // (its callback has been handed on) nor is replaced by another.
    if (UIAnimState* incoming = StateAt(m_incomingUIAnimState)) {
        if (info.shortNameHash == incoming->GetAnimationNameHash()) {
            const int32_t index = m_incomingUIAnimState;
            m_incomingUIAnimState = -1;
            MakeActive(index);
        }
        // Finishing is not checked in the update that sees the state entered, so even a state
        // without a clip finishes in the next update at the earliest.
        return;
    }

    // Starts out true, so nothing is reported as finished before a first state has become active.
    if (!m_activeAnimHasFinished) {
        UIAnimState* active = StateAt(m_activeUIAnimState);
        const int32_t activeHash = active ? active->GetAnimationNameHash() : -1;
        // A state without a clip has nothing to play: it is done at once.
        const std::vector<engine::AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(m_layer);
        const bool noClip = clips.empty() || clips[0].clip.length <= engine::Mathf::Epsilon;
        if (noClip || info.shortNameHash != activeHash || info.normalizedTime >= 1.0f) {
            m_activeAnimHasFinished = true;
            AnimationFinished();
            // The callback may have played another state.
            if (m_incomingUIAnimState >= 0) return;
        }
    }

    // Follows the animator's own transitions: when it moves from a listed "Intro" to a listed
    // "Idle", Intro finishes above because it was left, and Idle becomes active in the same
    // update. A state that is not in the list leaves the active index unchanged.
    UIAnimState* active = StateAt(m_activeUIAnimState);
    const int32_t activeHash = active ? active->GetAnimationNameHash() : -1;
    if (info.shortNameHash != activeHash) {
        const int32_t entered = IndexOfHash(info.shortNameHash);
        if (entered >= 0) MakeActive(entered);
    }
}

void UIAnimator::LateUpdate() {
    if (!m_isRelativePosition && !m_isOverrideFirstPosition) return;
    engine::Animator* animator = m_animator.get();
    // Only a pose the animator wrote this frame is taken; adding to our own
    // result of an earlier frame would make the object drift.
    if (!animator || !animator->isActiveAndEnabled() || !animator->hasController() ||
        !animator->lastAdvanceWrotePosition())
        return;
    engine::Transform* moved = animator->transform();
    const engine::Vector3 animated = moved->localPosition();
    if (m_isRelativePosition) {
        // A start of (100, 0, 0) and a curve value of (0, -20, 0) give (100, -20, 0).
        moved->SetLocalPosition(animated + m_startPosition);
        return;
    }
    const float t = m_animStarted
                        ? engine::Mathf::Clamp01(animator->GetCurrentAnimatorStateInfo(m_layer).normalizedTime)
                        : 0.0f;
    // From x = 100 with the curve at 300, t = 0.25 gives 150; at t = 1 the object is exactly on
    // the curve.
    moved->SetLocalPosition(m_startPosition + (animated - m_startPosition) * t);
}

// Also used for states entered by a transition, which take on their own position flags but keep
// the start position of the last PlayAnimation call.
void UIAnimator::MakeActive(int32_t index) {
    UIAnimState* state = StateAt(index);
    if (!state) return;
    m_activeUIAnimState = index;
    m_activeAnimHasFinished = false;
    m_animStarted = true;
    m_isRelativePosition = state->isPositionRelative;
    m_isOverrideFirstPosition = state->overrideFirstPosition;
}

void UIAnimator::AnimationFinished() {
    Callback callback = std::move(m_animFinishedCallback);
    // Emptied before the callback runs, so a play started from inside it can store its own
    // callback without losing it afterwards.
    m_animFinishedCallback = {};
    RunCallback(std::move(callback));
}

void UIAnimator::RunCallback(Callback callback) {
    if (callback) ZUDiru::Debugging::RunGuarded("UIAnimator: an animation finished callback failed", callback);
}

bool UIAnimator::HasAnimationStateWithName(const std::string& animationName) const {
    for (const UIAnimState& state : m_animStates)
        if (state.animationName == animationName) return true;
    return false;
}

UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationName(const std::string& animationName) {
    for (UIAnimState& state : m_animStates)
        if (state.animationName == animationName) return &state;
    return nullptr;
}

UIAnimator::UIAnimState* UIAnimator::GetAnimStateFromAnimationNameHash(int32_t hash) {
    return StateAt(IndexOfHash(hash));
}

// Not const, because comparing fills in hashes that are not cached yet.
int32_t UIAnimator::IndexOfHash(int32_t hash) {
    for (size_t i = 0; i < m_animStates.size(); ++i)
        if (m_animStates[i].GetAnimationNameHash() == hash) return static_cast<int32_t>(i);
    return -1;
}

UIAnimator::UIAnimState* UIAnimator::StateAt(int32_t index) {
    // A stored index can outlast its entry if the list is shortened through GetAnimationList, so
    // it is checked on each use.
    if (index < 0 || index >= static_cast<int32_t>(m_animStates.size())) return nullptr;
    return &m_animStates[static_cast<size_t>(index)];
}

void UIAnimator::AddState(const std::string& animationName) { AddState(animationName, false, false); }

void UIAnimator::AddState(const std::string& animationName, bool isPositionRelative, bool overrideFirstPosition) {
    // An existing state keeps its flags, even if this call passes different ones.
    if (HasAnimationStateWithName(animationName)) return;
    UIAnimState state;
    state.animationName = animationName;
    state.isPositionRelative = isPositionRelative;
    state.overrideFirstPosition = overrideFirstPosition;
    m_animStates.push_back(std::move(state));
}

void UIAnimator::ChangeAnimaState(int32_t index, const std::string& animationName) {
    UIAnimState* state = StateAt(index);
    if (!state) return;
    state->animationName = animationName;
    // Without this, lookups by hash would go on matching the old name.
    state->animationNameHash = -1;
}

std::string UIAnimator::GetCurrentAnim() const {
    // Checks the range itself because StateAt is not const.
    if (m_activeUIAnimState < 0 || m_activeUIAnimState >= static_cast<int32_t>(m_animStates.size())) return "";
    return m_animStates[static_cast<size_t>(m_activeUIAnimState)].animationName;
}

std::string UIAnimator::GetIncomingAnim() const {
    if (m_incomingUIAnimState < 0 || m_incomingUIAnimState >= static_cast<int32_t>(m_animStates.size())) return "";
    return m_animStates[static_cast<size_t>(m_incomingUIAnimState)].animationName;
}

void UIAnimator::SetAnimatorSpeed(float speed) {
    if (engine::Animator* animator = GetAnimator().get()) animator->SetSpeed(speed);
}

// PlayAnimation refuses from here on until the animator is enabled again, as OnEnable does when
// its flag is set.
void UIAnimator::StopAnimator() {
    if (engine::Animator* animator = GetAnimator().get()) animator->SetEnabled(false);
}

}  // namespace ZUDiru::UI

/*
 * Starts named animator states per layer and reports once when each play is over. Play validates
 * the request and Begin records it as pending; LateUpdate then compares each watched layer with
 * what the animator shows, moves the record from pending to active through Enter, and ends it
 * through AnimationFinished. Layer records outlive their play, while the list of active keys holds
 * only the layers still being watched. Callbacks may start new plays, so the code finishes its own
 * bookkeeping before running one.
 */
#include "presentation/animation/AnimatorHelper.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using ZUDiru::Debugging::Debugger;

namespace {

// Exceptions end here, so one failing callback cannot keep LateUpdate from checking the remaining
// layers.
void RunCallback(const AnimatorHelper::AnimationCallback& callback, const std::string& where) {
    try {
        callback();
    } catch (const std::exception& e) {
        Debugger::Error("Animation finished callback on " + where + " failed: " + e.what());
    } catch (...) {
        Debugger::Error("Animation finished callback on " + where + " failed.");
    }
}

}  // namespace

int32_t AnimatorHelper::AnimationHelperState::GetHash() {
    // -1 marks a hash not computed yet; the result is cached until the name changes.
    if (animationNameHash == -1) animationNameHash = engine::Animator::StringToHash(animationName);
    return animationNameHash;
}

// Only the settings, the animator and the state list are copied. Layer records, active keys and
// callbacks are left out, so a copy starts with no play in progress and cannot report the
// original's.
AnimatorHelper::AnimatorHelper(const AnimatorHelper& other)
    : engine::Behaviour(other),
      m_continueAnimationOnEnable(other.m_continueAnimationOnEnable),
      m_turnOnAnimatorOnEnable(other.m_turnOnAnimatorOnEnable),
      m_animator(other.m_animator),
      m_animStates(other.m_animStates) {}

// ---- playing -------------------------------------------------------------------

bool AnimatorHelper::Play(const std::string& animationName, AnimationCallback onFinished, float startTime,
                          bool checkIsPlaying, float crossFadeTime, int32_t layer) {
    // A refusal returns false without calling onFinished, and a play already running on the layer
    // goes on untouched, because nothing is changed before Begin.
    const std::string prefix = "Trying to play animation: " + animationName;
    engine::Animator* animator = GetAnimator();
    if (!animator) {
        Debugger::Error(prefix + ", but there is no animator");
        return false;
    }
    if (!animator->enabled()) {
        Debugger::Error(prefix + ", but animator is disabled");
        return false;
    }
    // This looks at the state the animator shows now, so a play that was requested but not entered
    // yet does not count as playing.
    if (checkIsPlaying && animator->GetCurrentAnimatorStateInfo(layer).IsName(animationName)) {
        Debugger::Error(prefix + ", but it is alreay playing");
        return false;
    }
    engine::GameObject* object = gameObject();
    if (!object->activeSelf() || !object->activeInHierarchy()) {
        Debugger::Error(prefix + ", but the game object " + object->name() + " is not active");
        return false;
    }
    // Two separate conditions: the name must be in this helper's list, and the controller must
    // have the state on that layer.
    AnimationHelperState* state = FindState(animationName);
    if (!state) return false;
    if (!animator->HasState(layer, state->GetHash())) {
        Debugger::Error(prefix + " on " + object->name() +
                        ", but it doesn't exist. Have you edited the controller outside of the object?");
        return false;
    }
    Begin(state, std::move(onFinished), startTime, crossFadeTime, layer);
    return true;
}

void AnimatorHelper::Begin(const AnimationHelperState* state, AnimationCallback onFinished, float startTime,
                           float crossFadeTime, int32_t layer) {
    // With no state there is nothing to wait for, so the callback runs at once.
    if (!state) {
        if (onFinished) RunCallback(onFinished, name());
        return;
    }
    // Taken out before the record is overwritten, and run last: it may begin another play on this
    // layer, which must then replace the new one and not be overwritten by it.
    AnimationCallback replaced;
    if (auto running = m_animatorLayerDatas.find(layer); running != m_animatorLayerDatas.end())
        replaced = std::move(running->second.animationCompleteCallback);
    LayerData data;
    // A copy, so SetStates can rebuild the list while this play runs.
    data.nextAnimationState = *state;
    data.animationCompleteCallback = std::move(onFinished);
    data.startTime = startTime;
    // Lets CheckLayer tell a request the animator has not reached yet from one it has dropped.
    data.requestFrame = engine::Time::frameCount();
    m_animatorLayerDatas[layer] = std::move(data);
    // A layer is listed once, however often it is restarted.
    if (std::find(m_activeKeys.begin(), m_activeKeys.end(), layer) == m_activeKeys.end()) m_activeKeys.push_back(layer);

    engine::Animator* animator = GetAnimator();
    const int32_t hash = m_animatorLayerDatas[layer].nextAnimationState->GetHash();
    // A fade time of 0 or less cuts straight to the state.
    if (crossFadeTime > 0.0f) animator->CrossFade(hash, crossFadeTime, layer, startTime);
    else animator->Play(hash, layer, startTime);
    // The replaced play will never be seen to finish: its caller is told now, once.
    if (replaced) RunCallback(replaced, name());
}

void AnimatorHelper::Enter(LayerData& data, const AnimationHelperState& state) {
    // The copy has to come before the reset below: CheckLayer passes the pending state of this
    // same record, so resetting first would leave the reference dangling.
    data.activeAnimationState = state;
    data.animationFinished = false;
    data.animationStarted = true;
    data.nextAnimationState.reset();
    data.currentlClipTime = data.startTime;
}

void AnimatorHelper::AnimationFinished(int32_t layer) {
    // Removed before the callback runs, so a play begun inside it can list the layer again.
    std::erase(m_activeKeys, layer);
    auto it = m_animatorLayerDatas.find(layer);
    if (it == m_animatorLayerDatas.end() || !it->second.animationCompleteCallback) return;
    AnimationCallback callback = std::move(it->second.animationCompleteCallback);
    // Cleared before the call as well. Otherwise a Begin inside the callback would find it in the
    // record, take it for a replaced play and run it a second time.
    it->second.animationCompleteCallback = nullptr;
    RunCallback(callback, name());
}

// ---- per frame -------------------------------------------------------------------

void AnimatorHelper::LateUpdate() {
    if (!GetAnimator()) return;
    // A callback may start or end plays: walk a copy and skip layers ended meanwhile.
    const std::vector<int32_t> layers = m_activeKeys;
    for (int32_t layer : layers) {
        if (std::find(m_activeKeys.begin(), m_activeKeys.end(), layer) == m_activeKeys.end()) continue;
        CheckLayer(layer);
    }
}

void AnimatorHelper::CheckLayer(int32_t layer) {
    engine::Animator* animator = GetAnimator();
    auto it = m_animatorLayerDatas.find(layer);
    if (!animator || it == m_animatorLayerDatas.end()) {
        // Without an animator or a record there is nothing to follow, so the layer is no longer
        // watched.
        std::erase(m_activeKeys, layer);
        return;
    }
    LayerData& data = it->second;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
    // Saved on each check so that OnEnable can resume from here.
    data.currentlClipTime = info.normalizedTime;

    if (data.nextAnimationState) {
        const int32_t nextHash = data.nextAnimationState->GetHash();
        if (info.shortNameHash == nextHash) {
            Enter(data, *data.nextAnimationState);
            // The end is first tested on a later check, so even a state of length 0 is active for
            // one check before it finishes.
            return;
        }
        // Not entered yet: the animator takes a request at its next advance,
        // and a cross-fade shows the state it leaves until the fade is over.
        const bool fadingIn =
            animator->IsInTransition(layer) && animator->GetNextAnimatorStateInfo(layer).shortNameHash == nextHash;
        // A request from frame 100 can be judged dropped from frame 101 on. While the animator is
        // off it takes no requests, so the play waits however many frames pass.
        const bool requestTaken = animator->isActiveAndEnabled() && engine::Time::frameCount() > data.requestFrame;
        if (fadingIn || !requestTaken) return;
        // The animator went elsewhere before showing the state (another
        // request, or a state without a clip left in the same advance): the
        // play is over, so it ends below rather than waiting for ever.
        data.nextAnimationState.reset();
    }

    bool finishedNow = false;
    // -1 stands for no active state. After a dropped request it differs from the hash the animator
    // shows, which ends the play below.
    const int32_t activeHash = data.activeAnimationState ? data.activeAnimationState->GetHash() : -1;
    if (!data.animationFinished) {
        // A state without a clip reports no clip at all: it counts as one of length 0.
        const std::vector<engine::AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(layer);
        // Only the first clip is measured; the empty test comes first and guards the index.
        const bool noLength = clips.empty() || clips[0].clip.length <= std::numeric_limits<float>::denorm_min();
        // Three ways to end: nothing to play, the animator has moved to another state, or one full
        // pass is done. A normalized time of 0.99 waits for another check; 1.0 ends it.
        if (noLength || info.shortNameHash != activeHash || info.normalizedTime >= 1.0f) {
            // Set before the callback: a play begun inside it replaces the record, and writing the
            // flag afterwards would mark the new play as finished.
            data.animationFinished = true;
            finishedNow = true;
            AnimationFinished(layer);  // may replace the record: do not touch data after it
        }
    }
    // The tests read locals only, since after the callback data may already describe another play.
    if (!finishedNow && info.shortNameHash != activeHash) {
        if (const AnimationHelperState* entered = GetAnimStateFromAnimationNameHash(info.shortNameHash))
            Enter(data, *entered);
    }
}

void AnimatorHelper::Awake() {
    // An animator assigned earlier is kept.
    if (!m_animator) m_animator = GetComponent<engine::Animator>();
}

void AnimatorHelper::OnEnable() {
    engine::Animator* animator = GetAnimator();
    if (!animator) return;
    // The flag is applied both ways: when it is false, the animator is switched off here.
    animator->SetEnabled(m_turnOnAnimatorOnEnable);
    if (!m_continueAnimationOnEnable) return;
    for (auto& [layer, data] : m_animatorLayerDatas) {
        if (data.activeAnimationState) {
            // Resumes at the last time seen: a state left at 0.4 starts again at 0.4. Ended plays
            // keep their record, so their layers are put back too.
            animator->Play(data.activeAnimationState->GetHash(), layer, data.currentlClipTime);
        } else if (data.nextAnimationState) {
            // Never entered: it starts where it was asked to.
            animator->Play(data.nextAnimationState->GetHash(), layer, data.startTime);
            // The wait restarts now. A request from frame 100 with the object enabled again in
            // frame 250 would otherwise look dropped before the animator had a chance to take it.
            data.requestFrame = engine::Time::frameCount();
        }
    }
}

void AnimatorHelper::OnDisable() {
    // Uses only the animator already known, so disabling does not look up a component.
    if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
}

// ---- states -------------------------------------------------------------------------

void AnimatorHelper::SetStates(const std::vector<std::string>& names) {
    // Pointers handed out by the state lookups end here; running plays hold copies and are not
    // affected.
    m_animStates.clear();
    m_animStates.reserve(names.size());
    for (const std::string& n : names) {
        AnimationHelperState state(n);
        state.GetHash();
        m_animStates.push_back(std::move(state));
    }
}

void AnimatorHelper::ChangeAnimaState(int32_t index, const std::string& name) {
    if (index < 0 || index >= static_cast<int32_t>(m_animStates.size())) {
        Debugger::Error("AnimatorHelper on " + this->name() + " has no state at index " + std::to_string(index));
        return;
    }
    m_animStates[index].animationName = name;
    // Forces a new hash. Without this, the renamed entry would still play the old state.
    m_animStates[index].animationNameHash = -1;
}

bool AnimatorHelper::HasAnimationStateWithName(std::string_view name) const {
    return GetAnimStateFromAnimationName(name) != nullptr;
}

const AnimatorHelper::AnimationHelperState* AnimatorHelper::GetAnimStateFromAnimationName(std::string_view name) const {
    // If names repeat, the first entry wins. The pointer is into the list and lasts until
    // SetStates.
    for (const AnimationHelperState& s : m_animStates)
        if (s.animationName == name) return &s;
    return nullptr;
}

// Not const because Play calls GetHash on the result, which may write the cached hash.
AnimatorHelper::AnimationHelperState* AnimatorHelper::FindState(std::string_view name) {
    for (AnimationHelperState& s : m_animStates)
        if (s.animationName == name) return &s;
    return nullptr;
}

const AnimatorHelper::AnimationHelperState* AnimatorHelper::GetAnimStateFromAnimationNameHash(int32_t hash) {
    for (AnimationHelperState& s : m_animStates)
        if (s.GetHash() == hash) return &s;
    return nullptr;
}

// ---- queries and the animator ------------------------------------------------------

std::string AnimatorHelper::GetCurrentStateName(int32_t layer) const {
    auto it = m_animatorLayerDatas.find(layer);
    // Empty until the requested state is entered. After the play ends it still gives that state's
    // name, since the record stays.
    if (it == m_animatorLayerDatas.end() || !it->second.activeAnimationState) return "";
    return it->second.activeAnimationState->animationName;
}

float AnimatorHelper::GetCurrentStateNormalisedTime(int32_t layer) const {
    // Being const, this cannot store a component it finds, as GetAnimator does, so it looks again
    // on each call until one is set.
    engine::Animator* animator = m_animator ? m_animator.get() : GetComponent<engine::Animator>().get();
    return animator ? animator->GetCurrentAnimatorStateInfo(layer).normalizedTime : 0.0f;
}

const AnimatorHelper::LayerData* AnimatorHelper::GetLayerData(int32_t layer) const {
    auto it = m_animatorLayerDatas.find(layer);
    return it == m_animatorLayerDatas.end() ? nullptr : &it->second;
}

bool AnimatorHelper::IsLayerActive(int32_t layer) const {
    // True from Begin until the play ends, including the wait before the state is entered.
    return std::find(m_activeKeys.begin(), m_activeKeys.end(), layer) != m_activeKeys.end();
}

void AnimatorHelper::SetAnimator(engine::Animator* animator) { m_animator = animator; }

engine::Animator* AnimatorHelper::GetAnimator() {
    // The lookup is repeated while none is found, so an animator added later is picked up.
    if (!m_animator && gameObject()) m_animator = GetComponent<engine::Animator>();
    return m_animator.get();
}

void AnimatorHelper::SetAnimatorSpeed(float speed) {
    if (engine::Animator* animator = GetAnimator()) animator->SetSpeed(speed);
}

void AnimatorHelper::StopAnimator() {
    // This neither ends the plays nor runs their callbacks; the layers stay on the watch list.
    if (engine::Animator* animator = GetAnimator()) animator->SetEnabled(false);
}

void AnimatorHelper::SetBool(std::string_view key, bool value) {
    // Without an animator the value is dropped, not kept for later; the other parameter setters do
    // the same.
    if (engine::Animator* animator = GetAnimator()) animator->SetBool(key, value);
}

void AnimatorHelper::SetInt(std::string_view key, int32_t value) {
    if (engine::Animator* animator = GetAnimator()) animator->SetInteger(key, value);
}

void AnimatorHelper::SetFloat(std::string_view key, float value) {
    if (engine::Animator* animator = GetAnimator()) animator->SetFloat(key, value);
}

void AnimatorHelper::SetTrigger(std::string_view key) {
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger(key);
}

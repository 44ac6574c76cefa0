#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/utils/BaseBehaviour.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
}

namespace ZUDiru::UI {

// Plays named states of the engine animator on its object and tells the
// caller when a state has finished. It also follows the states the animator
// enters by its own transitions, and can make a state's position curve start
// from where the object stood when the state was played:
// - relative: the curve is an offset added to that position;
// - override first position: the object goes from that position to the
//   curve's position over the state's play.
//
// A state counts as finished when its normalised time reaches 1, when the
// animator has left it, or when it has no clip (length 0). A finished
// callback runs at most once; a newer play replaces an older one, and the
// older play's callback (if it has not run yet) runs as soon as the newer
// play is set up, so no caller waits for a play that will never finish.
class UIAnimator : public Utils::BaseBehaviour {
public:
    struct UIAnimState {
        std::string animationName;
        bool isPositionRelative = false;
        bool overrideFirstPosition = false;
        // -1 until first needed.
        int32_t animationNameHash = -1;

        int32_t GetAnimationNameHash();
    };
    using Callback = std::function<void()>;

    UIAnimator() = default;
    // The copy keeps the set-up (states, animator, flags), not what is playing.
    UIAnimator(const UIAnimator& other);

    // Plays a known state: from startTime (normalised) on the layer, or as a
    // cross-fade over crossFadeTime (normalised) when above 0. False, with the
    // callback never called, when refused: no or disabled animator, the state
    // already playing (with checkIsPlaying), the object inactive, the state
    // unknown here or to the animator.
    bool PlayAnimation(const std::string& animationName, Callback animationFinishedCallback = {},
                       float startTime = 0.0f, bool checkIsPlaying = false, float crossFadeTime = 0.0f,
                       int32_t layer = 0);

    bool HasAnimationStateWithName(const std::string& animationName) const;
    // The first state in list order that matches, else null. Valid until the list changes.
    UIAnimState* GetAnimStateFromAnimationName(const std::string& animationName);
    UIAnimState* GetAnimStateFromAnimationNameHash(int32_t hash);
    // Appends a state of that name unless one exists.
    void AddState(const std::string& animationName);
    void AddState(const std::string& animationName, bool isPositionRelative, bool overrideFirstPosition);
    // Renames the state at the index (nothing outside the list).
    void ChangeAnimaState(int32_t index, const std::string& animationName);
    std::vector<UIAnimState>& GetAnimationList() { return m_animStates; }
    // The active state's name; "" when none.
    std::string GetCurrentAnim() const;
    void SetAnimator(engine::Handle<engine::Animator> animator);
    // The engine animator: the one set, else the one on the object.
    engine::Handle<engine::Animator> GetAnimator();
    // Runs and clears the finished callback.
    void AnimationFinished();
    void SetAnimatorSpeed(float speed);
    // Switches the engine animator off.
    void StopAnimator();

    // Set-up of the template.
    void SetUseFirstFrameHack(bool value) { m_useFirstFrameHack = value; }
    void SetContinueAnimationOnEnable(bool value) { m_continueAnimationOnEnable = value; }
    void SetTurnOnAnimatorOnEnable(bool value) { m_turnOnAnimatorOnEnable = value; }

    bool activeAnimHasFinished() const { return m_activeAnimHasFinished; }
    bool animStarted() const { return m_animStarted; }
    float currentClipTime() const { return m_currentClipTime; }
    engine::Vector3 startPosition() const { return m_startPosition; }
    // The state a play waits to see entered, "" when none.
    std::string GetIncomingAnim() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    UIAnimState* StateAt(int32_t index);
    int32_t IndexOfHash(int32_t hash);
    void MakeActive(int32_t index);
    void RunCallback(Callback callback);

    std::vector<UIAnimState> m_animStates;
    engine::Handle<engine::Animator> m_animator;
    bool m_useFirstFrameHack = false;
    bool m_continueAnimationOnEnable = true;
    bool m_turnOnAnimatorOnEnable = true;

    engine::Vector3 m_startPosition;
    bool m_animStarted = false;
    Callback m_animFinishedCallback;
    // Indices into m_animStates; -1 for none.
    int32_t m_activeUIAnimState = -1;
    int32_t m_incomingUIAnimState = -1;
    bool m_activeAnimHasFinished = true;
    float m_currentClipTime = 0.0f;
    bool m_isOverrideFirstPosition = false;
    bool m_isRelativePosition = false;
    int32_t m_layer = 0;
};

}  // namespace ZUDiru::UI

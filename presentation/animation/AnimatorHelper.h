#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

// The game's wrapper over an engine Animator: plays named states on any layer
// and calls back when the state has finished, tracking each layer on its own.
//
// Only states named in the helper's list (SetStates) can be played. A play is
// refused, with an error line and without its callback, when the animator is
// missing or switched off, the state is playing already (when asked to
// check), the object is inactive, or the controller has no such state on the
// layer; a name outside the list is refused silently. Play answers whether the
// play began, so a caller that must go on either way can do so.
//
// The layers are checked after the frame's animator advance (LateUpdate): a
// play requested before it is seen in the same frame. A layer's play ends when
// its state reaches its end (normalised time 1), when the state has no clip
// (length 0; then on the first frame after it was entered), or when the
// animator has left the state (its own transitions, or another request).
class AnimatorHelper : public engine::Behaviour {
public:
    using AnimationCallback = std::function<void()>;

    struct AnimationHelperState {
        std::string animationName;
        // -1 until needed, then the animator's hash of the name.
        int32_t animationNameHash = -1;

        AnimationHelperState() = default;
        explicit AnimationHelperState(std::string name) : animationName(std::move(name)) {}
        int32_t GetHash();
        const std::string& ToString() const { return animationName; }
    };

    struct LayerData {
        std::optional<AnimationHelperState> activeAnimationState;
        // Requested and not yet entered by the animator.
        std::optional<AnimationHelperState> nextAnimationState;
        AnimationCallback animationCompleteCallback;
        // Normalised time of the layer's current state at the last check.
        float currentlClipTime = 0.0f;
        float startTime = 0.0f;
        bool animationFinished = false;
        bool animationStarted = false;
        // The frame in which the next state was requested (see LateUpdate).
        int32_t requestFrame = 0;
    };

    AnimatorHelper() = default;
    // A copy knows the same states and animator; plays in progress stay with the original.
    AnimatorHelper(const AnimatorHelper& other);

    // Plays the state on the layer from startTime (normalised). With
    // crossFadeTime above 0 the animator fades into it over that fraction of
    // the current state's length. onFinished runs once the state has finished.
    // A play still running on the layer is replaced: its callback runs once,
    // when the new play starts. True when the play began; false when it was refused (no callback then).
    bool Play(const std::string& animationName, AnimationCallback onFinished = nullptr, float startTime = 0.0f,
              bool checkIsPlaying = false, float crossFadeTime = 0.0f, int32_t layer = 0);

    // Replaces the known states with one per name, in order.
    void SetStates(const std::vector<std::string>& names);
    const std::vector<AnimationHelperState>& AnimStates() const { return m_animStates; }
    const std::vector<AnimationHelperState>& GetAnimationList() const { return m_animStates; }
    void ChangeAnimaState(int32_t index, const std::string& name);
    bool HasAnimationStateWithName(std::string_view name) const;
    // First match in list order; null when none.
    const AnimationHelperState* GetAnimStateFromAnimationName(std::string_view name) const;
    const AnimationHelperState* GetAnimStateFromAnimationNameHash(int32_t hash);

    // Ends the layer's play: the layer stops being tracked and its callback runs once.
    void AnimationFinished(int32_t layer);

    // The state the layer is tracked in; "" when none or never played.
    std::string GetCurrentStateName(int32_t layer) const;
    // The animator's current normalised time on the layer (0 without an animator).
    float GetCurrentStateNormalisedTime(int32_t layer) const;
    // The layer's record, or null when the layer was never played (tests, tools).
    const LayerData* GetLayerData(int32_t layer) const;
    bool IsLayerActive(int32_t layer) const;

    void SetAnimator(engine::Animator* animator);
    // The animator set, else the one on the same object.
    engine::Animator* GetAnimator();
    void SetAnimatorSpeed(float speed);
    // Switches the animator off (it freezes where it is).
    void StopAnimator();
    // Kept for callers; the helper exposes no parameter list.
    std::vector<engine::AnimatorParameter> GetAnimatorParameters() const { return {}; }

    void SetBool(std::string_view key, bool value);
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetTrigger(std::string_view key);

    bool continueAnimationOnEnable() const { return m_continueAnimationOnEnable; }
    void SetContinueAnimationOnEnable(bool value) { m_continueAnimationOnEnable = value; }
    bool turnOnAnimatorOnEnable() const { return m_turnOnAnimatorOnEnable; }
    void SetTurnOnAnimatorOnEnable(bool value) { m_turnOnAnimatorOnEnable = value; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    AnimationHelperState* FindState(std::string_view name);
    void Begin(const AnimationHelperState* state, AnimationCallback onFinished, float startTime, float crossFadeTime,
               int32_t layer);
    void Enter(LayerData& data, const AnimationHelperState& state);
    void CheckLayer(int32_t layer);

    bool m_continueAnimationOnEnable = true;
    bool m_turnOnAnimatorOnEnable = true;
    engine::Handle<engine::Animator> m_animator;
    std::vector<AnimationHelperState> m_animStates;
    std::map<int32_t, LayerData> m_animatorLayerDatas;
    std::vector<int32_t> m_activeKeys;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Math.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// What a layer is playing. A default-constructed value (all hashes 0) is the
// neutral answer for a missing controller, layer or next state.
struct AnimatorStateInfo {
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;  // of "<layer name>.<state name>"
    int32_t tagHash = 0;
    // 0 at the start of a play, 1 at its end; beyond 1 a looping state counts
    // its passes and a one-shot state keeps growing while it holds its end.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one play at speed 1; 0 for a state without a clip
    float speed = 1.0f;   // the state's own speed
    float speedMultiplier = 1.0f;
    bool loop = false;

    int32_t nameHash() const { return fullPathHash; }
    // Matches the short name or the full "<layer>.<state>" path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

struct AnimationClipInfo {
    std::string name;  // the state's name
    float length = 0.0f;
    bool isLooping = false;
};

struct AnimatorClipInfo {
    AnimationClipInfo clip;
    float weight = 1.0f;
};

enum class AnimatorUpdateMode {
    Normal,        // scaled frame time
    UnscaledTime,  // unscaled frame time (keeps going while the time scale is 0)
};

// Plays an AnimatorController's state machines on its object.
//
// Timing:
// - Each frame's Animate phase advances every enabled animator on an active
//   object by the frame time (see AnimatorUpdateMode) times speed(). A
//   disabled animator, or one on an inactive object, is frozen: its states
//   keep their times. Update(dt) advances at once, enabled or not.
// - Play and CrossFade requests take effect at the start of the next advance
//   (queries answer the old state until then); the state entered advances by
//   that same advance's time. Of several requests on a layer before an
//   advance, the last one counts.
// - A state's normalised time goes from 0 to 1 over length / speed seconds.
//   A state of length 0 reaches 1 at its first advance.
// - After the time moves, a layer not in a cross-fade takes the first of its
//   state's transitions that holds (exit time reached, conditions true);
//   triggers a transition used are reset.
// - Events at normalised times are sent once per pass of the state (every
//   loop), also for the state faded in during a cross-fade; the one at 0 on
//   entering. Playing backwards (negative speed) sends none.
// - A one-shot state raises onStateFinished once per entry when its
//   normalised time reaches 1.
// - A state with a position curve sets the object's local position (the last
//   layer with one wins); a cross-fade blends it with the position the object
//   had when the fade began. States without one leave the position alone.
// Events and the finished signal are sent after every layer has moved, to
// the object's AnimationEventReceiver components and onAnimationEvent.
// Unknown states, layers and parameters, and a missing controller, give a
// warning and change nothing; queries answer neutrally.
class Animator : public Behaviour {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A content path, e.g. "Animators/PopUp" (see AnimatorController::Load).
    explicit Animator(const std::string& controllerPath);
    // The copy starts over in the default states with the original's parameter values.
    Animator(const Animator& other);
    ~Animator() override;

    static constexpr int32_t StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Setting a controller (also the same one) starts every layer in its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // False (error line, no controller) when the path holds no readable controller.
    bool SetController(const std::string& path);
    void SetController(std::nullptr_t) { SetController(std::shared_ptr<const AnimatorController>()); }
    const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return m_controller; }
    bool hasController() const { return m_controller != nullptr; }

    float speed() const { return m_speed; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }

    int32_t layerCount() const;
    std::string GetLayerName(int32_t layer) const;
    int32_t GetLayerIndex(std::string_view layerName) const;  // -1 when none

    // Layer -1: the first layer that has the state. normalizedTime -infinity:
    // from the start, unless the layer is in that state already (it goes on).
    void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void Play(int32_t stateNameHash, int32_t layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    // Play with the start given in seconds into the state.
    void PlayInFixedTime(std::string_view stateName, int32_t layer = -1, float fixedTime = 0.0f);
    // Fades from the current state (or the one a running fade goes to) over
    // normalizedTransitionDuration times that state's length. The target
    // starts at normalizedTimeOffset (-infinity: 0). Fading to the state the
    // layer is in already, with no offset given, does nothing.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity);
    void CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = Mathf::NegativeInfinity);
    // The same with the duration and the offset in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int32_t layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int32_t stateNameHash, float fixedTransitionDuration, int32_t layer = -1,
                              float fixedTimeOffset = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    // The state a running cross-fade goes to; neutral when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    // One entry for a state with a clip (length above 0), none for a state
    // without: test the size before reading [0].
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int32_t layer) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int32_t layer) const;
    int32_t GetCurrentAnimatorClipInfoCount(int32_t layer) const;
    // By short-name or full-path hash.
    bool HasState(int32_t layer, int32_t stateHash) const;

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int32_t id, float value) { SetFloat(id, value, {}); }
    void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int32_t id, int32_t value) { SetInteger(id, value, {}); }
    void SetInt(std::string_view name, int32_t value) { SetInteger(name, value); }
    void SetInt(int32_t id, int32_t value) { SetInteger(id, value); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int32_t id, bool value) { SetBool(id, value, {}); }
    void SetTrigger(std::string_view name) { SetTriggerState(StringToHash(name), true, name); }
    void SetTrigger(int32_t id) { SetTriggerState(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetTriggerState(StringToHash(name), false, name); }
    void ResetTrigger(int32_t id) { SetTriggerState(id, false, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int32_t id) const;
    int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int32_t GetInteger(int32_t id) const;
    int32_t GetInt(std::string_view name) const { return GetInteger(name); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t id) const;  // triggers answer whether they are set
    int32_t parameterCount() const;

    // Advances by dt seconds (times speed()) now, enabled or not. A call from
    // inside this animator's own event handlers is ignored with a warning.
    void Update(float dt);
    // Back to the default states and parameter values; pending requests dropped.
    void Rebind();

    // The frame's advance of every enabled animator; the engine calls it at
    // the start of the Animate phase, before the Animate hooks (tweens).
    static void AdvanceAll();

    // Whether the last advance set the object's local position.
    bool lastAdvanceWrotePosition() const { return m_wrotePosition; }

    // (layer, the finished state): a one-shot state reached the end of its play.
    Event<int32_t, AnimatorStateInfo>& onStateFinished() { return m_onStateFinished; }
    // Every animation event, after the object's receivers had it.
    Event<const AnimationEvent&>& onAnimationEvent() { return m_onAnimationEvent; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playing {
        int32_t state = -1;
        float normalizedTime = 0.0f;
        bool justEntered = false;
        bool finishedSent = false;
    };
    enum class RequestKind { Play, CrossFade, CrossFadeFixed };
    struct Request {
        RequestKind kind = RequestKind::Play;
        int32_t state = -1;
        float time = 0.0f;      // normalised start (Play, CrossFade) or seconds (CrossFadeFixed); -inf: default
        float duration = 0.0f;  // normalised (CrossFade) or seconds (CrossFadeFixed)
    };
    struct LayerRuntime {
        Playing current;
        Playing next;
        bool inTransition = false;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        Vector3 transitionFrom;
        bool captureFrom = false;  // take transitionFrom once this advance's pose is set
        std::optional<Request> pending;
    };
    struct ParameterValue {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    struct Outgoing;

    friend struct AnimatorDriver;

    void SetFloat(int32_t id, float value, std::string_view name);
    void SetInteger(int32_t id, int32_t value, std::string_view name);
    void SetBool(int32_t id, bool value, std::string_view name);
    void SetTriggerState(int32_t id, bool value, std::string_view name);
    ParameterValue* Parameter(int32_t id, AnimatorParameterType want, const char* op, std::string_view name);

    void Queue(int32_t hash, int32_t layer, Request request, const char* op, std::string_view name);
    const AnimatorState* StateOf(int32_t layer, const Playing& p) const;
    AnimatorStateInfo InfoOf(int32_t layer, const Playing& p) const;
    void ApplyPending(int32_t layer, LayerRuntime& rt);
    void Advance(int32_t layer, Playing& p, float dt, Outgoing& out);
    void EvaluateTransitions(int32_t layer, LayerRuntime& rt);
    void StartTransition(LayerRuntime& rt, int32_t destination, float seconds, float offset);
    std::optional<Vector3> SamplePosition(int32_t layer, const LayerRuntime& rt) const;
    void Dispatch(Outgoing& out);
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<LayerRuntime> m_layers;
    std::vector<ParameterValue> m_parameters;
    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    bool m_advancing = false;
    bool m_wrotePosition = false;
    Event<int32_t, AnimatorStateInfo> m_onStateFinished;
    Event<const AnimationEvent&> m_onAnimationEvent;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

namespace engine {

// Stable 32-bit hash of a state, parameter or tag name (FNV-1a), the same in
// every run and build. Animator::StringToHash answers the same.
constexpr int32_t AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// Bool and trigger: If / IfNot (triggers If only). Int: Greater, Less, Equals,
// NotEqual. Float: Greater, Less.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
    int32_t nameHash = 0;  // filled in by the controller
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int32_t parameterIndex = -1;  // filled in by the controller
};

// A way out of a state. The exit transition has an exit time and no
// conditions; parameter transitions have conditions and may have an exit time
// too. It fires when every condition holds and, with an exit time, once the
// state's normalised time has reached it.
struct AnimatorTransition {
    std::string destination;  // a state of the same layer
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalised time of the source state
    float duration = 0.0f;   // seconds of cross-fade (0: at once)
    float offset = 0.0f;     // normalised time the destination starts at
    std::vector<AnimatorCondition> conditions;
    int32_t destinationIndex = -1;  // filled in by the controller
};

// A named moment of a state's play, sent to the object's receivers once per pass.
struct AnimatorStateEvent {
    std::string name;
    float normalizedTime = 0.0f;  // 0..1
    std::string stringParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    // Seconds of one play at speed 1; 0 means the state has no clip.
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    // The exit transition first (when there is one), then the parameter transitions, in file order.
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorStateEvent> events;
    // The object's local position over the state's play, by seconds into it.
    bool hasPositionCurve = false;
    AnimationCurve positionX, positionY, positionZ;

    // Filled in by the controller.
    int32_t nameHash = 0;
    int32_t fullPathHash = 0;  // of "<layer name>.<state name>"
    int32_t tagHash = 0;

    Vector3 EvaluatePosition(float seconds) const {
        return {positionX.Evaluate(seconds), positionY.Evaluate(seconds), positionZ.Evaluate(seconds)};
    }
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    int32_t defaultStateIndex = 0;  // filled in by the controller
};

struct AnimatorControllerDesc {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

// The state machines an Animator plays: parameters and layers of states,
// read from content/Animators/<name>.json (see Load) or built in code. A
// controller is immutable once made and shared by every animator using it.
//
// The file:
// {
//   "parameters": [ {"name": "Open", "type": "bool", "default": false},
//                   {"name": "Hit", "type": "trigger"} ],          // float | int | bool | trigger
//   "layers": [ {
//     "name": "Base Layer",
//     "defaultState": "Intro",                                      // optional: the first state
//     "states": [
//       { "name": "Intro", "length": 0.5, "loop": false, "speed": 1, "tag": "",
//         "exit": {"to": "Idle", "exitTime": 1.0, "duration": 0.1, "offset": 0},
//         "transitions": [ {"to": "Outro", "duration": 0.1, "exitTime": 0.5,   // exitTime optional
//                           "conditions": [ {"parameter": "Open", "mode": "ifNot"} ]} ],
//         "events": [ {"name": "Landed", "time": 0.5, "string": "", "float": 0, "int": 0} ],
//         "position": {"interpolation": "linear",                   // linear | smooth
//                      "keys": [ {"time": 0, "value": [0, -200, 0]}, {"time": 0.5, "value": [0, 0, 0]} ]} },
//       { "name": "Idle", "length": 0, "loop": true }
//     ] } ]
// }
// Condition modes: "if", "ifNot", "greater", "less", "equals", "notEqual" (with "threshold").
// Event times are normalised (0..1); position key times are seconds into the state.
// Everything but "layers", the layer "states" and each state's "name" is optional;
// unknown members are ignored.
class AnimatorController {
public:
    // The controller at a content path (e.g. "Animators/PopUp"), read through
    // Resources once and cached. A missing or malformed file: error line, null.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // From JSON text; null with *error set on failure (nothing logged).
    static std::shared_ptr<const AnimatorController> Parse(std::string_view json, const std::string& name,
                                                           std::string* error = nullptr);
    // From a description built in code: checked and completed as a file is.
    static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDesc desc, std::string* error = nullptr);
    static void ClearCache();

    const std::string& name() const { return m_desc.name; }
    const std::vector<AnimatorParameter>& parameters() const { return m_desc.parameters; }
    const std::vector<AnimatorLayer>& layers() const { return m_desc.layers; }
    int32_t layerCount() const { return static_cast<int32_t>(m_desc.layers.size()); }

    // Index of the state with that short-name or full-path hash in the layer; -1 when none.
    int32_t FindState(int32_t layer, int32_t hash) const;
    // Index of the parameter with that name hash; -1 when none.
    int32_t FindParameter(int32_t hash) const;

private:
    explicit AnimatorController(AnimatorControllerDesc desc) : m_desc(std::move(desc)) {}
    AnimatorControllerDesc m_desc;
};

}  // namespace engine

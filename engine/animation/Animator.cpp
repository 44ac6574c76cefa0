/*
 * Runs the layered state machines of a controller and turns their time into events, finished
 * signals and a local position. Requests are checked and parked per layer by Queue; the next
 * Update applies them, moves the states, samples the pose and then looks at transitions, layer by
 * layer. What handlers must hear is gathered in an Outgoing and sent by Dispatch after the last
 * layer, when no layer data is being walked any more. m_layers and m_parameters run parallel to
 * the controller's own lists, so a change of controller has to go through Rebind.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

// ---- the per-frame drive ---------------------------------------------------

struct AnimatorDriver {
    // Raw pointers, which is sound because OnDisable, OnDestroy and the destructor each take the
    // animator out. The function-local static is built on first use, so it does not depend on the
    // order of static initialisation.
    static std::vector<Animator*>& Enabled() {
        static std::vector<Animator*> list;
        return list;
    }
    static void Tick() {
        // Handlers may enable, disable or destroy animators: walk a snapshot of handles.
        std::vector<Handle<Animator>> animators;
        animators.reserve(Enabled().size());
        // An animator enabled by a handler during this tick is not in the snapshot and first moves
        // on the next tick.
        for (Animator* a : Enabled()) animators.emplace_back(a);
        for (const auto& handle : animators) {
            Animator* a = handle.get();
            // Checked again per animator, since a handler of an earlier one may have destroyed or
            // disabled it or taken its controller away.
            if (!a || !a->isActiveAndEnabled() || !a->m_controller) continue;
            float dt = a->m_updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
            a->Update(dt);
        }
    }
};

// Events and finished signals of one advance, sent once every layer has moved.
struct Animator::Outgoing {
    // Both lists hold copies, not pointers into the controller, so a handler may swap the
    // controller while they are being sent.
    std::vector<AnimationEvent> events;
    std::vector<std::pair<int32_t, AnimatorStateInfo>> finished;
};

namespace {
// Bounds the work of one huge time step on a looping state: passes further back than this from the
// newest one send no events.
constexpr int kMaxPassesPerAdvance = 64;

// Tests one condition against a parameter's value; the parameter's type decides which of f, i and
// b is read, and the other two are ignored.
bool Holds(const AnimatorCondition& c, const AnimatorParameter& p, float f, int32_t i, bool b) {
    using M = AnimatorConditionMode;
    switch (p.type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger: return c.mode == M::If ? b : !b;
        case AnimatorParameterType::Int: {
            // The threshold is stored as a float and loses its fraction here: with 2.7, Greater
            // compares against 2 and holds from 3 on.
            const int32_t t = static_cast<int32_t>(c.threshold);
            switch (c.mode) {
                case M::Greater: return i > t;
                case M::Less: return i < t;
                case M::Equals: return i == t;
                case M::NotEqual: return i != t;
                default: return false;
            }
        }
        // For a float, a mode other than Greater is taken as Less; a value equal to the threshold
        // satisfies neither.
        case AnimatorParameterType::Float: return c.mode == M::Greater ? f > c.threshold : f < c.threshold;
    }
    return false;
}
}  // namespace

void Animator::AdvanceAll() { AnimatorDriver::Tick(); }

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int32_t h = AnimatorHash(name);
    // The test for non-zero hashes keeps the neutral info, whose hashes are all 0, from matching a
    // name that happens to hash to 0.
    return (h == shortNameHash || h == fullPathHash) && (shortNameHash != 0 || fullPathHash != 0);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return AnimatorHash(tag) == tagHash && shortNameHash != 0; }

// ---- set-up ------------------------------------------------------------------

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::Animator(const std::string& controllerPath) { SetController(controllerPath); }

// Listeners of the two events are not copied, nor are running fades and pending requests. The
// parameters must be copied after SetController, because its Rebind fills them with the
// controller's defaults.
Animator::Animator(const Animator& other)
    : Behaviour(other), m_speed(other.m_speed), m_updateMode(other.m_updateMode) {
    SetController(other.m_controller);
    m_parameters = other.m_parameters;
}

// Covers an animator destroyed without a prior OnDisable or OnDestroy; erasing one that is not in
// the list does nothing.
Animator::~Animator() { std::erase(AnimatorDriver::Enabled(), this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    Rebind();
}

bool Animator::SetController(const std::string& path) {
    auto controller = AnimatorController::Load(path);
    // Set even when loading gave null, so a bad path also drops the controller that was there
    // before.
    SetController(controller);
    return controller != nullptr;
}

// Rebuilds the runtime state from the controller, one entry per layer and per parameter in the
// controller's order. Other methods index m_layers and m_parameters with the controller's indices
// and rely on this.
void Animator::Rebind() {
    m_layers.clear();
    m_parameters.clear();
    m_wrotePosition = false;
    if (!m_controller) return;
    for (const auto& layer : m_controller->layers()) {
        LayerRuntime rt;
        rt.current.state = layer.defaultStateIndex;
        // Marks the default state as freshly entered, so that an event at time 0 is sent by the
        // first advance.
        rt.current.justEntered = true;
        m_layers.push_back(rt);
    }
    for (const auto& p : m_controller->parameters()) m_parameters.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// A speed that is infinite or not a number becomes 0, which freezes the states; negative speeds
// are kept and play backwards.
void Animator::SetSpeed(float speed) { m_speed = std::isfinite(speed) ? speed : 0.0f; }

void Animator::OnEnable() { AnimatorDriver::Enabled().push_back(this); }

void Animator::OnDisable() { std::erase(AnimatorDriver::Enabled(), this); }
void Animator::OnDestroy() { std::erase(AnimatorDriver::Enabled(), this); }

std::string Animator::Describe() const {
    std::string s = m_controller ? "controller '" + m_controller->name() + "'" : "no controller";
    if (gameObject()) s += " on '" + gameObject()->name() + "'";
    return s;
}

// ---- layers and states -------------------------------------------------------

int32_t Animator::layerCount() const { return m_controller ? m_controller->layerCount() : 0; }

std::string Animator::GetLayerName(int32_t layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return m_controller->layers()[layer].name;
}

int32_t Animator::GetLayerIndex(std::string_view layerName) const {
    for (int32_t i = 0; i < layerCount(); ++i)
        if (m_controller->layers()[i].name == layerName) return i;
    return -1;
}

// The one place that turns a layer and a state index into controller data. Null covers a missing
// controller, a bad layer and the index -1 of an empty Playing; callers take it as nothing being
// played. The pointer belongs to the controller.
const AnimatorState* Animator::StateOf(int32_t layer, const Playing& p) const {
    if (!m_controller || layer < 0 || layer >= layerCount() || p.state < 0) return nullptr;
    const auto& states = m_controller->layers()[layer].states;
    return p.state < static_cast<int32_t>(states.size()) ? &states[p.state] : nullptr;
}

AnimatorStateInfo Animator::InfoOf(int32_t layer, const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return info;
    info.shortNameHash = s->nameHash;
    info.fullPathHash = s->fullPathHash;
    info.tagHash = s->tagHash;
    info.normalizedTime = p.normalizedTime;
    info.length = s->length;
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    if (layer < 0 || layer >= static_cast<int32_t>(m_layers.size())) return {};
    return InfoOf(layer, m_layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
    if (layer < 0 || layer >= static_cast<int32_t>(m_layers.size()) || !m_layers[layer].inTransition) return {};
    return InfoOf(layer, m_layers[layer].next);
}

bool Animator::IsInTransition(int32_t layer) const {
    return layer >= 0 && layer < static_cast<int32_t>(m_layers.size()) && m_layers[layer].inTransition;
}

namespace {
// Share of the incoming state, 0 to 1: 0.1 s into a fade of 0.4 s gives 0.25. A duration of 0
// counts as complete, which also avoids the division.
float FadeWeight(float elapsed, float duration) { return duration > 0.0f ? Mathf::Clamp01(elapsed / duration) : 1.0f; }
}  // namespace

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int32_t layer) const {
    if (layer < 0 || layer >= static_cast<int32_t>(m_layers.size())) return {};
    const LayerRuntime& rt = m_layers[layer];
    const AnimatorState* s = StateOf(layer, rt.current);
    if (!s || s->length <= 0.0f) return {};
    // The complement of the weight GetNextAnimatorClipInfo reports, so the two add up to 1 during
    // a fade.
    float weight = rt.inTransition ? 1.0f - FadeWeight(rt.transitionElapsed, rt.transitionDuration) : 1.0f;
    return {AnimatorClipInfo{AnimationClipInfo{s->name, s->length, s->loop}, weight}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int32_t layer) const {
    if (!IsInTransition(layer)) return {};
    const LayerRuntime& rt = m_layers[layer];
    const AnimatorState* s = StateOf(layer, rt.next);
    if (!s || s->length <= 0.0f) return {};
    return {AnimatorClipInfo{AnimationClipInfo{s->name, s->length, s->loop},
                             FadeWeight(rt.transitionElapsed, rt.transitionDuration)}};
}

int32_t Animator::GetCurrentAnimatorClipInfoCount(int32_t layer) const {
    return static_cast<int32_t>(GetCurrentAnimatorClipInfo(layer).size());
}

bool Animator::HasState(int32_t layer, int32_t stateHash) const {
    return m_controller && m_controller->FindState(layer, stateHash) >= 0;
}

// ---- requests ------------------------------------------------------------------

void Animator::Queue(int32_t hash, int32_t layer, Request request, const char* op, std::string_view name) {
    // Validates the request now but only stores it; ApplyPending carries it out. Each failure
    // returns before the store, so a bad request leaves an earlier pending one in place. The name
    // serves the warnings alone; calls by hash pass none and are shown as "#" and the number.
    const std::string label = name.empty() ? "#" + std::to_string(hash) : "'" + std::string(name) + "'";
    if (!m_controller) {
        Log::Warning(std::string("Animator.") + op + ": cannot play " + label + ", " + Describe());
        return;
    }
    if (layer < -1 || layer >= layerCount()) {
        Log::Warning(std::string("Animator.") + op + ": no layer " + std::to_string(layer) + " in " + Describe());
        return;
    }
    int32_t found = -1;
    if (layer == -1) {
        // The loop ends at the first layer that knows the state, and layer then holds that index
        // for the store below.
        for (int32_t l = 0; l < layerCount() && found < 0; ++l) {
            found = m_controller->FindState(l, hash);
            if (found >= 0) layer = l;
        }
    } else {
        found = m_controller->FindState(layer, hash);
    }
    if (found < 0) {
        Log::Warning(std::string("Animator.") + op + ": no state " + label + " in " + Describe());
        return;
    }
    request.state = found;
    // Overwrites a request still waiting on this layer. The index exists because Rebind made one
    // entry per controller layer.
    m_layers[layer].pending = request;
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    // The state index -1 is a placeholder that Queue replaces once it has found the state.
    Queue(StringToHash(stateName), layer, {RequestKind::Play, -1, normalizedTime, 0.0f}, "Play", stateName);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime) {
    Queue(stateNameHash, layer, {RequestKind::Play, -1, normalizedTime, 0.0f}, "Play", {});
}

void Animator::PlayInFixedTime(std::string_view stateName, int32_t layer, float fixedTime) {
    // Seconds become a normalised start once the state is known.
    Queue(StringToHash(stateName), layer, {RequestKind::CrossFadeFixed, -1, std::max(0.0f, fixedTime), 0.0f},
          "PlayInFixedTime", stateName);
}

void Animator::CrossFade(std::string_view stateName, float duration, int32_t layer, float offset) {
    Queue(StringToHash(stateName), layer, {RequestKind::CrossFade, -1, offset, duration}, "CrossFade", stateName);
}

void Animator::CrossFade(int32_t stateNameHash, float duration, int32_t layer, float offset) {
    Queue(stateNameHash, layer, {RequestKind::CrossFade, -1, offset, duration}, "CrossFade", {});
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int32_t layer, float offset) {
    // Unlike CrossFade, duration and offset are in seconds here; ApplyPending divides the offset
    // by the target's length and uses the duration as it is.
    Queue(StringToHash(stateName), layer, {RequestKind::CrossFadeFixed, -1, offset, duration}, "CrossFadeInFixedTime",
          stateName);
}

void Animator::CrossFadeInFixedTime(int32_t stateNameHash, float duration, int32_t layer, float offset) {
    Queue(stateNameHash, layer, {RequestKind::CrossFadeFixed, -1, offset, duration}, "CrossFadeInFixedTime", {});
}

// ---- parameters ------------------------------------------------------------------

Animator::ParameterValue* Animator::Parameter(int32_t id, AnimatorParameterType want, const char* op,
                                              std::string_view name) {
    // Common lookup of the setters: finds the slot by hash and checks its type, or warns and
    // returns null, on which the setters do nothing. The pointer goes into m_parameters and is
    // stale after a Rebind, so use it at once.
    const std::string label = name.empty() ? "#" + std::to_string(id) : "'" + std::string(name) + "'";
    int32_t index = m_controller ? m_controller->FindParameter(id) : -1;
    if (index < 0) {
        Log::Warning(std::string("Animator.") + op + ": no parameter " + label + " in " + Describe());
        return nullptr;
    }
    AnimatorParameterType type = m_controller->parameters()[index].type;
    // Bools and triggers share the b field, so SetBool works on a trigger and SetTrigger on a
    // bool. Other mismatches are refused.
    auto boolish = [](AnimatorParameterType t) {
        return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    };
    if (type != want && !(boolish(type) && boolish(want))) {
        Log::Warning(std::string("Animator.") + op + ": parameter " + label + " is of another type in " + Describe());
        return nullptr;
    }
    return &m_parameters[index];
}

void Animator::SetFloat(int32_t id, float value, std::string_view name) {
    // A stored NaN would make comparisons in Holds fail without a sign, so it is stopped at the
    // door; infinities are refused too.
    if (!std::isfinite(value)) {
        Log::Warning("Animator.SetFloat: refused a value that is not a number");
        return;
    }
    if (auto* p = Parameter(id, AnimatorParameterType::Float, "SetFloat", name)) p->f = value;
}

void Animator::SetInteger(int32_t id, int32_t value, std::string_view name) {
    if (auto* p = Parameter(id, AnimatorParameterType::Int, "SetInteger", name)) p->i = value;
}

void Animator::SetBool(int32_t id, bool value, std::string_view name) {
    if (auto* p = Parameter(id, AnimatorParameterType::Bool, "SetBool", name)) p->b = value;
}

void Animator::SetTriggerState(int32_t id, bool value, std::string_view name) {
    if (auto* p = Parameter(id, AnimatorParameterType::Trigger, value ? "SetTrigger" : "ResetTrigger", name)) p->b = value;
}

float Animator::GetFloat(int32_t id) const {
    // The getters stay silent on an unknown id or a wrong type and give 0 or false, unlike the
    // setters, which warn.
    int32_t i = m_controller ? m_controller->FindParameter(id) : -1;
    return i >= 0 && m_controller->parameters()[i].type == AnimatorParameterType::Float ? m_parameters[i].f : 0.0f;
}

int32_t Animator::GetInteger(int32_t id) const {
    int32_t i = m_controller ? m_controller->FindParameter(id) : -1;
    return i >= 0 && m_controller->parameters()[i].type == AnimatorParameterType::Int ? m_parameters[i].i : 0;
}

bool Animator::GetBool(int32_t id) const {
    int32_t i = m_controller ? m_controller->FindParameter(id) : -1;
    if (i < 0) return false;
    auto type = m_controller->parameters()[i].type;
    return (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) && m_parameters[i].b;
}

int32_t Animator::parameterCount() const { return m_controller ? static_cast<int32_t>(m_controller->parameters().size()) : 0; }

// ---- advancing -------------------------------------------------------------------

void Animator::ApplyPending(int32_t layer, LayerRuntime& rt) {
    if (!rt.pending) return;
    // Copied out and cleared first, so the request is used up whichever branch returns. Its state
    // index fits the current controller, since Rebind drops pending requests when the controller
    // changes.
    Request req = *rt.pending;
    rt.pending.reset();
    const auto& states = m_controller->layers()[layer].states;
    const AnimatorState& target = states[req.state];
    auto enter = [](Playing& p, int32_t state, float time) {
        p.state = state;
        p.normalizedTime = std::max(0.0f, time);
        p.justEntered = true;
        p.finishedSent = false;
    };
    auto secondsToNormalized = [&target](float seconds) { return target.length > 0.0f ? seconds / target.length : 0.0f; };

    if (req.kind == RequestKind::Play) {
        // Negative infinity is the default argument of Play and stands for no start time.
        if (std::isinf(req.time) && req.time < 0.0f) {
            // No start given: a state already playing goes on where it is.
            if (rt.inTransition && rt.next.state == req.state) rt.current = rt.next;
            else if (rt.current.state != req.state) enter(rt.current, req.state, 0.0f);
        } else {
            // An explicit start restarts the state even if it is already playing; NaN and positive
            // infinity start it at 0, and enter raises negative times to 0.
            enter(rt.current, req.state, std::isfinite(req.time) ? req.time : 0.0f);
        }
        // Play cuts: a running fade ends here, whichever state it was going to.
        rt.inTransition = false;
        return;
    }

    // A fade interrupting a fade starts from the state that was fading in.
    if (rt.inTransition) {
        rt.current = rt.next;
        rt.inTransition = false;
    }
    // Looked up after the fade has been resolved, so the duration below is measured against the
    // state that was fading in.
    const AnimatorState* source = StateOf(layer, rt.current);
    float seconds = 0.0f;
    float offset = 0.0f;
    if (req.kind == RequestKind::CrossFade) {
        const bool noOffset = std::isinf(req.time) && req.time < 0.0f;
        if (noOffset && rt.current.state == req.state) return;
        // The duration is a share of the source's length: 0.25 of a 2 s state fades for 0.5 s.
        // Without a source, or with a source of length 0, it is 0 and StartTransition cuts at
        // once.
        seconds = source && std::isfinite(req.duration) ? req.duration * source->length : 0.0f;
        offset = noOffset || !std::isfinite(req.time) ? 0.0f : req.time;
    } else {
        seconds = std::isfinite(req.duration) ? req.duration : 0.0f;
        // Seconds become a share of the target's length: 1 s into a 4 s state starts at 0.25. The
        // default of negative infinity ends up as 0. PlayInFixedTime comes this way too, with
        // duration 0, and so becomes a cut.
        offset = std::isfinite(req.time) ? secondsToNormalized(req.time) : 0.0f;
    }
    StartTransition(rt, req.state, seconds, offset);
}

void Animator::StartTransition(LayerRuntime& rt, int32_t destination, float seconds, float offset) {
    // Used by requests and by the controller's own transitions. The fresh Playing has finishedSent
    // false, so the state can report its end again on each entry.
    Playing entered;
    entered.state = destination;
    entered.normalizedTime = std::max(0.0f, offset);
    entered.justEntered = true;
    // No fade to run: the destination replaces the current state now, and FadeWeight never sees
    // this duration.
    if (seconds <= 0.0f) {
        rt.current = entered;
        rt.inTransition = false;
        return;
    }
    rt.next = entered;
    rt.inTransition = true;
    rt.transitionElapsed = 0.0f;
    rt.transitionDuration = seconds;
    // Right for requests, which start before this advance moves the object. For transitions found
    // by EvaluateTransitions, Update takes the position again once the new pose is set.
    rt.transitionFrom = transform() ? transform()->localPosition() : Vector3::zero();
}

// Moves one playing state by dt, which already includes the animator's speed, and adds the events
// it passed and its finished signal to out. Nothing is sent from here.
void Animator::Advance(int32_t layer, Playing& p, float dt, Outgoing& out) {
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return;
    const float from = p.normalizedTime;
    // On entry the starting point itself counts, so an event at exactly that time is sent; later
    // it was covered by the previous advance and is left out.
    const bool inclusive = p.justEntered;
    p.justEntered = false;
    if (s->length > 0.0f) {
        // With dt 0.5, state speed 2 and length 4 the time grows by 0.25. Looping states are not
        // wrapped, as the whole part counts the passes.
        p.normalizedTime += dt * s->speed / s->length;
        if (!std::isfinite(p.normalizedTime)) p.normalizedTime = from;
        // Played backwards, a one-shot state stops at its start, while a looping one may go below
        // 0.
        if (!s->loop && p.normalizedTime < 0.0f) p.normalizedTime = 0.0f;
    } else {
        // A state without length has no time to pass, so it jumps to its end, which lets exit
        // times up to 1 and the finished signal work.
        p.normalizedTime = std::max(p.normalizedTime, 1.0f);
    }
    const float to = p.normalizedTime;

    // Skips backward movement, and fire then tests each event against the stretch from the old to
    // the new time.
    if (to >= from && !s->events.empty()) {
        auto fire = [&](const AnimatorStateEvent& e, float at) {
            if ((inclusive ? at >= from : at > from) && at <= to) {
                out.events.push_back(AnimationEvent{e.name, layer, s->nameHash, e.normalizedTime, e.stringParameter,
                                                    e.floatParameter, e.intParameter});
            }
        };
        if (s->loop) {
            int64_t last = static_cast<int64_t>(std::floor(to));
            // Starts one pass early because an event at 1.0 of a pass falls on the start of the
            // next. From 0.9 to 2.2 with an event at 0.5, passes 0 to 2 are tried: 0.5 is behind,
            // 1.5 is sent, 2.5 is still ahead.
            int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(from)) - 1);
            first = std::max(first, last - kMaxPassesPerAdvance);
            for (int64_t pass = first; pass <= last; ++pass)
                for (const auto& e : s->events) fire(e, static_cast<float>(pass) + e.normalizedTime);
        } else {
            for (const auto& e : s->events) fire(e, e.normalizedTime);
        }
    }
    if (!s->loop && !p.finishedSent && to >= 1.0f) {
        // Set until the state is entered anew, so holding the end does not raise the signal again
        // on later advances.
        p.finishedSent = true;
        out.finished.emplace_back(layer, InfoOf(layer, p));
    }
}

// Takes the first transition in list order whose exit time and conditions hold, so the order is a
// priority. One without either is taken at once. It runs after Advance, so the state entered here
// starts to move with the next advance.
void Animator::EvaluateTransitions(int32_t layer, LayerRuntime& rt) {
    const AnimatorState* s = StateOf(layer, rt.current);
    if (!s) return;
    const auto& params = m_controller->parameters();
    for (const auto& t : s->transitions) {
        // Compared with the unwrapped time, so an exit time of 0.75 on a looping state also holds
        // at 1.2, not just late in each pass.
        if (t.hasExitTime && rt.current.normalizedTime < t.exitTime) continue;
        bool all = true;
        for (const auto& c : t.conditions) {
            const ParameterValue& v = m_parameters[c.parameterIndex];
            if (!Holds(c, params[c.parameterIndex], v.f, v.i, v.b)) {
                all = false;
                break;
            }
        }
        if (!all) continue;
        // Triggers are reset for the taken transition alone; one that failed another condition
        // leaves its trigger set for a later advance.
        for (const auto& c : t.conditions)
            if (params[c.parameterIndex].type == AnimatorParameterType::Trigger) m_parameters[c.parameterIndex].b = false;
        StartTransition(rt, t.destinationIndex, t.duration, t.offset);
        // False after a cut, where there is no blend to start from.
        rt.captureFrom = rt.inTransition;
        return;
    }
}

std::optional<Vector3> Animator::SamplePosition(int32_t layer, const LayerRuntime& rt) const {
    auto sample = [&](const Playing& p) -> std::optional<Vector3> {
        const AnimatorState* s = StateOf(layer, p);
        if (!s || !s->hasPositionCurve) return std::nullopt;
        float n = p.normalizedTime;
        // Looping time is folded into one pass, so 2.25 samples at 0.25; one-shot time is clamped
        // and holds the last pose.
        float local = s->loop ? n - std::floor(n) : Mathf::Clamp01(n);
        return s->EvaluatePosition(local * s->length);
    };
    std::optional<Vector3> current = sample(rt.current);
    if (!rt.inTransition) return current;
    std::optional<Vector3> next = sample(rt.next);
    if (!current && !next) return std::nullopt;
    float w = FadeWeight(rt.transitionElapsed, rt.transitionDuration);
    // A side without a curve is replaced by the position the object had when the fade began, so
    // the object glides to or from that place. With a curve on both sides the two samples are
    // blended.
    return Vector3::Lerp(current.value_or(rt.transitionFrom), next.value_or(rt.transitionFrom), w);
}

void Animator::Update(float dt) {
    if (m_advancing) {
        Log::Warning("Animator.Update: called from inside its own advance; ignored (" + Describe() + ")");
        return;
    }
    if (!m_controller) return;
    // A bad time step becomes 0 instead of stopping the advance, so pending requests are still
    // applied.
    if (!std::isfinite(dt)) dt = 0.0f;
    m_advancing = true;
    Outgoing out;
    const float scaled = dt * m_speed;
    Transform* t = transform();
    // The current layer's pose is sampled before its transitions are taken, so
    // a state left at its end this advance still shows its last pose.
    std::optional<Vector3> position;
    for (int32_t layer = 0; layer < static_cast<int32_t>(m_layers.size()); ++layer) {
        LayerRuntime& rt = m_layers[layer];
        // Before Advance, so a state just requested already moves by this step.
        ApplyPending(layer, rt);
        Advance(layer, rt.current, scaled, out);
        // Taken before the fade may end below, so a layer whose fade finishes in this advance
        // looks at its transitions from the next one on.
        bool evaluate = !rt.inTransition;
        if (rt.inTransition) {
            Advance(layer, rt.next, scaled, out);
            // Uses the absolute value, so a fade also completes while the animator plays
            // backwards.
            rt.transitionElapsed += std::fabs(scaled);
            if (rt.transitionElapsed >= rt.transitionDuration) {
                // The incoming state has advanced all through the fade and keeps its time, so
                // nothing restarts here.
                rt.current = rt.next;
                rt.next = Playing{};
                rt.inTransition = false;
            }
        }
        // A later layer with a pose overwrites an earlier one; layers without a curve leave the
        // value alone.
        if (auto p = SamplePosition(layer, rt)) position = p;
        if (evaluate) EvaluateTransitions(layer, rt);
    }
    m_wrotePosition = false;
    if (t && position) {
        t->SetLocalPosition(*position);
        m_wrotePosition = true;
    }
    // Fades begun by a transition this advance blend from the pose just shown.
    for (auto& rt : m_layers) {
        // Must come after SetLocalPosition above, or the blend would start from the previous
        // advance's position.
        if (rt.captureFrom) rt.transitionFrom = t ? t->localPosition() : Vector3::zero();
        rt.captureFrom = false;
    }
    m_advancing = false;
    Dispatch(out);
}

void Animator::Dispatch(Outgoing& out) {
    if (out.events.empty() && out.finished.empty()) return;
    // A handler may destroy this animator. The handle shows it, and after each call that could do
    // so it is tested before members are touched again.
    Handle<Animator> self(this);
    // Keeps an exception of one receiver from denying the event to the receivers after it.
    auto guarded = [this](const char* what, auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("Animator: a ") + what + " handler failed: " + e.what() + " (" + Describe() + ")");
        } catch (...) {
            Log::Error(std::string("Animator: a ") + what + " handler failed (" + Describe() + ")");
        }
    };
    m_advancing = true;  // a handler calling Update would re-enter the dispatch
    for (const AnimationEvent& e : out.events) {
        GameObject* go = gameObject();
        // Walks by index and reads the count on each turn, as a handler may add or remove
        // components of the object.
        for (size_t i = 0; go && self && i < go->componentCount(); ++i) {
            if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(go->GetComponentAt(i)))
                guarded("animation event", [&] { receiver->OnAnimationEvent(e); });
        }
        // Returning without resetting m_advancing is right here, as the member is gone with the
        // object.
        if (!self) return;
        m_onAnimationEvent.Invoke(e);
        if (!self) return;
    }
    // Finished signals follow all events of the advance, so an event at the very end of a state is
    // heard before its end is reported.
    for (const auto& [layer, info] : out.finished) {
        m_onStateFinished.Invoke(layer, info);
        if (!self) return;
    }
    m_advancing = false;
}

}  // namespace engine

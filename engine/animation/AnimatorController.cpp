/*
 * Turns a description of an animator's parameters, layers and states, parsed from JSON or built in
 * code, into an immutable shared controller. JSON text passes through Reader, which checks shapes
 * and types and fills an AnimatorControllerDesc; Complete then checks the meaning, resolves names
 * to indices, computes hashes and sorts events. Parse ends in Create, so file and code
 * descriptions obey the same rules. The first failure stops the work with a message passed up
 * through a string. Load adds a process-wide cache guarded by a mutex, and finished controllers
 * are searched by hash.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/runtime/Log.h"
#include "engine/scene/JsonNode.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

struct CacheEntry {
    // The exact source the controller was parsed from. Load compares it with the freshly read text
    // to decide whether the entry still applies.
    std::string text;
    std::shared_ptr<const AnimatorController> controller;
};

struct Cache {
    // Guards entries. Load holds it only for the lookup and the store, not while parsing.
    std::mutex mutex;
    std::unordered_map<std::string, CacheEntry> entries;
};

Cache& TheCache() {
    // A function-local static is built on first use, and the language makes that construction
    // thread-safe, so the mutex exists before anyone locks it.
    static Cache cache;
    return cache;
}

// Range checks need this beside them: a comparison with NaN is false, so "length < 0" alone would
// let NaN through.
bool Finite(float v) { return std::isfinite(v); }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// ---- checking a description ------------------------------------------------

bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    // Triggers can only be tested for being set, and floats only by order, with no equality test.
    // Create refuses a controller whose condition falls outside this table.
    switch (type) {
        case AnimatorParameterType::Trigger: return mode == M::If;
        case AnimatorParameterType::Bool: return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
        case AnimatorParameterType::Float: return mode == M::Greater || mode == M::Less;
    }
    // Reached only when type holds a value outside the enumerators, and then no mode fits.
    return false;
}

// Returns false in every case, so a check can store its message and leave with a single return
// statement.
bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// Changes desc in place and stops at the first problem, leaving it partly completed, so a caller
// must drop desc when this returns false. Parameters come first because conditions in the layers
// are resolved against them.
bool Complete(AnimatorControllerDesc& desc, std::string& error) {
    for (size_t i = 0; i < desc.parameters.size(); ++i) {
        auto& p = desc.parameters[i];
        if (p.name.empty()) return Fail(error, "parameter " + std::to_string(i) + " has no name");
        if (!Finite(p.defaultFloat)) return Fail(error, "parameter " + Quote(p.name) + " has a bad default");
        p.nameHash = AnimatorHash(p.name);
        // Only earlier parameters are compared, since later ones have no hash yet. Comparing
        // hashes instead of names keeps each hash unique, so FindParameter has at most one match.
        for (size_t j = 0; j < i; ++j)
            if (desc.parameters[j].nameHash == p.nameHash)
                return Fail(error, "parameter " + Quote(p.name) + " is defined twice");
    }
    // Matches by exact name and returns a position in desc.parameters. Conditions store that
    // position, so the list must keep its order from here on.
    auto findParameter = [&desc](const std::string& name) -> int32_t {
        for (size_t i = 0; i < desc.parameters.size(); ++i)
            if (desc.parameters[i].name == name) return static_cast<int32_t>(i);
        return -1;
    };

    if (desc.layers.empty()) return Fail(error, "the controller has no layers");
    for (size_t li = 0; li < desc.layers.size(); ++li) {
        auto& layer = desc.layers[li];
        // The name has to be settled before the states are visited because it goes into their
        // full-path hashes. An unnamed first layer with a state Idle hashes "Base Layer.Idle"; an
        // unnamed second layer becomes "Layer 1".
        if (layer.name.empty()) layer.name = li == 0 ? "Base Layer" : "Layer " + std::to_string(li);
        const std::string where = "layer " + Quote(layer.name);
        if (layer.states.empty()) return Fail(error, where + " has no states");
        // Compares names and not hashes, because a transition may lead to a later state whose hash
        // has not been computed yet.
        auto findState = [&layer](const std::string& name) -> int32_t {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == name) return static_cast<int32_t>(i);
            return -1;
        };
        for (size_t si = 0; si < layer.states.size(); ++si) {
            auto& s = layer.states[si];
            if (s.name.empty()) return Fail(error, where + ": state " + std::to_string(si) + " has no name");
            const std::string at = where + ", state " + Quote(s.name);
            // Zero is a legal length and marks a state without a clip.
            if (!Finite(s.length) || s.length < 0.0f) return Fail(error, at + ": the length must be 0 or more");
            // Only finiteness is required, so zero and negative speeds are accepted.
            if (!Finite(s.speed)) return Fail(error, at + ": bad speed");
            s.nameHash = AnimatorHash(s.name);
            s.fullPathHash = AnimatorHash(layer.name + "." + s.name);
            s.tagHash = AnimatorHash(s.tag);
            for (size_t sj = 0; sj < si; ++sj)
                if (layer.states[sj].nameHash == s.nameHash) return Fail(error, at + " is defined twice");
            for (auto& e : s.events) {
                if (e.name.empty()) return Fail(error, at + ": an event has no name");
                if (!Finite(e.normalizedTime) || e.normalizedTime < 0.0f || e.normalizedTime > 1.0f)
                    return Fail(error, at + ": event " + Quote(e.name) + " must lie at a time from 0 to 1");
                if (!Finite(e.floatParameter)) return Fail(error, at + ": event " + Quote(e.name) + " has a bad float");
            }
            // Puts events in order of play, whatever order they were listed in. The stable sort
            // keeps events at equal times in listed order: A at 0.5, B at 0.2, C at 0.5 becomes B,
            // A, C.
            std::stable_sort(s.events.begin(), s.events.end(), [](const auto& a, const auto& b) {
                return a.normalizedTime < b.normalizedTime;
            });
            for (auto& t : s.transitions) {
                t.destinationIndex = findState(t.destination);
                if (t.destinationIndex < 0)
                    return Fail(error, at + ": a transition leads to the unknown state " + Quote(t.destination));
                // An exit time may exceed 1, and the offset may be negative or above 1; only the
                // exit time and the duration have a lower bound of 0.
                if (!Finite(t.exitTime) || t.exitTime < 0.0f || !Finite(t.duration) || t.duration < 0.0f ||
                    !Finite(t.offset))
                    return Fail(error, at + ": the transition to " + Quote(t.destination) + " has bad times");
                // With neither an exit time nor a condition, nothing would hold the transition
                // back and the state would be left as soon as it was entered.
                if (!t.hasExitTime && t.conditions.empty())
                    return Fail(error, at + ": the transition to " + Quote(t.destination) +
                                   " needs an exit time or a condition");
                for (auto& c : t.conditions) {
                    // The index must be resolved and checked before the next test, which uses it
                    // to read the parameter's type.
                    c.parameterIndex = findParameter(c.parameter);
                    if (c.parameterIndex < 0)
                        return Fail(error, at + ": a condition names the unknown parameter " + Quote(c.parameter));
                    if (!ModeFits(desc.parameters[c.parameterIndex].type, c.mode))
                        return Fail(error, at + ": a condition's mode does not fit parameter " + Quote(c.parameter));
                    if (!Finite(c.threshold)) return Fail(error, at + ": a condition has a bad threshold");
                }
            }
        }
        if (layer.defaultState.empty()) {
            // Index 0 is valid here because a layer without states was rejected above.
            layer.defaultStateIndex = 0;
        } else {
            layer.defaultStateIndex = findState(layer.defaultState);
            if (layer.defaultStateIndex < 0)
                return Fail(error, where + ": the default state " + Quote(layer.defaultState) + " does not exist");
        }
    }
    return true;
}

// ---- reading the file ------------------------------------------------------

class Reader {
public:
    // Keeps a reference to the caller's string, which must outlive the reader. Use a new reader
    // for each document, as the layer counter used in messages is never reset.
    explicit Reader(std::string& error) : m_error(error) {}

    // Checks structure only. Unknown destinations, duplicate names and an empty layer list get
    // through here and are caught later by Complete.
    bool Read(const JsonNode& root, AnimatorControllerDesc& desc) {
        if (!root.isObject()) return Fail("the file is not a JSON object");
        if (const JsonNode* params = root.Find("parameters")) {
            if (!params->isArray()) return Fail("'parameters' must be a list");
            for (const JsonNode& p : params->items())
                if (!Parameter(p, desc.parameters)) return false;
        }
        const JsonNode* layers = root.Find("layers");
        if (!layers || !layers->isArray()) return Fail("'layers' must be a list");
        for (const JsonNode& l : layers->items()) {
            // The element is appended first and filled in place. The reference from back() stays
            // valid because desc.layers does not grow again until Layer has returned.
            desc.layers.emplace_back();
            if (!Layer(l, desc.layers.back())) return false;
        }
        return true;
    }

private:
    bool Fail(const std::string& what) {
        m_error = what;
        return false;
    }

    // An absent optional member leaves out untouched, so whatever the caller or the struct put
    // there beforehand acts as the default. A member of the wrong type is an error even when
    // optional.
    bool Text(const JsonNode& obj, const char* key, std::string& out, bool required, const std::string& where) {
        const JsonNode* n = obj.Find(key);
        if (!n) return required ? Fail(where + ": '" + key + "' is missing") : true;
        if (!n->isString()) return Fail(where + ": '" + key + "' must be a text");
        out = n->asString();
        return true;
    }
    bool Number(const JsonNode& obj, const char* key, float& out, const std::string& where, bool* present = nullptr) {
        const JsonNode* n = obj.Find(key);
        // Lets the caller tell an absent number from one that equals the default, which decides
        // whether a transition has an exit time.
        if (present) *present = n != nullptr;
        if (!n) return true;
        if (!n->isNumber()) return Fail(where + ": '" + key + "' must be a number");
        double v = n->asNumber();
        // The largest float is about 3.4e38, so this limit keeps the narrowing cast finite; 1e39
        // is refused here instead of overflowing.
        if (std::fabs(v) > 3.0e38) return Fail(where + ": '" + key + "' is out of range");
        out = static_cast<float>(v);
        return true;
    }
    bool Flag(const JsonNode& obj, const char* key, bool& out, const std::string& where) {
        const JsonNode* n = obj.Find(key);
        if (!n) return true;
        if (!n->isBool()) return Fail(where + ": '" + key + "' must be true or false");
        out = n->asBool();
        return true;
    }

    bool Parameter(const JsonNode& p, std::vector<AnimatorParameter>& out) {
        // The parameter is pushed only at the end, so the current size is its index: the first one
        // is reported as "parameter 0".
        const std::string where = "parameter " + std::to_string(out.size());
        if (!p.isObject()) return Fail(where + " must be an object");
        AnimatorParameter param;
        std::string type = "float";
        if (!Text(p, "name", param.name, true, where) || !Text(p, "type", type, false, where)) return false;
        const JsonNode* def = p.Find("default");
        if (type == "float") {
            param.type = AnimatorParameterType::Float;
            if (!Number(p, "default", param.defaultFloat, where)) return false;
        } else if (type == "int") {
            param.type = AnimatorParameterType::Int;
            float v = 0.0f;
            if (!Number(p, "default", v, where)) return false;
            // 2147483520 is 2^31 - 128, the largest float below 2^31. Anything larger would not
            // fit int32_t, and that cast would be undefined. The floor test refuses fractions such
            // as 2.5.
            if (v != std::floor(v) || std::fabs(v) > 2147483520.0f) return Fail(where + ": the default must be an integer");
            param.defaultInt = static_cast<int32_t>(v);
        } else if (type == "bool") {
            param.type = AnimatorParameterType::Bool;
            if (!Flag(p, "default", param.defaultBool, where)) return false;
        } else if (type == "trigger") {
            param.type = AnimatorParameterType::Trigger;
            if (def) return Fail(where + ": a trigger has no default");
        } else {
            return Fail(where + ": unknown type '" + type + "'");
        }
        out.push_back(std::move(param));
        return true;
    }

    bool Layer(const JsonNode& l, AnimatorLayer& layer) {
        // The layer cannot see its own position in the list, so a member counts the layers as they
        // are read.
        const std::string where = "layer " + std::to_string(m_layerIndex++);
        if (!l.isObject()) return Fail(where + " must be an object");
        if (!Text(l, "name", layer.name, false, where) || !Text(l, "defaultState", layer.defaultState, false, where))
            return false;
        const JsonNode* states = l.Find("states");
        if (!states || !states->isArray()) return Fail(where + ": 'states' must be a list");
        for (const JsonNode& s : states->items()) {
            layer.states.emplace_back();
            // The state is already in the list, so its index is the size minus one.
            if (!State(s, layer.states.back(), where + ", state " + std::to_string(layer.states.size() - 1)))
                return false;
        }
        return true;
    }

    // Reads both kinds of transition; exit tells them apart. The exit kind always has an exit
    // time, which stays at the struct's default of 1.0, the end of the play, when the file gives
    // none.
    bool Transition(const JsonNode& t, AnimatorTransition& out, bool exit, const std::string& where) {
        if (!t.isObject()) return Fail(where + ": a transition must be an object");
        bool hasExit = false;
        if (!Text(t, "to", out.destination, true, where) || !Number(t, "exitTime", out.exitTime, where, &hasExit) ||
            !Number(t, "duration", out.duration, where) || !Number(t, "offset", out.offset, where))
            return false;
        out.hasExitTime = exit || hasExit;
        if (exit && t.Find("conditions")) return Fail(where + ": the exit transition takes no conditions");
        if (const JsonNode* conds = t.Find("conditions")) {
            if (!conds->isArray()) return Fail(where + ": 'conditions' must be a list");
            for (const JsonNode& c : conds->items()) {
                if (!c.isObject()) return Fail(where + ": a condition must be an object");
                AnimatorCondition cond;
                // A condition without a mode means "if". That suits bools and triggers; on an int
                // or float parameter the omission is later refused by ModeFits.
                std::string mode = "if";
                if (!Text(c, "parameter", cond.parameter, true, where) || !Text(c, "mode", mode, false, where) ||
                    !Number(c, "threshold", cond.threshold, where))
                    return false;
                using M = AnimatorConditionMode;
                if (mode == "if") cond.mode = M::If;
                else if (mode == "ifNot") cond.mode = M::IfNot;
                else if (mode == "greater") cond.mode = M::Greater;
                else if (mode == "less") cond.mode = M::Less;
                else if (mode == "equals") cond.mode = M::Equals;
                else if (mode == "notEqual") cond.mode = M::NotEqual;
                else return Fail(where + ": unknown condition mode '" + mode + "'");
                out.conditions.push_back(std::move(cond));
            }
        }
        return true;
    }

    // Reads all keys into times and values first, then builds one curve per axis, because a key's
    // slopes depend on its neighbours.
    bool Position(const JsonNode& p, AnimatorState& state, const std::string& where) {
        if (!p.isObject()) return Fail(where + ": 'position' must be an object");
        std::string interpolation = "linear";
        if (!Text(p, "interpolation", interpolation, false, where)) return false;
        // Must be checked here, since the curve code below treats anything other than "linear" as
        // smooth.
        if (interpolation != "linear" && interpolation != "smooth")
            return Fail(where + ": unknown interpolation '" + interpolation + "'");
        const JsonNode* keys = p.Find("keys");
        if (!keys || !keys->isArray() || keys->items().empty()) return Fail(where + ": 'position' needs keys");
        std::vector<float> times;
        std::vector<Vector3> values;
        for (const JsonNode& k : keys->items()) {
            if (!k.isObject()) return Fail(where + ": a position key must be an object");
            float time = 0.0f;
            bool hasTime = false;
            if (!Number(k, "time", time, where, &hasTime)) return false;
            const JsonNode* v = k.Find("value");
            if (!hasTime || !v || !v->isArray() || v->items().size() != 3)
                return Fail(where + ": a position key needs a time and a value of three numbers");
            float xyz[3];
            for (int i = 0; i < 3; ++i) {
                const JsonNode& c = v->items()[i];
                if (!c.isNumber() || std::fabs(c.asNumber()) > 3.0e38) return Fail(where + ": bad position value");
                xyz[i] = static_cast<float>(c.asNumber());
            }
            // Times must rise strictly. Two equal times would make slope divide by zero.
            if (!times.empty() && time <= times.back())
                return Fail(where + ": position keys must go forward in time");
            times.push_back(time);
            values.emplace_back(xyz[0], xyz[1], xyz[2]);
        }
        // Takes a pointer to a Vector3 member, so the same code serves x, y and z.
        auto curve = [&](float Vector3::*axis) {
            const size_t n = times.size();
            std::vector<Keyframe> ks;
            for (size_t i = 0; i < n; ++i) {
                auto slope = [&](size_t a, size_t b) { return (values[b].*axis - values[a].*axis) / (times[b] - times[a]); };
                float in = 0.0f, out = 0.0f;
                // Linear gives each side of a key the slope of the segment there. Keys of -200 at
                // 0 s and 0 at 0.5 s give 200 / 0.5 = 400, as the first key's out slope and the
                // last key's in slope. The outer sides have no segment and stay 0, as does a
                // single key.
                if (interpolation == "linear") {
                    in = i > 0 ? slope(i - 1, i) : 0.0f;
                    out = i + 1 < n ? slope(i, i + 1) : 0.0f;
                } else if (i > 0 && i + 1 < n) {
                    in = out = slope(i - 1, i + 1);
                }
                ks.emplace_back(times[i], values[i].*axis, in, out);
            }
            return AnimationCurve(std::move(ks));
        };
        state.hasPositionCurve = true;
        state.positionX = curve(&Vector3::x);
        state.positionY = curve(&Vector3::y);
        state.positionZ = curve(&Vector3::z);
        return true;
    }

    // Takes where by value because it appends the name once known, so later messages read like
    // "layer 0, state 2 ('Idle')".
    bool State(const JsonNode& s, AnimatorState& state, std::string where) {
        if (!s.isObject()) return Fail(where + " must be an object");
        if (!Text(s, "name", state.name, true, where)) return false;
        where += " (" + Quote(state.name) + ")";
        if (!Text(s, "tag", state.tag, false, where) || !Number(s, "length", state.length, where) ||
            !Flag(s, "loop", state.loop, where) || !Number(s, "speed", state.speed, where))
            return false;
        if (const JsonNode* exit = s.Find("exit")) {
            // An explicit null counts as having no exit transition.
            if (!exit->isNull()) {
                // Added before the "transitions" list is read, which is what keeps the exit
                // transition at the front of state.transitions.
                state.transitions.emplace_back();
                if (!Transition(*exit, state.transitions.back(), true, where)) return false;
            }
        }
        if (const JsonNode* list = s.Find("transitions")) {
            if (!list->isArray()) return Fail(where + ": 'transitions' must be a list");
            for (const JsonNode& t : list->items()) {
                state.transitions.emplace_back();
                if (!Transition(t, state.transitions.back(), false, where)) return false;
            }
        }
        if (const JsonNode* events = s.Find("events")) {
            if (!events->isArray()) return Fail(where + ": 'events' must be a list");
            for (const JsonNode& e : events->items()) {
                if (!e.isObject()) return Fail(where + ": an event must be an object");
                AnimatorStateEvent ev;
                float i = 0.0f;
                if (!Text(e, "name", ev.name, true, where) || !Number(e, "time", ev.normalizedTime, where) ||
                    !Text(e, "string", ev.stringParameter, false, where) ||
                    !Number(e, "float", ev.floatParameter, where) || !Number(e, "int", i, where))
                    return false;
                // The same whole-number and range rule as for an int parameter's default, so the
                // cast below is exact and defined.
                if (i != std::floor(i) || std::fabs(i) > 2147483520.0f) return Fail(where + ": an event's int must be an integer");
                ev.intParameter = static_cast<int32_t>(i);
                state.events.push_back(std::move(ev));
            }
        }
        if (const JsonNode* position = s.Find("position")) {
            if (!Position(*position, state, where)) return false;
        }
        return true;
    }

    std::string& m_error;
    int m_layerIndex = 0;
};

}  // namespace

// Takes the description by value, so completing it does not touch the caller's copy. *error is
// written only on failure.
std::shared_ptr<const AnimatorController> AnimatorController::Create(AnimatorControllerDesc desc, std::string* error) {
    std::string why;
    if (!Complete(desc, why)) {
        if (error) *error = why;
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it; the new expression works
    // because it stands inside a member function.
    return std::shared_ptr<const AnimatorController>(new AnimatorController(std::move(desc)));
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view json, const std::string& name,
                                                                    std::string* error) {
    std::string why;
    std::optional<JsonNode> root = JsonNode::Parse(json, &why);
    if (!root) {
        if (error) *error = "not JSON: " + why;
        return nullptr;
    }
    AnimatorControllerDesc desc;
    desc.name = name;
    // The reader reports into why, the same string that held any JSON error, so a single local
    // serves both stages.
    Reader reader(why);
    if (!reader.Read(*root, desc)) {
        if (error) *error = why;
        return nullptr;
    }
    // Create writes to *error itself, so nothing needs copying here.
    return Create(std::move(desc), error);
}

// The text is read on every call, even when the controller is cached; a hit saves only the
// parsing. Failures are not cached, so a bad file is parsed and logged again on the next call.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Error("AnimatorController: no controller at '" + path + "'");
        return nullptr;
    }
    Cache& cache = TheCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.entries.find(path);
        // Keyed by the text too, so a new content root is never answered from the old one.
        if (it != cache.entries.end() && it->second.text == *text) return it->second.controller;
    }
    // The controller is named after the last path segment: "Animators/PopUp" gives "PopUp", and a
    // path without a slash is used whole.
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string error;
    // Runs without the lock, so two threads may parse the same file at once. Each gets a working
    // controller, and the later store replaces the earlier entry.
    auto controller = Parse(*text, name, &error);
    if (!controller) {
        Log::Error("AnimatorController: '" + path + "' is unreadable: " + error);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(cache.mutex);
    // The text may be moved only now, as Parse read it through a view. Assigning through
    // operator[] also replaces an entry whose text had changed.
    cache.entries[path] = CacheEntry{std::move(*text), controller};
    return controller;
}

void AnimatorController::ClearCache() {
    std::lock_guard<std::mutex> lock(TheCache().mutex);
    // Only the cache's own references are dropped. Controllers still held by others live on, but a
    // later Load of the same path creates a separate object.
    TheCache().entries.clear();
}

// Accepts either hash form, so "Idle" and "Base Layer.Idle" find the same state. A layer out of
// range gives -1, just like an unknown hash, so callers need not check it first.
int32_t AnimatorController::FindState(int32_t layer, int32_t hash) const {
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& states = m_desc.layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int32_t>(i);
    return -1;
}

// The result indexes parameters() and uses the same numbering as
// AnimatorCondition::parameterIndex.
int32_t AnimatorController::FindParameter(int32_t hash) const {
    for (size_t i = 0; i < m_desc.parameters.size(); ++i)
        if (m_desc.parameters[i].nameHash == hash) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace engine

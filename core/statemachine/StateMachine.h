#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class IState;

// States given as an enumeration value or as its integer.
template <class S>
concept StateValue = std::is_enum_v<S> || std::integral<S>;

// A machine over numbered states (usually an enumeration's values 0..n-1),
// driven by its owner: Update once a frame, FixedUpdate once a physics step.
// A requested state is entered at the next Update: the old state's exit
// runs, then the new one's enter, and the time in the state starts at 0.
// A state number outside 0..count-1 is refused with a warning.
class StateMachine {
public:
    using Function = std::function<void()>;

    // The number of states as an enumeration value (e.g. the enumeration's "Count").
    template <StateValue S>
    explicit StateMachine(S numberOfStates, bool debug = false)
        : StateMachine(static_cast<int32_t>(numberOfStates), debug, 0) {}

    // Any callback may be empty.
    template <StateValue S>
    void RegisterState(S state, Function onEnter, Function onUpdate, Function onExit,
                       Function onFixedUpdate = nullptr) {
        Register(static_cast<int32_t>(state), std::move(onEnter), std::move(onUpdate), std::move(onExit),
                 std::move(onFixedUpdate));
    }
    // The object's hooks; it must outlive the machine's use of it. Null is refused.
    template <StateValue S>
    void RegisterState(S state, IState* stateObject) {
        Register(static_cast<int32_t>(state), stateObject);
    }

    template <StateValue S>
    void SetState(S state) {
        Request(static_cast<int32_t>(state));
    }
    template <StateValue S>
    bool IsState(S state) const {
        return m_currentState == static_cast<int32_t>(state);
    }

    // -1 before the first change.
    int32_t GetState() const { return m_currentState; }
    int32_t GetLastState() const { return m_lastState; }
    // The requested state (-1 at first).
    int32_t GetNextState() const { return m_NextState; }
    template <StateValue S>
    S GetState() const {
        return static_cast<S>(m_currentState);
    }
    // Seconds in the current state, by frames and by physics steps.
    float GetStateTime() const { return m_time; }
    float GetStateTimeFixed() const { return m_timeFixed; }
    int32_t stateCount() const { return static_cast<int32_t>(m_onEnterFunc.size()); }
    bool debug() const { return m_debug; }
    void SetDebug(bool debug) { m_debug = debug; }

    void Update();
    void FixedUpdate();

    // Runs the callback when it is not empty.
    static void Execute(const Function& callback);

private:
    StateMachine(int32_t numberOfStates, bool debug, int);
    void Register(int32_t state, Function onEnter, Function onUpdate, Function onExit, Function onFixedUpdate);
    void Register(int32_t state, IState* stateObject);
    void Request(int32_t state);
    bool InRange(int32_t state, const char* what) const;
    void Run(const std::vector<Function>& slots, int32_t state) const;

    int32_t m_currentState = -1;
    int32_t m_NextState = -1;
    int32_t m_lastState = -1;
    bool m_debug = false;
    std::vector<Function> m_onEnterFunc;
    std::vector<Function> m_onExitFunc;
    std::vector<Function> m_onUpdateFunc;
    std::vector<Function> m_onFixedUpdateFunc;
    float m_time = 0.0f;
    float m_timeFixed = 0.0f;
};

/*
 * Keeps four parallel callback lists, one slot per state, and switches between states inside
 * Update. Request only stores the wanted state in m_NextState; Update compares it with
 * m_currentState, runs exit and enter on a difference, then runs the current state's update.
 * FixedUpdate never switches. Calls to callbacks go through Run and Execute, which skip empty
 * ones.
 */
#include "core/statemachine/StateMachine.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "core/statemachine/IState.h"
#include "engine/runtime/Log.h"
#include "engine/time/Time.h"

using ZUDiru::Debugging::Debugger;

StateMachine::StateMachine(int32_t numberOfStates, bool debug, int) : m_debug(debug) {
    if (numberOfStates < 0) {
        Debugger::Warning("StateMachine: a negative number of states (" + std::to_string(numberOfStates) +
                          ") makes a machine without states");
        // Clamped before the cast, since -1 as a size_t would ask for an enormous list.
        numberOfStates = 0;
    }
    const size_t n = static_cast<size_t>(numberOfStates);
    m_onEnterFunc.resize(n);
    m_onExitFunc.resize(n);
    m_onUpdateFunc.resize(n);
    m_onFixedUpdateFunc.resize(n);
}

bool StateMachine::InRange(int32_t state, const char* what) const {
    if (state >= 0 && state < stateCount()) return true;
    Debugger::Warning(std::string("StateMachine: ") + what + " refused, state " + std::to_string(state) +
                      " is outside 0.." + std::to_string(stateCount() - 1));
    return false;
}

void StateMachine::Register(int32_t state, Function onEnter, Function onUpdate, Function onExit,
                            Function onFixedUpdate) {
    if (!InRange(state, "RegisterState")) return;
    const size_t i = static_cast<size_t>(state);
    m_onEnterFunc[i] = std::move(onEnter);
    m_onUpdateFunc[i] = std::move(onUpdate);
    m_onExitFunc[i] = std::move(onExit);
    m_onFixedUpdateFunc[i] = std::move(onFixedUpdate);
}

// Wraps the object's hooks in callbacks that hold the raw pointer; the machine neither owns nor
// deletes it.
void StateMachine::Register(int32_t state, IState* stateObject) {
    if (!stateObject) {
        Debugger::Warning("StateMachine: RegisterState refused, no state object for state " + std::to_string(state));
        return;
    }
    Register(
        state, [stateObject] { stateObject->OnEnter(); }, [stateObject] { stateObject->OnUpdate(); },
        [stateObject] { stateObject->OnExit(); }, [stateObject] { stateObject->OnFixedUpdate(); });
}

void StateMachine::Request(int32_t state) {
    if (!InRange(state, "SetState")) return;
    // The last request before an Update wins. In state 0, requesting 1 and then 0 again leaves
    // nothing to change.
    m_NextState = state;
    if (m_debug) engine::Log::Message("SET From " + std::to_string(m_currentState) + " to " + std::to_string(state));
}

void StateMachine::Run(const std::vector<Function>& slots, int32_t state) const {
    // Requests are checked, so this only guards a state of -1.
    if (state < 0 || state >= static_cast<int32_t>(slots.size())) return;
    // A copy: the callback may register a new one in its own slot while it runs.
    const Function callback = slots[static_cast<size_t>(state)];
    Execute(callback);
}

void StateMachine::Update() {
    m_time += engine::Time::deltaTime();
    if (m_NextState != m_currentState) {
        if (m_currentState >= 0) Run(m_onExitFunc, m_currentState);
        if (m_debug)
            engine::Log::Message("From " + std::to_string(m_currentState) + " to " + std::to_string(m_NextState));
        m_lastState = m_currentState;
        // m_NextState is read only after the exit callback, so a request made there redirects the
        // change: going from 0 to 1, an exit that requests 2 enters 2 and never 1. A request made
        // in the enter callback waits for the next Update.
        m_currentState = m_NextState;
        Run(m_onEnterFunc, m_currentState);
        // Reset after enter, so the enter callback still reads the old state's time, while the
        // first update callback reads 0.
        m_time = 0.0f;
        m_timeFixed = 0.0f;
    }
    if (m_currentState >= 0) Run(m_onUpdateFunc, m_currentState);
}

void StateMachine::FixedUpdate() {
    if (m_currentState < 0) return;
    m_timeFixed += engine::Time::fixedDeltaTime();
    Run(m_onFixedUpdateFunc, m_currentState);
}

void StateMachine::Execute(const Function& callback) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (callback) callback();
}

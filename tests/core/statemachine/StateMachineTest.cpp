/*
 * Drives a state machine by hand and compares the exact sequence of callbacks with an expected
 * list. Callbacks and hooks append short texts to one shared log, and Take hands over what has
 * gathered since the last look and empties it, so an expectation covers just the steps before it.
 * A request made with SetState waits for the next Update, which is why the tests call Update
 * between a request and its effect. Debugger lines are gathered separately, for the cases where
 * the machine refuses a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/StateMachine.h"
#include "engine/time/Time.h"
#include "tests/engine/runtime/EngineFixture.h"

using ZUDiru::Debugging::Debugger;

namespace {

// The numbers matter: Idle, Walk and Jump are 0, 1 and 2 and become the digits in the logged
// texts, while Count is 3 and gives the number of slots. A new phase belongs before Count.
enum class Phase { Idle, Walk, Jump, Count };

// The log outlives a single test because it is static, so the fixture clears it both before and
// after each one.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string> Take() {
    std::vector<std::string> out = std::move(Calls());
    // A moved-from vector is left in an unspecified state, so the clear is what guarantees an
    // empty log for the next steps.
    Calls().clear();
    return out;
}

// The callback owns its text, so it stays valid after the temporary string passed in by
// RegisterAll is gone.
StateMachine::Function Note(std::string what) {
    return [what = std::move(what)] { Calls().push_back(what); };
}

void RegisterAll(StateMachine& machine) {
    for (Phase p : {Phase::Idle, Phase::Walk, Phase::Jump}) {
        const std::string n = std::to_string(static_cast<int>(p));
        // The callbacks go in the order enter, update, exit, fixed. For Jump the texts are enter2,
        // update2, exit2 and fixed2.
        machine.RegisterState(p, Note("enter" + n), Note("update" + n), Note("exit" + n), Note("fixed" + n));
    }
}

// Drives a machine as its owner would: Update each frame, FixedUpdate each physics step.
class Owner : public engine::Behaviour {
public:
    // The pointer is borrowed: the machine must stay alive for as long as frames are stepped with
    // this component present.
    explicit Owner(StateMachine* m) : machine(m) {}
    StateMachine* machine;

protected:
    void Update() override { machine->Update(); }
    void FixedUpdate() override { machine->FixedUpdate(); }
};

// Logs the hook names without a number, which sets a state object's calls apart from those made
// through Note.
class Walker : public IState {
public:
    void OnEnter() override { Calls().push_back("OnEnter"); }
    void OnUpdate() override { Calls().push_back("OnUpdate"); }
    void OnFixedUpdate() override { Calls().push_back("OnFixedUpdate"); }
    void OnExit() override { Calls().push_back("OnExit"); }
};

class StateMachineTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        Debugger::ResetForTests();
        // The handler captures the fixture, so Debugger is reset again in TearDown, before the
        // fixture goes away.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Debugger::ResetForTests();
        Calls().clear();
    }
    // Searches the lines gathered since the last clear, so a test that repeats a check must empty
    // lines first or an older message would satisfy it.
    bool Said(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(StateMachineTest, NothingRunsBeforeTheFirstRequest) {
    StateMachine machine(Phase::Count);
    RegisterAll(machine);
    EXPECT_EQ(machine.stateCount(), 3);
    // -1 stands for no state, both for the current and for the last one. Update and FixedUpdate
    // then have nothing to call.
    EXPECT_EQ(machine.GetState(), -1);
    EXPECT_EQ(machine.GetLastState(), -1);
    machine.Update();
    machine.FixedUpdate();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(machine.GetStateTimeFixed(), 0.0f);
}

TEST_F(StateMachineTest, ChangesHappenAtTheNextUpdateExitBeforeEnterThenUpdate) {
    StateMachine machine(Phase::Count);
    RegisterAll(machine);

    machine.SetState(Phase::Walk);
    machine.SetState(Phase::Walk);
    EXPECT_EQ(machine.GetState(), -1);  // only requested
    EXPECT_TRUE(Take().empty());
    machine.Update();
    EXPECT_EQ(Take(), (Strings{"enter1", "update1"}));  // entered once
    EXPECT_TRUE(machine.IsState(Phase::Walk));
    EXPECT_EQ(machine.GetState<Phase>(), Phase::Walk);
    // The first change had no state to leave, so the last state is still -1 and no exit was
    // logged.
    EXPECT_EQ(machine.GetLastState(), -1);

    machine.FixedUpdate();
    EXPECT_EQ(Take(), (Strings{"fixed1"}));

    // The current state requested again: no exit, no enter.
    machine.SetState(Phase::Walk);
    machine.Update();
    EXPECT_EQ(Take(), (Strings{"update1"}));

    // Only the last request of a frame counts.
    machine.SetState(Phase::Idle);
    machine.SetState(Phase::Jump);
    machine.Update();
    EXPECT_EQ(Take(), (Strings{"exit1", "enter2", "update2"}));
    EXPECT_EQ(machine.GetState(), 2);
    // Idle was replaced before the Update and never entered, so the state left behind is Walk (1),
    // not Idle (0).
    EXPECT_EQ(machine.GetLastState(), 1);
}

TEST_F(StateMachineTest, EmptySlotsAreSkipped) {
    StateMachine machine(3, false);
    machine.RegisterState(0, nullptr, Note("update0"), nullptr);
    machine.RegisterState(1, Note("enter1"), nullptr, nullptr, nullptr);
    machine.SetState(0);
    machine.Update();
    machine.FixedUpdate();
    machine.SetState(1);
    machine.Update();
    // Slot 2 is within the three slots, so the request is accepted and the machine moves there,
    // though there is nothing to call.
    machine.SetState(2);  // never registered
    machine.Update();
    machine.FixedUpdate();
    EXPECT_EQ(Take(), (Strings{"update0", "enter1"}));
    EXPECT_EQ(machine.GetState(), 2);
    StateMachine::Execute(nullptr);
}

TEST_F(StateMachineTest, StateTimesCountFromTheChangeByFramesAndBySteps) {
    // With steps of 0.05 s, a frame of 0.1 s holds two fixed steps.
    engine::Time::SetFixedDeltaTime(0.05f);
    StateMachine machine(Phase::Count);
    RegisterAll(machine);
    auto go = engine::GameObject::Create("Owner");
    go->AddComponent<Owner>(&machine);

    Frames(1, 0.1);  // Start
    machine.SetState(Phase::Idle);
    // The change frame's steps run before its update, while no state is
    // current; then two more frames of two steps each.
    Frames(3, 0.1);
    // Both times start at zero in the change frame. The two frames after it add 2 x 0.1 s by
    // frames and 4 x 0.05 s by steps, 0.2 s either way.
    EXPECT_NEAR(machine.GetStateTime(), 0.2f, 1e-5f);
    EXPECT_NEAR(machine.GetStateTimeFixed(), 0.2f, 1e-5f);

    machine.SetState(Phase::Walk);
    // The steps of this frame still belong to Idle; the change in its update then sets both times
    // back to zero.
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(machine.GetStateTime(), 0.0f);
    EXPECT_FLOAT_EQ(machine.GetStateTimeFixed(), 0.0f);
    Frames(1, 0.1);
    EXPECT_NEAR(machine.GetStateTime(), 0.1f, 1e-5f);
    EXPECT_NEAR(machine.GetStateTimeFixed(), 0.1f, 1e-5f);

    const Strings calls = Take();
    // Each frame: its fixed steps first, then the update.
    const Strings lastFrame(calls.end() - 3, calls.end());
    EXPECT_EQ(lastFrame, (Strings{"fixed1", "fixed1", "update1"}));
}

TEST_F(StateMachineTest, StateObjectsGetTheirHooks) {
    StateMachine machine(Phase::Count);
    Walker walker;
    machine.RegisterState(Phase::Walk, &walker);
    machine.SetState(Phase::Walk);
    machine.Update();
    machine.FixedUpdate();
    // Idle has no callbacks here, so the change adds just the OnExit of the state being left.
    machine.SetState(Phase::Idle);
    machine.Update();
    EXPECT_EQ(Take(), (Strings{"OnEnter", "OnUpdate", "OnFixedUpdate", "OnExit"}));

    // The cast selects the overload for state objects. A null object is reported instead of
    // stored.
    machine.RegisterState(Phase::Jump, static_cast<IState*>(nullptr));
    EXPECT_TRUE(Said("no state object"));
}

TEST_F(StateMachineTest, StateNumbersOutsideTheSlotsAreRefused) {
    StateMachine machine(Phase::Count);
    RegisterAll(machine);
    machine.SetState(Phase::Walk);
    machine.Update();
    Take();

    // 3 is the first number past the slots and equals Count, and -1 is the mark for no state,
    // which cannot be requested either.
    for (int bad : {3, 4, -1, -7, 1000}) {
        SCOPED_TRACE(bad);
        lines.clear();
        machine.SetState(bad);
        EXPECT_TRUE(Said("SetState refused, state " + std::to_string(bad)));
        machine.Update();
        EXPECT_EQ(machine.GetState(), 1);
        EXPECT_EQ(Take(), (Strings{"update1"}));

        lines.clear();
        // The refused callbacks must not land in a real slot: an x in the log would break the
        // expected update1 of the next pass.
        machine.RegisterState(bad, Note("x"), Note("x"), Note("x"), Note("x"));
        EXPECT_TRUE(Said("RegisterState refused"));
    }
    machine.SetState(Phase::Count);
    // Once a change is done the next state equals the current one, and a refused request leaves it
    // at 1.
    EXPECT_EQ(machine.GetNextState(), 1);

    // A machine made with a negative count has no states at all.
    lines.clear();
    StateMachine none(-2, false);
    EXPECT_EQ(none.stateCount(), 0);
    none.SetState(0);
    none.Update();
    EXPECT_EQ(none.GetState(), -1);
}

TEST_F(StateMachineTest, DebugLogsEveryRequestAndChange) {
    // The second argument turns on logging: one message when the request is made and another when
    // Update carries it out.
    StateMachine machine(Phase::Count, true);
    RegisterAll(machine);
    machine.SetState(Phase::Jump);
    machine.Update();
    machine.SetState(Phase::Idle);
    machine.Update();
    EXPECT_TRUE(Logged(engine::LogLevel::Message, "SET From -1 to 2"));
    EXPECT_TRUE(Logged(engine::LogLevel::Message, "From -1 to 2"));
    EXPECT_TRUE(Logged(engine::LogLevel::Message, "SET From 2 to 0"));
    EXPECT_TRUE(Logged(engine::LogLevel::Message, "From 2 to 0"));

    logs.clear();
    StateMachine quiet(Phase::Count);
    quiet.SetState(Phase::Walk);
    quiet.Update();
    EXPECT_TRUE(logs.empty());
}

TEST_F(StateMachineTest, ACallbackMayRequestTheNextState) {
    StateMachine machine(Phase::Count);
    // The request made inside the enter callback is kept for the following Update, so Idle is
    // current for one whole update before Walk is entered. The callback refers to the machine that
    // stores it, so that machine must not be moved elsewhere.
    machine.RegisterState(Phase::Idle, [&] { machine.SetState(Phase::Walk); }, nullptr, nullptr);
    machine.RegisterState(Phase::Walk, Note("enter1"), nullptr, nullptr);
    machine.SetState(Phase::Idle);
    machine.Update();
    EXPECT_TRUE(machine.IsState(Phase::Idle));
    machine.Update();
    EXPECT_TRUE(machine.IsState(Phase::Walk));
    EXPECT_EQ(Take(), (Strings{"enter1"}));
}

/*
 * Steps an Animator frame by frame through a small controller given as JSON, and checks how such
 * controllers are parsed and loaded. AnimatorTest puts the animator and an event receiver on one
 * object; a test asks for a state with Play or CrossFade, advances with Frames() and reads back
 * state info, events, finished states or position. Requests wait for the next advance, so results
 * are read after stepping. The later groups feed the parser malformed text, load controllers from
 * a temporary content folder and parse the files found under the content root.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "tests/engine/runtime/EngineFixture.h"
#include "tests/platform/files/TempDir.h"

using namespace engine;
using namespace enginetest;

namespace {

// Frame time that sums exactly in binary, so normalised times compare exactly.
constexpr double kDt = 0.125;

// Records the animation events of its object.
class EventLog : public Behaviour, public AnimationEventReceiver {
public:
    std::vector<std::string> names;
    void OnAnimationEvent(const AnimationEvent& e) override { names.push_back(e.name); }
};

// Notes the layer-0 normalised time in Update and LateUpdate.
class PhaseProbe : public Behaviour {
public:
    // Has to be set before the first frame, since both callbacks use it without a check.
    Handle<Animator> animator;
    // Both lists grow by one entry per frame, so equal indexes belong to the same frame.
    std::vector<float> inUpdate, inLateUpdate;

protected:
    void Update() override { inUpdate.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime); }
    void LateUpdate() override { inLateUpdate.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime); }
};

// Event times lie between 0 and 1, while position keys count seconds: Outro reaches x = 4 at 0.5,
// its length. Intro lists its events out of time order, which the event test relies on. Overlay
// names no default state, so its first state, Rest, takes that role. Lengths are multiples of the
// frame step, so changing one shifts the expected numbers in several tests.
const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "trigger"},
    {"name": "Open", "type": "bool", "default": true},
    {"name": "Level", "type": "int", "default": 2},
    {"name": "Blend", "type": "float", "default": 0.5}
  ],
  "layers": [ {
    "name": "Base Layer",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "length": 0, "loop": true,
       "transitions": [ {"to": "Intro", "conditions": [ {"parameter": "Go", "mode": "if"} ]} ]},
      {"name": "Intro", "length": 1, "tag": "Show",
       "exit": {"to": "Loop", "exitTime": 1, "duration": 0.25},
       "events": [ {"name": "Late", "time": 0.75}, {"name": "Start", "time": 0}, {"name": "End", "time": 1} ],
       "position": {"interpolation": "linear", "keys": [ {"time": 0, "value": [0, -8, 0]}, {"time": 1, "value": [0, 0, 0]} ]}},
      {"name": "Loop", "length": 0.5, "loop": true,
       "events": [ {"name": "Tick", "time": 0.5} ]},
      {"name": "Outro", "length": 0.5, "speed": 2,
       "position": {"keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [4, 0, 0]} ]}},
      {"name": "Empty", "length": 0},
      {"name": "Gate", "length": 0.5, "loop": true,
       "transitions": [ {"to": "Empty", "conditions": [ {"parameter": "Level", "mode": "greater", "threshold": 3},
                                                        {"parameter": "Open", "mode": "ifNot"} ]} ]}
    ] }, {
    "name": "Overlay",
    "states": [ {"name": "Rest", "loop": true, "length": 1}, {"name": "Blink", "length": 0.25} ]
  } ]
})";

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        controller = AnimatorController::Parse(kController, "Test", &error);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // handles that were not filled.
        ASSERT_TRUE(controller) << error;
        go = GameObject::Create("Panel");
        animator = go->AddComponent<Animator>(controller);
        events = go->AddComponent<EventLog>();
        // Each entry is the layer, a colon and the hash of the short name. Names given to Fin()
        // must therefore be short ones, not full paths.
        animator->onStateFinished().Subscribe([this](int32_t layer, AnimatorStateInfo info) {
            finished.push_back(std::to_string(layer) + ":" + std::to_string(info.shortNameHash));
        });
    }

    AnimatorStateInfo Current(int32_t layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer); }
    // Builds the text that the listener in SetUp records, so finished states can be compared as
    // strings: Fin("Blink", 1) is "1:" followed by the hash of Blink.
    static std::string Fin(const char* state, int32_t layer = 0) {
        return std::to_string(layer) + ":" + std::to_string(Animator::StringToHash(state));
    }

    std::shared_ptr<const AnimatorController> controller;
    Handle<GameObject> go;
    Handle<Animator> animator;
    Handle<EventLog> events;
    std::vector<std::string> finished;
};

TEST_F(AnimatorTest, HashesAreStableAndStatesAreFoundByShortNameOrFullPath) {
    // Evaluated by the compiler, so a changed hash function stops the build instead of failing a
    // test.
    static_assert(Animator::StringToHash("Idle") == 1168775091);
    // Hashes are signed, so a negative value is a normal result.
    EXPECT_EQ(Animator::StringToHash("Base Layer.Idle"), -853148385);
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Intro")));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.Intro")));
    EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Intro")));
    // There are two layers; an index past the end answers false instead of failing.
    EXPECT_FALSE(animator->HasState(5, Animator::StringToHash("Intro")));
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerName(1), "Overlay");
    EXPECT_EQ(animator->GetLayerIndex("Overlay"), 1);
    // Before any advance the layers stand in their default states.
    EXPECT_TRUE(Current().IsName("Idle"));
    EXPECT_TRUE(Current().IsName("Base Layer.Idle"));
    EXPECT_TRUE(Current(1).IsName("Rest"));
}

TEST_F(AnimatorTest, OneShotStateRunsFromZeroToOneThenHoldsWhileTimeGrowsAndFinishesOnce) {
    animator->Play("Outro");  // length 0.5, speed 2: one play takes 0.25 s
    EXPECT_TRUE(Current().IsName("Idle")) << "a request waits for the next advance";
    std::vector<float> times;
    for (int i = 0; i < 4; ++i) {
        Frames(1, kDt);
        times.push_back(Current().normalizedTime);
    }
    // Each frame adds 0.125 s times speed 2 divided by length 0.5, which is 0.5. The value keeps
    // growing past 1 after the play has ended.
    EXPECT_EQ(times, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f}));
    EXPECT_TRUE(Current().IsName("Outro"));
    EXPECT_FALSE(Current().loop);
    EXPECT_FLOAT_EQ(Current().length, 0.5f);
    EXPECT_FLOAT_EQ(Current().speed, 2.0f);
    // One entry, although two of the four frames ran past the end.
    EXPECT_EQ(finished, std::vector<std::string>{Fin("Outro")});
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 0, 0)) << "the curve holds its end";

    animator->Play("Outro", 0, 0.0f);  // an explicit start restarts the state
    // Two frames of 0.5 bring the restarted play to 1 again, which counts as a second finish.
    Frames(2, kDt);
    EXPECT_EQ(finished.size(), 2u);
}

TEST_F(AnimatorTest, PlayWithoutStartContinuesTheStateAlreadyPlaying) {
    animator->Play("Loop");
    Frames(3, kDt);
    // Three frames of 0.125 s over a length of 0.5 s.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.75f);
    animator->Play("Loop");
    // No start was given, so the play goes on from 0.75 to 1.0; a restart would read 0.25 here.
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Current().normalizedTime, 1.0f);
    animator->Play("Loop", 0, 0.5f);
    // The frame's own step comes on top of the given start: 0.5 plus 0.25.
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, LoopingStateCountsPassesAndSendsItsEventOncePerPass) {
    animator->Play("Loop");  // event "Tick" at 0.5, length 0.5
    Frames(8, kDt);          // one second: two passes
    // The time of a loop is not wrapped: the whole part counts the passes and the fraction is the
    // place within the current one.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 2.0f);
    EXPECT_EQ(events->names, (std::vector<std::string>{"Tick", "Tick"}));
    EXPECT_TRUE(finished.empty()) << "a loop never finishes";

    events->names.clear();
    // The step runs from 2.0 to 5.0 and crosses 2.5, 3.5 and 4.5, so an event is sent for each
    // pass and not once per advance.
    animator->Update(1.5f);  // one long step over three passes
    EXPECT_EQ(events->names.size(), 3u);
}

TEST_F(AnimatorTest, EventsOfAOneShotStateArriveOnceInTimeOrderTheOneAtZeroOnEntering) {
    std::vector<std::string> seen;
    // A second way to hear events, next to the receiver component on the object; both lists are
    // compared at the end.
    animator->onAnimationEvent().Subscribe([&seen](const AnimationEvent& e) { seen.push_back(e.name); });
    animator->Play("Intro");
    Frames(1, kDt);
    // The first frame covers 0 to 0.125, so the event at exactly 0 must count as crossed on
    // entering.
    EXPECT_EQ(events->names, std::vector<std::string>{"Start"});
    Frames(7, kDt);
    // Eight frames reach 1.0. The events come sorted by time, not in the order of the controller
    // text, and End at exactly 1 still arrives although the exit to Loop begins there.
    EXPECT_EQ(events->names, (std::vector<std::string>{"Start", "Late", "End"}));
    EXPECT_EQ(seen, events->names) << "listeners hear what the receivers heard";
}

TEST_F(AnimatorTest, StateWithoutClipHasNoClipInfoAndReachesItsEndAtTheFirstAdvance) {
    animator->Play("Empty");
    Frames(1, kDt);
    EXPECT_TRUE(Current().IsName("Empty"));
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(0), 0);
    // With a length of 0 there is nothing to divide the elapsed time by, so the state goes
    // straight to its end and is reported as finished below.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(Current().length, 0.0f);
    EXPECT_EQ(finished, std::vector<std::string>{Fin("Empty")});

    animator->Play("Loop");
    Frames(1, kDt);
    auto clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    // The clip carries the name of its state.
    EXPECT_EQ(clips[0].clip.name, "Loop");
    EXPECT_FLOAT_EQ(clips[0].clip.length, 0.5f);
    EXPECT_FLOAT_EQ(clips[0].weight, 1.0f);
}

TEST_F(AnimatorTest, ExitTransitionFadesIntoTheNextStateAtItsExitTime) {
    animator->Play("Intro");  // length 1, exit to Loop at 1.0 over 0.25 s
    // Eight frames of 0.125 s land exactly on the exit time. The fade has begun, but Loop has not
    // moved yet and still reads 0.
    Frames(8, kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Intro"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Loop"));
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.0f);
    Frames(1, kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    // Loop already plays during the fade: 0.125 s over its length of 0.5 s gives 0.25.
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f);
    auto next = animator->GetNextAnimatorClipInfo(0);
    ASSERT_EQ(next.size(), 1u);
    // The weight follows the fade and not the clip: 0.125 s of 0.25 s is half.
    EXPECT_FLOAT_EQ(next[0].weight, 0.5f);
    Frames(1, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Loop"));
    // The second fade frame completes the 0.25 s. Loop becomes the current state and keeps the
    // time it played while fading in, 0.25 s of 0.5 s.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.5f);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0) << "no fade: neutral next state";
}

TEST_F(AnimatorTest, CrossFadeTakesItsDurationFromTheSourceStateAndBlendsThePosition) {
    // Loop has no curve of its own, so the fade blends from wherever the object stands; a known
    // start makes the result predictable.
    go->transform()->SetLocalPosition({0, 0, 0});
    animator->Play("Loop");
    Frames(1, kDt);
    animator->CrossFade("Outro", 0.5f);  // half of Loop's 0.5 s
    // The fade lasts 0.5 times 0.5 s, which is 0.25 s. It starts within this advance, so one frame
    // already brings the weight to 0.5 and a second one ends it.
    Frames(1, kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Outro"));
    // Outro at 0.5 of its play (x = 2) weighted 0.5 against the start position (0).
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_TRUE(animator->lastAdvanceWrotePosition());
    Frames(1, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Outro"));

    // Fading to the state already playing, without an offset, does nothing.
    animator->CrossFade("Outro", 0.5f);
    Frames(1, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));

    animator->CrossFadeInFixedTime("Loop", 0.0f, 0, 0.25f);  // no fade, starts 0.25 s in
    Frames(1, kDt);
    EXPECT_TRUE(Current().IsName("Loop"));
    // The fixed-time offset is in seconds: 0.25 s is 0.5 of the length, and the frame adds another
    // 0.25.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.75f);
    EXPECT_FALSE(animator->lastAdvanceWrotePosition()) << "Loop has no curve";
}

TEST_F(AnimatorTest, PositionCurveSetsTheLocalPositionAlongThePlay) {
    animator->Play("Intro");
    Frames(4, kDt);  // half way
    // Between the keys at -8 and 0, half the time gives -8 + 8 * 0.5 = -4.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, -4, 0));
    Frames(2, kDt);
    // Six frames make 0.75 s, so y is -8 + 8 * 0.75 = -2.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, -2, 0));
    // Into the fade to Loop (no curve) and out of it: the last pose of Intro stays.
    Frames(4, kDt);
    // Ten frames so far: eight play Intro and two make up the 0.25 s fade.
    EXPECT_TRUE(Current().IsName("Loop"));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndDisabledAnimatorsAreFrozen) {
    animator->SetSpeed(2.0f);
    animator->Play("Intro");
    Frames(1, kDt);
    // 0.125 s at speed 2 over a length of 1.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.25f);

    animator->SetEnabled(false);
    Frames(5, kDt);
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.25f);
    animator->Update(0.125f);  // a manual advance works either way
    // The speed applies to a manual advance as well: 0.125 s counts as 0.25.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.5f);

    animator->SetEnabled(true);
    // An inactive object freezes its animator just as disabling the component does.
    go->SetActive(false);
    Frames(3, kDt);
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.5f);
    go->SetActive(true);
    Frames(1, kDt);
    // Time spent inactive is not caught up; the single frame after waking adds 0.25.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, AdvancesInTheAnimatePhaseOnScaledOrUnscaledTime) {
    auto probe = go->AddComponent<PhaseProbe>();
    // The probe reads the animator from its first Update on, so the handle is set before a frame
    // runs.
    probe->animator = animator;
    std::vector<float> inAnimateHooks;  // where tweens run: after the animators
    FrameHooks::On(FramePhase::Animate).Subscribe(
        [&] { inAnimateHooks.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime); });
    animator->Play("Loop");
    Frames(3, kDt);
    // Update runs before the animators advance, so it sees the result of the frame before. The
    // first value is still that of Idle, because the request for Loop had not been taken up.
    EXPECT_EQ(probe->inUpdate, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    // The hook and LateUpdate come after the advance and already see this frame's value, one step
    // of 0.25 ahead of Update.
    EXPECT_EQ(inAnimateHooks, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(probe->inLateUpdate, (std::vector<float>{0.25f, 0.5f, 0.75f}));

    Time::SetTimeScale(0.0f);
    Frames(1, kDt);
    // A time scale of 0 stops an animator on scaled time, so the frame adds nothing.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.75f);
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Frames(1, kDt);
    // Unscaled time ignores the scale, which is still 0, and adds the usual 0.25.
    EXPECT_FLOAT_EQ(Current().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, ParameterTransitionsFireWhenTheirConditionsHoldAndUseUpTriggers) {
    // Without the trigger no condition holds, and Idle stays however many frames pass.
    Frames(2, kDt);
    EXPECT_TRUE(Current().IsName("Idle"));
    animator->SetTrigger("Go");
    // A trigger can be read as a bool for as long as it waits to be used.
    EXPECT_TRUE(animator->GetBool("Go"));
    Frames(1, kDt);
    EXPECT_FALSE(animator->GetBool("Go")) << "the transition used the trigger up";
    Frames(1, kDt);
    EXPECT_TRUE(Current().IsName("Intro"));
    EXPECT_TRUE(Current().IsTag("Show"));

    // Play needs no transition between the states; it leaves Intro for Gate directly.
    animator->Play("Gate");
    Frames(1, kDt);
    animator->SetInteger("Level", 4);  // Open still true: stays
    Frames(2, kDt);
    // All conditions of a transition must hold together. Level 4 is above the threshold of 3, but
    // the transition also wants Open to be false.
    EXPECT_TRUE(Current().IsName("Gate"));
    animator->SetBool("Open", false);
    Frames(2, kDt);
    EXPECT_TRUE(Current().IsName("Empty"));
    EXPECT_EQ(animator->GetInteger("Level"), 4);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.5f);
    animator->ResetTrigger("Go");

    // Cleared so that the count below covers just the two writes that follow.
    logs.clear();
    animator->SetFloat("Missing", 1.0f);
    animator->SetBool("Level", true);  // an int parameter
    EXPECT_EQ(Count(LogLevel::Warning), 2);
    // A write of the wrong type is dropped with a warning, so the earlier 4 stands.
    EXPECT_EQ(animator->GetInteger("Level"), 4);
    // Reading an unknown parameter gives false. The read comes after the count, so whether it logs
    // is not covered here.
    EXPECT_FALSE(animator->GetBool("Missing"));
}

TEST_F(AnimatorTest, LayersPlayIndependently) {
    animator->Play("Blink");  // found on layer 1 by the search
    // The name search is skipped here because the layer is given.
    animator->Play("Loop", 0);
    Frames(2, kDt);
    EXPECT_TRUE(Current(0).IsName("Loop"));
    EXPECT_TRUE(Current(1).IsName("Blink"));
    // Two frames make 0.25 s, the whole length of Blink.
    EXPECT_FLOAT_EQ(Current(1).normalizedTime, 1.0f);
    // The entry carries layer 1. Loop on layer 0 adds none, as loops do not finish.
    EXPECT_EQ(finished, std::vector<std::string>{Fin("Blink", 1)});
}

TEST_F(AnimatorTest, UnknownStatesLayersAndMissingControllersAnswerNeutrally) {
    animator->Play("Loop");
    Frames(1, kDt);
    logs.clear();
    // Three requests that cannot be met: an unknown state, an unknown target for a fade and a
    // layer past the end. Each costs one warning and leaves the playing state alone.
    animator->Play("Nope");
    animator->CrossFade("Nope", 0.1f, 0);
    animator->Play("Loop", 7);
    Frames(1, kDt);
    EXPECT_EQ(Count(LogLevel::Warning), 3);
    EXPECT_TRUE(Current().IsName("Loop"));

    // Without a controller the queries answer with zero, false or an empty list, even for a
    // negative layer, so callers need no check of their own first.
    auto bare = GameObject::Create("Bare")->AddComponent<Animator>();
    EXPECT_EQ(bare->layerCount(), 0);
    EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    EXPECT_FLOAT_EQ(bare->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_TRUE(bare->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_FALSE(bare->HasState(0, Animator::StringToHash("Loop")));
    EXPECT_FALSE(bare->IsInTransition(-1));
    bare->Play("Loop");
    Frames(1, kDt);
    EXPECT_TRUE(Logged(LogLevel::Warning, "no controller"));

    logs.clear();
    // A failed load is reported three ways: the call returns false, the error names the path, and
    // the animator stays without a controller.
    EXPECT_FALSE(bare->SetController(std::string("Animators/DoesNotExist")));
    EXPECT_TRUE(Logged(LogLevel::Error, "Animators/DoesNotExist"));
    EXPECT_FALSE(bare->hasController());
}

TEST_F(AnimatorTest, RebindAndCopiesStartOverInTheDefaultStates) {
    // 9 differs from the default of 2, which shows below whether a value was copied or reset.
    animator->SetInteger("Level", 9);
    animator->Play("Loop");
    Frames(2, kDt);
    auto copy = Object::Instantiate(animator.get());
    ASSERT_TRUE(copy);
    // The copy takes over parameter values but not the playing state; it begins in Idle while the
    // original is in Loop.
    EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(copy->GetInteger("Level"), 9);

    animator->Rebind();
    EXPECT_TRUE(Current().IsName("Idle"));
    // Rebind goes further than copying: parameters return to their defaults too.
    EXPECT_EQ(animator->GetInteger("Level"), 2);
}

TEST_F(AnimatorTest, AHandlerMayPlayAnotherStateAndCannotReenterTheAdvance) {
    // Added next to the listener from SetUp. It runs while the animator is still advancing, so
    // Update here would re-enter that advance and is refused with a warning. Play just leaves a
    // request, which is why it is allowed.
    animator->onStateFinished().Subscribe([this](int32_t, AnimatorStateInfo info) {
        if (info.IsName("Outro")) {
            animator->Update(1.0f);  // refused: inside the advance's dispatch
            animator->Play("Loop");
        }
    });
    animator->Play("Outro");
    // Outro needs two frames, 0.25 s at speed 2, to finish and call the handler; the third frame
    // takes up the request for Loop.
    Frames(3, kDt);
    EXPECT_TRUE(Logged(LogLevel::Warning, "inside its own advance"));
    EXPECT_TRUE(Current().IsName("Loop"));
}

// ---- controllers -------------------------------------------------------------

TEST(AnimatorControllerTest, RefusesMalformedControllersWithAReason) {
    struct Case {
        const char* json;
        // A part of the expected message, so the surrounding wording may change without breaking
        // the case.
        const char* reason;
    };
    // The cases run from broken text through layers and states to transitions, parameters, events
    // and curves. The last number is too large for a double and is refused as not JSON. A new rule
    // in the parser calls for a case here with the words its message must contain.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"layers\": [", "not JSON"},
        {"[]", "not a JSON object"},
        {"{}", "'layers' must be a list"},
        {R"({"layers": []})", "no layers"},
        {R"({"layers": [{"states": []}]})", "no states"},
        {R"({"layers": [{"states": [{"length": 1}]}]})", "'name' is missing"},
        {R"({"layers": [{"states": [{"name": "A", "length": -1}]}]})", "0 or more"},
        {R"({"layers": [{"states": [{"name": "A", "length": "1"}]}]})", "must be a number"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "defined twice"},
        {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "default state 'B'"},
        {R"({"layers": [{"states": [{"name": "A", "exit": {"to": "B"}}]}]})", "unknown state 'B'"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})", "exit time or a condition"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "P"}]}]}]}]})",
         "unknown parameter 'P'"},
        {R"({"parameters": [{"name": "P", "type": "float"}],
             "layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "if"}]}]}]}]})",
         "does not fit"},
        {R"({"parameters": [{"name": "P", "type": "colour"}], "layers": [{"states": [{"name": "A"}]}]})", "unknown type"},
        {R"({"parameters": [{"name": "P"}, {"name": "P"}], "layers": [{"states": [{"name": "A"}]}]})", "defined twice"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"name": "E", "time": 1.5}]}]}]})", "from 0 to 1"},
        {R"({"layers": [{"states": [{"name": "A", "position": {"keys": [{"time": 1, "value": [0, 0, 0]},
             {"time": 0.5, "value": [1, 1, 1]}]}}]}]})", "forward in time"},
        {R"({"layers": [{"states": [{"name": "A", "position": {"keys": [{"time": 0, "value": [0, 0]}]}}]}]})",
         "three numbers"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1e400}]}]})", "not JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Refusal means an empty result together with a filled error text; both are checked, and
        // the JSON is printed to show which case failed.
        EXPECT_FALSE(AnimatorController::Parse(c.json, "Bad", &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    // An unknown member such as "extra" is ignored rather than refused, and a layer without a name
    // is called "Base Layer".
    auto ok = AnimatorController::Parse(R"({"layers": [{"states": [{"name": "A"}], "extra": 1}]})", "Ok", &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->layers()[0].name, "Base Layer");
}

class AnimatorLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = temp.Path();  // its own folder: tests run side by side in separate processes
        // Write() opens files but creates no folders, so the subfolder must exist before a test
        // writes into it.
        std::filesystem::create_directories(dir / "Animators");
        Resources::SetContentRoot(dir.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    TempDir temp;
    std::filesystem::path dir;
};

TEST_F(AnimatorLoadTest, LoadsFromContentOnceAndLogsUnreadableFiles) {
    Write("Animators/PopUp.json", R"({"layers": [{"states": [{"name": "Intro", "length": 0.5}]}]})");
    // The text is valid JSON but has a negative length, so it fails on the controller's rules and
    // not on syntax.
    Write("Animators/Broken.json", R"({"layers": [{"states": [{"name": "Intro", "length": -2}]}]})");
    auto first = AnimatorController::Load("Animators/PopUp");
    ASSERT_TRUE(first);
    // The name is the last part of the path, without folder or extension.
    EXPECT_EQ(first->name(), "PopUp");
    // The second load returns the same object, so animators with the same path share one
    // controller.
    EXPECT_EQ(AnimatorController::Load("Animators/PopUp"), first);

    // A file that cannot be parsed and a file that is not there both give null but log different
    // messages, which tells bad content from a wrong path.
    EXPECT_FALSE(AnimatorController::Load("Animators/Broken"));
    EXPECT_TRUE(Logged(LogLevel::Error, "'Animators/Broken' is unreadable"));
    EXPECT_FALSE(AnimatorController::Load("Animators/Missing"));
    EXPECT_TRUE(Logged(LogLevel::Error, "no controller at 'Animators/Missing'"));

    // Giving the component a path goes through the same load and ends up with the shared
    // controller.
    auto animator = GameObject::Create("A")->AddComponent<Animator>("Animators/PopUp");
    EXPECT_EQ(animator->controller(), first);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Intro"));
}

TEST(AnimatorContentTest, ShippedControllersAreReadable) {
    std::filesystem::path root = Resources::ContentRoot();
    // With no such folder there is nothing to check, so the test is skipped instead of failing.
    if (!std::filesystem::exists(root / "Animators")) GTEST_SKIP() << "no animators shipped yet";
    for (const auto& entry : std::filesystem::directory_iterator(root / "Animators")) {
        // Other file types are passed over, and subfolders are not searched because this iterator
        // does not descend.
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // A failed expectation does not end the loop, so one run names every unreadable
        // controller.
        EXPECT_TRUE(AnimatorController::Parse(text, entry.path().stem().string(), &error))
            << entry.path() << ": " << error;
    }
}

}  // namespace

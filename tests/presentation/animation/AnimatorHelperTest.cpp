/*
 * Checks that AnimatorHelper calls back once when a requested state is over, against a real
 * animator stepped frame by frame. Play hands the request to the animator, which takes it at its
 * next advance; the helper then looks at each layer after that advance and decides whether the
 * play was entered, has ended or was left. The frame time of 0.125 s is exact in binary, so
 * lengths of 0.25, 0.5 and 1.0 s end on frames 2, 4 and 8 without rounding. Engine and debugger
 * are global and are reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "presentation/animation/AnimatorHelper.h"

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Handle;
using ZUDiru::Debugging::Debugger;

namespace {

// Every length is a multiple of the frame time below, so ends fall on exact frames.
constexpr double kFrame = 0.125;

// The states differ in how they end. Outro and Long stay current when their time is up, Intro and
// Blink leave for Idle by themselves, and Pop and Blink have no length at all. The second layer
// lets two plays run side by side.
constexpr const char* kController = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Open", "type": "bool"},
                 {"name": "Speed", "type": "float"}, {"name": "Count", "type": "int"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle", "states": [
      {"name": "Idle", "length": 0, "loop": true},
      {"name": "Intro", "length": 0.5, "exit": {"to": "Idle", "exitTime": 1.0, "duration": 0}},
      {"name": "Outro", "length": 0.25},
      {"name": "Pop", "length": 0},
      {"name": "Blink", "length": 0, "exit": {"to": "Idle", "exitTime": 1.0, "duration": 0}},
      {"name": "Long", "length": 1.0}
    ]},
    {"name": "Overlay", "defaultState": "Rest", "states": [
      {"name": "Rest", "length": 0, "loop": true},
      {"name": "Glow", "length": 0.5}
    ]}
  ]
})";

class AnimatorHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        // The subscription holds a pointer to the fixture and is not removed one by one; the
        // debugger reset in TearDown has to clear it before the fixture goes.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        std::string error;
        controller = AnimatorController::Parse(kController, "HelperTest", &error);
        ASSERT_TRUE(controller) << error;
        object = GameObject::Create("Chest");
        animator = object->AddComponent<Animator>(controller);
        // The helper is not given the animator and has to find it on the same object, so the
        // animator is added first.
        helper = object->AddComponent<AnimatorHelper>();
        // Missing is listed here but is no state of the controller, which the refusal test needs.
        // The order matters too, as one test changes an entry by its index.
        helper->SetStates({"Idle", "Intro", "Outro", "Pop", "Blink", "Long", "Glow", "Missing"});
    }
    void TearDown() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(kFrame);
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The callback keeps a reference to the counter, so the counter must live as long as the play
    // can still end.
    AnimatorHelper::AnimationCallback Count(int& n) {
        return [&n] { ++n; };
    }

    std::shared_ptr<const AnimatorController> controller;
    Handle<GameObject> object;
    Handle<Animator> animator;
    Handle<AnimatorHelper> helper;
    std::vector<std::string> lines;
};

TEST_F(AnimatorHelperTest, CallsBackOnceWhenTheStateReachesItsEnd) {
    int done = 0;
    ASSERT_TRUE(helper->Play("Outro", Count(done)));
    Frames(1);  // entered (0.5 of 0.25 s)
    EXPECT_EQ(helper->GetCurrentStateName(0), "Outro");
    EXPECT_EQ(done, 0);
    Frames(1);  // normalised time 1
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(helper->IsLayerActive(0));
    // Outro has no exit and stays current at its end, so a helper that looked only at the time
    // would call back again on each of these frames.
    Frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(helper->GetCurrentStateName(0), "Outro");
    EXPECT_EQ(helper->GetCurrentStateName(1), "");
}

TEST_F(AnimatorHelperTest, RefusalsLogAndNeverCallBack) {
    struct Case {
        const char* what;
        std::string state;
        bool checkIsPlaying;
        const char* line;  // empty: refused without a line
    };
    // Expected texts are found as parts of logged lines, letter for letter, so a message changed
    // in the helper has to be changed here as well. Idle counts as already playing because it is
    // the default state and the earlier cases have stepped the animator into it.
    const std::vector<Case> cases = {
        {"not in the list", "Unknown", false, ""},
        {"not in the controller", "Missing", false,
         "Trying to play animation: Missing on Chest, but it doesn't exist. Have you edited the controller outside of the object?"},
        {"already playing", "Idle", true, "Trying to play animation: Idle, but it is alreay playing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        int done = 0;
        EXPECT_FALSE(helper->Play(c.state, Count(done), 0.0f, c.checkIsPlaying));
        Frames(4);
        EXPECT_EQ(done, 0);
        EXPECT_FALSE(helper->IsLayerActive(0));
        if (*c.line) EXPECT_TRUE(Logged(c.line)) << c.line;
        else EXPECT_TRUE(lines.empty());
    }

    int done = 0;
    animator->SetEnabled(false);
    EXPECT_FALSE(helper->Play("Outro", Count(done)));
    EXPECT_TRUE(Logged("Trying to play animation: Outro, but animator is disabled"));

    // An inactive object refuses even when its animator was switched back on.
    object->SetActive(false);
    animator->SetEnabled(true);
    EXPECT_FALSE(helper->Play("Outro", Count(done)));
    EXPECT_TRUE(Logged("Trying to play animation: Outro, but the game object Chest is not active"));
    object->SetActive(true);
    // With everything switched on again, a refused play that had been kept for later would show up
    // in these frames.
    Frames(4);
    EXPECT_EQ(done, 0);
}

TEST_F(AnimatorHelperTest, TwoLayersFinishAndCallBackIndependently) {
    int base = 0;
    int overlay = 0;
    ASSERT_TRUE(helper->Play("Outro", Count(base), 0.0f, false, 0.0f, 0));
    ASSERT_TRUE(helper->Play("Glow", Count(overlay), 0.0f, false, 0.0f, 1));
    // Two frames are 0.25 s: the whole of Outro but only half of Glow, so just the first callback
    // may have run.
    Frames(2);
    EXPECT_EQ(base, 1);
    EXPECT_EQ(overlay, 0);
    EXPECT_FALSE(helper->IsLayerActive(0));
    EXPECT_TRUE(helper->IsLayerActive(1));
    EXPECT_EQ(helper->GetCurrentStateName(1), "Glow");
    Frames(2);
    EXPECT_EQ(base, 1);
    EXPECT_EQ(overlay, 1);
}

TEST_F(AnimatorHelperTest, AStateWithoutAClipFinishesOnTheFrameAfterItWasEntered) {
    int done = 0;
    ASSERT_TRUE(helper->Play("Pop", Count(done)));
    Frames(1);
    // The animator reports no clip for it; it is entered and not yet over.
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_EQ(helper->GetCurrentStateName(0), "Pop");
    EXPECT_EQ(done, 0);
    // There is no length to play through, so the play ends on the second frame: one to enter the
    // state, one to find it over.
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimatorHelperTest, AStateLeftInTheAdvanceThatEnteredItStillCallsBack) {
    // Blink has no clip and exits at once: the helper never sees it playing.
    int done = 0;
    ASSERT_TRUE(helper->Play("Blink", Count(done)));
    Frames(1);
    // One advance has gone through Blink and on to Idle. The helper must take the play as over
    // although the current state was never Blink when it looked.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(helper->IsLayerActive(0));
}

TEST_F(AnimatorHelperTest, APlayRequestedBetweenFramesWaitsForTheAnimator) {
    // The request is taken at the next advance: no early finish on the old state.
    Frames(1);
    int done = 0;
    ASSERT_TRUE(helper->Play("Long", Count(done)));
    // The animator is still in Idle here. Judging the new play by that state would make it look as
    // if Long had already been left.
    EXPECT_EQ(helper->GetCurrentStateName(0), "");
    Frames(1);
    EXPECT_EQ(helper->GetCurrentStateName(0), "Long");
    // Long needs 8 frames: one was run above, these six bring it to 0.875, and the one after them
    // reaches 1.
    Frames(6);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimatorHelperTest, APlayStartedAfterTheFramesAdvanceIsNotTakenAsOver) {
    // Layer 0's callback runs after the animator moved this frame and starts a
    // play on layer 1, which is checked later in the same pass.
    helper->SetStates({"Outro", "Glow", "Rest"});
    // Rest is not in the fixture's list, and a state outside the list is refused, hence the new
    // list above. The -1 below shows whether the callback ran at all, since 0 is the value
    // expected from it.
    int restDone = 0;
    int restDoneAtFinish = -1;
    ASSERT_TRUE(helper->Play("Outro", [&] {
        helper->Play("Rest", Count(restDone), 0.0f, false, 0.0f, 1);
        restDoneAtFinish = restDone;
    }));
    ASSERT_TRUE(helper->Play("Glow", nullptr, 0.0f, false, 0.0f, 1));
    // Outro ends on frame 2, and its callback replaces Glow, which is then half way. Rest is
    // entered on frame 3 and, having no length, is over on frame 4.
    Frames(2);
    EXPECT_EQ(restDoneAtFinish, 0);
    EXPECT_EQ(restDone, 0);
    EXPECT_EQ(helper->GetCurrentStateName(1), "");
    Frames(1);
    EXPECT_EQ(helper->GetCurrentStateName(1), "Rest");
    EXPECT_EQ(restDone, 0);
    Frames(1);
    EXPECT_EQ(restDone, 1);
}

TEST_F(AnimatorHelperTest, TracksAFadeInAndTheAnimatorsOwnExit) {
    int longDone = 0;
    ASSERT_TRUE(helper->Play("Long", Count(longDone)));
    Frames(1);
    int introDone = 0;
    // Fades over half of Long's second: four frames in which Long is still current.
    ASSERT_TRUE(helper->Play("Intro", Count(introDone), 0.0f, false, 0.5f));
    EXPECT_EQ(longDone, 1) << "the replaced play's caller is told when the new play starts";
    Frames(3);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(helper->GetCurrentStateName(0), "");
    EXPECT_EQ(introDone, 0);
    Frames(1);
    EXPECT_EQ(helper->GetCurrentStateName(0), "Intro");
    EXPECT_EQ(introDone, 0);
    // Intro runs on into its own exit to Idle, which ends the play.
    Frames(4);
    EXPECT_EQ(introDone, 1);
    EXPECT_EQ(longDone, 1) << "once";
}

// The new play goes to the layer whose callback is running, so the helper must be done with its
// record of Outro before it calls back, or it would wipe out the play just started.
TEST_F(AnimatorHelperTest, ACallbackCanStartTheNextPlay) {
    std::vector<std::string> order;
    ASSERT_TRUE(helper->Play("Outro", [this, &order] {
        order.push_back("Outro");
        helper->Play("Pop", [&order] { order.push_back("Pop"); });
    }));
    // Outro takes two frames and Pop two more; the spare frames would show a callback that came
    // twice.
    Frames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"Outro", "Pop"}));
}

TEST_F(AnimatorHelperTest, SwitchingOffFreezesAndSwitchingOnContinues) {
    int done = 0;
    ASSERT_TRUE(helper->Play("Glow", Count(done), 0.0f, false, 0.0f, 1));
    Frames(2);  // half way
    object->SetActive(false);
    EXPECT_FALSE(animator->enabled());
    // These 8 frames are twice the length of Glow, so the play would be over if time still ran for
    // it.
    Frames(8);
    EXPECT_EQ(done, 0);
    object->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    Frames(1);
    EXPECT_EQ(done, 0);
    // Two frames before the pause and one after it make 3 of 4, so Glow went on from where it
    // stopped and did not start again.
    EXPECT_FLOAT_EQ(helper->GetCurrentStateNormalisedTime(1), 0.75f);
    Frames(1);
    EXPECT_EQ(done, 1);

    // Without the switch-on flag the animator stays off.
    helper->SetTurnOnAnimatorOnEnable(false);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(AnimatorHelperTest, StatesParametersAndTheAnimator) {
    EXPECT_TRUE(helper->HasAnimationStateWithName("Glow"));
    EXPECT_FALSE(helper->HasAnimationStateWithName("glow"));
    ASSERT_NE(helper->GetAnimStateFromAnimationNameHash(Animator::StringToHash("Outro")), nullptr);
    EXPECT_EQ(helper->GetAnimStateFromAnimationNameHash(Animator::StringToHash("Outro"))->ToString(), "Outro");
    // Index 2 is Outro in the fixture's list. The controller has no state with the new name, and
    // the entry's hash becomes -1; the old name is no longer found.
    helper->ChangeAnimaState(2, "Renamed");
    EXPECT_EQ(helper->AnimStates()[2].animationNameHash, -1);
    EXPECT_EQ(helper->GetAnimStateFromAnimationName("Outro"), nullptr);
    helper->ChangeAnimaState(99, "Nowhere");  // out of range: logged, nothing changes
    EXPECT_EQ(helper->GetAnimationList().size(), 8u);

    helper->SetBool("Open", true);
    helper->SetInt("Count", 3);
    helper->SetFloat("Speed", 0.5f);
    helper->SetTrigger("Go");
    EXPECT_TRUE(animator->GetBool("Open"));
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    // The animator keeps a trigger as a flag that GetBool can read, and no frame has run since
    // that could have used it up.
    EXPECT_TRUE(animator->GetBool("Go"));
    helper->SetAnimatorSpeed(2.0f);
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f);
    EXPECT_TRUE(helper->GetAnimatorParameters().empty());
    helper->StopAnimator();
    EXPECT_FALSE(animator->enabled());

    // Without an animator every forward does nothing and a play is refused.
    auto bare = GameObject::Create("Bare")->AddComponent<AnimatorHelper>();
    // Intro is put in the list so that the play gets past the list check and is refused for want
    // of an animator.
    bare->SetStates({"Intro"});
    bare->SetBool("Open", true);
    int done = 0;
    EXPECT_FALSE(bare->Play("Intro", Count(done)));
    EXPECT_EQ(bare->GetAnimator(), nullptr);
    EXPECT_FLOAT_EQ(bare->GetCurrentStateNormalisedTime(0), 0.0f);
}

}  // namespace

/*
 * Steps UIAnimator through the states of TestController and checks which state it reports, when it
 * calls back and where it puts the object. The fixture lists the states, lets the default Intro
 * run out into Idle and places the object at (50, 20, 0), so each test starts from the same point.
 * A play is first incoming and becomes current a frame or two later; its callback runs at the
 * state's end, or at once when a newer play replaces it. Expected times follow from 0.1 s frames
 * and the controller's clip lengths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "presentation/popups/UIAnimator.h"
#include "tests/presentation/popups/PopUpTestKit.h"

using engine::Animator;
using engine::GameObject;
using engine::Handle;
using engine::Vector3;
using ZUDiru::Debugging::Debugger;
using ZUDiru::UI::UIAnimator;

namespace {

// Stands on its own instead of using PopUpTest, as only the engine, preferences and debugger are
// needed. A test that touches other global state has to extend Reset.
class UIAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        object = GameObject::Create("Mover");
        animator = object->AddComponent<Animator>(popuptest::TestController());
        ui = object->AddComponent<UIAnimator>();
        // Tests rely on list positions: Intro is 0, Idle 1, Still 2, Auto 3, Next 4, Slide 5, its
        // twin 6 and Unplayable 7.
        for (const char* name : {"Intro", "Idle", "Still", "Auto", "Next"}) ui->AddState(name);
        ui->AddState("Slide", true, false);
        // AddState ignores a name that is already listed, so the twin is added under another name
        // and then renamed at index 6.
        ui->AddState("SlideFromHere", false, true);
        ui->ChangeAnimaState(6, "Slide");  // a second entry of the same name: the first one wins
        // Listed here but absent from the controller; Outro is the opposite case, in the
        // controller but not listed.
        ui->AddState("Unplayable");
        Settle();
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    // Lets the default intro run out into Idle, and puts the object somewhere.
    void Settle() {
        // Eight frames are 0.8 s, enough for the 0.5 s Intro. The position is set afterwards
        // because Intro's curve moves the object while it plays.
        Frames(8);
        object->transform()->SetLocalPosition({50, 20, 0});
        lines.clear();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(0.1);
    }
    // Frames until the count moves (at most limit); the frames it took.
    static int FramesUntil(const int& count, int limit = 40) {
        // The count comes in by reference, so a callback that raises it ends the loop. If it never
        // moves, the result equals the limit, so callers check the count as well.
        const int before = count;
        int frames = 0;
        while (count == before && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    // Counts matching lines, so a message logged twice shows up; a line holding the fragment twice
    // still counts once.
    int Lines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    Vector3 Position() const { return object->transform()->localPosition(); }

    Handle<GameObject> object;
    Handle<Animator> animator;
    Handle<UIAnimator> ui;
    std::vector<std::string> lines;
};

// Frame times of 0.1 s do not add up exactly in binary, so a small difference is allowed. It is
// far below the 10 units that Slide moves in one frame.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.z, expected.z, 0.01f);
}

}  // namespace

TEST_F(UIAnimatorTest, RefusedPlaysLogWhyAndNeverCallBack) {
    struct Case {
        const char* name;
        const char* state;
        bool checkIsPlaying;
        // Sets up the condition that makes the play refuse; mend undoes it, so all the cases can
        // share one fixture.
        std::function<void()> spoil;
        std::function<void()> mend;
        const char* line;  // "" for a silent refusal
    };
    const std::vector<Case> cases = {
        {"animator off", "Still", false, [this] { animator->SetEnabled(false); },
         [this] { animator->SetEnabled(true); }, "Trying to play animation: Still, but animator is disabled"},
        {"already playing", "Idle", true, [] {}, [] {}, "Trying to play animation: Idle, but it is alreay playing"},
        {"object inactive", "Still", false,
         [this] {
             // The object has to go off first, since that also switches the animator off and would
             // undo an earlier enable.
             object->SetActive(false);
             animator->SetEnabled(true);  // switched off with the object; the object is what refuses here
         },
         [this] { object->SetActive(true); }, "Trying to play animation: Still, but the object is not active"},
        {"unknown here", "Outro", false, [] {}, [] {}, ""},
        {"unknown to the animator", "Unplayable", false, [] {}, [] {},
         "Trying to play animation: Unplayable, but the animator has no such state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        c.spoil();
        int calls = 0;
        EXPECT_FALSE(ui->PlayAnimation(c.state, [&calls] { ++calls; }, 0.0f, c.checkIsPlaying));
        // Mended before the frames run, so that a callback kept by mistake would get its chance:
        // 15 frames are 1.5 s, longer than any clip here.
        c.mend();
        Frames(15);
        EXPECT_EQ(calls, 0);
        // Idle is still current, so each case leaves the next one the same start.
        EXPECT_EQ(ui->GetCurrentAnim(), "Idle");
        if (*c.line) EXPECT_EQ(Lines(c.line), 1);
        else EXPECT_EQ(Lines("Trying to play animation"), 0);
    }
}

TEST_F(UIAnimatorTest, APlayedStateBecomesActiveAndCallsBackOnceAtItsEnd) {
    int calls = 0;
    ASSERT_TRUE(ui->PlayAnimation("Still", [&calls] { ++calls; }));
    // PlayAnimation only announces the state; it turns current, and the incoming name empties,
    // during the frames that follow.
    EXPECT_EQ(ui->GetIncomingAnim(), "Still");
    Frames(2);
    EXPECT_EQ(ui->GetCurrentAnim(), "Still");
    EXPECT_EQ(ui->GetIncomingAnim(), "");
    EXPECT_TRUE(ui->animStarted());
    EXPECT_FALSE(ui->activeAnimHasFinished());
    const int frames = FramesUntil(calls);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(frames, 8);  // one second at 0.1 s a frame, counted from the second frame
    EXPECT_LE(frames, 10);
    EXPECT_TRUE(ui->activeAnimHasFinished());
    // Another second passes to show that a finished state does not call back again.
    Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(UIAnimatorTest, StatesTheAnimatorEntersByItselfAreFollowed) {
    // The intro ran into Idle at set-up.
    EXPECT_EQ(ui->GetCurrentAnim(), "Idle");
    int calls = 0;
    // Auto ends after 0.5 s and the animator goes on to Next by itself. The callback belongs to
    // Auto alone and must not run again when Next ends.
    ASSERT_TRUE(ui->PlayAnimation("Auto", [&calls] { ++calls; }));
    FramesUntil(calls);
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(ui->GetCurrentAnim(), "Next");
    EXPECT_FALSE(ui->activeAnimHasFinished());
    // Eight frames outlast Next's 0.5 s.
    Frames(8);
    EXPECT_TRUE(ui->activeAnimHasFinished());
    EXPECT_EQ(calls, 1);
}

// Fault mended: a state without a clip (empty clip info) was read as if it had one.
TEST_F(UIAnimatorTest, AStateWithoutAClipCountsAsFinishedAtOnce) {
    ASSERT_TRUE(ui->PlayAnimation("Still"));
    // Still is current by now, so playing Idle is a real change of state.
    Frames(3);
    int calls = 0;
    ASSERT_TRUE(ui->PlayAnimation("Idle", [&calls] { ++calls; }));
    // Idle has a length of 0, so the few frames allowed are for the change of state, not for a
    // clip.
    EXPECT_LE(FramesUntil(calls, 5), 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ui->GetCurrentAnim(), "Idle");
}

// Fault mended: a newer play dropped the older play's callback, so its caller waited for ever.
TEST_F(UIAnimatorTest, ANewerPlayCallsTheReplacedPlaysCallbackAtOnce) {
    std::vector<std::string> calls;
    ASSERT_TRUE(ui->PlayAnimation("Still", [&calls] { calls.push_back("still"); }));
    Frames(3);
    ASSERT_TRUE(ui->PlayAnimation("Auto", [&calls] { calls.push_back("auto"); }));
    // No frame has run since the second play, so the replaced callback came from within
    // PlayAnimation itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"still"}));
    Frames(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"still", "auto"}));

    // A play that had already finished has nothing to hand on.
    ASSERT_TRUE(ui->PlayAnimation("Still", [&calls] { calls.push_back("again"); }));
    // Auto's callback has already run, so this play finds none to call and the count stays at 2.
    EXPECT_EQ(calls.size(), 2u);
    // A refused play leaves the running one alone.
    EXPECT_FALSE(ui->PlayAnimation("Outro", [&calls] { calls.push_back("refused"); }));
    // These 1.5 s outlast Still. The refused play's callback appears nowhere: it is dropped, not
    // run.
    Frames(15);
    EXPECT_EQ(calls, (std::vector<std::string>{"still", "auto", "again"}));
}

// The state being replaced reaching its end must not end the play that replaces it.
TEST_F(UIAnimatorTest, APlayWaitingToStartIsNotEndedByTheStateItReplaces) {
    std::vector<std::string> calls;
    ASSERT_TRUE(ui->PlayAnimation("Still", [&calls] { calls.push_back("still"); }));
    Frames(10);  // Still has just reached its end; its finish would be seen next frame
    ASSERT_TRUE(calls.empty());
    ASSERT_TRUE(ui->PlayAnimation("Next", [&calls] { calls.push_back("next"); }));
    // After one frame Next is still waiting and Still is the current state, at its end. "still" is
    // in the list once, from being replaced, and "next" must not join it yet.
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"still"}));
    EXPECT_EQ(ui->GetCurrentAnim(), "Still");
    Frames(1);
    EXPECT_EQ(ui->GetCurrentAnim(), "Next");
    // Next needs 0.5 s, so eight frames let its own end bring the second callback.
    Frames(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"still", "next"}));
}

TEST_F(UIAnimatorTest, ARelativeStateMovesFromWhereTheObjectStood) {
    ASSERT_TRUE(ui->PlayAnimation("Slide"));
    // The start is noted as soon as the play is accepted, before any frame.
    EXPECT_EQ(ui->startPosition(), (Vector3{50, 20, 0}));
    Frames(1);
    // The curve is at x = 10 after 0.1 s, so 50 + 10 = 60. After five frames it is 50 + 50 = 100,
    // and at the clip's end 50 + 100 = 150. The curve's y is 0 throughout, which keeps y at 20.
    ExpectNear(Position(), {60, 20, 0});
    Frames(4);
    ExpectNear(Position(), {100, 20, 0});
    Frames(10);
    ExpectNear(Position(), {150, 20, 0});
    // Held at its end it does not drift, nor once the animator stops writing.
    Frames(5);
    ExpectNear(Position(), {150, 20, 0});
    // With the animator stopped nothing writes the curve any more, so an offset added again each
    // frame would show as drift.
    ui->StopAnimator();
    Frames(5);
    ExpectNear(Position(), {150, 20, 0});
}

TEST_F(UIAnimatorTest, AnOverrideFirstPositionStateBlendsFromWhereTheObjectStoodToTheCurve) {
    // Lookup by name returns the entry at index 5, so the flags are changed on the one that
    // PlayAnimation uses.
    ui->GetAnimStateFromAnimationName("Slide")->isPositionRelative = false;
    ui->GetAnimStateFromAnimationName("Slide")->overrideFirstPosition = true;
    ASSERT_TRUE(ui->PlayAnimation("Slide"));
    Frames(1);  // not yet started: where it stood
    // Had a linear blend already run for 0.1 s, the object would be at (46, 18, 0).
    ExpectNear(Position(), {50, 20, 0});
    Frames(4);  // half way: the curve is at (50, 0, 0)
    // Halfway, start and curve weigh the same: x is 50 in both, and y is the mean of 20 and 0. At
    // the end only the curve counts, giving (100, 0, 0).
    ExpectNear(Position(), {50, 10, 0});
    Frames(10);
    ExpectNear(Position(), {100, 0, 0});
    Frames(5);
    ExpectNear(Position(), {100, 0, 0});
}

TEST_F(UIAnimatorTest, ACrossFadedStateIsTakenOnceTheFadeIsOver) {
    int calls = 0;
    ASSERT_TRUE(ui->PlayAnimation("Still", [&calls] { ++calls; }));
    Frames(3);
    // The last argument asks for a cross-fade instead of a direct change.
    ASSERT_TRUE(ui->PlayAnimation("Next", [&calls] { ++calls; }, 0.0f, false, 0.5f));
    EXPECT_EQ(calls, 1);  // the replaced play
    // Both plays raise the same counter. It stands at 1 from the replaced play, so this wait ends
    // with Next's own callback.
    FramesUntil(calls);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ui->GetCurrentAnim(), "Next");
}

TEST_F(UIAnimatorTest, StatesAreFoundByNameAndHashAndRenamesTakeANewHash) {
    ui->AddState("Still");  // already known
    // Adding a known name changes nothing, so the eight entries from set-up remain.
    EXPECT_EQ(ui->GetAnimationList().size(), 8u);
    EXPECT_TRUE(ui->HasAnimationStateWithName("Slide"));
    EXPECT_FALSE(ui->HasAnimationStateWithName("SlideFromHere"));
    UIAnimator::UIAnimState* first = ui->GetAnimStateFromAnimationName("Slide");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPositionRelative);  // list order: the first "Slide"
    EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Animator::StringToHash("Slide")), first);
    ui->ChangeAnimaState(2, "Renamed");
    // Renaming clears the stored hash to -1, yet the next lookup finds the entry by its new name's
    // hash. The old name's hash then finds nothing.
    EXPECT_EQ(ui->GetAnimationList()[2].animationNameHash, -1);
    EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Animator::StringToHash("Renamed")), &ui->GetAnimationList()[2]);
    EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Animator::StringToHash("Still")), nullptr);
    // Index 40 lies beyond the eight entries; the call is ignored and no entry is added.
    ui->ChangeAnimaState(40, "Nowhere");
    EXPECT_EQ(ui->GetAnimStateFromAnimationName("Nowhere"), nullptr);
}

TEST_F(UIAnimatorTest, SwitchingOffAndOnCarriesOnTheActiveState) {
    ASSERT_TRUE(ui->PlayAnimation("Still"));
    Frames(5);
    const float before = ui->currentClipTime();
    object->SetActive(false);
    EXPECT_FALSE(animator->enabled());
    // The clip must stand still during these five frames while the object is off.
    Frames(5);
    object->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    Frames(1);
    EXPECT_EQ(ui->GetCurrentAnim(), "Still");
    // Only the frame after switching on may add time. The margin allows about one frame either
    // way, while counting the five idle frames would add 0.5 s and fail.
    EXPECT_NEAR(ui->currentClipTime(), before + 0.1f, 0.11f);

    // With this setting off, disabling the UI animator still stops the animator, but enabling it
    // again leaves the animator off.
    ui->SetTurnOnAnimatorOnEnable(false);
    ui->SetEnabled(false);
    ui->SetEnabled(true);
    EXPECT_FALSE(animator->enabled());
}

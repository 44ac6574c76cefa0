/*
 * Checks tweens and sequences by stepping frames of chosen length and comparing the animated
 * values with hand-computed positions. Tweens advance once per frame in the Animate phase, after
 * Update, so the total of the steps gives the position on a timeline. The tests also fix the order
 * of callbacks and what happens when a tween is completed, killed, loses its target, or is created
 * from another tween's callback. Lambdas write into locals of the test, so the checks must follow
 * the frames that run them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine::tween;
using engine::GameObject;
using engine::Vector3;

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Big steps keep the timings readable; the cap would cut them.
        engine::Time::SetMaximumDeltaTime(10.0f);
    }
    engine::Transform* Make(const std::string& name = "T") { return GameObject::Create(name)->transform(); }
    std::vector<std::string> log;
};

// The move occupies 0.5 s to 1.5 s. The steps add up to 0.25, 0.75, 1.25 and 1.75 s, which gives x
// = 0, 1, 3 and finally 4, held at the end value although the last step overshoots.
TEST_F(TweenTest, MoveFollowsTheInjectedClockWithDelayAndEase) {
    auto* t = Make();
    int completes = 0;
    Tween tw = DOMove(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completes; });
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(t->position().x, 0.0f);  // in the delay
    Frames(1, 0.5);                            // 0.25 past the delay
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    Frames(1, 0.5);
    EXPECT_NEAR(t->position().x, 3.0f, 1e-5f);
    EXPECT_TRUE(tw.IsPlaying());
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(t->position().x, 4.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());  // auto-killed
    Frames(2, 0.5);
    EXPECT_EQ(completes, 1);

    // The default ease is OutQuad; a curve ease reads the curve.
    auto* u = Make("U");
    // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75.
    DOLocalMoveX(u, 1.0f, 1.0f);
    Frames(1, 0.5);
    EXPECT_NEAR(u->localPosition().x, 0.75f, 1e-5f);
    auto* w = Make("W");
    DOScale(w, 3.0f, 1.0f).SetEase(engine::AnimationCurve::Linear(0, 0, 1, 0.5f));
    Frames(1, 1.0);
    EXPECT_NEAR(w->localScale().x, 2.0f, 1e-5f);  // 1 + (3 - 1) * 0.5
}

// SetUpdate(true) puts the second tween on unscaled time, so it moves while the scale is 0. At
// scale 0.5 the first gains 0.5 * 0.5 = 0.25 in the same step that finishes the second.
TEST_F(TweenTest, ScaledAndUnscaledTime) {
    auto* a = Make("A");
    auto* b = Make("B");
    DOMoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear);
    DOMoveX(b, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    engine::Time::SetTimeScale(0.0f);
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(a->position().x, 0.0f);
    EXPECT_NEAR(b->position().x, 0.5f, 1e-5f);
    engine::Time::SetTimeScale(0.5f);
    Frames(1, 0.5);
    EXPECT_NEAR(a->position().x, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(b->position().x, 1.0f);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetWithoutCallbacks) {
    auto* t = Make();
    bool called = false;
    DOMove(t, {1, 1, 1}, 1.0f).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    auto material = std::make_shared<engine::Material>();
    material->SetFloat("_FillAmount", 1.0f);
    DOFloat(material, 0.0f, "_FillAmount", 1.0f).OnComplete([&] { called = true; });
    // A sequence whose inner tween's target goes dies too, callbacks and all.
    auto* s = Make("S");
    Sequence seq = DOTween::Sequence();
    seq.Append(DOLocalMoveX(s, 1.0f, 0.5f)).AppendCallback([&] { called = true; });
    Frames(1, 0.1);
    // The move, the material fade and the sequence: the tween inside the sequence is not counted
    // separately.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 3);
    engine::Object::Destroy(t->gameObject());
    engine::Object::Destroy(s->gameObject());
    // Drops the last owner outside the tween. The fade can die with its target only if the tween
    // does not keep the material alive.
    material.reset();
    // 2 s is longer than any of these tweens, so a survivor would have completed and set the flag.
    Frames(20, 0.1);
    EXPECT_FALSE(called);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CompleteRunsTheCompletionAndKillDoesNot) {
    auto* t = Make();
    Tween a = DOMove(t, {2, 0, 0}, 1.0f).OnComplete([&] { log.push_back("a complete"); }).OnKill([&] {
        log.push_back("a kill");
    });
    Frames(1, 0.1);
    // Completion happens inside the call, without a frame: the target jumps to its end value, then
    // OnComplete runs, then OnKill.
    a.Complete();
    EXPECT_FLOAT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill"}));
    EXPECT_FALSE(a.IsActive());
    a.Complete();  // gone: nothing more
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    Tween b = DOMove(t, {5, 0, 0}, 1.0f).OnComplete([&] { log.push_back("b complete"); }).OnKill([&] {
        log.push_back("b kill");
    });
    Frames(1, 0.1);
    float mid = t->position().x;
    // Killing leaves the target where it was, about a tenth of the time into the move, and runs
    // OnKill but not OnComplete.
    b.Kill();
    Frames(5, 0.5);
    EXPECT_FLOAT_EQ(t->position().x, mid);
    EXPECT_EQ(log, (std::vector<std::string>{"b kill"}));

    // Completing a tween still in its delay starts it and lands on the end;
    // an endless loop completes at the end of its current loop.
    log.clear();
    DOLocalMoveY(t, 3.0f, 1.0f).SetDelay(5.0f).OnStart([&] { log.push_back("start"); });
    Tween loop = DOScale(t, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { log.push_back("loop complete"); });
    Frames(1, 0.1);
    // Both tweens on the target count. The yoyo loop is still on its first, outward pass, so
    // completing it lands on scale 2, not back on 1.
    EXPECT_EQ(DOTween::Complete(t), 2);
    EXPECT_FLOAT_EQ(t->localPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(t->localScale().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "loop complete"}));
    EXPECT_FALSE(loop.IsActive());
}

// The tweens were made on a Transform, yet its GameObject finds both. A null target matches
// nothing; it does not mean every tween.
TEST_F(TweenTest, KillAndCompleteByTargetMatchTheObjectAndItsComponents) {
    auto* t = Make("A");
    auto* other = Make("B");
    DOMoveX(t, 1.0f, 1.0f);
    DOScale(t, 2.0f, 1.0f);
    DOMoveX(other, 1.0f, 1.0f);
    EXPECT_TRUE(DOTween::IsTweening(t));
    EXPECT_EQ(DOTween::Kill(t->gameObject()), 2);  // by the GameObject
    EXPECT_FALSE(DOTween::IsTweening(t));
    EXPECT_TRUE(DOTween::IsTweening(other));
    EXPECT_EQ(DOTween::Kill(nullptr), 0);
}

TEST_F(TweenTest, SequenceTimingAppendJoinInsertIntervalsAndCallbacks) {
    auto* t = Make();
    Sequence s = DOTween::Sequence();
    // Timeline: x out from 0 to 1, the joined scale from 0 to 0.5, the interval from 1 to 1.5, the
    // callback at 1.5, x back from 1.5 to 2.5. Insert takes an absolute time, so y runs from 0.25
    // to 0.75 and does not lengthen the sequence.
    s.Append(DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(DOScale(t, 3.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("cb@1.5"); })
        .Append(DOLocalMoveX(t, 0.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(0.25f, DOLocalMoveY(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Frames(1, 0.5);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(t->localScale().x, 3.0f, 1e-5f);
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-5f);  // inserted at 0.25, half way
    Frames(1, 0.75);                                    // 1.25: in the interval
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-5f);
    EXPECT_TRUE(log.empty());
    Frames(1, 0.5);  // 1.75: callback at 1.5 ran; the way back started from 1
    EXPECT_EQ(log, (std::vector<std::string>{"cb@1.5"}));
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-5f);
    // 2.75 s in total, past the end at 2.5, so the sequence lands on its final values and
    // completes.
    Frames(1, 1.0);
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-5f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb@1.5", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceLoopsAndCompleteRunsEveryCallbackOnce) {
    auto* t = Make();
    // A bump: out and back, looped twice as a yoyo-free restart.
    int callbacks = 0;
    Sequence s = DOTween::Sequence();
    // One loop lasts 1 s with the callback at its very end, so at 1.25 s it has run once although
    // a single step crossed the loop boundary.
    s.Append(DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(DOLocalMoveX(t, 0.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2);
    Frames(1, 0.25);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
    Frames(1, 1.0);  // 1.25: second loop, a quarter in
    EXPECT_EQ(callbacks, 1);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
    // Finishes the rest of the second loop inside the call, including its callback, which brings
    // the count to 2 and not more.
    s.Complete();
    EXPECT_EQ(callbacks, 2);
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-5f);

    // An endless yoyo sequence (a marker's bob) goes back and forth.
    auto* m = Make("M");
    Sequence bob = DOTween::Sequence();
    bob.Append(DOLocalMoveZ(m, 0.25f, 0.5f).SetEase(Ease::Linear)).SetLoops(-1, LoopType::Yoyo);
    // Values after each quarter second: out in two steps, back in two, out again. The fourth is
    // exactly 0, where the backward pass ends.
    const float expected[] = {0.125f, 0.25f, 0.125f, 0.0f, 0.125f, 0.25f};
    for (float z : expected) {
        Frames(1, 0.25);
        EXPECT_NEAR(m->localPosition().z, z, 1e-5f);
    }
    // The target belongs to the inner tween, yet the kill ends the sequence that holds it and
    // counts it as one.
    EXPECT_EQ(DOTween::Kill(m), 1);

    // Yoyo loops on a tween go back and forth.
    auto* y = Make("Y");
    DOLocalMoveZ(y, 0.25f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Lands exactly on the loop boundary, where the end of the outward pass must show, not the
    // start of a new one.
    Frames(1, 0.5);
    EXPECT_NEAR(y->localPosition().z, 0.25f, 1e-5f);
    Frames(1, 0.25);
    EXPECT_NEAR(y->localPosition().z, 0.125f, 1e-5f);
    Frames(1, 0.25);
    EXPECT_NEAR(y->localPosition().z, 0.0f, 1e-5f);
}

// Punch and shake must bring the position back exactly, hence the strict equality, while the path
// is allowed a small error at its last point. The frames total 1.1 s, longer than all three.
TEST_F(TweenTest, PunchShakeAndPathEndWhereTheyShould) {
    auto* p = Make("P");
    p->SetLocalPosition({1, 1, 1});
    DOPunchPosition(p, {0, 0, 1}, 0.4f, 4, 1.0f);
    auto* s = Make("S");
    DOShakePosition(s, 0.3f, Vector3{0, 0, 5}, 90, 90.0f, false, true);
    auto* k = Make("K");
    DOPath(k, {{1, 1, 0}, {2, 0, 0}}, 1.0f, PathType::CatmullRom, PathMode::Full3D, 10).SetEase(Ease::Linear);
    Frames(1, 0.1);
    EXPECT_NE(p->localPosition().z, 1.0f);
    EXPECT_NE(s->localPosition().z, 0.0f);
    EXPECT_GT(k->position().y, 0.1f);  // on the arc
    Frames(10, 0.1);
    EXPECT_EQ(p->localPosition(), (Vector3{1, 1, 1}));
    EXPECT_EQ(s->localPosition(), Vector3::zero());
    EXPECT_NEAR(k->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(k->position().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, FloatsColoursAndGettersAndTweensMadeLateStartNextFrame) {
    auto material = std::make_shared<engine::Material>();
    material->SetFloat("_FillAmount_1", 1.0f);
    DOFloat(material, 0.0f, "_FillAmount_1", 1.0f).SetEase(Ease::Linear);
    DOColor(material, engine::Color{1, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    float value = 10.0f;
    // Drives a plain variable through a getter and a setter. SetRelative turns the 20 into an
    // offset from the starting 10, so the end value is 30.
    DOTween::To([&] { return value; }, [&](float v) { value = v; }, 20.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    Frames(1, 0.5);
    EXPECT_NEAR(material->GetFloat("_FillAmount_1"), 0.5f, 1e-5f);
    EXPECT_NEAR(material->color().g, 0.5f, 1e-5f);
    EXPECT_NEAR(value, 20.0f, 1e-4f);  // relative: 10 + 20 * 0.5
    Frames(1, 0.5);
    EXPECT_NEAR(value, 30.0f, 1e-4f);

    // Made inside a tween's callback (the Animate phase): first advances next frame.
    float late = 0.0f;
    // The new tween is added while tweens are being advanced. Had it moved in that same pass, late
    // would already be 0.1 at the first check.
    DOTween::Delay(0.1f, [&] {
        DOTween::To([&] { return late; }, [&](float v) { late = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(late, 0.0f);
    Frames(1, 0.5);
    EXPECT_NEAR(late, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

using namespace engine::tween;

// Keeps the default delta cap, unlike TweenTest, so the steps here stay at 0.25 s, below the cap
// of 1/3 s.
class TweenFlowTest : public EngineTest {};

class TweenUser : public engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    Tween made;

protected:
    void Update() override {
        // Without this test every Update would start another tween on the same transform.
        if (made) return;
        // Made in Update: advances in this same frame.
        made = DOLocalMoveX(transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    }
};

TEST_F(TweenFlowTest, MadeInUpdateAdvancesThatFrameAndTasksWaitForCompletion) {
    auto go = engine::GameObject::Create("User");
    auto user = go->AddComponent<TweenUser>();
    Frames(1, 0.25);  // Start, then Update makes it and Animate advances it
    EXPECT_NEAR(user->transform()->localPosition().x, 0.25f, 1e-5f);

    auto host = engine::GameObject::Create("Host")->AddComponent<Host>();
    bool resumed = false;
    Tween tw = user->made;
    // The lambda has no captures on purpose: parameters are copied into the coroutine frame,
    // whereas captures live in the lambda object, a temporary that is gone before the task
    // resumes.
    host->StartCoroutine([](Tween t, bool* done) -> engine::Task {
        co_await t.WaitForCompletion();
        *done = true;
    }(tw, &resumed));
    // The tween is at 0.75 s after these two frames and passes its 1 s end during the next two.
    Frames(2, 0.25);
    EXPECT_FALSE(resumed);
    Frames(2, 0.25);
    EXPECT_TRUE(resumed);
}

TEST_F(TweenFlowTest, KillingFromInsideCallbacksIsSafe) {
    auto* t = engine::GameObject::Create("T")->transform();
    int completes = 0;
    int kills = 0;
    Tween self;
    // OnUpdate kills the very tween that is calling it. The three frames last 0.75 s, longer than
    // the 0.5 s move, so a kill without effect would show up as a completion.
    self = DOMoveX(t, 1.0f, 0.5f)
               .OnUpdate([&] { DOTween::Kill(t); })
               .OnComplete([&] { ++completes; })
               .OnKill([&] { ++kills; });
    Frames(3, 0.25);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());

    // A completion that starts the next tween on the same target (a chain).
    std::vector<float> seen;
    // The second tween is made in the first one's completion, so it starts from x = 2 and advances
    // from the next frame. Two of the four frames are enough; the others show that nothing
    // completes twice.
    DOMoveX(t, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        seen.push_back(t->position().x);
        DOMoveX(t, 3.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { seen.push_back(t->position().x); });
    });
    Frames(4, 0.25);
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 3.0f}));
}

}  // namespace
}  // namespace enginetest

/*
 * Pins down the frame-by-frame behaviour of the coroutine tweens and delays. A test steps the
 * engine by hand, starts a task on the CoroutineHelper through Run, then steps again and compares
 * values, callbacks and log lines. A task takes its first step inside Run, using the delta time of
 * the frame before it, so most tests call Step once before starting anything. Engine and Debugger
 * are shared state, and the fixture resets both around each test. Errors are checked as text
 * lines, since failing tweens end quietly for their caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/utils/CoroutineHelper.h"
#include "core/debug/Debugger.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "presentation/tween/AutoExtensionsCore.h"
#include "presentation/tween/CoroutineUtils.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using VLGameCore::CoroutineUtils;
using VLGameCore::VLEase;
using ZUDiru::Debugging::Debugger;

namespace {

class CoroutineUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh engine starts its frame count again, so the first Step of a test is frame 1 and
        // the expected strings such as finished@6 hold whatever ran before.
        engine::Engine::Reset();
        Debugger::ResetForTests();
        // The subscriber captures this fixture and must not be called after it is gone.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
    }

    // Hands the task over by move, so a Task can be run once. The task has already run up to its
    // first wait when this returns, which is why many tests expect a value straight after the
    // call.
    static engine::Coroutine Run(engine::Task task) {
        return ZUDiru::Utils::CoroutineHelper::Instance()->Run(std::move(task));
    }
    static void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
    }
    static engine::Transform* NewTransform(const std::string& name = "Target") {
        return engine::GameObject::Create(name)->transform();
    }
    // Counts lines that begin with the severity and contain the fragment anywhere. Calling rfind
    // with position 0 can match only at the start, so a severity word later in the line does not
    // count.
    int Lines(const std::string& severity, const std::string& fragment) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.rfind(severity, 0) == 0 && line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> lines;
};

// Allows a small error per axis because angles pass through a quaternion and back. The numbers are
// compared as they are, so 360 does not match 0.
void ExpectEuler(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CoroutineUtilsTest, DelaysFireInTheirFrames) {
    Step(0.1);  // frame 1
    std::vector<std::string> fired;
    // The frame number is read when the returned callback runs, not when it is built, so each
    // entry tells when the delay fired.
    auto note = [&fired](const char* what) {
        return [&fired, what] { fired.push_back(std::string(what) + "@" + std::to_string(engine::Time::frameCount())); };
    };
    Run(CoroutineUtils::WaitFrames(0, note("frames0")));
    Run(CoroutineUtils::WaitFrames(-3, note("framesNeg")));
    Run(CoroutineUtils::Delay(0.0f, note("delay0")));
    Run(CoroutineUtils::WaitFrames(2, note("frames2")));
    Run(CoroutineUtils::Delay(0.25f, note("delay025")));
    Run(CoroutineUtils::WaitForEndOfFrame(note("eof")));
    // Zero and negative frame counts fire inside Run, still in frame 1, while a delay of 0 s and
    // the end-of-frame wait do not.
    EXPECT_EQ(fired, (std::vector<std::string>{"frames0@1", "framesNeg@1"}));

    Step(0.1, 3);  // frames 2, 3, 4 at 0.1 s
    // In frame 2 the zero delay comes before the end-of-frame callback. The 0.25 s delay has had
    // 0.1, 0.2 and then 0.3 s, so it fires in frame 4.
    EXPECT_EQ(fired, (std::vector<std::string>{"frames0@1", "framesNeg@1", "delay0@2", "eof@2", "frames2@3",
                                               "delay025@4"}));
}

TEST_F(CoroutineUtilsTest, AtTimeScaleZeroScaledWorkStallsAndRealTimeGoesOn) {
    engine::Time::SetTimeScale(0.0f);
    // Steps once after the scale change so that the delta time seen by the first step in Run is
    // already the scaled 0.
    Step(0.25);
    bool delay = false, realtime = false, scaledDone = false, unscaledDone = false;
    std::vector<float> scaled, unscaled;
    Run(CoroutineUtils::Delay(0.5f, [&] { delay = true; }));
    Run(CoroutineUtils::DelayRealtime(0.5f, [&] { realtime = true; }));
    Run(CoroutineUtils::LerpFloat(0.0f, 1.0f, 0.5f, [&](float v) { scaled.push_back(v); }, [&] { scaledDone = true; }));
    Run(CoroutineUtils::LerpFloat(
        0.0f, 1.0f, 0.5f, [&](float v) { unscaled.push_back(v); }, [&] { unscaledDone = true; }, VLEase::LINEAR,
        true, true));
    Step(0.25, 4);
    EXPECT_FALSE(delay);
    EXPECT_TRUE(realtime);
    EXPECT_FALSE(scaledDone);
    // One report comes from Run and four from the steps, all at the start value because scaled
    // time does not grow.
    EXPECT_EQ(scaled, std::vector<float>(5, 0.0f));
    EXPECT_TRUE(unscaledDone);
    // With 0.25 s a frame the elapsed time is 0.25, 0.5 and 0.75 s of 0.5 s, giving 0.5, 1 and a
    // clamped 1. The next step finds the time used up and only finishes.
    EXPECT_EQ(unscaled, (std::vector<float>{0.5f, 1.0f, 1.0f}));
}

// MoveTo over 1 s, LINEAR, frames of 0.25 s: the step is tested before the time grows.
TEST_F(CoroutineUtilsTest, MoveToStepsLandsAndFinishesInOrder) {
    struct Case {
        bool clamp;
        std::vector<float> fractions;
    };
    const Vector3 origin(1, 2, 3), target(5, 2, -1);
    // Both cases make five reports. Elapsed time of exactly 1 s still passes the test, so a fifth
    // step runs at 1.25, which only the clamp holds at 1.
    for (const Case& c : {Case{true, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}}, Case{false, {0.25f, 0.5f, 0.75f, 1.0f, 1.25f}}}) {
        SCOPED_TRACE(c.clamp ? "clamped" : "unclamped");
        // Each case starts from frame 0 again, so both must finish in frame 6.
        engine::Engine::Reset();
        Step(0.25);
        engine::Transform* t = NewTransform();
        std::vector<std::string> trace;
        std::vector<Vector3> reported, written;
        Run(CoroutineUtils::MoveTo(
            t, origin, target, 1.0f, VLEase::LINEAR,
            [&](Vector3 v) {
                reported.push_back(v);
                trace.push_back("value");
            },
            [&] { trace.push_back("finished@" + std::to_string(engine::Time::frameCount())); }, c.clamp));
        // Taken before any further step: Run has already moved the target to a quarter of the way.
        written.push_back(t->position());
        for (int i = 0; i < 4; ++i) {
            Step(0.25);
            written.push_back(t->position());
        }
        ASSERT_EQ(reported.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            Vector3 expected = origin + (target - origin) * c.fractions[i];
            EXPECT_EQ(reported[i], expected) << i;
            EXPECT_EQ(written[i], expected) << i;
        }
        // Five entries are the five value reports, so the finish callback has not run yet.
        EXPECT_EQ(trace.size(), 5u);
        Step(0.25);  // frame 6
        // The finishing step writes the target without reporting it. In the unclamped case this
        // brings the position back from (6, 2, -2) to (5, 2, -1).
        EXPECT_EQ(t->position(), target);
        EXPECT_EQ(reported.size(), 5u);
        EXPECT_EQ(trace.back(), "finished@6");
    }
}

TEST_F(CoroutineUtilsTest, ValueTweensOvershootOnlyWithoutClamp) {
    Step(0.125);
    std::vector<float> clamped, free, linear;
    // OUT_BACK goes past its end in the middle of the tween, so this shows that the clamp limits
    // the eased value and not just the elapsed time.
    Run(CoroutineUtils::LerpFloat(0.0f, 10.0f, 1.0f, [&](float v) { clamped.push_back(v); }, nullptr,
                                  VLEase::OUT_BACK, true));
    Run(CoroutineUtils::LerpFloat(0.0f, 10.0f, 1.0f, [&](float v) { free.push_back(v); }, nullptr, VLEase::OUT_BACK,
                                  false));
    Run(CoroutineUtils::LerpFloat(0.0f, 10.0f, 1.0f, [&](float v) { linear.push_back(v); }, nullptr,
                                  VLEase::LINEAR, false));
    // Ten steps after the one in Run are enough: at 0.125 s a frame a 1 s tween reports nine times
    // and finishes in the step after.
    Step(0.125, 10);
    for (float v : clamped) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 10.0f);
    }
    float peak = 0.0f;
    for (float v : free) peak = std::max(peak, v);
    EXPECT_GT(peak, 10.5f);
    EXPECT_LT(free.back(), peak);  // comes back
    // The nine fractions run from 0.125 to 1.125. A value tween has no target to set straight at
    // the end, so without the clamp the caller is left with 11.25 instead of 10.
    ASSERT_EQ(linear.size(), 9u);
    EXPECT_FLOAT_EQ(linear.back(), 11.25f);  // the last report is past the end
}

TEST_F(CoroutineUtilsTest, ZeroDurationWritesTheEndAtOnceAndFinishesNextFrame) {
    Step(0.25);
    engine::Transform* t = NewTransform();
    bool done = false;
    Run(CoroutineUtils::ScaleTo(t, Vector3(1, 1, 1), Vector3(3, 3, 3), 0.0f, VLEase::LINEAR, nullptr,
                                [&] { done = true; }));
    // Elapsed time 0 is not past a duration of 0, so one ordinary step runs and writes the end
    // value; the finish waits for the next step.
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(done);
    Step(0.25);
    EXPECT_TRUE(done);

    // A negative duration finishes in its first step, still landing on the end value.
    done = false;
    Run(CoroutineUtils::MoveToLocal(t, Vector3(), Vector3(0, 7, 0), -1.0f, VLEase::LINEAR, nullptr,
                                    [&] { done = true; }));
    // Here elapsed time 0 is already past the duration, so the tween goes straight to its ending
    // and no later step is needed.
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localPosition(), Vector3(0, 7, 0));
}

TEST_F(CoroutineUtilsTest, CurveFormFollowsTheCurve) {
    Step(0.25);
    auto curve = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    std::vector<float> values;
    Run(CoroutineUtils::LerpFloat(0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); }, nullptr, curve));
    Step(0.25, 4);
    ASSERT_EQ(values.size(), 5u);
    // The ease curve is 3t² - 2t³, so t = 0.25 gives 0.15625, and times 10 that is 1.5625. A
    // linear tween would give 2.5 here.
    EXPECT_FLOAT_EQ(values[0], 1.5625f);
    EXPECT_FLOAT_EQ(values[1], 5.0f);
    // The fifth report is at 1.25 s, past the last key, and must still be the end value.
    EXPECT_FLOAT_EQ(values[4], 10.0f);

    // No curve: linear.
    engine::Transform* t = NewTransform();
    Run(CoroutineUtils::MoveTo(t, Vector3(), Vector3(4, 0, 0), 1.0f, VLEase::Curve()));
    // A quarter of the way to 4, the same as LINEAR would give.
    EXPECT_EQ(t->position(), Vector3(1, 0, 0));
}

TEST_F(CoroutineUtilsTest, RotateBySpeedReportsTheStartFirstAndLandsWithoutAFinalReport) {
    Step(0.125);
    engine::Transform* t = NewTransform();
    t->SetEulerAngles(Vector3(0, 0, 0));
    std::vector<Vector3> reports;
    int finishedAt = -1;
    // The speed is a rate of progress per second and not degrees: 2 covers the whole turn in 0.5
    // s, or 0.25 of it in each 0.125 s frame.
    Run(CoroutineUtils::Rotate(
        t, Vector3(0, 90, 0), 2.0f, VLEase::LINEAR, [&](Vector3 e) { reports.push_back(e); },
        [&] { finishedAt = engine::Time::frameCount(); }));
    ASSERT_EQ(reports.size(), 1u);
    ExpectEuler(reports[0], Vector3(0, 0, 0));
    Step(0.125, 4);  // 0.5 s of frame time
    EXPECT_EQ(finishedAt, 5);
    // The reports are at 0, 22.5, 45 and 67.5 degrees. Unlike MoveTo, the first one is the
    // untouched start, and the landing at 90 in frame 5 is written without a report.
    ASSERT_EQ(reports.size(), 4u);
    ExpectEuler(reports[2], Vector3(0, 45, 0));
    ExpectEuler(t->eulerAngles(), Vector3(0, 90, 0));
}

TEST_F(CoroutineUtilsTest, RotateWithoutSpeedEndsAtOnceWithAWarning) {
    // NaN needs its own case because comparisons such as speed <= 0 are false for it, so a check
    // written that way would let it through.
    for (float speed : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(speed);
        lines.clear();
        engine::Transform* t = NewTransform();
        int reports = 0;
        bool done = false;
        engine::Coroutine c = Run(CoroutineUtils::Rotate(t, Vector3(0, 0, 30), speed, VLEase::LINEAR,
                                                         [&](Vector3) { ++reports; }, [&] { done = true; }));
        // The task ends inside Run. It still lands on the target rotation and calls the finish
        // callback, but skips the value callback.
        EXPECT_FALSE(c.IsRunning());
        EXPECT_TRUE(done);
        EXPECT_EQ(reports, 0);
        ExpectEuler(t->eulerAngles(), Vector3(0, 0, 30));
        EXPECT_EQ(Lines("WARNING", "rotationSpeed"), 1);
    }
}

TEST_F(CoroutineUtilsTest, RotateToWritesFullProgressOnTheFourthStepAndLandsOnTheFifth) {
    Step(0.25);
    engine::Transform* parent = NewTransform("Parent");
    // The turned parent makes local and world rotation differ, so a tween that mixed up the two
    // would miss the angles expected below.
    parent->SetEulerAngles(Vector3(0, 0, 90));
    engine::Transform* t = NewTransform();
    t->SetParent(parent, false);
    std::vector<Vector3> reports;
    bool done = false;
    Run(CoroutineUtils::RotateToLocal(
        t, Vector3(0, 80, 0), 1.0f, VLEase::LINEAR, [&](Vector3 e) { reports.push_back(e); }, [&] { done = true; }));
    Step(0.25, 3);
    // Four reports at 20, 40, 60 and 80 degrees, where MoveTo would make five: a rotation whose
    // elapsed time has reached the duration takes no further step and only lands.
    ASSERT_EQ(reports.size(), 4u);
    ExpectEuler(reports[1], Vector3(0, 40, 0));
    ExpectEuler(reports[3], Vector3(0, 80, 0));
    EXPECT_FALSE(done);
    Step(0.25);
    EXPECT_TRUE(done);
    EXPECT_EQ(reports.size(), 4u);
    ExpectEuler(t->localEulerAngles(), Vector3(0, 80, 0));
}

TEST_F(CoroutineUtilsTest, ColourTargetsTakeTheColourAndRendererUsesItsOwnMaterial) {
    Step(0.25);
    auto go = engine::GameObject::Create("Look");
    auto graphic = go->AddComponent<engine::UI::Graphic>();
    auto sprite = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    auto renderer = engine::GameObject::Create("Mesh")->AddComponent<engine::Renderer>();
    auto shared = std::make_shared<engine::Material>("Wood");
    // The shared material is set so the test can tell whether the tween colours it or the
    // renderer's own copy.
    renderer->SetSharedMaterial(shared);
    auto material = std::make_shared<engine::Material>();
    const Color from = Color::black(), to(1.0f, 0.5f, 0.0f, 0.5f);
    std::vector<Color> reported;
    Run(CoroutineUtils::LerpGraphicColour(graphic, from, to, 1.0f, VLEase::LINEAR,
                                          [&](Color c) { reported.push_back(c); }));
    Run(CoroutineUtils::LerpSpriteColour(sprite, from, to, 1.0f));
    Run(CoroutineUtils::LerpMaterialColour(material, from, to, 1.0f));
    Run(CoroutineUtils::LerpRendererColour(renderer, from, to, 1.0f, VLEase::LINEAR));
    // A quarter of the way from black to the target: red 0.25, green 0.125, and alpha from 1 down
    // towards 0.5, which gives 0.875.
    EXPECT_EQ(graphic->color(), Color(0.25f, 0.125f, 0.0f, 0.875f));
    Step(0.25, 4);
    EXPECT_EQ(graphic->color(), to);
    EXPECT_EQ(sprite->color(), to);
    EXPECT_EQ(material->color(), to);
    EXPECT_EQ(renderer->material()->color(), to);
    // Other renderers could use the same material, so the tween must leave its white untouched.
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(reported.size(), 5u);
}

TEST_F(CoroutineUtilsTest, AlphaTweensKeepTheColourSeenWhenBuilt) {
    Step(0.25);
    auto graphic = engine::GameObject::Create("Image")->AddComponent<engine::UI::Graphic>();
    graphic->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    auto group = engine::GameObject::Create("Group")->AddComponent<engine::UI::CanvasGroup>();
    auto renderer = engine::GameObject::Create("Mesh")->AddComponent<engine::Renderer>();
    renderer->material()->SetColor(Color(0.1f, 0.1f, 0.1f, 1.0f));
    std::vector<float> alphas;
    std::vector<Color> colours;

    // Building the task already reads the colour that the fade will keep; the task itself does not
    // run until it is handed to Run.
    engine::Task graphicFade = CoroutineUtils::LerpAlpha(graphic, 1.0f, 0.0f, 1.0f, VLEase::LINEAR,
                                                         [&](float a) { alphas.push_back(a); });
    graphic->SetColor(Color(0.9f, 0.9f, 0.9f, 1.0f));  // changed before the task starts
    Run(std::move(graphicFade));
    Run(CoroutineUtils::LerpAlpha(group, 1.0f, 0.0f, 1.0f));
    Run(CoroutineUtils::LerpAlpha(renderer, 1.0f, 0.0f, 1.0f));
    // This form has no target and hands out whole colours. The 0.8 alpha of the base colour is
    // replaced by the tweened one, so the first report has 0.25.
    Run(CoroutineUtils::LerpAlpha(Color(0.3f, 0.3f, 0.3f, 0.8f), 0.0f, 1.0f, 1.0f,
                                  [&](Color c) { colours.push_back(c); }));
    // Red, green and blue come from the time of building, so the 0.9 grey set in between is
    // overwritten by the first step.
    EXPECT_EQ(graphic->color(), Color(0.2f, 0.4f, 0.6f, 0.75f));
    EXPECT_EQ(alphas, std::vector<float>{0.75f});
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_EQ(renderer->material()->color(), Color(0.1f, 0.1f, 0.1f, 0.75f));
    EXPECT_EQ(colours.back(), Color(0.3f, 0.3f, 0.3f, 0.25f));
    Step(0.25, 4);
    EXPECT_EQ(graphic->color(), Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

// A target gone between steps ends the tween with one error line and no further callback.
TEST_F(CoroutineUtilsTest, GoneTargetEndsTheTweenWithAnError) {
    struct Case {
        const char* name;
        // The task keeps references to both counters, so they must live until it has ended; the
        // loop below declares them outside the call for that reason.
        std::function<engine::Task(int& values, int& finished)> build;
        std::function<void()> destroy;
    };
    engine::Transform* t = NewTransform("Moved");
    engine::Transform* r = NewTransform("Turned");
    auto graphic = engine::GameObject::Create("Image")->AddComponent<engine::UI::Graphic>();
    auto group = engine::GameObject::Create("Group")->AddComponent<engine::UI::CanvasGroup>();
    auto renderer = engine::GameObject::Create("Mesh")->AddComponent<engine::Renderer>();
    auto material = std::make_shared<engine::Material>();
    // Works for a whole game object as well as for a single component. The cases use both, because
    // losing just the component must end a tween too.
    auto kill = [](engine::Object* o) { return [o] { engine::Object::DestroyImmediate(o); }; };
    const std::vector<Case> cases = {
        {"MoveTo",
         [&](int& v, int& f) {
             return CoroutineUtils::MoveTo(t, Vector3(), Vector3(1, 0, 0), 1.0f, VLEase::LINEAR,
                                           [&v](Vector3) { ++v; }, [&f] { ++f; });
         },
         kill(t->gameObject())},
        {"Rotate",
         [&](int& v, int& f) {
             return CoroutineUtils::Rotate(r, Vector3(0, 90, 0), 1.0f, VLEase::LINEAR, [&v](Vector3) { ++v; },
                                           [&f] { ++f; });
         },
         kill(r->gameObject())},
        {"LerpGraphicColour",
         [&](int& v, int& f) {
             return CoroutineUtils::LerpGraphicColour(graphic, Color::black(), Color::white(), 1.0f, VLEase::LINEAR,
                                                      [&v](Color) { ++v; }, [&f] { ++f; });
         },
         kill(graphic.get())},
        {"LerpAlpha",
         [&](int& v, int& f) {
             return CoroutineUtils::LerpAlpha(group, 1.0f, 0.0f, 1.0f, VLEase::LINEAR, [&v](float) { ++v; },
                                              [&f] { ++f; });
         },
         kill(group.get())},
        {"LerpAlpha",
         [&](int& v, int& f) {
             return CoroutineUtils::LerpAlpha(renderer, 1.0f, 0.0f, 1.0f, VLEase::LINEAR, [&v](float) { ++v; },
                                              [&f] { ++f; });
         },
         kill(renderer->gameObject())},
        {"LerpMaterialColour",
         [&](int& v, int& f) {
             return CoroutineUtils::LerpMaterialColour(material, Color::black(), Color::white(), 1.0f,
                                                       VLEase::LINEAR, [&v](Color) { ++v; }, [&f] { ++f; });
         },
         [&] { material.reset(); }},
    };
    Step(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        int values = 0, finished = 0;
        engine::Coroutine running = Run(c.build(values, finished));
        Step(0.1);
        // One value from Run and one from the step; the tween is then far from its end, so
        // stopping can only come from the lost target.
        EXPECT_EQ(values, 2);
        c.destroy();
        Step(0.1, 3);
        EXPECT_FALSE(running.IsRunning());
        EXPECT_EQ(values, 2);
        EXPECT_EQ(finished, 0);
        // Three frames pass after the loss but exactly one line may appear, so the tween must end
        // at the first step that notices.
        EXPECT_EQ(Lines("ERROR", std::string("CoroutineUtils.") + c.name + ": the target is gone"), 1);
    }
}

TEST_F(CoroutineUtilsTest, MissingValueCallbackOrThrowingCallbackEndsWithAnError) {
    Step(0.1);
    bool done = false;
    // The negative duration would finish at once, yet the missing callback is found first: there
    // is an error and no finish.
    Run(CoroutineUtils::LerpFloat(0.0f, 1.0f, -1.0f, nullptr, [&] { done = true; }));
    EXPECT_FALSE(done);
    EXPECT_EQ(Lines("ERROR", "CoroutineUtils.LerpFloat: no value callback"), 1);

    int calls = 0;
    engine::Coroutine c = Run(CoroutineUtils::LerpVector(
        Vector3(), Vector3(1, 1, 1), 1.0f,
        [&](Vector3) {
            // The first call happens inside Run and the second in the first step, so the exception
            // is thrown while the engine is stepping and must not escape from Step.
            if (++calls == 2) throw std::runtime_error("boom");
        },
        VLEase::LINEAR, [&] { done = true; }));
    Step(0.1, 3);
    EXPECT_EQ(calls, 2);
    // The flag is shared with the first half, so it also confirms that neither failed tween ever
    // reported a finish.
    EXPECT_FALSE(done);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(Lines("ERROR", "CoroutineUtils.LerpVector: a callback failed (boom)"), 1);
}

// Unclamped (or, for RotateTo, un-limited) fractions past 1 would feed IN_CIRC a
// root of a negative number; zero duration at time scale 0 would divide 0 by 0.
TEST_F(CoroutineUtilsTest, NoTweenWritesANonFiniteValue) {
    Step(0.3);
    engine::Transform* moved = NewTransform("Moved");
    engine::Transform* turned = NewTransform("Turned");
    std::vector<float> floats;
    std::vector<Vector3> vectors;
    auto keepFloat = [&](float v) { floats.push_back(v); };
    auto keepVector = [&](Vector3 v) { vectors.push_back(v); };
    // At 0.3 s a frame the fourth fraction is 1.2. IN_CIRC takes the root of 1 - t², which is
    // -0.44 there and would give NaN.
    Run(CoroutineUtils::MoveTo(moved, Vector3(), Vector3(2, 2, 2), 1.0f, VLEase::IN_CIRC, keepVector, nullptr,
                               false));
    Run(CoroutineUtils::RotateTo(turned, Vector3(0, 90, 0), 1.0f, VLEase::IN_CIRC, keepVector, nullptr, true));
    Run(CoroutineUtils::LerpFloat(0.0f, 1.0f, 1.0f, keepFloat, nullptr, VLEase::IN_OUT_CIRC, false));
    Run(CoroutineUtils::LerpFloat(0.0f, 1.0f, 0.4f, keepFloat, nullptr, VLEase::OUT_CIRC, false));
    Step(0.3, 5);
    engine::Time::SetTimeScale(0.0f);
    // Needed before the next two tweens start, as otherwise their first step would still use the
    // 0.3 s of the previous frame and never meet 0 / 0.
    Step(0.3);
    Run(CoroutineUtils::LerpFloat(0.0f, 1.0f, 0.0f, keepFloat, nullptr, VLEase::LINEAR, false));
    Run(CoroutineUtils::LerpFloat(0.0f, 1.0f, 0.0f, keepFloat, nullptr, VLEase::IN_CIRC, true));
    Step(0.3, 2);

    // An empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(floats.empty());
    for (float v : floats) EXPECT_TRUE(std::isfinite(v)) << v;
    ASSERT_FALSE(vectors.empty());
    for (Vector3 v : vectors) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    // Finite reports are not enough: the target must also land exactly on its end after the
    // unclamped step past 1.
    EXPECT_EQ(moved->position(), Vector3(2, 2, 2));
    ExpectEuler(turned->eulerAngles(), Vector3(0, 90, 0));
    EXPECT_TRUE(std::isfinite(turned->rotation().w));
}

TEST_F(CoroutineUtilsTest, AutoExtensionsRunOnTheHelperAndStopWithoutCallbacks) {
    Step(0.25);
    engine::Transform* t = NewTransform();
    bool done = false;
    // Starts the tween on the shared helper itself and returns its handle, so no Run is needed and
    // the first step is already done.
    engine::Coroutine c = AutoExtensionsCore::AutoMoveTo(t, Vector3(), Vector3(4, 0, 0), 1.0f, VLEase::LINEAR,
                                                         nullptr, [&] { done = true; });
    ASSERT_TRUE(c.IsRunning());
    EXPECT_EQ(t->position(), Vector3(1, 0, 0));
    Step(0.25);
    ZUDiru::Utils::CoroutineHelper::Instance()->Stop(c);
    Step(0.25, 5);
    // Two steps of 0.25 s moved the target to 2 before the stop. It stays there: stopping neither
    // jumps to the end nor calls the finish callback.
    EXPECT_EQ(t->position(), Vector3(2, 0, 0));
    EXPECT_FALSE(done);

    float last = -1.0f;
    AutoExtensionsCore::AutoLerpTo(0.0f, 8.0f, 1.0f, [&](float v) { last = v; }, [&] { done = true; });
    // Four steps bring the last clamped report of 8, and the fifth one calls the finish callback.
    Step(0.25, 5);
    EXPECT_FLOAT_EQ(last, 8.0f);
    EXPECT_TRUE(done);
}

}  // namespace

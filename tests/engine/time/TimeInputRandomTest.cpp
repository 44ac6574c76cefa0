/*
 * Checks the engine's clock, pointer input and random numbers with exact expected values. The time
 * and input tests advance the engine by steps of chosen length and then read the static Time and
 * Input state, so each expectation depends on the steps before it. The random tests need no engine
 * fixture and seed the shared generator first, since its state carries over between draws.
 */
#include <set>
#include <vector>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/time/Clock.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"

using namespace engine;
using namespace enginetest;

namespace {

class EngineTimeTest : public EngineTest {};

// Keeps the delta time seen inside FixedUpdate, which must be the fixed step of 0.02 and not the
// 0.1 of the surrounding frame.
class FixedCounter : public Behaviour {
public:
    int fixedSteps = 0;
    float deltaInFixed = 0.0f;

protected:
    void FixedUpdate() override {
        ++fixedSteps;
        deltaInFixed = Time::deltaTime();
    }
};

TEST_F(EngineTimeTest, FrameTimesAreScaledCappedAndDeterministic) {
    Time::SetTimeScale(0.5f);
    Engine::Step(0.1);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.05f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.1);

    Time::SetTimeScale(1.0f);
    Engine::Step(2.0);  // a long frame: scaled time is capped, real time is not
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 2.1f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.1);
    // The wall clock follows uncapped time: 0.1 s + 2.0 s = 2100 ms.
    EXPECT_EQ(Time::EpochMilliseconds(), ManualClock::kDefaultEpochMilliseconds + 2100);

    // A negative scale is stored as 0, so scaled time can stand still but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(EngineTimeTest, FixedStepsFollowAccumulatedScaledTime) {
    auto counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    Engine::Step(0.1);  // 0.1 / 0.02
    EXPECT_EQ(counter->fixedSteps, 5);
    EXPECT_FLOAT_EQ(counter->deltaInFixed, 0.02f);
    // Neither step reaches 0.02 alone; the remainder carried over from the first makes the second
    // run one fixed step, the sixth.
    Engine::Step(0.01);
    Engine::Step(0.01);
    EXPECT_EQ(counter->fixedSteps, 6);
    Time::SetTimeScale(0.0f);
    Engine::Step(0.5);
    EXPECT_EQ(counter->fixedSteps, 6);

    // The zero is refused with a warning and the earlier value stays in force.
    Time::SetFixedDeltaTime(0.0f);  // would spin forever
    EXPECT_TRUE(Logged(LogLevel::Warning, "fixedDeltaTime"));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(EngineTimeTest, ManualClockCanBeHeldAndMovedByHand) {
    // The starting reading of 10 does not show: real time counts from the moment the clock is
    // installed, hence 0.0 below. One object serves as both clocks, so a single Advance moves
    // both.
    auto clock = std::make_shared<ManualClock>(10.0);
    // With auto advance off, Step(1.0) runs a frame without moving this clock.
    clock->SetAutoAdvance(false);
    Time::SetClock(clock);
    Time::SetWallClock(clock);
    clock->SetUtcOffsetMinutes(120);
    Engine::Step(1.0);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.0);
    clock->Advance(0.25);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.25);
    EXPECT_EQ(Time::EpochMilliseconds(), ManualClock::kDefaultEpochMilliseconds + 250);
    EXPECT_EQ(Time::UtcOffsetMinutes(), 120);
}

class EngineInputTest : public EngineTest {};

// Groups the three flags so that one comparison checks them together for a frame.
struct Reading {
    bool down, held, up;
    bool operator==(const Reading&) const = default;
};
Reading Read(int finger) { return {Input::GetPointerDown(finger), Input::GetPointer(finger), Input::GetPointerUp(finger)}; }

TEST_F(EngineInputTest, DownHeldUpEachLastExactlyTheirFrame) {
    Input::FeedPointer(0, PointerAction::Down, 10, 20);
    EXPECT_EQ(Read(0), (Reading{false, false, false}));  // not before the snapshot
    Engine::Step(0.01);
    EXPECT_EQ(Read(0), (Reading{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(0), Vector2(10, 20));
    EXPECT_EQ(Input::PointerCount(), 1);
    Input::FeedPointer(0, PointerAction::Move, 15, 25);
    Engine::Step(0.01);
    EXPECT_EQ(Read(0), (Reading{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(0), Vector2(15, 25));
    Input::FeedPointer(0, PointerAction::Up, 16, 26);
    Engine::Step(0.01);
    EXPECT_EQ(Read(0), (Reading{false, false, true}));
    EXPECT_EQ(Input::PointerCount(), 0);
    Engine::Step(0.01);
    EXPECT_EQ(Read(0), (Reading{false, false, false}));
}

// Down and Up fed before the same step must both survive into the snapshot, so finger 1 reads
// down, held and up at once. Out-of-range fingers must not disturb finger 0.
TEST_F(EngineInputTest, TapWithinOneFrameAndFingersAreIndependent) {
    Input::FeedPointer(1, PointerAction::Down, 1, 1);
    Input::FeedPointer(1, PointerAction::Up, 1, 1);
    Input::FeedPointer(2, PointerAction::Down, 5, 5);
    Input::FeedPointer(99, PointerAction::Down, 5, 5);  // ignored
    Input::FeedPointer(-1, PointerAction::Down, 5, 5);
    Engine::Step(0.01);
    EXPECT_EQ(Read(1), (Reading{true, true, true}));
    EXPECT_EQ(Read(2), (Reading{true, true, false}));
    EXPECT_EQ(Read(0), (Reading{false, false, false}));
    EXPECT_FALSE(Input::GetPointer(99));
    Engine::Step(0.01);
    EXPECT_EQ(Read(1), (Reading{false, false, false}));
    EXPECT_EQ(Read(2), (Reading{false, true, false}));

    // The reset drops finger 2 although no Up was fed, and the next step must not bring it back as
    // held.
    Input::ResetInputAxes();
    EXPECT_EQ(Read(2), (Reading{false, false, false}));
    Engine::Step(0.01);
    EXPECT_EQ(Read(2), (Reading{false, false, false}));
}

TEST(EngineRandomTest, SeededSequenceIsFixed) {
    // Reference values of xorshift128 with this seeding, computed independently.
    Random::InitState(42);
    EXPECT_EQ(Random::NextUInt(), 4076870683u);
    EXPECT_EQ(Random::NextUInt(), 2922739962u);
    Random::InitState(42);
    std::vector<int32_t> draws;
    // The first two draws agree with the raw values above taken modulo 100: 4076870683 gives 83
    // and 2922739962 gives 62.
    for (int i = 0; i < 6; ++i) draws.push_back(Random::Range(0, 100));
    EXPECT_EQ(draws, (std::vector<int32_t>{83, 62, 95, 47, 94, 32}));
}

TEST(EngineRandomTest, RangesAndEdges) {
    Random::InitState(7);
    // The upper bound is excluded, so the six values -3 to 2 must all turn up.
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // With the bounds reversed the first argument comes back, as it does for an empty range.
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The span is 4294967295, too large for int32_t, so the range arithmetic must not overflow.
    int32_t wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);

    bool sawLow = false, sawHigh = false;
    // Unlike the integer overload, the float ranges may return their upper bound.
    for (int i = 0; i < 200000; ++i) {
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawLow |= v == 0.0f;
        sawHigh |= v == 1.0f;
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    (void)sawLow;
    (void)sawHigh;
}

}  // namespace

#include "settings/quality/FrameRateTracker.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace {

class FrameRateTrackerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FrameRateTracker::ResetForTests();
    }
    void TearDown() override {
        FrameRateTracker::ResetForTests();
        EngineTest::TearDown();
    }
    static void Feed(int frames, float dt) {
        for (int i = 0; i < frames; ++i) FrameRateTracker::Sample(dt);
    }
};

TEST_F(FrameRateTrackerTest, TheClosingFrameIsLeftOutOfItsWindowAndItsSurplusCarriesOn) {
    FrameRateTracker::StartTracking();
    Feed(16, 0.0625f);  // exactly one second: not above it yet
    Feed(1, 0.125f);    // closes the window; 0.125 s carries into the next
    Feed(14, 0.0625f);  // 0.125 + 0.875 = 1.0: still open
    FrameRateData data = FrameRateTracker::StopTracking();
    EXPECT_FALSE(FrameRateTracker::IsTracking());
    EXPECT_EQ(data.numFrames, 1);
    EXPECT_FLOAT_EQ(data.percentile95, 16.0f);
    EXPECT_FLOAT_EQ(data.frameRateStd, 0.0f);
    EXPECT_NEAR(data.averageFrameRate, 31.0f / 2.0f, 1e-4f);

    FrameRateTracker::StartTracking();
    Feed(16, 0.0625f);
    Feed(1, 0.125f);
    Feed(15, 0.0625f);  // carried 0.125 + 0.9375 closes the second window with the 14 frames before
    data = FrameRateTracker::StopTracking();
    EXPECT_EQ(data.numFrames, 2);
    EXPECT_FLOAT_EQ(data.percentile95, 16.0f);
}

TEST_F(FrameRateTrackerTest, StatisticsOverSeveralWindows) {
    FrameRateTracker::StartTracking();
    Feed(16 * 19 + 1, 0.0625f);  // nineteen windows at 16 fps
    Feed(9, 0.125f);              // one at 8 fps
    const FrameRateData data = FrameRateTracker::StopTracking();
    ASSERT_EQ(data.numFrames, 20);
    // Sorted ascending {8, 16, ...}: the 5%-low sits at index ceil(20 x 0.05) = 1.
    EXPECT_FLOAT_EQ(data.percentile95, 16.0f);
    // Population deviation around the mean 15.6: sqrt((19 x 0.16 + 57.76) / 20).
    EXPECT_NEAR(data.frameRateStd, std::sqrt(3.04f), 1e-4f);
    EXPECT_NEAR(data.averageFrameRate, 314.0f / 20.1875f, 1e-3f);
}

TEST_F(FrameRateTrackerTest, MoreThan120FramesInAWindowCountOnlyThoseSinceTheRingWrapped) {
    FrameRateTracker::StartTracking();
    Feed(120, 0.004f);   // 0.48 s, then the ring starts over
    Feed(66, 0.008f);    // crosses one second in these frames
    Feed(1, 0.008f);
    const FrameRateData data = FrameRateTracker::StopTracking();
    ASSERT_EQ(data.numFrames, 1);
    EXPECT_NEAR(data.percentile95, 125.0f, 0.01f);
}

TEST_F(FrameRateTrackerTest, EveryFigureIsFiniteEvenWithoutFramesOrWithAnEmptyWindow) {
    FrameRateTracker::StartTracking();
    FrameRateData data = FrameRateTracker::StopTracking();
    EXPECT_EQ(data.numFrames, 0);
    EXPECT_EQ(data.averageFrameRate, 0.0f);
    EXPECT_EQ(data.percentile95, 0.0f);
    EXPECT_EQ(data.frameRateStd, 0.0f);

    // One frame longer than the window: the window closes with nothing counted in it.
    FrameRateTracker::StartTracking();
    Feed(1, 2.5f);
    Feed(10, 0.01f);  // the carried 1.5 s closes again at once: still nothing counted
    data = FrameRateTracker::StopTracking();
    EXPECT_EQ(data.numFrames, 0);
    EXPECT_TRUE(std::isfinite(data.averageFrameRate));
    EXPECT_NEAR(data.averageFrameRate, 11.0f / 2.6f, 1e-3f);

    // Less than a second: no window yet.
    FrameRateTracker::StartTracking();
    Feed(30, 1.0f / 60.0f);
    data = FrameRateTracker::StopTracking();
    EXPECT_EQ(data.numFrames, 0);
    EXPECT_EQ(data.percentile95, 0.0f);
    EXPECT_NEAR(data.averageFrameRate, 60.0f, 0.01f);
}

TEST_F(FrameRateTrackerTest, TrackersInTheSceneSampleOncePerFrameBetweenStartAndStop) {
    engine::GameObject::Create("A")->AddComponent<FrameRateTracker>();
    engine::GameObject::Create("B")->AddComponent<FrameRateTracker>();
    Frames(3, 0.0625);  // not tracking: nothing counted
    FrameRateTracker::StartTracking();
    FrameRateTracker::StartTracking();  // a second start changes nothing
    Frames(16, 0.0625);
    Frames(1, 0.125);
    const FrameRateData data = FrameRateTracker::StopTracking();
    EXPECT_EQ(data.numFrames, 1);
    EXPECT_FLOAT_EQ(data.percentile95, 16.0f);
    EXPECT_NEAR(data.averageFrameRate, 17.0f / 1.125f, 1e-3f);
}

}  // namespace

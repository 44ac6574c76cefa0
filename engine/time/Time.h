#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class IClock;
class IWallClock;

// Frame time, advanced by Engine::Step(dt). Main thread, except
// realtimeSinceStartup and the wall-clock reads, which are thread safe.
class Time {
public:
    // Scaled: min(dt, maximumDeltaTime) * timeScale; fixedDeltaTime inside FixedUpdate.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled time at the start of this frame; fixedTime inside FixedUpdate.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    static bool inFixedTimeStep();
    // Read from the clock at each call.
    static double realtimeSinceStartup();
    static float timeScale();
    // Negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Frames begun so far (1 during the first frame).
    static int32_t frameCount();
    static float fixedDeltaTime();
    // Values below 0.0001 are refused with a warning.
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // -1: as fast as the loop runs. Read by the window loop.
    static int32_t targetFrameRate();
    static void SetTargetFrameRate(int32_t fps);

    static int64_t EpochMilliseconds();
    static int32_t UtcOffsetMinutes();

    // Installing a clock restarts realtimeSinceStartup from 0. Null restores the system clock.
    static void SetClock(std::shared_ptr<IClock> clock);
    static void SetWallClock(std::shared_ptr<IWallClock> clock);
    static std::shared_ptr<IClock> GetClock();
    static std::shared_ptr<IWallClock> GetWallClock();
};

}  // namespace engine

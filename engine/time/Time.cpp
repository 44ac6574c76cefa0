/*
 * Keeps the frame's time values and the two installed clocks. TimeBeginFrame advances them once
 * per frame; TimeBeginFixedStep is then called until it returns false, each true result being
 * closed by TimeEndFixedStep. In between, the delta and time getters answer with fixed-step
 * values. The clocks sit behind a mutex for reads from other threads, while the frame values have
 * no lock and belong to one thread.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/time/Clock.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

struct Clocks {
    std::mutex mutex;
    std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
    std::shared_ptr<IWallClock> wall = std::make_shared<SystemWallClock>();
    // Initialized from clock, so it must stay declared after it.
    double origin = clock->NowSeconds();
};

Clocks& C() {
    static Clocks c;
    return c;
}

struct FrameTimes {
    double scaledDelta = 0.0;
    double unscaledDelta = 0.0;
    // Totals are summed as doubles and narrowed to float only when read, so float rounding does
    // not build up over frames.
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float timeScale = 1.0f;
    int32_t frameCount = 0;
    float fixedDelta = 0.02f;
    float maxDelta = 1.0f / 3.0f;
    int32_t targetFrameRate = -1;
    bool inFixed = false;
};

FrameTimes& T() {
    static FrameTimes t;
    return t;
}

// Within this much of a whole step, the fixed step is taken.
constexpr double kFixedTolerance = 1e-6;

}  // namespace

namespace detail {

void TimeReset() {
    T() = FrameTimes{};
    // One object serves as both clocks, so monotonic and wall time advance together by each
    // frame's dt.
    auto manual = std::make_shared<ManualClock>();
    Time::SetClock(manual);
    Time::SetWallClock(manual);
}

void TimeBeginFrame(double dt) {
    // A bad dt becomes a frame of zero length, which is still counted.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IWallClock> wall;
    {
        // Only the pointers are copied under the lock; a clock that called back into Time from
        // OnFrameStep would otherwise deadlock.
        std::lock_guard<std::mutex> lock(C().mutex);
        clock = C().clock;
        wall = C().wall;
    }
    clock->OnFrameStep(dt);
    // One object may serve as both clocks; advance it once.
    if (dynamic_cast<const void*>(wall.get()) != dynamic_cast<const void*>(clock.get())) wall->OnFrameStep(dt);

    FrameTimes& t = T();
    ++t.frameCount;
    t.unscaledDelta = dt;
    t.unscaledTime += dt;
    // The cap comes before the scale: dt 0.5 with cap 1/3 and scale 2 gives about 0.667, while the
    // unscaled delta stays 0.5.
    t.scaledDelta = std::min(dt, static_cast<double>(t.maxDelta)) * t.timeScale;
    t.time += t.scaledDelta;
}

bool TimeBeginFixedStep() {
    FrameTimes& t = T();
    // What is left over carries to the next frame: with 0.02 steps, time 0.05 allows steps to 0.02
    // and 0.04, and time 0.10 then allows three more.
    if (t.fixedTime + t.fixedDelta > t.time + kFixedTolerance) return false;
    t.fixedTime += t.fixedDelta;
    t.inFixed = true;
    return true;
}

void TimeEndFixedStep() { T().inFixed = false; }

double FrameTime() { return T().time; }

}  // namespace detail

float Time::deltaTime() { return T().inFixed ? T().fixedDelta : static_cast<float>(T().scaledDelta); }
float Time::unscaledDeltaTime() { return T().inFixed ? T().fixedDelta : static_cast<float>(T().unscaledDelta); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return T().inFixed ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
bool Time::inFixedTimeStep() { return T().inFixed; }

double Time::realtimeSinceStartup() {
    std::shared_ptr<IClock> clock;
    double origin;
    {
        // Clock and origin are read under one lock, so a clock installed meanwhile cannot pair its
        // reading with the old origin.
        std::lock_guard<std::mutex> lock(C().mutex);
        clock = C().clock;
        origin = C().origin;
    }
    return clock->NowSeconds() - origin;
}

float Time::timeScale() { return T().timeScale; }
// NaN and infinity also become 0, which halts scaled time and, once it has caught up, the fixed
// steps.
void Time::SetTimeScale(float scale) { T().timeScale = (scale > 0.0f && std::isfinite(scale)) ? scale : 0.0f; }
int32_t Time::frameCount() { return T().frameCount; }
float Time::fixedDeltaTime() { return T().fixedDelta; }

void Time::SetFixedDeltaTime(float seconds) {
    // A tiny step would make the fixed-step loop spin for ever.
    if (!(seconds >= 0.0001f) || !std::isfinite(seconds)) {
        Log::Warning("Time.fixedDeltaTime must be at least 0.0001 s; the value was ignored");
        return;
    }
    T().fixedDelta = seconds;
}

float Time::maximumDeltaTime() { return T().maxDelta; }

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("Time.maximumDeltaTime must be positive; the value was ignored");
        return;
    }
    // Also bounds the fixed steps per frame: at scale 1, a cap of 1/3 s and 0.02 s steps give at
    // most 17.
    T().maxDelta = seconds;
}

int32_t Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int32_t fps) { T().targetFrameRate = fps; }

// The returned shared pointer keeps the clock alive for the call even if another is installed
// meanwhile.
int64_t Time::EpochMilliseconds() { return GetWallClock()->EpochMilliseconds(); }
int32_t Time::UtcOffsetMinutes() { return GetWallClock()->UtcOffsetMinutes(); }

void Time::SetClock(std::shared_ptr<IClock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    double origin = clock->NowSeconds();
    std::lock_guard<std::mutex> lock(C().mutex);
    C().clock = std::move(clock);
    C().origin = origin;
}

void Time::SetWallClock(std::shared_ptr<IWallClock> clock) {
    if (!clock) clock = std::make_shared<SystemWallClock>();
    std::lock_guard<std::mutex> lock(C().mutex);
    C().wall = std::move(clock);
}

std::shared_ptr<IClock> Time::GetClock() {
    std::lock_guard<std::mutex> lock(C().mutex);
    return C().clock;
}

std::shared_ptr<IWallClock> Time::GetWallClock() {
    std::lock_guard<std::mutex> lock(C().mutex);
    return C().wall;
}

}  // namespace engine

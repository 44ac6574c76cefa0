/*
 * Collects frame times between StartTracking and StopTracking and turns them into an average, a
 * spread and a low rate. Update and SampleFrame both lead to Sample, which fills a ring and, once
 * more than a second has gathered, stores that window's rate. StopTracking sorts the stored rates
 * and works out the figures. The single static state has no lock, so calls belong on one thread.
 */
#include "settings/quality/FrameRateTracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/time/Time.h"

namespace {

struct TrackerState {
    bool tracking = false;
    float totalTime = 0.0f;
    int32_t frameCount = 0;
    float windowTime = 0.0f;
    int32_t windowCount = 0;
    std::array<float, FrameRateTracker::MAX_FPS> ring{};
    std::vector<float> windows;
    // Shared by SampleFrame and Update, so whichever comes first in a frame is counted and the
    // other returns.
    int32_t lastSampledFrame = -1;
};

TrackerState& S() {
    static TrackerState state;
    return state;
}

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

void FrameRateTracker::StartTracking() {
    TrackerState& s = S();
    if (s.tracking) return;
    s.tracking = true;
    s.totalTime = 0.0f;
    s.frameCount = 0;
    s.windowTime = 0.0f;
    s.windowCount = 0;
    s.windows.clear();
    s.windows.reserve(INITIAL_WINDOW_CAPACITY);
}

bool FrameRateTracker::IsTracking() { return S().tracking; }

void FrameRateTracker::Sample(float dt) {
    TrackerState& s = S();
    if (!s.tracking) return;
    s.frameCount += 1;
    s.totalTime += dt;
    s.windowTime += dt;
    s.ring[static_cast<size_t>(s.windowCount)] = dt;
    if (s.windowTime > FPS_SAMPLE_INTERVAL) {
        // The frame that closed the window is not part of its rate.
        if (s.windowCount > 0) {
            float sum = 0.0f;
            for (int32_t i = 0; i < s.windowCount; ++i) sum += s.ring[static_cast<size_t>(i)];
            // The inverse of the mean frame time: 49 frames adding up to 0.98 s have a mean of
            // 0.02 s and a rate of 50. A sum of zero gives infinity and is left out.
            const float rate = 1.0f / (sum / static_cast<float>(s.windowCount));
            if (std::isfinite(rate)) s.windows.push_back(rate);
        }
        s.windowCount = 0;
        // The surplus is carried over: a window closed at 1.01 s starts the next at 0.01 s.
        s.windowTime -= FPS_SAMPLE_INTERVAL;
    } else {
        s.windowCount += 1;
        // Keeps the index inside the ring's 120 slots: after slot 119 comes slot 0.
        if (s.windowCount >= MAX_FPS) s.windowCount = 0;
    }
}

FrameRateData FrameRateTracker::StopTracking() {
    TrackerState& s = S();
    s.tracking = false;
    FrameRateData data;
    s.frameCount = std::max(s.frameCount, 1);
    data.averageFrameRate = Finite(1.0f / (s.totalTime / static_cast<float>(s.frameCount)));

    std::vector<float>& windows = s.windows;
    const size_t n = windows.size();
    data.numFrames = static_cast<int32_t>(n);
    if (n == 0) return data;

    std::sort(windows.begin(), windows.end());
    // Index into the ascending rates: with 10 windows ceil(0.5) is 1, the second lowest; with one
    // window the cap brings 1 down to 0.
    const size_t index = std::min(static_cast<size_t>(std::ceil(static_cast<double>(n) * 0.05)), n - 1);
    data.percentile95 = windows[index];

    float mean = 0.0f;
    for (float rate : windows) mean += rate;
    mean /= static_cast<float>(n);
    float squares = 0.0f;
    for (float rate : windows) squares += (rate - mean) * (rate - mean);
    data.frameRateStd = Finite(std::sqrt(squares / static_cast<float>(n)));
    return data;
}

void FrameRateTracker::ResetForTests() { S() = TrackerState{}; }

void FrameRateTracker::SampleFrame(float dt) {
    TrackerState& s = S();
    if (!s.tracking) return;
    const int32_t frame = engine::Time::frameCount();
    if (frame == s.lastSampledFrame) return;
    s.lastSampledFrame = frame;
    Sample(dt);
}

void FrameRateTracker::Update() {
    TrackerState& s = S();
    if (!s.tracking) return;
    const int32_t frame = engine::Time::frameCount();
    if (frame == s.lastSampledFrame) return;
    s.lastSampledFrame = frame;
    Sample(engine::Time::deltaTime());
}

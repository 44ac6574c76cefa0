#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"

// Frame-rate statistics of a tracking run.
struct FrameRateData {
    float averageFrameRate = 0.0f;
    float frameRateStd = 0.0f;
    // The 5%-low rate of the one-second windows.
    float percentile95 = 0.0f;
    // The number of windows.
    int32_t numFrames = 0;
};

// Samples the scaled frame time into one-second windows while tracking. The
// state is process-wide; a tracker component in a scene feeds it one sample
// per frame (more trackers still give one sample a frame).
//
// Every figure it hands out is a finite number: a window that closes before
// any frame was counted in it has no rate and is left out, and a run with no
// frame time at all has the average 0.
class FrameRateTracker : public engine::Behaviour {
public:
    static constexpr int32_t MAX_FPS = 120;
    static constexpr float FPS_SAMPLE_INTERVAL = 1.0f;
    static constexpr int32_t INITIAL_WINDOW_CAPACITY = 300;

    static void StartTracking();
    static FrameRateData StopTracking();
    static bool IsTracking();

    // One frame of dt seconds.
    static void Sample(float dt);
    // The program's own measure of this frame (real seconds), unless a
    // tracker component sampled the frame already.
    static void SampleFrame(float dt);

    static void ResetForTests();

protected:
    void Update() override;
};

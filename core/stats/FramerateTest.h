#pragma once

#include <cstdint>

#include "engine/runtime/Event.h"

namespace ZUDiru::LowEndDeviceTests {

// Average frame rate over each stage, sampled at the end of every frame from
// the stage's start to its completion or failure.
class FramerateTest {
public:
    // The screen's refresh rate is read now and caps the average.
    FramerateTest();
    ~FramerateTest();
    FramerateTest(const FramerateTest&) = delete;
    FramerateTest& operator=(const FramerateTest&) = delete;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    void OnStageStarted();
    void OnStageEnded();

    // 0 until a stage with at least one sampled frame has ended.
    float GetAverageFPS() const { return m_averageFPS; }
    bool IsSampling() const { return m_sampler != 0; }

    // One frame of unscaled duration dt; frames without time are not counted.
    void Sample(float unscaledDeltaTime);

private:
    void StopSampler();
    void Publish();

    int32_t m_frameCount = 0;
    float m_fpsSum = 0.0f;
    float m_averageFPS = 0.0f;
    int32_t m_screenRefreshRate = 0;
    bool m_enabled = false;
    engine::EventToken m_sampler = 0;
};

}  // namespace ZUDiru::LowEndDeviceTests

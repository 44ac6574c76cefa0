/*
 * Averages the frame rate of a stage from one sample per frame. The stage events start and stop an
 * end-of-frame subscription that feeds Sample, and OnStageEnded publishes the average before
 * clearing the counters. The published average stays until a later stage replaces it.
 */
#include "core/stats/FramerateTest.h"

#include <algorithm>
#include <sstream>

#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/debug/SharedSystems.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/time/Time.h"
#include "platform/system/SystemInfo.h"

namespace ZUDiru::LowEndDeviceTests {

using VLGameCore::Events::GameCoreEvents;

FramerateTest::FramerateTest() : m_screenRefreshRate(platform::SystemInfo::ScreenRefreshRate()) {
    GameCoreEvents::GameStageStarted.Subscribe([this] { OnStageStarted(); }, this);
    GameCoreEvents::GameStageCompleted.Subscribe([this] { OnStageEnded(); }, this);
    GameCoreEvents::GameStageFailed.Subscribe([this] { OnStageEnded(); }, this);
}

FramerateTest::~FramerateTest() {
    GameCoreEvents::GameStageStarted.UnsubscribeOwner(this);
    GameCoreEvents::GameStageCompleted.UnsubscribeOwner(this);
    GameCoreEvents::GameStageFailed.UnsubscribeOwner(this);
    // The sampler's callback holds a raw this, so it must not outlive the object when a stage is
    // still running.
    StopSampler();
}

void FramerateTest::OnStageStarted() {
    if (!m_enabled) return;
    m_frameCount = 0;
    m_fpsSum = 0.0f;
    // One sampler at most, even when a stage starts again before it ended.
    if (m_sampler != 0) return;
    m_sampler = engine::FrameHooks::On(engine::FramePhase::EndOfFrame).Subscribe([this] {
        Sample(engine::Time::unscaledDeltaTime());
    });
}

void FramerateTest::OnStageEnded() {
    // Stopped even when the switch went off during the stage.
    StopSampler();
    // Requires at least one counted frame, since Publish divides by m_frameCount.
    const bool measured = m_enabled && m_frameCount > 0;
    if (measured) Publish();
    // Nothing of this stage may leak into a later one.
    m_frameCount = 0;
    m_fpsSum = 0.0f;
}

void FramerateTest::Publish() {
    float average = m_fpsSum / static_cast<float>(m_frameCount);
    average = std::max(average, 0.0f);
    // A refresh rate of 0 or less leaves the average uncapped.
    if (m_screenRefreshRate > 0) average = std::min(average, static_cast<float>(m_screenRefreshRate));
    m_averageFPS = average;
    std::ostringstream line;
    line << "[LowEndDeviceTests] Frame count : " << m_frameCount << ", FPS Sum : " << m_fpsSum
         << ", Average FPS : " << m_averageFPS << " ms";
    Debugging::Debugger::Log(line.str(), SharedSystems::CORE);
}

void FramerateTest::Sample(float unscaledDeltaTime) {
    // A frame without time has no rate.
    if (!(unscaledDeltaTime > 0.0f)) return;
    ++m_frameCount;
    // Sums rates, not times, so each counted frame weighs the same: frames of 0.01 s and 0.04 s
    // give 100 and 25, an average of 62.5, which a 60 Hz screen caps to 60.
    m_fpsSum += 1.0f / unscaledDeltaTime;
}

void FramerateTest::StopSampler() {
    if (m_sampler == 0) return;
    engine::FrameHooks::On(engine::FramePhase::EndOfFrame).Unsubscribe(m_sampler);
    m_sampler = 0;
}

}  // namespace ZUDiru::LowEndDeviceTests

#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Behaviour.h"

// Counts presses of the primary pointer while tracking: at most one a frame,
// read through the core input gate (so nothing counts while a blocking
// pop-up or an ad holds the input). Views add it to count taps for their
// analytics.
class TapTracker : public engine::Behaviour {
public:
    using TapCallback = std::function<void()>;

    TapTracker() = default;
    TapTracker(const TapTracker&) = default;

    // Keeps the callback, resets the count and starts tracking.
    void StartTracking(TapCallback onTap);
    void StopTracking() { m_isTracking = false; }
    int32_t GetTotalTaps() const { return m_numTaps; }
    bool IsTracking() const { return m_isTracking; }

protected:
    void Start() override;
    // After the input gate has sampled this frame (its Update may run after ours).
    void LateUpdate() override;

private:
    int32_t m_numTaps = 0;
    TapCallback m_onTapCallback;
    bool m_isTracking = false;
};

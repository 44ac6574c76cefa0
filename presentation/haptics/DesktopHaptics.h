#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "presentation/haptics/HapticsBase.h"

namespace VLHaptics::Haptics {

// The desktop's stand-in for a vibration motor: it keeps the latest pulses it
// was asked for (at most MAX_KEPT_PULSES, the oldest go first), so a long
// session does not grow it. Counts as supported with at least 1024 MB of system memory, as
// phones with less cannot spare the time.
class DesktopHaptics : public HapticsBase {
public:
    static constexpr int32_t MIN_SYSTEM_MEMORY_MB = 1024;
    static constexpr size_t MAX_KEPT_PULSES = 256;

    struct Pulse {
        int32_t type = 0;
        double realtime = 0.0;  // realtimeSinceStartup when played
        int32_t frame = 0;
    };

    // Reads the system memory once.
    DesktopHaptics();

    bool IsSupported() override;
    void Trigger(int32_t type) override;

    int32_t SystemMemoryMB() const { return m_systemMemoryMB; }
    const std::deque<Pulse>& Pulses() const { return m_pulses; }
    void ClearPulses() { m_pulses.clear(); }

private:
    int32_t m_systemMemoryMB = 0;
    std::deque<Pulse> m_pulses;
};

}  // namespace VLHaptics::Haptics

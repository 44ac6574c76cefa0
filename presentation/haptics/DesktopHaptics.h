#pragma once

#include <cstdint>
#include <vector>

#include "presentation/haptics/HapticsBase.h"

namespace VLHaptics::Haptics {

// The desktop's stand-in for a vibration motor: it keeps every pulse it is
// asked for. Counts as supported with at least 1024 MB of system memory, as
// phones with less cannot spare the time.
class DesktopHaptics : public HapticsBase {
public:
    static constexpr int32_t MIN_SYSTEM_MEMORY_MB = 1024;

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
    const std::vector<Pulse>& Pulses() const { return m_pulses; }
    void ClearPulses() { m_pulses.clear(); }

private:
    int32_t m_systemMemoryMB = 0;
    std::vector<Pulse> m_pulses;
};

}  // namespace VLHaptics::Haptics

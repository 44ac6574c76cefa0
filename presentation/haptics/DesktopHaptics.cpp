/*
 * Records haptic requests with their time and frame instead of playing them, and judges support
 * from the system memory read at construction.
 */
#include "presentation/haptics/DesktopHaptics.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/device/meminfo.h"
#include "engine/time/Time.h"

namespace VLHaptics::Haptics {

using ZUDiru::Debugging::Debugger;

DesktopHaptics::DesktopHaptics() {
    Debugger::Log("DesktopHaptics()", SharedSystems::HAPTICS);
    // When the query fails the figure stays 0, below the minimum, so IsSupported answers false.
    if (meminfo::getMemInfo()) m_systemMemoryMB = meminfo::minf.memtotal;
}

bool DesktopHaptics::IsSupported() { return m_systemMemoryMB >= MIN_SYSTEM_MEMORY_MB; }

void DesktopHaptics::Trigger(int32_t type) {
    Debugger::Log("Trigger() Desktop", SharedSystems::HAPTICS);
    if (m_pulses.size() >= MAX_KEPT_PULSES) m_pulses.pop_front();
    m_pulses.push_back({type, engine::Time::realtimeSinceStartup(), engine::Time::frameCount()});
}

}  // namespace VLHaptics::Haptics

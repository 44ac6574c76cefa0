/*
 * Reads free disk space and RAM through MemoryInfoUtils, keeps the figures for the getters and
 * logs them. While the test is off, Run leaves the last figures as they are.
 */
#include "core/stats/MemoryInfoTest.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/device/MemoryInfoUtils.h"
#include "core/debug/SharedSystems.h"

namespace ZUDiru::LowEndDeviceTests {

void MemoryInfoTest::Run() {
    if (!m_enabled) return;
    m_availableDiskSpaceInMB = Utils::MemoryInfoUtils::GetAvailableDiskSpace();
    // Multiplied in 64 bits: 4096 MB is 4294967296 bytes, more than an int32_t can hold.
    m_availableDiskSpaceInBytes = static_cast<int64_t>(m_availableDiskSpaceInMB) * BYTES_SIZE;
    Debugging::Debugger::Log("[LowEndDeviceTests] Available Disk Space(in bytes) : " +
                                 std::to_string(m_availableDiskSpaceInBytes) + " bytes, " +
                                 "Available Disk Space (in MB): " + std::to_string(m_availableDiskSpaceInMB) + " MB",
                             SharedSystems::CORE);
    m_availableRAMSpaceInMB = Utils::MemoryInfoUtils::GetAvailableRAMSpace();
    Debugging::Debugger::Log(
        "[LowEndDeviceTests] Available RAM Space (in MB): " + std::to_string(m_availableRAMSpaceInMB) + " MB",
        SharedSystems::CORE);
}

}  // namespace ZUDiru::LowEndDeviceTests

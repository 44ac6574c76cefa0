#pragma once

#include <cstdint>

namespace ZUDiru::LowEndDeviceTests {

// Free disk space and memory, taken at every pause while the test is on.
class MemoryInfoTest {
public:
    static constexpr int64_t BYTES_SIZE = 1048576;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void Run();

    int64_t GetAvailableDiskSpaceInBytes() const { return m_availableDiskSpaceInBytes; }
    int32_t GetAvailableDiskSpaceInMB() const { return m_availableDiskSpaceInMB; }
    int32_t GetAvailableRAMSpaceInMB() const { return m_availableRAMSpaceInMB; }

private:
    int64_t m_availableDiskSpaceInBytes = 0;
    int32_t m_availableDiskSpaceInMB = 0;
    int32_t m_availableRAMSpaceInMB = 0;
    bool m_enabled = false;
};

}  // namespace ZUDiru::LowEndDeviceTests

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The hardware the game runs on, as far as the host can tell. A figure the
// host does not report stays 0 (or empty).
struct DeviceFigures {
    std::string deviceName;
    std::string deviceModel;
    std::string processorType;
    std::int32_t processorFrequencyMHz = 0;
    std::int32_t processorCount = 0;
    std::int32_t systemMemoryMB = 0;
    std::int32_t graphicsMemoryMB = 0;
    std::int32_t graphicsShaderLevel = 0;
    std::int32_t graphicsDeviceId = 0;
    std::string graphicsDeviceName;
    std::int64_t maxGraphicsBufferSize = 0;  // bytes

    // What this machine reports: the board's product name as the model,
    // /proc/cpuinfo and cpufreq for the processor, /proc/meminfo for memory.
    // A desktop has no graphics figures to read without a renderer; those stay 0.
    static DeviceFigures FromMachine();

    // Readers of the host's texts, exposed for tests.
    // "model name" and the highest "cpu MHz" of /proc/cpuinfo.
    static void ReadCpuInfo(const std::string& cpuInfo, DeviceFigures& into);
    // MemTotal of /proc/meminfo in MB; none when absent.
    static std::optional<std::int32_t> TotalMemoryMB(const std::string& memInfo);
};

} // namespace platform

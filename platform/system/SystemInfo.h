#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/DeviceFigures.h"

namespace platform {

// Space of one file system, in bytes.
struct DiskSpace {
    std::int64_t freeBytes = 0;   // available to this user
    std::int64_t totalBytes = 0;
    std::int64_t usedBytes = 0;
};

// Facts of the machine that only the system can tell. Each reader can be
// replaced (tests, other hosts); nullptr restores the machine's. Thread safe.
class SystemInfo {
public:
    static constexpr const char* kMemInfoPath = "/proc/meminfo";

    // The text of /proc/meminfo, or none when it cannot be read.
    static std::optional<std::string> ReadMemInfo();
    // The file system that holds the data folder; none when it cannot be asked.
    static std::optional<DiskSpace> ReadDiskSpace();
    // Hz of the main screen; 60 when the host does not say.
    static std::int32_t ScreenRefreshRate();
    // Runtime permissions by their Android name. A desktop has none to grant,
    // so every permission counts as granted and a request does nothing.
    static bool IsPermissionGranted(const std::string& permission);
    static void RequestPermission(const std::string& permission);
    // The hardware figures (model, processor, memory, graphics).
    static DeviceFigures ReadDeviceFigures();

    using MemInfoSource = std::function<std::optional<std::string>()>;
    using DiskSpaceSource = std::function<std::optional<DiskSpace>()>;
    using RefreshRateSource = std::function<std::int32_t()>;
    using PermissionCheck = std::function<bool(const std::string&)>;
    using PermissionRequest = std::function<void(const std::string&)>;
    using DeviceFiguresSource = std::function<DeviceFigures()>;

    static void SetMemInfoSource(MemInfoSource source);
    static void SetDiskSpaceSource(DiskSpaceSource source);
    static void SetRefreshRateSource(RefreshRateSource source);
    static void SetPermissionHandlers(PermissionCheck check, PermissionRequest request);
    static void SetDeviceFiguresSource(DeviceFiguresSource source);
    // All readers back to the machine's.
    static void Reset();
};

} // namespace platform

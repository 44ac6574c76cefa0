/*
 * Reports memory and disk figures in megabytes and turns a failed read into 0. Each call asks the
 * platform again, so disk figures from separate calls may not add up exactly.
 */
#include "core/device/MemoryInfoUtils.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/device/meminfo.h"
#include "platform/system/SystemInfo.h"

namespace ZUDiru::Utils {

namespace {

int32_t ToMB(int64_t bytes) {
    // A negative count becomes 0 and the division drops the remainder: 1572864 bytes (1.5 MB) give
    // 1.
    const int64_t megabytes = std::max<int64_t>(bytes, 0) / (1024 * 1024);
    return static_cast<int32_t>(std::min<int64_t>(megabytes, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t MemoryInfoUtils::GetAvailableRAMSpace() {
    // getMemInfo refills the shared record, so it must run before the two fields are read.
    if (!meminfo::getMemInfo()) return 0;
    return meminfo::minf.memfree + meminfo::minf.memcache;
}

int32_t MemoryInfoUtils::GetAvailableDiskSpace() {
    const std::optional<platform::DiskSpace> space = platform::SystemInfo::ReadDiskSpace();
    return space ? ToMB(space->freeBytes) : 0;
}

int32_t MemoryInfoUtils::GetTotalDiskSpace() {
    const std::optional<platform::DiskSpace> space = platform::SystemInfo::ReadDiskSpace();
    return space ? ToMB(space->totalBytes) : 0;
}

int32_t MemoryInfoUtils::GetOccupiedDiskSpace() {
    const std::optional<platform::DiskSpace> space = platform::SystemInfo::ReadDiskSpace();
    return space ? ToMB(space->usedBytes) : 0;
}

}  // namespace ZUDiru::Utils

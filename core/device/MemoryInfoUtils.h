#pragma once

#include <cstdint>

namespace ZUDiru::Utils {

// Free memory and disk space in MB, for the device tests.
class MemoryInfoUtils {
public:
    MemoryInfoUtils() = delete;

    // Free plus cached memory; 0 when the figures cannot be read.
    static int32_t GetAvailableRAMSpace();
    // Of the file system that holds the game's data; 0 when it cannot be asked.
    static int32_t GetAvailableDiskSpace();
    static int32_t GetTotalDiskSpace();
    static int32_t GetOccupiedDiskSpace();
};

}  // namespace ZUDiru::Utils

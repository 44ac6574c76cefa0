#pragma once

#include <cstdint>
#include <string_view>

// The memory figures of the Linux kernel (/proc/meminfo), in MB. One
// process-wide record, overwritten by every read. Main thread.
class meminfo {
public:
    struct meminf {
        int32_t memtotal = 0;
        int32_t memfree = 0;
        int32_t memavailable = 0;
        int32_t swaptotal = 0;
        int32_t swapfree = 0;
        int32_t memcache = 0;
        int32_t active = 0;
        int32_t inactive = 0;
        int32_t swapcached = 0;
        // Never filled; kept so the record has its full shape.
        int32_t memLoad = 0;
        int32_t memused = 0;
        int32_t memwired = 0;
    };

    static meminf minf;

    meminfo() = delete;

    // Resets the figures, then reads them. False (all 0) when the file cannot be read.
    static bool getMemInfo();
    // Resets the figures and fills them from a meminfo text.
    static void ParseMemInfo(std::string_view text);
    // Asks the runtime to collect garbage; a native program has none.
    static void gc_Collect();
};

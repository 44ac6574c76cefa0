#pragma once

#include <functional>
#include <string>

namespace platform {

class Device {
public:
    static constexpr const char* kNoIdentifier = "n/a";

    // A stable id for this machine, or "n/a" when there is none. Derived
    // from /etc/machine-id with a keyed hash bound to this application
    // (64 lower-case hex digits), so the raw machine id never leaves here
    // and other programs cannot correlate it.
    static std::string UniqueIdentifier();

    // Tests replace the source; nullptr restores the machine's.
    using Source = std::function<std::string()>;
    static void SetIdentifierSource(Source source);
    static void Reset() { SetIdentifierSource(nullptr); }
};

} // namespace platform

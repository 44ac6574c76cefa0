#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ZUDiru::Utils {

class Application {
public:
    // The version compiled into this build, dot-separated decimal components.
    static std::string GetApplicationVersion();

    // The first max(depth, 1) components; ".0" stands in for each component
    // the version does not have.
    static std::string GetApplicationVersion(int32_t depth);

    // Whether version comes before other, comparing numerically over the
    // components of other. A component version lacks counts as 0, and one
    // that is not a number counts as 0 too.
    static bool PrecedesVersion(std::string_view version, std::string_view other);
};

} // namespace ZUDiru::Utils

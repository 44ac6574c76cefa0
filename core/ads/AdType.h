#pragma once

#include <cstdint>

namespace VLAds {

// Kind of a full-screen ad.
enum class AdType : int32_t {
    UNKNOWN = 0,
    INTERSTITIAL = 1,
    REWARD = 2,
    BANNER = 3,
};

}  // namespace VLAds

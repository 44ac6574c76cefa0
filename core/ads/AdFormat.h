/*
 * Numbers the ad formats with explicit values, so reordering the entries changes nothing.
 */
#pragma once

#include <cstdint>

namespace VLAds::Ads {

// The numbers differ from AdType, where INTERSTITIAL is 1 and REWARD is 2: casting REWARD (1) to
// AdType would give INTERSTITIAL.
enum class AdFormat : int32_t {
    INTERSTITIAL = 0,
    REWARD = 1,
    BANNER = 2,
    MREC = 3,
    NATIVE = 4,
};

}  // namespace VLAds::Ads

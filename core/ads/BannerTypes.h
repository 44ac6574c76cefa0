#pragma once

#include <cstdint>

namespace VLAds::Ads {

// Where a banner sits and how big it is; the banner system names them too.
enum class BannerPosition : int32_t {
    TOP = 1,
    BOTTOM = 2,
};

enum class BannerSize : int32_t {
    REGULAR = 1,
    LARGE = 2,
    RECTANGULAR = 3,
    SMART = 4,
};

}  // namespace VLAds::Ads

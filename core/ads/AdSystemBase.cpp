#include "core/ads/AdSystemBase.h"

namespace VLAds::Ads {

std::atomic<bool> AdSystemBase::s_isAdShowing{false};

}  // namespace VLAds::Ads

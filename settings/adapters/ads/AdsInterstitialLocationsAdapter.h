#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsInterstitialLocation.h"
#include "settings/models/settings/ads/AdsInterstitialLocation.h"

namespace VLGameSettings {

// One interstitial location.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsInterstitialLocationsAdapter : public StoredAdsInterstitialLocation {
public:
    using SectionType = AdsInterstitialLocation;
    using Model = Balancy::Models::Settings::Core::AdsInterstitialLocation;

    explicit AdsInterstitialLocationsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

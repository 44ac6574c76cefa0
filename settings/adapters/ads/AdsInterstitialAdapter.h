#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsInterstitial.h"
#include "settings/models/settings/ads/AdsInterstitial.h"

namespace VLGameSettings {

// Interstitial timing and locations.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsInterstitialAdapter : public StoredAdsInterstitial {
public:
    using SectionType = AdsInterstitial;
    using Model = Balancy::Models::Settings::Core::AdsInterstitial;

    explicit AdsInterstitialAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

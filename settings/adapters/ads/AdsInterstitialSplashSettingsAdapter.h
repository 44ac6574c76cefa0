#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsInterstitialSplashSettings.h"
#include "settings/models/settings/ads/AdsInterstitialSplashSettings.h"

namespace VLGameSettings {

// The boot counts that gate the start-up interstitial.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsInterstitialSplashSettingsAdapter : public StoredAdsInterstitialSplashSettings {
public:
    using SectionType = AdsInterstitialSplashSettings;
    using Model = Balancy::Models::Settings::Core::AdsInterstitialSplashSettings;

    explicit AdsInterstitialSplashSettingsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings

#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ads/mediation/MaxWaterfallStatusData.h"
#include "core/settings/GameSettingsProperties.h"
#include "core/settings/mediation/AdsMAXPlatformAdUnity.h"
#include "engine/math/Random.h"

namespace VLAds::Ads {

using MaxWaterfall = std::vector<MaxWaterfallStatusData>;

// Builds a format's ad-unit waterfall from the settings and picks its best entry.
class MAXAdProviderUtils {
public:
    MAXAdProviderUtils() = delete;

    using AdUnitList = VLGameSettings::List<VLGameSettings::Section<VLGameSettings::AdsMAXPlatformAdUnity>>;

    // The enabled ad units with an id, in settings order, at most waterfallCount
    // of them (at least one when any qualifies); an ad unit already in
    // currentWaterfall keeps its record. Shuffled when asked.
    static MaxWaterfall GetUpdatedWaterfallData(const AdUnitList& waterfallSettings, int waterfallCount,
                                                bool enableShuffle, const std::optional<MaxWaterfall>& currentWaterfall);
    enum class WaterfallList { Interstitial, Reward, Banner };
    // The format's waterfall rebuilt from the current settings: every listed ad
    // unit with multiple waterfalls on, else singleCount of them, shuffled when
    // the settings say so. None without the mediator's settings section.
    static std::optional<MaxWaterfall> WaterfallFromSettings(WaterfallList list, int singleCount,
                                                             const std::optional<MaxWaterfall>& currentWaterfall);

    // The loaded entry with the highest revenue (the earlier on a tie); -1 for none.
    // A loaded ad without revenue is never chosen.
    static int GetBestWaterfallIndex(const std::optional<MaxWaterfall>& waterfallData);

    // Fisher-Yates over the engine's random generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        if (list.size() < 2) return;
        for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
            const int j = engine::Random::Range(0, i + 1);
            std::swap(list[i], list[j]);
        }
    }
};

}  // namespace VLAds::Ads

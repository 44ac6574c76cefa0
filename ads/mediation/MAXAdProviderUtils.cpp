/*
 * Turns the ad-unit rows of the game settings into a waterfall and finds the loaded entry with the
 * highest revenue. WaterfallFromSettings walks the settings tree and hands one format's rows to
 * GetUpdatedWaterfallData, which carries over the records of units the caller already had.
 * GetBestWaterfallIndex reads those records and answers with a position in the list as it stands,
 * so a caller must ask again after a rebuild.
 */
#include "ads/mediation/MAXAdProviderUtils.h"

#include <limits>

#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/mediation/AdsMAXWaterfallData.h"
#include "core/settings/mediation/AdsMAXWaterfallPlatform.h"
#include "core/settings/mediation/AdsMediatorMAX.h"

namespace VLAds::Ads {

MaxWaterfall MAXAdProviderUtils::GetUpdatedWaterfallData(const AdUnitList& waterfallSettings, int waterfallCount,
                                                         bool enableShuffle,
                                                         const std::optional<MaxWaterfall>& currentWaterfall) {
    MaxWaterfall waterfall;
    if (waterfallSettings) {
        for (std::size_t i = 0; i < waterfallSettings->size(); ++i) {
            const auto& setting = (*waterfallSettings)[i];
            if (!setting) continue;
            const VLGameSettings::Text text = setting->AdUnit();
            if (!text || text->empty() || !setting->Enabled()) continue;
            const std::string adUnit = *text;
            MAXImpressionRecord record;
            // Sharing the old record keeps a loaded ad, or a load under way, tied to its unit
            // across a settings update.
            if (currentWaterfall)
                for (const auto& entry : *currentWaterfall)
                    if (entry.adUnitId == adUnit) {
                        record = entry.impressionData;
                        break;
                    }
            if (!record) record = std::make_shared<MAXImpressionDataWrapper>();
            // The index passed on is the row's place in the settings, not in the waterfall: with
            // row 0 disabled, the first entry gets 1.
            waterfall.emplace_back(adUnit, static_cast<int>(i), std::move(record));
            // Tested after the append, so a count of 0 still lets one entry in.
            if (static_cast<int>(waterfall.size()) >= waterfallCount) break;
        }
    }
    if (enableShuffle) Shuffle(waterfall);
    return waterfall;
}

std::optional<MaxWaterfall> MAXAdProviderUtils::WaterfallFromSettings(
    WaterfallList list, int singleCount, const std::optional<MaxWaterfall>& currentWaterfall) {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    auto tree = access ? access->GetGameSettings() : nullptr;
    auto mediator = tree ? tree->AdsMediatorMAX() : nullptr;
    // The caller's waterfall comes back as it was, so its records outlast a moment without
    // settings.
    if (!mediator) return currentWaterfall;
    auto data = mediator->WaterfallData();
    auto platform = data ? data->Android() : nullptr;
    AdUnitList units;
    if (platform) {
        switch (list) {
            case WaterfallList::Interstitial: units = platform->Interstitial(); break;
            case WaterfallList::Reward: units = platform->Reward(); break;
            case WaterfallList::Banner: units = platform->Banner(); break;
        }
    }
    const bool multiple = data && data->EnableMultipleWaterfalls();
    // Without a list for the platform the result is an empty waterfall rather than none, whatever
    // the count.
    const int count = multiple ? (units ? static_cast<int>(units->size()) : 0) : singleCount;
    return GetUpdatedWaterfallData(units, count, data && data->EnableWaterfallsShuffle(), currentWaterfall);
}

int MAXAdProviderUtils::GetBestWaterfallIndex(const std::optional<MaxWaterfall>& waterfallData) {
    if (!waterfallData) return -1;
    double best = std::numeric_limits<double>::lowest();
    int index = -1;
    for (std::size_t i = 0; i < waterfallData->size(); ++i) {
        const auto& record = (*waterfallData)[i].impressionData;
        if (!record || !record->IsLoaded()) continue;
        const std::optional<double> revenue = record->GetRevenue();
        // Strictly greater, so revenues of 0.01, 0.03 and 0.03 give index 1. Starting from
        // lowest() lets a revenue of 0 win as well.
        if (revenue && *revenue > best) {
            best = *revenue;
            index = static_cast<int>(i);
        }
    }
    return index;
}

}  // namespace VLAds::Ads

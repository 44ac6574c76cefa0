#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ads/mediation/MAXImpressionDataWrapper.h"

namespace VLAds::Ads {

// One ad unit of a format's waterfall. Copies share the impression record, so
// the record of the ad on screen stays the entry's own.
struct MaxWaterfallStatusData {
    MaxWaterfallStatusData(std::string adUnitId_, int originalIndex_)
        : MaxWaterfallStatusData(std::move(adUnitId_), originalIndex_, std::make_shared<MAXImpressionDataWrapper>()) {}
    MaxWaterfallStatusData(std::string adUnitId_, int originalIndex_, MAXImpressionRecord impressionData_)
        : adUnitId(std::move(adUnitId_)), originalIndex(originalIndex_), impressionData(std::move(impressionData_)) {}

    std::string adUnitId;
    int originalIndex = 0;  // index in the settings list it came from
    MAXImpressionRecord impressionData;
};

}  // namespace VLAds::Ads

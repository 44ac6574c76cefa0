#pragma once

#include <optional>
#include <string>
#include <utility>

namespace VLAds::Ads {

// The ad unit, location and cost of a displayed full-screen ad.
// Note the constructor's argument order differs from the field order.
struct CoreAdImpressionData {
    CoreAdImpressionData(std::string adUnitIdentifier_, std::optional<std::string> adUnitType_,
                         std::string location_, std::optional<float> cost_)
        : location(std::move(location_)),
          adUnitIdentifier(std::move(adUnitIdentifier_)),
          cost(cost_),
          adUnitType(std::move(adUnitType_)) {}

    void SetAdUnitType(std::optional<std::string> unitType) { adUnitType = std::move(unitType); }

    std::string location;
    std::string adUnitIdentifier;
    std::optional<float> cost;
    std::optional<std::string> adUnitType;
};

}  // namespace VLAds::Ads

/*
 * Carries the details of one impression, such as its ad unit, network and revenue, from the
 * provider that built it to whoever asks. The constructor only stores what it is given: it checks
 * nothing and fills in no defaults.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/ads/AdFormat.h"

namespace VLAds::Ads {

// One ad impression as the mediator reports it. Set once by the constructor;
// an unreported revenue stays absent (readers that need a number use 0).
struct CoreMediatorImpressionData {
    // The strings are taken by value and moved into the fields, so a caller that passes
    // temporaries pays for no copy. Seven of the arguments are plain strings, so two in swapped
    // order still compile.
    CoreMediatorImpressionData(std::string adUnitIdentifier, std::optional<Ads::AdFormat> adFormat,
                               std::string adFormatStandard, std::string adFormatFromProvider,
                               std::optional<double> revenue, std::string jsonRepresentation,
                               std::string mediatorName, std::string adNetworkName,
                               std::string adNetworkPlacementID, std::string adSegmentName)
        : AdUnitIdentifier(std::move(adUnitIdentifier)),
          AdFormat(adFormat),
          AdFormatStandard(std::move(adFormatStandard)),
          AdFormatFromProvider(std::move(adFormatFromProvider)),
          Revenue(revenue),
          JsonRepresentation(std::move(jsonRepresentation)),
          MediatorName(std::move(mediatorName)),
          AdNetworkName(std::move(adNetworkName)),
          AdNetworkPlacementID(std::move(adNetworkPlacementID)),
          AdSegmentName(std::move(adSegmentName)) {}

    std::string AdUnitIdentifier;
    // The type is written Ads::AdFormat because the field has the same name, which hides the enum
    // inside the struct.
    std::optional<Ads::AdFormat> AdFormat;
    std::string AdFormatStandard;
    std::string AdFormatFromProvider;
    std::optional<double> Revenue;  // US dollars
    std::string JsonRepresentation;
    std::string MediatorName;
    std::string AdNetworkName;
    std::string AdNetworkPlacementID;
    std::string AdSegmentName;
};

}  // namespace VLAds::Ads

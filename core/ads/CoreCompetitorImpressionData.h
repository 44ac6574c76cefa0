#pragma once

#include <optional>
#include <string>
#include <utility>

namespace VLAds::Ads {

// The runner-up of an auction among providers, handed to the winner.
struct CoreCompetitorImpressionData {
    CoreCompetitorImpressionData(std::optional<double> competitorBestBid, std::string competitorName,
                                 std::optional<std::string> allCompetitorsAuctionResultJson)
        : CompetitorBestBid(competitorBestBid),
          CompetitorName(std::move(competitorName)),
          AllCompetitorsAuctionResultJson(std::move(allCompetitorsAuctionResultJson)) {}

    std::optional<double> CompetitorBestBid;
    std::string CompetitorName;
    // None when no provider of the waterfall had any JSON to report.
    std::optional<std::string> AllCompetitorsAuctionResultJson;
};

}  // namespace VLAds::Ads

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace VLAttribution::Attribution {

// One cross-promotion campaign as the attribution SDK is told of it.
struct CrossPromoAttributionInfo {
    // The host of the attribution service's campaign links.
    static constexpr const char* ATTRIBUTION_HOST = "app.appsflyer.com";

    std::string AppId;
    std::string Campaign;
    std::map<std::string, std::string> Params;

    // The app id follows the attribution host and a "/" up to the first "?";
    // every query parameter is kept (a later one replaces an earlier one).
    // None, with an error line, when the link has no app id.
    static std::optional<CrossPromoAttributionInfo> GetInfoFromCampaignUrl(const std::string& campaignUrl,
                                                                           const std::string& campaignId);

    void SetParameter(const std::string& name, const std::string& value) { Params[name] = value; }
    void SetHasProviderFill(bool fill);
    void SetAdUniqueId(const std::string& id);
    void SetAdImpressionCount(int32_t count);
    // US dollars; 0 when absent.
    void SetCampaignCost(std::optional<float> cost);
    std::string ToString() const;
};

}  // namespace VLAttribution::Attribution

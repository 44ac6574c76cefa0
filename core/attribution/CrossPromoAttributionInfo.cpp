/*
 * Turns a campaign link into the app id, campaign and parameters reported for a cross promotion,
 * then lets setters add the ad's details. GetInfoFromCampaignUrl comes first; the setters write
 * into the same map, so they replace a link parameter of the same name.
 */
#include "core/attribution/CrossPromoAttributionInfo.h"

#include <regex>

#include "core/debug/Debugger.h"
#include "core/utils/TextFormat.h"
#include "platform/system/Device.h"

namespace VLAttribution::Attribution {

std::optional<CrossPromoAttributionInfo> CrossPromoAttributionInfo::GetInfoFromCampaignUrl(
    const std::string& campaignUrl, const std::string& campaignId) {
    static const std::regex appIdPattern(R"(app\.appsflyer\.com/([^?]+))");
    // A value ends at "&", "|" or white space and may be empty: "?a=1&b=" gives a = "1" and b =
    // "". Values are kept as written, without percent-decoding.
    static const std::regex parameterPattern(R"([?&]([^=]+)=([^&|\s]*))");
    std::smatch appMatch;
    if (!std::regex_search(campaignUrl, appMatch, appIdPattern)) {
        ZUDiru::Debugging::Debugger::Error("Failed to create cross promo attribute info from campaign url: " +
                                           campaignUrl);
        return std::nullopt;
    }
    CrossPromoAttributionInfo info;
    info.AppId = appMatch[1].str();
    info.Campaign = campaignId;
    for (auto it = std::sregex_iterator(campaignUrl.begin(), campaignUrl.end(), parameterPattern);
         it != std::sregex_iterator(); ++it)
        info.SetParameter((*it)[1].str(), (*it)[2].str());
    // Set after the link's parameters, so the device's own id wins over one in the link. The
    // platform's no-identifier value is never stored.
    const std::string deviceId = platform::Device::UniqueIdentifier();
    if (deviceId != platform::Device::kNoIdentifier) info.SetParameter("md5_android_id", deviceId);
    return info;
}

void CrossPromoAttributionInfo::SetHasProviderFill(bool fill) {
    SetParameter("af_adset_id", fill ? "paid" : "no_fill");
    SetParameter("af_adset", fill ? "paid" : "no_fill");
}

void CrossPromoAttributionInfo::SetAdUniqueId(const std::string& id) {
    // An empty id leaves any earlier af_sub2 as it was.
    if (!id.empty()) SetParameter("af_sub2", id);
}

void CrossPromoAttributionInfo::SetAdImpressionCount(int32_t count) { SetParameter("af_sub3", std::to_string(count)); }

// A missing cost is still written, as 0, so both cost parameters are present after this call.
void CrossPromoAttributionInfo::SetCampaignCost(std::optional<float> cost) {
    SetParameter("af_cost_value", ZUDiru::Utils::TextFormat::Fixed(cost.value_or(0.0f), 8));
    SetParameter("af_cost_model", "CPI");
}

std::string CrossPromoAttributionInfo::ToString() const {
    std::string text = "appId: " + AppId + ", campaign: " + Campaign + " params: [";
    for (const auto& [name, value] : Params) text += " \"" + name + "\": \"" + value + "\" ";
    return text + "]";
}

}  // namespace VLAttribution::Attribution

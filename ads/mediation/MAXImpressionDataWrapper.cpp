/*
 * Holds what the mediation SDK last reported about one ad and turns it into revenue and JSON. A
 * load stamps the record with an id and a time, while a later payment report swaps only the SDK
 * data.
 */
#include "ads/mediation/MAXImpressionDataWrapper.h"

#include "core/analytics/schemas/OpenSchema.h"
#include "core/json/JsonSerializer.h"
#include "platform/mediation/MediationSdk.h"

namespace VLAds::Ads {

void MAXImpressionDataWrapper::AdLoaded(const AdInfo& impressionData) {
    m_impressionData = impressionData;
    m_adUniqueId = VLAnalytics::Analytics::OpenSchema::NewGuid();
    m_loading = false;
    m_loadedTime = Now();
}

void MAXImpressionDataWrapper::AdPaid(const AdInfo& impressionData) { m_impressionData = impressionData; }

std::optional<double> MAXImpressionDataWrapper::GetRevenue() const {
    if (!m_impressionData || m_impressionData->revenue == 0.0) return std::nullopt;
    return m_impressionData->revenue;
}

std::string MAXImpressionDataWrapper::GetJsonRepresentation() const {
    if (!m_impressionData) return kNotLoadedJson;
    const AdInfo& info = *m_impressionData;
    ZUDiru::Utils::JsonTable table;
    table["ad_unit_identifier"] = info.adUnitIdentifier;
    table["ad_format"] = info.format;
    table["creative_identifier"] = info.creativeIdentifier;
    table["network_name"] = info.networkName;
    table["network_placement"] = info.networkPlacement;
    table["placement"] = info.placement;
    table["revenue"] = info.revenue;
    table["revenue_precision"] = info.revenuePrecision;
    // The country comes from the SDK's configuration at the time of the call; the other entries
    // come from the stored ad information.
    table["country_code"] = platform::mediation::MediationSdk::Instance().Configuration().countryCode;
    // When encoding yields nothing, the caller gets the same error JSON as for an empty record.
    return ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(table))).value_or(kNotLoadedJson);
}

CoreCompetitorImpressionData MAXImpressionDataWrapper::GetCompetitorImpressionData() {
    // Built only while no competitor data is stored; after that the stored copy is returned,
    // whatever the record holds by then.
    if (!m_competitorImpressionData)
        m_competitorImpressionData =
            CoreCompetitorImpressionData(std::nullopt, "", "{\"MAX\":" + GetJsonRepresentation() + "}");
    return *m_competitorImpressionData;
}

}  // namespace VLAds::Ads

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/mediation/ImpressionDataWrapperBase.h"
#include "platform/mediation/MediationTypes.h"

namespace VLAds::Ads {

// The impression record over the mediation SDK's ad information. A new record
// is empty: not loaded, not loading, every time 0.
class MAXImpressionDataWrapper : public ImpressionDataWrapperBase<platform::mediation::AdInfo> {
public:
    using AdInfo = platform::mediation::AdInfo;

    // A fresh unique id per loaded ad.
    void AdLoaded(const AdInfo& impressionData) override;
    // Keeps the unique id and the times.
    void AdPaid(const AdInfo& impressionData) override;
    // The SDK's revenue; none when unknown or 0.
    std::optional<double> GetRevenue() const override;
    std::string GetJsonRepresentation() const override;
    // Made (and kept) from this record's JSON when no auction named a competitor.
    CoreCompetitorImpressionData GetCompetitorImpressionData() override;

    bool IsLoading() const { return m_loading; }
    // The load ended without an ad, so the ad unit may be asked again.
    void LoadFailed() { m_loading = false; }

    static constexpr const char* kNotLoadedJson = "{\"Error\": \"The mediator JSON is empty: no ad is loaded\"}";
};

using MAXImpressionRecord = std::shared_ptr<MAXImpressionDataWrapper>;

}  // namespace VLAds::Ads

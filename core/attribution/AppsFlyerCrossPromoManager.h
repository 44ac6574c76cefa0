#pragma once

#include <optional>

#include "core/attribution/ProviderBase.h"
#include "engine/runtime/Event.h"

namespace VLAttribution::Attribution {

// Cross-promotion clicks and impressions through the attribution SDK. A click
// is answered once the SDK has generated the store link (true with the link).
class AppsFlyerCrossPromoManager {
public:
    AppsFlyerCrossPromoManager();
    ~AppsFlyerCrossPromoManager();
    AppsFlyerCrossPromoManager(const AppsFlyerCrossPromoManager&) = delete;
    AppsFlyerCrossPromoManager& operator=(const AppsFlyerCrossPromoManager&) = delete;

    void AttributeClick(const std::optional<CrossPromoAttributionInfo>& info, ClickCallback callback);
    void AttributeImpression(const std::optional<CrossPromoAttributionInfo>& info);

private:
    void OnOpenStoreLinkGenerated(const std::string& link);

    ClickCallback m_clickAttributionCallback;
    engine::EventToken m_linkToken = 0;
};

}  // namespace VLAttribution::Attribution

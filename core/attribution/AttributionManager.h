#pragma once

#include <memory>

#include "core/attribution/ProviderBase.h"

namespace VLAttribution::Attribution {

// The SDK-side attribution service: owns its one provider and forwards to it.
class AttributionManager {
public:
    AttributionManager();
    ~AttributionManager();
    AttributionManager(const AttributionManager&) = delete;
    AttributionManager& operator=(const AttributionManager&) = delete;

    // Creates the provider and initialises it.
    void Initialise();
    // Tests: this provider instead, initialised.
    void Initialise(std::unique_ptr<ProviderBase> provider);

    void DoOnApplicationPause(bool pause);
    void SendPurchaseEvent(const std::string& productId, float price, bool isRestored, int32_t quantity,
                           const std::string& productCategory, const std::string& currencyCode);
    void SendLevelAchievedEvent(int32_t level, std::optional<float> score);
    void SendEvent(const std::string& eventName, const EventParameters& parameters, int32_t value);
    void AttributeCrossPromoClick(const std::optional<CrossPromoAttributionInfo>& info, ClickCallback callback);
    void AttributeCrossPromoImpression(const std::optional<CrossPromoAttributionInfo>& info);

    ProviderBase* GetProvider() const { return m_providerBase.get(); }

private:
    std::unique_ptr<ProviderBase> m_providerBase;
};

}  // namespace VLAttribution::Attribution

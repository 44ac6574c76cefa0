/*
 * Owns one provider and passes each call on to it. Until Initialise has supplied a provider, calls
 * do nothing, except that a cross-promo click still answers its callback with a failure. The
 * provider is set up in the same call that stores it, so later calls reach one whose Initialise
 * has already run.
 */
#include "core/attribution/AttributionManager.h"

#include <utility>

#include "core/attribution/AppsFlyerProvider.h"

namespace VLAttribution::Attribution {

AttributionManager::AttributionManager() = default;
AttributionManager::~AttributionManager() = default;

void AttributionManager::Initialise() { Initialise(std::make_unique<AppsFlyerProvider>()); }

// Storing first destroys any earlier provider before the new one is initialised. The other way
// round, an old AppsFlyerProvider's destructor would clear the event sender the new one had just
// installed. A null provider leaves the manager inactive.
void AttributionManager::Initialise(std::unique_ptr<ProviderBase> provider) {
    m_providerBase = std::move(provider);
    if (m_providerBase) m_providerBase->Initialise();
}

void AttributionManager::DoOnApplicationPause(bool pause) {
    if (m_providerBase) m_providerBase->DoOnApplicationPause(pause);
}

void AttributionManager::SendPurchaseEvent(const std::string& productId, float price, bool isRestored,
                                           int32_t quantity, const std::string& productCategory,
                                           const std::string& currencyCode) {
    if (m_providerBase)
        m_providerBase->SendPurchaseEvent(productId, price, isRestored, quantity, productCategory, currencyCode);
}

void AttributionManager::SendLevelAchievedEvent(int32_t level, std::optional<float> score) {
    if (m_providerBase) m_providerBase->SendLevelAchievedEvent(level, score);
}

void AttributionManager::SendEvent(const std::string& eventName, const EventParameters& parameters, int32_t value) {
    if (m_providerBase) m_providerBase->SendEvent(eventName, parameters, value);
}

void AttributionManager::AttributeCrossPromoClick(const std::optional<CrossPromoAttributionInfo>& info,
                                                  ClickCallback callback) {
    // The callback is moved in one branch and called in the other, so it is never used after the
    // move.
    if (m_providerBase) m_providerBase->AttributeCrossPromoClick(info, std::move(callback));
    else if (callback) callback(false, std::nullopt);
}

void AttributionManager::AttributeCrossPromoImpression(const std::optional<CrossPromoAttributionInfo>& info) {
    if (m_providerBase) m_providerBase->AttributeCrossPromoImpression(info);
}

}  // namespace VLAttribution::Attribution

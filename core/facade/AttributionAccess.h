/*
 * Relays purchase, level, custom event and cross-promotion calls to one attribution manager that
 * may be null. The pointer is set in the constructor and checked on every send, so callers need no
 * check of their own.
 */
#pragma once

#include <optional>
#include <string>

#include "core/attribution/AttributionManager.h"
#include "core/facade/Umbrella.h"

namespace ZUDiru {

// The attribution manager through the facade; without it nothing is sent and
// a cross-promotion click answers (false, none).
class Umbrella::AttributionAccess {
public:
    using AttributionManager = VLAttribution::Attribution::AttributionManager;
    using Info = VLAttribution::Attribution::CrossPromoAttributionInfo;

    explicit AttributionAccess(AttributionManager* attributionManager) : m_attributionManager(attributionManager) {}

    void SendPurchaseEvent(const std::string& productId, float price, const std::string& currencyCode,
                           bool isRestored, int32_t quantity, const std::string& productCategory) const {
        // The argument order changes here: the currency code comes third in this method but last
        // in the manager's, after the category.
        if (m_attributionManager)
            m_attributionManager->SendPurchaseEvent(productId, price, isRestored, quantity, productCategory,
                                                    currencyCode);
    }
    void SendLevelAchievedEvent(int32_t level, std::optional<float> score) const {
        if (m_attributionManager) m_attributionManager->SendLevelAchievedEvent(level, score);
    }
    void SendEvent(const std::string& eventName, const VLAttribution::Attribution::EventParameters& parameters,
                   int32_t value) const {
        if (m_attributionManager) m_attributionManager->SendEvent(eventName, parameters, value);
    }
    void AttributeCrossPromoClick(const std::optional<Info>& info,
                                  VLAttribution::Attribution::ClickCallback callback) const {
        // The callback is moved only when there is a manager, so the other branch still holds it.
        // An empty one is skipped, since calling an empty std::function throws.
        if (m_attributionManager) m_attributionManager->AttributeCrossPromoClick(info, std::move(callback));
        else if (callback) callback(false, std::nullopt);
    }
    void AttributeCrossPromoImpression(const std::optional<Info>& info) const {
        if (m_attributionManager) m_attributionManager->AttributeCrossPromoImpression(info);
    }

    // May be null, so check the result before use.
    AttributionManager* GetAttributionManager() const { return m_attributionManager; }

private:
    // Not owned: nothing here deletes it, so it must outlive this object.
    AttributionManager* m_attributionManager;
};

}  // namespace ZUDiru

/*
 * Default behaviour for providers that support only some of the calls: they are ignored quietly.
 */
#include "core/attribution/ProviderBase.h"

namespace VLAttribution::Attribution {

ProviderBase::~ProviderBase() = default;
void ProviderBase::DoOnApplicationPause(bool) {}
void ProviderBase::SendPurchaseEvent(const std::string&, float, bool, int32_t, const std::string&, const std::string&) {}
void ProviderBase::SendLevelAchievedEvent(int32_t, std::optional<float>) {}
void ProviderBase::SendEvent(const std::string&, const EventParameters&, int32_t) {}
// A click is the one call with an answer, so even here a caller waiting on its callback hears
// back.
void ProviderBase::AttributeCrossPromoClick(const std::optional<CrossPromoAttributionInfo>&, ClickCallback callback) {
    if (callback) callback(false, std::nullopt);
}
void ProviderBase::AttributeCrossPromoImpression(const std::optional<CrossPromoAttributionInfo>&) {}

}  // namespace VLAttribution::Attribution

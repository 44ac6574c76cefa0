/*
 * Adds details to an ad event after its constructor has run. The interaction setters all write the
 * same parameter with a different word, so they name alternatives, not flags that add up.
 */
#include "core/analytics/schemas/AdSchema.h"

namespace VLAnalytics::Analytics {

namespace P = AnalyticParameterTypes;

AdSchema::~AdSchema() = default;

void AdSchema::SetInteractionClicked() { SetDictValue(P::AppAdType, Value("clicked")); }
void AdSchema::SetInteractionShown() { SetDictValue(P::AppAdType, Value("shown")); }
void AdSchema::SetInteractionClosed() { SetDictValue(P::AppAdType, Value("closed")); }
void AdSchema::SetInteractionSkipped() { SetDictValue(P::AppAdType, Value("skipped")); }
void AdSchema::SetInteractionFailed() { SetDictValue(P::AppAdType, Value("failed")); }
void AdSchema::SetInteractionRewarded() { SetDictValue(P::AppAdType, Value("rewarded")); }

void AdSchema::SetBidUSD(float bid) { SetDictValue(P::AppAdBid, Value(bid)); }
void AdSchema::SetAdProvider(const std::string& provider) { SetDictValue(P::AppAdProvider, Value(provider)); }
// An empty id leaves the parameter out, whereas SetAdProvider sends an empty provider as it is.
void AdSchema::SetAdUniqueID(const std::string& uniqueId) { SetIfNotEmpty(P::AppAdUniqueId, uniqueId); }
void AdSchema::SetSimulated(bool simulated) { SetDictValue(P::AppAdSimulation, Value(simulated)); }
void AdSchema::SetImpressionsCount(int32_t count) { SetDictValue(P::AppAdImpressionsCount, Value(count)); }

void AdSchema::SetStackCount(int32_t count) {
    // Zero and negative counts are not sent: 1 is written, 0 adds nothing. SetImpressionsCount, by
    // contrast, does send 0.
    if (count > 0) SetDictValue(P::AppAdStackCount, Value(count));
}

}  // namespace VLAnalytics::Analytics

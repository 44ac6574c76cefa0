#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/schemas/ClosedSchema.h"

namespace VLAnalytics::Analytics {

// Base of the five ad events: setters for the ad's interaction and figures.
class AdSchema : public ClosedSchema {
public:
    ~AdSchema() override;

    // "app_ad_type" = "clicked", "shown", "closed", "skipped", "failed", "rewarded".
    void SetInteractionClicked();
    void SetInteractionShown();
    void SetInteractionClosed();
    void SetInteractionSkipped();
    void SetInteractionFailed();
    void SetInteractionRewarded();

    void SetBidUSD(float bid);
    void SetAdProvider(const std::string& provider);
    // Nothing when empty.
    void SetAdUniqueID(const std::string& uniqueId);
    void SetSimulated(bool simulated);
    void SetImpressionsCount(int32_t count);
    // Nothing when 0 or less.
    void SetStackCount(int32_t count);

protected:
    AdSchema() = default;
};

}  // namespace VLAnalytics::Analytics

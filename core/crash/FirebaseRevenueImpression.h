#pragma once

#include "engine/runtime/Event.h"

namespace VLAds::Ads {
struct CoreMediatorImpressionData;
}

namespace ZUDiru::Firebase {

// Logs every paid ad impression the mediator reports as the suite's
// "ad_impression" event. Main thread.
class FirebaseRevenueImpression {
public:
    FirebaseRevenueImpression() = default;
    // Unsubscribes.
    ~FirebaseRevenueImpression();
    FirebaseRevenueImpression(const FirebaseRevenueImpression&) = delete;
    FirebaseRevenueImpression& operator=(const FirebaseRevenueImpression&) = delete;

    // Subscribes to the mediator's revenue reports; a second call changes nothing.
    void InitFirebaseRevenueImpression();
    void RemoveFirebaseRevenueImpression();

private:
    void OnMediatorRevenuePaid(const VLAds::Ads::CoreMediatorImpressionData& impression);

    engine::EventToken m_token = 0;
};

}  // namespace ZUDiru::Firebase

/*
 * Turns the mediator's paid-revenue reports into analytics events. While subscribed, each report
 * passes through OnMediatorRevenuePaid, which writes one log line and then sends one suite event
 * with the mediator, network, ad unit, format and amount. m_token holds the subscription, with 0
 * meaning none, so set-up and removal can each be repeated without harm.
 */
#include "core/crash/FirebaseRevenueImpression.h"

#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/utils/TextFormat.h"
#include "platform/crash/CrashSuite.h"

namespace ZUDiru::Firebase {

using platform::crash::CrashSuite;

FirebaseRevenueImpression::~FirebaseRevenueImpression() { RemoveFirebaseRevenueImpression(); }

void FirebaseRevenueImpression::InitFirebaseRevenueImpression() {
    if (m_token) return;
    // The handler holds a bare this, so the subscription must end before the object does; the
    // destructor sees to that.
    m_token = VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Subscribe(
        [this](const VLAds::Ads::CoreMediatorImpressionData& impression) { OnMediatorRevenuePaid(impression); });
}

void FirebaseRevenueImpression::RemoveFirebaseRevenueImpression() {
    if (!m_token) return;
    VLAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Unsubscribe(m_token);
    // Back to 0 so that a later set-up can subscribe again and a second removal, such as the
    // destructor's, returns early.
    m_token = 0;
}

void FirebaseRevenueImpression::OnMediatorRevenuePaid(const VLAds::Ads::CoreMediatorImpressionData& impression) {
    // The event needs a number: an impression whose revenue was not reported
    // still counts as an impression, worth 0.
    const double revenue = impression.Revenue.value_or(0.0);
    Debugging::Debugger::Log("Logging Firebase ad impression: " + Utils::TextFormat::ToString(Utils::FormatArg(revenue)),
                             SharedSystems::ATTRIBUTION);
    CrashSuite::LogEvent(CrashSuite::EVENT_AD_IMPRESSION,
                         {{CrashSuite::PARAMETER_AD_PLATFORM, impression.MediatorName},
                          {CrashSuite::PARAMETER_AD_SOURCE, impression.AdNetworkName},
                          {CrashSuite::PARAMETER_AD_UNIT_NAME, impression.AdUnitIdentifier},
                          {CrashSuite::PARAMETER_AD_FORMAT, impression.AdFormatStandard},
                          {CrashSuite::PARAMETER_VALUE, revenue},
                          {CrashSuite::PARAMETER_CURRENCY, std::string("USD")}});
}

}  // namespace ZUDiru::Firebase

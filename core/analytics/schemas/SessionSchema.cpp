/*
 * Builds the session event in one of two shapes, chosen by the state. An end carries the session's
 * gameplay and ad time; a start carries the push notification count and, if the low-end device
 * test is enabled, the device figures.
 */
#include "core/analytics/schemas/SessionSchema.h"

#include "core/analytics/AnalyticsCommonParameters.h"

namespace VLAnalytics::Analytics {

namespace P = AnalyticParameterTypes;
namespace Common = AnalyticsCommonParameters;

SessionSchema::SessionSchema(State state) {
    m_eventName = "app_session";
    if (state == State::ENDED) {
        SetDictValue(P::AppActionContext, Value("ENDED"));
        SetDictValue(P::AppPlayTime, Value(Common::SessionGameplayMs()));
        SetDictValue(P::AppAdTime, Value(Common::SessionAdWatchedMs()));
        return;
    }
    SetDictValue(P::AppActionContext, Value("STARTED"));
    SetDictValue(P::AppActionValue, Value(Common::PushNotificationCount()));
    // With the test off, the device figures are not even read and the three parameters are not set
    // here, rather than sent as zero.
    if (Common::LowEndDeviceSupportTestEnabled()) {
        const auto tests = Common::DeviceTests();
        SetDictValue(P::GameDeviceNetworkBandwidth, Value(tests.networkBandwidth));
        SetDictValue(P::GameDeviceAvailableDiskSpace, Value(tests.availableDiskSpaceMB));
        SetDictValue(P::GameDeviceAvailableRAM, Value(tests.availableRamMB));
    }
}

SessionSchema::~SessionSchema() = default;

}  // namespace VLAnalytics::Analytics

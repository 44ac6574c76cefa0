/*
 * Builds the install event, whose name and platform value are both fixed in the constructor.
 */
#include "core/analytics/schemas/PlayerInstallSchema.h"

namespace VLAnalytics::Analytics {

PlayerInstallSchema::PlayerInstallSchema() {
    m_eventName = "player_install";
    SetDictValue(AnalyticParameterTypes::GameDevicePlatform, Value("android"));
}

PlayerInstallSchema::~PlayerInstallSchema() = default;

}  // namespace VLAnalytics::Analytics

/*
 * Follows the settings menu while it is open and reports its end. Start resets the settings packet
 * and feeds taps into it; closing the menu or pausing the app then sends the event with the
 * context and whether a setting was changed.
 */
#include "gameplay/analytics/SettingsAnalytics.h"

#include <memory>

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "engine/scene/GameObject.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "gameplay/analytics/SettingsDataPacket.h"
#include "meta/home/TapTracker.h"

using VLAnalytics::Analytics::AnalyticsDataPacketManager;

void SettingsAnalytics::SendSettingsMenuClosedEvent(const std::string& closeContext, bool settingChanged) {
    GameplayAnalyticsEvent::Send(
        EVENT_NAME,
        [&](VLAnalytics::Analytics::GenericEvent& event) {
            event.SetBoolParam(4, true);
            event.SetStringParam(1, closeContext);
            event.SetBoolParam(0, settingChanged);
        },
        GameplayAnalyticsEvent::PS());
}

void SettingsAnalytics::Start() {
    std::shared_ptr<SettingsDataPacket> packet = AnalyticsDataPacketManager::ResetPacket<SettingsDataPacket>();
    // Uses a tracker already held or found on the object, and adds one only when there is neither.
    if (!m_tapTracker) m_tapTracker = GetComponent<TapTracker>();
    if (!m_tapTracker) m_tapTracker = gameObject()->AddComponent<TapTracker>();
    // Held weakly so that the tracker's callback does not keep the packet alive; taps after it is
    // gone are dropped.
    std::weak_ptr<SettingsDataPacket> weak = packet;
    if (TapTracker* tracker = m_tapTracker.get())
        tracker->StartTracking([weak] {
            if (std::shared_ptr<SettingsDataPacket> live = weak.lock()) live->IncrementTap();
        });
}

void SettingsAnalytics::SettingsClose(const std::string& context) {
    SendSettingsMenuClosedEvent(context, m_settingChanged);
}

void SettingsAnalytics::OnApplicationPause(bool paused) {
    if (paused) SettingsClose(CLOSE_APP);
}

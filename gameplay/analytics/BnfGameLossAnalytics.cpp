/*
 * Measures one game-over pop-up from opening to closing. Opening restarts the tap count, stores
 * the time and raises the open flag; closing works only while that flag is up, reads the time and
 * taps, and sends the second event. The flag, context and tracker belong to the component, while
 * the opening time is shared by all instances.
 */
#include "gameplay/analytics/BnfGameLossAnalytics.h"

#include "core/analytics/AnalyticsDataPacketBase.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "engine/scene/GameObject.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "meta/home/TapTracker.h"

using VLAnalytics::Analytics::AnalyticsDataPacketBase;
using VLAnalytics::Analytics::GenericEvent;

namespace {
// One game-over pop-up at a time; the opening's time outlives the component.
double& OpenTime() {
    // A later opening on any instance overwrites this value.
    static double time = 0.0;
    return time;
}
}  // namespace

void BnfGameLossAnalytics::Awake() {
    if (!m_tapTracker) m_tapTracker = GetComponent<TapTracker>();
    // A tracker already on the object is reused; one is added only when none was found.
    if (!m_tapTracker) m_tapTracker = gameObject()->AddComponent<TapTracker>();
}

// Repeated calls give the same component. A null object gives an empty handle.
engine::Handle<BnfGameLossAnalytics> BnfGameLossAnalytics::On(engine::GameObject* object) {
    if (!object) return {};
    engine::Handle<BnfGameLossAnalytics> found = object->GetComponent<BnfGameLossAnalytics>();
    return found ? found : object->AddComponent<BnfGameLossAnalytics>();
}

void BnfGameLossAnalytics::SendGameLossOpenAnalytics(const std::string& context) {
    if (TapTracker* tracker = m_tapTracker.get()) tracker->StartTracking(nullptr);
    OpenTime() = AnalyticsDataPacketBase::Now();
    m_lossContext = context;
    // Opening again without a close is allowed: time and taps start over and another opening event
    // is sent.
    m_open = true;
    GameplayAnalyticsEvent::Send(
        OPEN_EVENT,
        [&](GenericEvent& event) {
            event.SetBoolParam(4, true);
            event.SetStringParam(0, context);
        },
        GameplayAnalyticsEvent::P5());
}

void BnfGameLossAnalytics::SendGameLossClosedAnalytics(const std::string& contextLoss,
                                                       const std::string& contextClose) {
    if (!m_open) return;
    m_open = false;
    const int32_t seconds = AnalyticsDataPacketBase::SecondsSince(OpenTime());
    const TapTracker* tracker = m_tapTracker.get();
    // Without a tracker the close is still reported, with 0 taps.
    const int32_t taps = tracker ? tracker->GetTotalTaps() : 0;
    GameplayAnalyticsEvent::Send(
        CLOSED_EVENT,
        [&](GenericEvent& event) {
            event.SetBoolParam(4, true);
            // Taken from the argument, not from the context stored at the opening, so the caller
            // must pass the matching one.
            event.SetStringParam(0, contextLoss);
            event.SetStringParam(1, contextClose);
            event.SetIntParam(0, seconds);
            event.SetIntParam(1, taps);
        },
        GameplayAnalyticsEvent::P3());
}

void BnfGameLossAnalytics::ResetForTests() { OpenTime() = 0.0; }

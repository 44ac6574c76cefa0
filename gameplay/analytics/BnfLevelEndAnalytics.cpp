/*
 * Times the level-won celebration, counts the taps made during it and sends both in one event.
 * Setup arms the component and the send disarms it, so a send with no Setup before it does
 * nothing. Current finds the component in the scene or creates a holder object for it, while
 * EndCurrent sends through an existing one and then removes the holder.
 */
#include "gameplay/analytics/BnfLevelEndAnalytics.h"

#include "core/analytics/AnalyticsDataPacketBase.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "meta/home/TapTracker.h"

using VLAnalytics::Analytics::AnalyticsDataPacketBase;
using VLAnalytics::Analytics::GenericEvent;

void BnfLevelEndAnalytics::Setup() {
    m_startTime = AnalyticsDataPacketBase::Now();
    // The handle outlives the call, so a second Setup reuses the same tracker; a new one is added
    // only when the object has none.
    if (!m_tapTracker) m_tapTracker = GetComponent<TapTracker>();
    if (!m_tapTracker) m_tapTracker = gameObject()->AddComponent<TapTracker>();
    if (TapTracker* tracker = m_tapTracker.get()) tracker->StartTracking(nullptr);
    m_setUp = true;
}

void BnfLevelEndAnalytics::SendLevelEndCelebrationScreenEnd(const std::string& context) {
    if (!m_setUp) return;
    // Cleared before the send, so a repeated call stops at the check above until Setup runs again.
    m_setUp = false;
    const int32_t seconds = AnalyticsDataPacketBase::SecondsSince(m_startTime);
    const TapTracker* tracker = m_tapTracker.get();
    // With the tracker gone the event still goes out, reporting 0 taps.
    const int32_t taps = tracker ? tracker->GetTotalTaps() : 0;
    GameplayAnalyticsEvent::Send(
        EVENT_NAME,
        [&](GenericEvent& event) {
            event.SetBoolParam(4, true);
            event.SetStringParam(0, context);
            event.SetIntParam(0, seconds);
            event.SetIntParam(1, taps);
        },
        GameplayAnalyticsEvent::PI());
}

engine::Handle<BnfLevelEndAnalytics> BnfLevelEndAnalytics::Current() {
    if (engine::Handle<BnfLevelEndAnalytics> found = engine::Object::FindObjectOfType<BnfLevelEndAnalytics>())
        return found;
    engine::Handle<engine::GameObject> holder = engine::GameObject::Create(OBJECT_NAME);
    return holder ? holder->AddComponent<BnfLevelEndAnalytics>() : engine::Handle<BnfLevelEndAnalytics>();
}

void BnfLevelEndAnalytics::EndCurrent(const std::string& context) {
    engine::Handle<BnfLevelEndAnalytics> found = engine::Object::FindObjectOfType<BnfLevelEndAnalytics>();
    BnfLevelEndAnalytics* current = found.get();
    if (!current) return;
    current->SendLevelEndCelebrationScreenEnd(context);
    // Only a holder bearing the name that Current gives is destroyed; a component found on a
    // differently named object stays with its host.
    if (current->gameObject()->name() == OBJECT_NAME) engine::Object::Destroy(current->gameObject());
}

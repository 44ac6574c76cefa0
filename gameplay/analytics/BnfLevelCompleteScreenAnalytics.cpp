/*
 * Reports the level-complete screen in two events that share state kept in the component. The
 * start stores the time and the reward table and restarts the tap count; the end scales a copy of
 * that table and adds the time and taps since then. The start must therefore come first. No flag
 * marks the screen as closed, so each further end call sends another event, still measured from
 * the same start.
 */
#include "gameplay/analytics/BnfLevelCompleteScreenAnalytics.h"

#include <cmath>
#include <limits>

#include "core/analytics/AnalyticsDataPacketBase.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/json/JsonSerializer.h"
#include "core/json/JsonValue.h"
#include "engine/scene/GameObject.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "meta/home/TapTracker.h"

using VLAnalytics::Analytics::AnalyticsDataPacketBase;
using VLAnalytics::Analytics::GenericEvent;

// Builds a new table and leaves the input alone. With multiplier 1.5, an amount of 5 gives 7.5 and
// becomes 8, while 3 gives 4.5 and becomes 4.
BnfLevelCompleteScreenAnalytics::RewardTable BnfLevelCompleteScreenAnalytics::Multiplied(
    const RewardTable& rewards, float multiplier) {
    RewardTable result;
    for (const auto& [id, amount] : rewards) {
        // Computed in double, since float cannot hold every whole number above 16,777,216. An
        // amount of 2,000,000,000 doubled is past the 32-bit limit, so the entry stays at
        // 2,000,000,000; an infinite or NaN product also keeps the original amount.
        const double product = static_cast<double>(amount) * static_cast<double>(multiplier);
        // Amounts beyond 32 bits are not rewards this game gives; keep them as they were.
        const bool fits = std::isfinite(product) && std::fabs(product) < std::numeric_limits<int32_t>::max();
        result.insert_or_assign(id, fits ? AnalyticsDataPacketBase::RoundHalfToEven(product) : amount);
    }
    return result;
}

std::string BnfLevelCompleteScreenAnalytics::RewardJson(const RewardTable& rewards) {
    ZUDiru::Utils::JsonTable table;
    for (const auto& [id, amount] : rewards) table.insert_or_assign(id, ZUDiru::Utils::JsonValue(amount));
    // If encoding fails, the event still carries an empty JSON object.
    return ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(table))).value_or("{}");
}

void BnfLevelCompleteScreenAnalytics::SendCompleteScreenStartEvent(const std::string& context,
                                                                   const RewardTable& rewards) {
    m_startTime = AnalyticsDataPacketBase::Now();
    // Looked up at the first start event, and again later if the handle has become empty.
    if (!m_tapTracker) m_tapTracker = GetComponent<TapTracker>();
    if (!m_tapTracker) m_tapTracker = gameObject()->AddComponent<TapTracker>();
    if (TapTracker* tracker = m_tapTracker.get()) tracker->StartTracking(nullptr);
    // Kept because the end event receives only a multiplier, not a table.
    m_rewards = rewards;
    const std::string json = RewardJson(m_rewards);
    GameplayAnalyticsEvent::Send(
        START_EVENT,
        [&](GenericEvent& event) {
            event.SetBoolParam(4, true);
            event.SetStringParam(0, context);
            event.SetStringParam(1, json);
        },
        GameplayAnalyticsEvent::PI());
}

void BnfLevelCompleteScreenAnalytics::SendLevelCompleteScreenEndEvent(const std::string& context,
                                                                      float multiplier) {
    const std::string json = RewardJson(Multiplied(m_rewards, multiplier));
    const int32_t seconds = AnalyticsDataPacketBase::SecondsSince(m_startTime);
    const TapTracker* tracker = m_tapTracker.get();
    const int32_t taps = tracker ? tracker->GetTotalTaps() : 0;
    // The lambda holds references to locals of this method, so Send has to run it before
    // returning.
    GameplayAnalyticsEvent::Send(
        END_EVENT,
        [&](GenericEvent& event) {
            event.SetBoolParam(4, true);
            event.SetStringParam(0, context);
            event.SetStringParam(1, json);
            // True only above 1: a multiplier of exactly 1 is reported as no bonus.
            event.SetBoolParam(0, multiplier > 1.0f);
            event.SetIntParam(0, seconds);
            event.SetIntParam(1, taps);
        },
        GameplayAnalyticsEvent::PI());
}

/*
 * Sends milestone events that go out once per name. Two senders share one stored set of sent
 * names, so a name used by either is blocked for the other too. Each checks the set first, sends,
 * then marks the name. The loading sender also measures the gap since its own last milestone, a
 * time kept only in memory.
 */
#include "gameplay/analytics/MilestoneAnalytics.h"

#include <optional>

#include "core/analytics/AnalyticsDataPacketBase.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/save/buckets/game/BucketGameplay.h"
#include "engine/runtime/Log.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "presentation/vorlen/Vorlen.h"

using VLAnalytics::Analytics::AnalyticsDataPacketBase;
using VLAnalytics::Analytics::GenericEvent;

namespace {

void MarkSent(const std::string& name) { Vorlen::SetBool(BucketGameplay::MILESTONES_SENT, true, name); }

// Empty until the first loading milestone of this run, which is how that one gets 0 seconds.
std::optional<double>& PreviousLoadingMilestone() {
    static std::optional<double> time;
    return time;
}

}  // namespace

bool MilestoneAnalytics::WasSent(const std::string& name) {
    return Vorlen::GetBool(BucketGameplay::MILESTONES_SENT, false, name);
}

void MilestoneAnalytics::SendMilestoneAnalyticEvent(const std::string& name, bool isCont) {
    if (WasSent(name)) return;
    const int32_t number = Vorlen::GetInt(BucketGameplay::MILESTONES_SENT_COUNTER, 1);
    GameplayAnalyticsEvent::Send(
        EVENT_NAME,
        [&](GenericEvent& event) {
            event.SetBoolParam(0, isCont);
            event.SetStringParam(0, name);
            event.SetFloatParam(0, static_cast<float>(number));
        },
        {});
    MarkSent(name);
    // Reached only after a send, so a skipped repeat uses up no number: the first event carries 1,
    // the second 2.
    Vorlen::IncrementAndSetInt(BucketGameplay::MILESTONES_SENT_COUNTER, 1, "", 1);
    engine::Log::Message("Milestone Sent " + name + " " + std::to_string(number) + " " +
                         (isCont ? "True" : "False"));
}

void MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(const std::string& name, int32_t index) {
    if (MilestoneAnalytics::WasSent(name)) return;
    const double now = AnalyticsDataPacketBase::Now();
    std::optional<double>& previous = PreviousLoadingMilestone();
    // Worked out before previous is overwritten, or the old time would be lost. A repeated name
    // has already returned above and leaves that time alone.
    const int32_t seconds = previous ? AnalyticsDataPacketBase::SecondsSince(*previous) : 0;
    previous = now;
    GameplayAnalyticsEvent::Send(
        MilestoneAnalytics::EVENT_NAME,
        [&](GenericEvent& event) {
            event.SetBoolParam(4, true);
            event.SetStringParam(0, name);
            event.SetFloatParam(0, static_cast<float>(index));
            event.SetIntParam(0, seconds);
        },
        {});
    MarkSent(name);
}

void MilestoneAnalyticEvent::ResetForTests() { PreviousLoadingMilestone().reset(); }

#pragma once

#include <cstdint>
#include <string>

// Once-only "milestone" events. Both senders keep the names sent in the
// gameplay bucket ("milestones_sent"[name]), so each name goes out at most
// once per install.
class MilestoneAnalytics {
public:
    MilestoneAnalytics() = delete;

    static constexpr const char* EVENT_NAME = "milestone";

    // Game milestones ("start_4", "first_move_1", "won_1"): bool 0 = isCont,
    // string 0 = name, float 0 = the running milestone number
    // ("MILESTONES_SENT_COUNTER", from 1), which then rises by one.
    static void SendMilestoneAnalyticEvent(const std::string& name, bool isCont);

    static bool WasSent(const std::string& name);
};

// Loading milestones ("vorlen_splash_open", "balancy_loaded"): bool 4 = true,
// string 0 = name, float 0 = index, int 0 = whole seconds of game time since
// this sender's previous milestone (0 for its first). The running number is
// not touched.
class MilestoneAnalyticEvent {
public:
    MilestoneAnalyticEvent() = delete;

    static void SendMilestoneAnalyticEvent(const std::string& name, int32_t index);

    // Forgets the previous milestone's time.
    static void ResetForTests();
};

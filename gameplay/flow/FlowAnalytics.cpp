/*
 * Keeps three replaceable callbacks and calls each one only if it is set, so the level flow can
 * report events without knowing who receives them. The callbacks live for the whole program and
 * are shared by all callers.
 */
#include "gameplay/flow/FlowAnalytics.h"

namespace {

// A function-local static is built on first use, so a hook can be set even during static
// initialisation elsewhere.
FlowAnalytics::MilestoneSender& Milestones() {
    static FlowAnalytics::MilestoneSender sender;
    return sender;
}

FlowAnalytics::GenericSender& Generic() {
    static FlowAnalytics::GenericSender sender;
    return sender;
}

FlowAnalytics::PacketResetter& LevelGenerated() {
    static FlowAnalytics::PacketResetter resetter;
    return resetter;
}

}  // namespace

void FlowAnalytics::SetMilestoneSender(MilestoneSender sender) { Milestones() = std::move(sender); }
void FlowAnalytics::SetGenericSender(GenericSender sender) { Generic() = std::move(sender); }
void FlowAnalytics::SetLevelGeneratedResetter(PacketResetter resetter) { LevelGenerated() = std::move(resetter); }

void FlowAnalytics::SendMilestone(const std::string& name, bool isCont) {
    // The check matters because calling an empty std::function throws.
    if (Milestones()) Milestones()(name, isCont);
}

void FlowAnalytics::SendGenericAnalytic(const std::string& name, const std::string& context) {
    if (Generic()) Generic()(name, context);
}

void FlowAnalytics::ResetLevelGeneratedPackets() {
    if (LevelGenerated()) LevelGenerated()();
}

void FlowAnalytics::ResetForTests() {
    // Assigning nullptr empties the hook, and later sends do nothing.
    Milestones() = nullptr;
    Generic() = nullptr;
    LevelGenerated() = nullptr;
}

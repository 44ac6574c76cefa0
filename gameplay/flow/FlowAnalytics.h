#pragma once

#include <functional>
#include <string>

// Where the level flow hands its milestones and funnel events to the game's
// analytics senders. Unset hooks send nothing.
class FlowAnalytics {
public:
    FlowAnalytics() = delete;

    // (milestone name, continuation flag): "start_4", "reward_4".
    using MilestoneSender = std::function<void(const std::string& name, bool isCont)>;
    // (event name, context): "game_start", "game_won".
    using GenericSender = std::function<void(const std::string& name, const std::string& context)>;

    // Resets the packets a laid-out level starts from ("game_state", "level_geometry").
    using PacketResetter = std::function<void()>;

    static void SetMilestoneSender(MilestoneSender sender);
    static void SetGenericSender(GenericSender sender);
    static void SetLevelGeneratedResetter(PacketResetter resetter);

    static void SendMilestone(const std::string& name, bool isCont);
    static void SendGenericAnalytic(const std::string& name, const std::string& context = "");
    static void ResetLevelGeneratedPackets();

    static void ResetForTests();
};

#pragma once

#include <cstdint>
#include <string>

#include "core/json/OrderedMap.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class TapTracker;

// The level-complete screen's funnel, with the inventory packet:
// "bnf_level_complete_screen_start" (string 0 = context, the pending-rewards
// JSON; string 1 = JSON of the reward table) and
// "bnf_level_complete_screen_end" (string 0 = context, string 1 = JSON of the
// reward table times the multiplier, bool 0 = multiplier > 1, int 0 = seconds
// on the screen, int 1 = taps).
class BnfLevelCompleteScreenAnalytics : public engine::Behaviour {
public:
    static constexpr const char* START_EVENT = "bnf_level_complete_screen_start";
    static constexpr const char* END_EVENT = "bnf_level_complete_screen_end";

    // Item client id -> amount, in the order the rewards were added.
    using RewardTable = ZUDiru::Utils::OrderedMap<std::string, int64_t>;

    BnfLevelCompleteScreenAnalytics() = default;
    BnfLevelCompleteScreenAnalytics(const BnfLevelCompleteScreenAnalytics&) = default;

    // Start time now, taps from 0, the reward table kept as given.
    void SendCompleteScreenStartEvent(const std::string& context, const RewardTable& rewards);
    // Reports the kept table times the multiplier, each amount rounded to the
    // nearest, halves to even. The kept table itself is left as it was, so a
    // second end (continue after a pause) reports the same amounts.
    void SendLevelCompleteScreenEndEvent(const std::string& context, float multiplier);

    const RewardTable& KeptRewards() const { return m_rewards; }

    static RewardTable Multiplied(const RewardTable& rewards, float multiplier);
    static std::string RewardJson(const RewardTable& rewards);

private:
    engine::Handle<TapTracker> m_tapTracker;
    RewardTable m_rewards;
    double m_startTime = 0.0;
};

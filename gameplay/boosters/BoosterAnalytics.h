#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Where booster news leaves for analytics: the booster interaction event
// ("use", "selected", "add") and the axe and saw counts of the game-state
// data. Each is logged on the game-core channel; the analytics module sets
// the hooks that send them on.
class BoosterAnalytics {
public:
    BoosterAnalytics() = delete;

    static constexpr const char* CONTEXT_USE = "use";
    static constexpr const char* CONTEXT_SELECTED = "selected";
    static constexpr const char* CONTEXT_ADD = "add";

    using InteractionHook =
        std::function<void(const std::string& boosterName, const std::string& context, int32_t cost, bool sawContext)>;
    // isSaw: a saw use, else an axe use.
    using UseCountHook = std::function<void(bool isSaw)>;

    static void SetInteractionHook(InteractionHook hook);
    static void SetUseCountHook(UseCountHook hook);

    static void SendInteraction(const std::string& boosterName, const std::string& context, int32_t cost,
                                bool sawContext);
    static void CountUse(bool isSaw);

    static void ResetForTests();
};

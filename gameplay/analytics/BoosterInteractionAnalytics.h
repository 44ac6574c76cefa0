#pragma once

#include <cstdint>
#include <string>

// The "booster_interaction" event, with the level's packets (game state,
// geometry, inventory, moves). The booster code calls the three named
// operations; each ends in SendAdsEvent.
class BoosterInteractionAnalytics {
public:
    BoosterInteractionAnalytics() = delete;

    static constexpr const char* EVENT_NAME = "booster_interaction";
    static constexpr const char* USE = "use";
    static constexpr const char* SELECTED = "selected";
    static constexpr const char* ADD = "add";
    // The boosters' client ids.
    static constexpr const char* AXE_ID = "hammer_booster";
    static constexpr const char* SAW_ID = "chainsaw_booster";

    // string 0 = context, string 1 = booster client id, int 1 = cost,
    // bool 0 = the saw was aimed from a shredder.
    static void SendAdsEvent(const std::string& boosterName, const std::string& context, int32_t cost,
                             bool sawContext);

    // The axe broke a plank or the saw was used: counts the use on the game
    // state packet (axe or saw by client id), then sends "use" at cost 0.
    static void BoosterUsed(const std::string& boosterId, bool sawContext = false);
    // A booster button was pressed: "selected" at cost 0.
    static void BoosterSelected(const std::string& boosterId);
    // Uses were bought (cost = the coin price) or granted (cost 0): "add".
    static void BoosterAdded(const std::string& boosterId, int32_t cost);
};

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace VLAnalytics::Analytics {
class GenericEvent;
}

// How every gameplay analytics event goes out: a generic event gets its
// name, is opened under a key, gets its slots, carries the JSON of the listed
// data packets in "very_long_string" (none listed: no entry), and is closed,
// which sends it. Without the analytics hub nothing is sent.
class GameplayAnalyticsEvent {
public:
    GameplayAnalyticsEvent() = delete;

    using Slots = std::function<void(VLAnalytics::Analytics::GenericEvent& event)>;
    using PacketList = std::vector<std::string>;

    static constexpr const char* VERY_LONG_STRING = "very_long_string";

    // The packet sets, by packet type name.
    static const PacketList& P5();  // game_state, level_geometry, inventory, moves, settings
    static const PacketList& P4();  // game_state, level_geometry, inventory, moves
    static const PacketList& P3();  // game_state, level_geometry, inventory
    static const PacketList& PH();  // home_screen, brushvale_level_end, inventory
    static const PacketList& PI();  // inventory
    static const PacketList& PS();  // settings

    static void Send(const std::string& name, const Slots& slots, const PacketList& packets);
};

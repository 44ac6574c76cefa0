#pragma once

#include <cstdint>
#include <string>

#include "core/analytics/ShopScreenDataPacket.h"

// The decoration packet, key "brushvale_level_end", is the SDK's; its rooms come from
// the decoration manager (installed with the game's packet sources).
using BrushvaleLevelEndDataPacket = VLAnalytics::Analytics::BrushvaleLevelEndDataPacket;

// The build view's analytics events.
class BrushvaleAnalytics {
public:
    BrushvaleAnalytics() = delete;

    static constexpr const char* BRUSHVALE_START = "bnf_brushvale_paint_start";
    static constexpr const char* BRUSHVALE_END = "bnf_brushvale_paint_end";
    static constexpr const char* BRUSHVALE_COMPLETED = "bnf_brushvale_completed";

    // A build view opened: the packet starts afresh with the points brought in.
    static void PopulateDataPacket();
    static void SendBrushvaleStartAnalytic();
    static void SendBrushvaleEndAnalytic();
    static void SendBasicBrushvaleEvent(const std::string& eventName);
    static void SendBrushvaleCompletedEvent(const std::string& brushvaleId, int brushvaleIndex);
    // A tap in the build view; nothing before the first build view.
    static void IncrementTap();
};

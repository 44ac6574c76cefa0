#pragma once

#include <functional>
#include <string>

#include "core/analytics/AnalyticsDataPacketBase.h"

namespace VLAnalytics::Analytics {

// The player's LiveOps inventories, key "inventory": {"currencies": {client
// id: count}, "items": {client id: count}} and, when the game adds it, the
// decoration progress. The inventories live above the SDK, so the game sets
// the source that writes their counts; without one both tables are empty.
class BalancyInventoryDataPacket : public AnalyticsDataPacketBase {
public:
    static constexpr const char* TypeName = "BalancyInventoryDataPacket";
    static constexpr const char* HASHTABLE_KEY = "inventory";

    // Fills the packet's own table (it comes with empty "currencies" and "items").
    using Source = std::function<void(Table& inventory)>;
    static void SetSource(Source source);
    static bool HasSource();

    void FillHashTable(Table& table) override;
    std::string HashtableKey() const override { return HASHTABLE_KEY; }
    void ResetValues() override {}

    static void ResetForTests();
};

}  // namespace VLAnalytics::Analytics

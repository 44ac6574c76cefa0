/*
 * Writes the inventory tables under one key, with the counts supplied by a callback in a
 * function-local static, so one source serves every packet and a new SetSource replaces it.
 */
#include "core/analytics/BalancyInventoryDataPacket.h"

#include <utility>

namespace VLAnalytics::Analytics {

namespace {
BalancyInventoryDataPacket::Source& SourceSlot() {
    static BalancyInventoryDataPacket::Source source;
    return source;
}
}  // namespace

void BalancyInventoryDataPacket::SetSource(Source source) { SourceSlot() = std::move(source); }

bool BalancyInventoryDataPacket::HasSource() { return static_cast<bool>(SourceSlot()); }

void BalancyInventoryDataPacket::FillHashTable(Table& table) {
    Table inventory;
    inventory.insert_or_assign("currencies", ZUDiru::Utils::JsonValue(Table()));
    inventory.insert_or_assign("items", ZUDiru::Utils::JsonValue(Table()));
    // Runs after the defaults are in; calling an empty std::function would throw.
    if (SourceSlot()) SourceSlot()(inventory);
    table.insert_or_assign(HashtableKey(), ZUDiru::Utils::JsonValue(std::move(inventory)));
}

void BalancyInventoryDataPacket::ResetForTests() { SourceSlot() = nullptr; }

}  // namespace VLAnalytics::Analytics

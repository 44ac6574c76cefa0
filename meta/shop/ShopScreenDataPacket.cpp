/*
 * Measures the seconds since the last reset and nests them with the tap count under the packet's
 * own key.
 */
#include "meta/shop/ShopScreenDataPacket.h"

using ZUDiru::Utils::JsonValue;

void ShopScreenDataPacket::ResetValues() {
    m_taps = 0;
    m_startTime = Now();
}

void ShopScreenDataPacket::FillHashTable(Table& table) {
    Table shop;
    shop.insert_or_assign("duration", JsonValue(SecondsSince(m_startTime)));
    shop.insert_or_assign("taps", JsonValue(m_taps));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(shop)));
}

/*
 * Measures the time and taps of the home view since the last reset and writes them, with the
 * context string, as one nested table.
 */
#include "gameplay/analytics/HomeScreenDataPacket.h"

using ZUDiru::Utils::JsonValue;

void HomeScreenDataPacket::ResetValues() {
    m_taps = 0;
    m_startTime = Now();
    m_context.clear();
}

void HomeScreenDataPacket::FillHashTable(Table& table) {
    Table home;
    home.insert_or_assign("duration", JsonValue(SecondsSince(m_startTime)));
    home.insert_or_assign("taps", JsonValue(m_taps));
    home.insert_or_assign("content", JsonValue(m_context));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(home)));
}

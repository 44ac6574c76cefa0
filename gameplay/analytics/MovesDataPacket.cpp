/*
 * Counts what the level's moves did and writes the totals as one nested table for events. The
 * board reports an outcome by name, the name picks an increment, and the increment both raises its
 * counter and sends a move event. The counters run on until the packet is reset.
 */
#include "gameplay/analytics/MovesDataPacket.h"

#include "gameplay/analytics/MoveAnalytics.h"

using ZUDiru::Utils::JsonValue;

void MovesDataPacket::ResetValues() {
    m_shred = 0;
    m_unlock = 0;
    m_missColour = 0;
    m_missShredder = 0;
    m_empty = 0;
    m_frozen = 0;
}

void MovesDataPacket::FillHashTable(Table& table) {
    Table moves;
    moves.insert_or_assign("shred", JsonValue(m_shred));
    moves.insert_or_assign("unlock", JsonValue(m_unlock));
    moves.insert_or_assign("miss_colour", JsonValue(m_missColour));
    moves.insert_or_assign("miss_shredder", JsonValue(m_missShredder));
    moves.insert_or_assign("empty", JsonValue(m_empty));
    moves.insert_or_assign("frozen", JsonValue(m_frozen));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(moves)));
}

// Counted before the event goes, so its packet already holds this move.
void MovesDataPacket::IncrementShred() {
    ++m_shred;
    MoveAnalytics::SendEvent(MoveAnalytics::SHRED);
}
void MovesDataPacket::IncrementUnlock() {
    ++m_unlock;
    MoveAnalytics::SendEvent(MoveAnalytics::UNLOCK);
}
void MovesDataPacket::IncrementMissColour() {
    ++m_missColour;
    MoveAnalytics::SendEvent(MoveAnalytics::MISS_COLOR);
}
void MovesDataPacket::IncrementMissShredder() {
    ++m_missShredder;
    MoveAnalytics::SendEvent(MoveAnalytics::MISS_SHREDDER);
}
void MovesDataPacket::IncrementEmpty() {
    ++m_empty;
    MoveAnalytics::SendEvent(MoveAnalytics::EMPTY);
}
void MovesDataPacket::IncrementFrozen() {
    ++m_frozen;
    MoveAnalytics::SendEvent(MoveAnalytics::FROZEN);
}

// The board's names differ from the ones written out: "colour_miss" raises m_missColour, is stored
// under "miss_colour" and is sent as "miss_color". The match is exact, and an unknown name changes
// no counter and sends nothing.
bool MovesDataPacket::CountBoardOutcome(const std::string& what) {
    if (what == "shred") IncrementShred();
    else if (what == "unlock") IncrementUnlock();
    else if (what == "colour_miss") IncrementMissColour();
    else if (what == "shredder_miss") IncrementMissShredder();
    else if (what == "empty_move") IncrementEmpty();
    else if (what == "frozen_hit") IncrementFrozen();
    else return false;
    return true;
}

/*
 * Builds two packets that time a stretch of play and count its taps: one for a shop visit, one for
 * the decoration level. ResetValues opens the stretch by stamping the start time, taps and
 * purchases are reported during it, and FillHashTable measures the duration when it is called.
 * Facts owned by the game come from callbacks in function-local statics, shared by all instances
 * and asked afresh at each fill.
 */
#include "core/analytics/ShopScreenDataPacket.h"

#include <utility>

namespace VLAnalytics::Analytics {

namespace {

using ZUDiru::Utils::JsonValue;

ShopScreenDataPacket::NoAdsOwned& NoAdsSlot() {
    static ShopScreenDataPacket::NoAdsOwned source;
    return source;
}

BrushvaleLevelEndDataPacket::Source& RoomsSlot() {
    static BrushvaleLevelEndDataPacket::Source source;
    return source;
}

}  // namespace

void ShopScreenDataPacket::SetNoAdsOwned(NoAdsOwned source) { NoAdsSlot() = std::move(source); }

void ShopScreenDataPacket::ResetForTests() { NoAdsSlot() = nullptr; }

void ShopScreenDataPacket::ResetValues() {
    m_wasProductPurchased = false;
    m_numTaps = 0;
    // Until this has run the start time is 0.0, so a duration taken earlier would not measure the
    // visit.
    m_startTime = Now();
}

void ShopScreenDataPacket::OnItemPurchased(bool succeeded, PriceKind price) {
    // Assigned rather than accumulated: a coin purchase sets it, and a failed or free attempt
    // after that clears it again.
    m_wasProductPurchased = succeeded && (price == PriceKind::Money || price == PriceKind::SoftCurrency);
}

void ShopScreenDataPacket::FillHashTable(Table& table) {
    Table inner;
    inner.insert_or_assign("duration", JsonValue(SecondsSince(m_startTime)));
    inner.insert_or_assign("taps", JsonValue(m_numTaps));
    // With no source set, the player is reported as not owning no-ads.
    inner.insert_or_assign("no_ads_purchased", JsonValue(NoAdsSlot() ? NoAdsSlot()() : false));
    inner.insert_or_assign("player_purchase", JsonValue(m_wasProductPurchased));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(inner)));
}

void BrushvaleLevelEndDataPacket::SetSource(Source source) { RoomsSlot() = std::move(source); }

void BrushvaleLevelEndDataPacket::ResetForTests() { RoomsSlot() = nullptr; }

void BrushvaleLevelEndDataPacket::ResetValues() {
    m_numTaps = 0;
    m_startTime = Now();
}

void BrushvaleLevelEndDataPacket::FillHashTable(Table& table) {
    // Both early returns leave the key out of the table altogether, instead of writing an empty
    // entry.
    if (!RoomsSlot()) return;
    // One snapshot feeds every field below, so number, id and progress describe the same moment.
    const Rooms rooms = RoomsSlot()();
    if (!rooms.enabled) return;
    // No active room (all done, or none yet): number 0 and no id, rather than
    // reading before the list.
    const bool active = rooms.activeIndex >= 0 && static_cast<size_t>(rooms.activeIndex) < rooms.orderedIds.size();
    Table inner;
    // Numbers count from 1: index 0 of three ids gives 1, index 2 gives 3, and index 3 is past the
    // end and gives 0.
    inner.insert_or_assign("brushvale_number", JsonValue(active ? rooms.activeIndex + 1 : 0));
    inner.insert_or_assign("brushvale_id",
                           JsonValue(active ? rooms.orderedIds[static_cast<size_t>(rooms.activeIndex)] : std::string()));
    inner.insert_or_assign("duration", JsonValue(SecondsSince(m_startTime)));
    inner.insert_or_assign("taps", JsonValue(m_numTaps));
    inner.insert_or_assign("points_increase", JsonValue(m_pointsEarned));
    inner.insert_or_assign("progress", JsonValue(active ? rooms.progress : 0));
    inner.insert_or_assign("brushvales_complete", JsonValue(rooms.complete));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(inner)));
}

}  // namespace VLAnalytics::Analytics

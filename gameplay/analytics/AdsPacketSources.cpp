/*
 * Connects two analytics packets to the game state they report. Install hands over functions
 * rather than values, so the figures are read when a packet calls them and not when Install runs.
 * Uninstall replaces both with null.
 */
#include "gameplay/analytics/AdsPacketSources.h"

#include "core/analytics/ShopScreenDataPacket.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleManager.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleData.h"
#include "settings/models/brushvale/BrushvaleSettings.h"

namespace AdsPacketSources {

namespace {

using VLAnalytics::Analytics::BrushvaleLevelEndDataPacket;
using VLAnalytics::Analytics::ShopScreenDataPacket;

// Builds a new set of figures on each call, reading the manager and the player's progress at that
// moment.
BrushvaleLevelEndDataPacket::Rooms DecorationRooms() {
    BrushvaleLevelEndDataPacket::Rooms rooms;
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    rooms.enabled = settings && settings->IsBrushvaleEnabled();
    BrushvaleManager* manager = BrushvaleManager::Exist() ? BrushvaleManager::Instance() : nullptr;
    // The enabled flag is already set here, so enabled rooms with an empty list mean that there is
    // no manager yet. The remaining fields keep their defaults.
    if (!rooms.enabled || !manager) return rooms;
    rooms.activeIndex = manager->ActiveBrushvaleIndex();
    for (const BrushvaleTemplate& room : manager->GetOrderedBrushvales()) rooms.orderedIds.push_back(room.id);
    rooms.progress = BrushvaleBalancyHelper::GetCurrentBrushvaleProgress();
    // Null entries are skipped, and completion is read from the profile by id rather than worked
    // out from the active index.
    for (const auto& model : manager->GetOrderedBrushvaleSettings())
        if (model && BrushvaleBalancyHelper::IsBrushvaleProfileComplete(model->BrushvaleID())) ++rooms.complete;
    return rooms;
}

}  // namespace

void Install() {
    ShopScreenDataPacket::SetNoAdsOwned([] { return Vorlen::HasPurchasedNoAds(); });
    BrushvaleLevelEndDataPacket::SetSource(&DecorationRooms);
}

void Uninstall() {
    ShopScreenDataPacket::SetNoAdsOwned(nullptr);
    BrushvaleLevelEndDataPacket::SetSource(nullptr);
}

}  // namespace AdsPacketSources

/*
 * Matches the LiveOps room order against the room templates held here. Both ordered lists come
 * from the same filter, so an index means the same room in each, and the template list is one
 * longer because the placeholder closes it.
 */
#include "meta/decoration/BrushvaleContainer.h"

#include <algorithm>

#include "settings/liveops/DataEditor.h"

namespace {

std::vector<BrushvaleContainer::RoomModel> RoomOrder() {
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    if (!settings) return {};
    return settings->BrushvaleOrder();
}

}  // namespace

// Runs once, on the first query that needs the id set. The templates are set only by the
// constructor, so the set has no need to be rebuilt.
void BrushvaleContainer::BuildIds() {
    if (m_idsBuilt) return;
    for (const auto& room : m_availableBrushvales) m_clientAvailableBrushvaleIDs.insert(room.id);
    m_idsBuilt = true;
}

std::vector<BrushvaleTemplate> BrushvaleContainer::GetOrderedBrushvales() {
    std::vector<BrushvaleTemplate> ordered;
    for (const auto& model : GetOrderedBrushvaleSettings()) {
        if (const BrushvaleTemplate* room = GetBrushvale(model->BrushvaleID())) ordered.push_back(*room);
    }
    ordered.push_back(m_fakeBrushvale);
    return ordered;
}

// Null models and rooms without a template are dropped and later rooms move up: an order of A, X,
// B with no template for X gives A at 0 and B at 1.
std::vector<BrushvaleContainer::RoomModel> BrushvaleContainer::GetOrderedBrushvaleSettings() {
    BuildIds();
    std::vector<RoomModel> ordered;
    for (const auto& model : RoomOrder()) {
        if (!model || !m_clientAvailableBrushvaleIDs.count(model->BrushvaleID())) continue;
        ordered.push_back(model);
    }
    return ordered;
}

BrushvaleContainer::RoomModel BrushvaleContainer::GetBrushvaleSettings(int index) {
    const auto ordered = GetOrderedBrushvaleSettings();
    if (index < 0 || static_cast<size_t>(index) >= ordered.size()) return nullptr;
    return ordered[static_cast<size_t>(index)];
}

bool BrushvaleContainer::BrushvaleExistsLocally(const std::string& id) {
    BuildIds();
    return m_clientAvailableBrushvaleIDs.count(id) > 0;
}

// The pointer refers into m_availableBrushvales, so it must not outlive this container.
const BrushvaleTemplate* BrushvaleContainer::GetBrushvale(const std::string& id) const {
    for (const auto& room : m_availableBrushvales) {
        if (room.id == id) return &room;
    }
    return nullptr;
}

bool BrushvaleContainer::PaintableExistsLocally(const std::string& paintableID, const std::string& brushvaleID) const {
    const BrushvaleTemplate* room = GetBrushvale(brushvaleID);
    if (!room) return false;
    return std::find(room->paintableIDs.begin(), room->paintableIDs.end(), paintableID) != room->paintableIDs.end();
}

#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Balancy::Models::VLBrushvale {
class BrushvaleData;
}

// A room template present in the build: its id (the LiveOps room id), its
// title, the template path it is built from and the ids of its paintables.
struct BrushvaleTemplate {
    std::string id;
    std::string name;
    std::string path;
    std::vector<std::string> paintableIDs;
};

// The rooms the build holds, and the LiveOps play order filtered to them.
class BrushvaleContainer {
public:
    using RoomModel = std::shared_ptr<const Balancy::Models::VLBrushvale::BrushvaleData>;

    BrushvaleContainer() = default;
    BrushvaleContainer(std::vector<BrushvaleTemplate> available, BrushvaleTemplate fake)
        : m_availableBrushvales(std::move(available)), m_fakeBrushvale(std::move(fake)) {}

    // The LiveOps order of the rooms that exist here, then the placeholder.
    std::vector<BrushvaleTemplate> GetOrderedBrushvales();
    // The same rooms' LiveOps models, without the placeholder.
    std::vector<RoomModel> GetOrderedBrushvaleSettings();
    // Null when the index is outside the ordered models.
    RoomModel GetBrushvaleSettings(int index);
    bool BrushvaleExistsLocally(const std::string& id);
    // First available template with that id, or null.
    const BrushvaleTemplate* GetBrushvale(const std::string& id) const;
    bool PaintableExistsLocally(const std::string& paintableID, const std::string& brushvaleID) const;

    const BrushvaleTemplate& FakeBrushvale() const { return m_fakeBrushvale; }

private:
    void BuildIds();

    std::vector<BrushvaleTemplate> m_availableBrushvales;
    BrushvaleTemplate m_fakeBrushvale;
    std::set<std::string> m_clientAvailableBrushvaleIDs;
    bool m_idsBuilt = false;
};

#pragma once

#include <memory>
#include <string>

#include "core/json/OrderedMap.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Balancy::Models {
class VorlenItem;
}
namespace Balancy::Models::SmartObjects {
class Reward;
}
namespace engine {
class Transform;
}

class ItemWithAmountCell;

// A row of item cells with plus signs between them: a reward, the pending rewards.
class RewardWidget : public engine::Behaviour {
public:
    static constexpr const char* CELL_TEMPLATE = "Prefabs/Rewards/ItemWithAmountCell";
    static constexpr const char* PLUS_TEMPLATE = "Prefabs/Rewards/RewardPlus";

    using Table = ZUDiru::Utils::OrderedMap<std::shared_ptr<const Balancy::Models::VorlenItem>, int32_t>;

    RewardWidget() = default;
    RewardWidget(const RewardWidget&) = default;

    void SetLayout(engine::Handle<engine::Transform> layout) { m_layout = layout; }
    void SetCellTemplate(std::string path) { m_cellTemplate = std::move(path); }
    void SetPlusTemplate(std::string path) { m_plusTemplate = std::move(path); }
    engine::Handle<engine::Transform> Layout() const { return m_layout; }

    // Clears the layout, then one cell per entry.
    virtual void Configure(const Balancy::Models::SmartObjects::Reward& reward);
    // Called with every cell Configure(reward) makes.
    virtual void SpawnCell(ItemWithAmountCell& cell);
    // One cell per entry in table order, added to what the layout holds.
    virtual void Configure(const Table& table);

private:
    engine::Handle<ItemWithAmountCell> MakeCell();
    void MakePlus();

    engine::Handle<engine::Transform> m_layout;
    std::string m_cellTemplate = CELL_TEMPLATE;
    std::string m_plusTemplate = PLUS_TEMPLATE;
};

#pragma once

#include <memory>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::UI {
class RectTransform;
}

class StoreLayoutData;

// The shop's code-built look: the shop page the home screen hosts, its page
// tabs, the product cells per container type and their rows, the price cells.
class ShopTemplates {
public:
    static constexpr const char* kRowFull = "Prefabs/Shop/RowFull";
    static constexpr const char* kRowHalf = "Prefabs/Shop/RowHalf";
    static constexpr const char* kRowThird = "Prefabs/Shop/RowThird";
    static constexpr const char* kCellFull = "Prefabs/Shop/CellFull";
    static constexpr const char* kCellHalf = "Prefabs/Shop/CellHalf";
    static constexpr const char* kCellThird = "Prefabs/Shop/CellThird";
    static constexpr const char* kPageTab = "Prefabs/Shop/PageTab";
    static constexpr const char* kPriceCell = "Prefabs/Shop/PriceCell";

    ShopTemplates() = delete;

    static void RegisterAll();
    // Which rows and cells each container type uses.
    static std::shared_ptr<const StoreLayoutData> LayoutData();
    // The shop page, filling the parent: title, coins, page tabs, the products, restore.
    static engine::Handle<engine::UI::RectTransform> BuildShopPage(engine::Transform* parent);
};

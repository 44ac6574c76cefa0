#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine::UI

// Sizes the cells of a product grid so that between the minimum and the
// maximum number of them fill its width, within the cell size limits; again
// whenever its children or its width change.
class StoreItemDynamicGrid : public engine::Behaviour {
public:
    StoreItemDynamicGrid() = default;
    StoreItemDynamicGrid(const StoreItemDynamicGrid&) = default;

    struct Limits {
        int32_t minElements = 1;
        int32_t maxElements = 4;
        engine::Vector2 maxCellSize{200.0f, 200.0f};
        engine::Vector2 minCellSize{100.0f, 100.0f};
    };

    void SetLimits(Limits limits) { m_limits = limits; }
    static engine::Vector2 CellSize(const Limits& limits, int32_t children, float width, float spacing, float insets);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Recompute();

    Limits m_limits;
    engine::Handle<engine::UI::GridLayoutGroup> m_grid;
    engine::Handle<engine::UI::RectTransform> m_content;
    int32_t m_children = -1;
    float m_width = -1.0f;
};

/*
 * Recomputes the grid's square-based cell size at the end of a frame in which the child count or
 * the width changed. LateUpdate detects the change, Recompute reads spacing and padding from the
 * grid, and the static CellSize does the arithmetic without touching the scene.
 */
#include "meta/shop/StoreItemDynamicGrid.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayoutGroup.h"

// With the default limits, width 500, spacing 10 and insets 20, three children give (500 - 20 -
// 20) / 3 = 153.3 for both sides. Six children count as four and give 112.5; one gives 480, cut to
// 200.
engine::Vector2 StoreItemDynamicGrid::CellSize(const Limits& limits, int32_t children, float width, float spacing,
                                               float insets) {
    const int32_t n = std::clamp(children, limits.minElements, std::max(limits.minElements, limits.maxElements));
    const float w = (width - spacing * static_cast<float>(n - 1) - insets) / static_cast<float>(std::max(1, n));
    return {std::clamp(w, limits.minCellSize.x, std::max(limits.minCellSize.x, limits.maxCellSize.x)),
            std::clamp(w, limits.minCellSize.y, std::max(limits.minCellSize.y, limits.maxCellSize.y))};
}

void StoreItemDynamicGrid::Awake() {
    m_grid = gameObject()->GetComponent<engine::UI::GridLayoutGroup>();
    m_content = gameObject()->GetComponent<engine::UI::RectTransform>();
    if (!m_content) ZUDiru::Debugging::Debugger::Error("Content is null!");
}

void StoreItemDynamicGrid::LateUpdate() {
    engine::UI::RectTransform* content = m_content.get();
    if (!content) return;
    const int32_t children = transform()->childCount();
    const float width = content->rect().width;
    // The stored values start at -1, which no real child count matches, so the first pass
    // computes.
    if (children == m_children && width == m_width) return;
    m_children = children;
    m_width = width;
    Recompute();
}

void StoreItemDynamicGrid::Recompute() {
    engine::UI::GridLayoutGroup* grid = m_grid.get();
    if (!grid) return;
    const auto& padding = grid->padding();
    grid->SetCellSize(CellSize(m_limits, m_children, m_width, grid->spacing().x,
                               static_cast<float>(padding.left + padding.right)));
}

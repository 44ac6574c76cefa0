/*
 * Places children in equal cells. CellCounts turns the constraint and the child count into columns
 * and rows, the size getters turn those into the space needed, and SetLayout positions each child.
 * The height depends on the current width when the constraint is flexible, so the width has to be
 * settled before the height is asked for.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::UI {

namespace {
// Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
// There is one gap fewer than cells: 3 cells of 100 with spacing 10 take 320.
float Span(int cells, float cell, float spacing) {
    return cells <= 0 ? 0.0f : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * spacing;
}
}  // namespace

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    switch (m_constraint) {
        case Constraint::FixedColumnCount:
            columns = m_constraintCount;
            rows = CeilDiv(n, columns);
            return;
        case Constraint::FixedRowCount:
            rows = m_constraintCount;
            columns = CeilDiv(n, rows);
            return;
        case Constraint::Flexible:
            break;
    }
    float width = OwnSize(0);
    float step = m_cellSize.x + m_spacing.x;
    // One spacing is added to the width because the last column has no gap after it: 430 with
    // cells of 100 and spacing 10 gives 440 / 110 = 4. The 0.001 keeps an exact fit from rounding
    // down to 3.
    columns = step > 0.0f
                  ? std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding().horizontal()) +
                                                             m_spacing.x + 0.001f) / step)))
                  : 1;
    rows = CeilDiv(n, columns);
}

float GridLayoutGroup::GetMinSize(int axis) const {
    const int n = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        float pad = static_cast<float>(padding().horizontal());
        if (m_constraint == Constraint::FixedColumnCount) return pad + Span(m_constraintCount, m_cellSize.x, m_spacing.x);
        if (m_constraint == Constraint::FixedRowCount)
            return pad + Span(CeilDiv(n, m_constraintCount), m_cellSize.x, m_spacing.x);
        // A flexible grid can shrink to a single column.
        return pad + m_cellSize.x;
    }
    return GetPreferredSize(1);
}

float GridLayoutGroup::GetPreferredSize(int axis) const {
    const int n = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        if (m_constraint != Constraint::Flexible) return GetMinSize(0);
        // Aims at a roughly square grid: 10 children ask for 4 columns.
        int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        return static_cast<float>(padding().horizontal()) + Span(columns, m_cellSize.x, m_spacing.x);
    }
    int columns = 1, rows = 0;
    CellCounts(n, columns, rows);
    return static_cast<float>(padding().vertical()) + Span(rows, m_cellSize.y, m_spacing.y);
}

void GridLayoutGroup::SetLayout() {
    const auto children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);

    int perMainAxis, actualX, actualY;
    if (m_startAxis == Axis::Horizontal) {
        perMainAxis = columns;
        // Counts the cells really used, so that alignment centres the children and not empty
        // columns: 3 children in a grid of 5 columns give 3.
        actualX = std::clamp(columns, 1, n);
        actualY = std::clamp(rows, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = rows;
        actualY = std::clamp(rows, 1, n);
        actualX = std::clamp(columns, 1, CeilDiv(n, perMainAxis));
    }
    const float startX = GetStartOffset(0, Span(actualX, m_cellSize.x, m_spacing.x));
    const float startY = GetStartOffset(1, Span(actualY, m_cellSize.y, m_spacing.y));
    const int corner = static_cast<int>(m_startCorner);
    for (int i = 0; i < n; ++i) {
        int x = m_startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = m_startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Relies on the order of the Corner values: odd ones are on the right, 2 and above are at
        // the bottom. Mirroring turns column 0 of 3 into column 2.
        if (corner % 2 == 1) x = actualX - 1 - x;
        if (corner / 2 == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, startX + (m_cellSize.x + m_spacing.x) * static_cast<float>(x),
                          m_cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, startY + (m_cellSize.y + m_spacing.y) * static_cast<float>(y),
                          m_cellSize.y);
    }
}

}  // namespace engine::UI

#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::UI {

// Children in cells of one size, row by row from the upper left (or column
// by column), a fixed number of columns or rows, or as many as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    Vector2 spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { m_spacing = spacing; }
    Corner startCorner() const { return m_startCorner; }
    void SetStartCorner(Corner corner) { m_startCorner = corner; }
    Axis startAxis() const { return m_startAxis; }
    void SetStartAxis(Axis axis) { m_startAxis = axis; }
    Constraint constraint() const { return m_constraint; }
    void SetConstraint(Constraint constraint) { m_constraint = constraint; }
    // Columns or rows for the fixed constraints (1 or more).
    int32_t constraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int32_t count) { m_constraintCount = count < 1 ? 1 : count; }

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int) const override { return 0.0f; }
    void SetLayout() override;

private:
    // Columns (axis 0) or rows (axis 1) for n children at the current width.
    void CellCounts(int n, int& columns, int& rows) const;

    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int32_t m_constraintCount = 2;
};

}  // namespace engine::UI

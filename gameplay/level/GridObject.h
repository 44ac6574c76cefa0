#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector2Int.h"

// Something that covers a rectangle of grid cells: its position is its
// lowest-x, lowest-y cell.
class GridObject {
public:
    GridObject() = default;
    GridObject(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    virtual ~GridObject() = default;

    virtual std::shared_ptr<GridObject> Copy() const { return std::make_shared<GridObject>(*this); }
    virtual void SetSize(int32_t width, int32_t height) {
        m_width = width;
        m_height = height;
    }

    // In 64 bits: a stored position and size may add up past the int range.
    bool Contains(int32_t x, int32_t y) const {
        return x >= m_gridPos.x && int64_t{x} < int64_t{m_gridPos.x} + m_width && y >= m_gridPos.y &&
               int64_t{y} < int64_t{m_gridPos.y} + m_height;
    }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    engine::Vector2Int Size() const { return {m_width, m_height}; }
    engine::Vector2Int GridPos() const { return m_gridPos; }
    void SetGridPos(engine::Vector2Int pos) { m_gridPos = pos; }

    GridObject(const GridObject&) = default;
    GridObject& operator=(const GridObject&) = default;

protected:
    int32_t m_width = 1;
    int32_t m_height = 1;
    engine::Vector2Int m_gridPos{0, 0};
};

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2Int.h"
#include "gameplay/level/GridObject.h"

// The cells of a level with the objects on them, in placement order (the
// order decides which object a lookup finds first), and the blocked cells.
// Blocked cells restrict editing and generation only; the game lays a tile on
// every cell.
class GridModel {
public:
    GridModel() : GridModel(6, 9) {}
    GridModel(int32_t width, int32_t height);

    GridModel(GridModel&&) noexcept = default;
    GridModel& operator=(GridModel&&) noexcept = default;
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    const std::vector<std::shared_ptr<GridObject>>& GridObjects() const { return m_gridObjects; }
    const std::vector<engine::Vector2Int>& BlockedCells() const { return m_blockedCells; }
    int32_t ObjectCount() const { return static_cast<int32_t>(m_gridObjects.size()); }

    bool IsPositionValid(int32_t x, int32_t y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    bool IsBlocked(int32_t x, int32_t y) const;
    // The first object in list order covering the cell; null when none does.
    std::shared_ptr<GridObject> GetObjectAt(int32_t x, int32_t y) const;
    bool IsPositionFree(int32_t x, int32_t y) const;
    // Every cell of the rectangle valid, not blocked, and free or covered (first) by object itself.
    bool CanPlaceObject(int32_t x, int32_t y, const GridObject* object, int32_t width, int32_t height) const;
    bool PlaceObject(int32_t x, int32_t y, const std::shared_ptr<GridObject>& object);
    bool RemoveObject(const GridObject* object);
    void SetBlockedCell(int32_t x, int32_t y, bool isBlocked);
    void SetGridSize(int32_t width, int32_t height);
    void ClearAll();
    // Drops blocked cells outside the grid and every object that cannot stand
    // where it is (of two overlapping objects the later one goes).
    void ValidateData();
    GridModel Copy() const;

    // Reading stored data: appends without any check (the validator judges the result).
    void AppendUnchecked(std::shared_ptr<GridObject> object) { m_gridObjects.push_back(std::move(object)); }
    void AppendBlockedUnchecked(engine::Vector2Int cell) { m_blockedCells.push_back(cell); }

private:
    int32_t m_width = 6;
    int32_t m_height = 9;
    std::vector<std::shared_ptr<GridObject>> m_gridObjects;
    std::vector<engine::Vector2Int> m_blockedCells;
};

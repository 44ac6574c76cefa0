/*
 * Keeps the objects and blocked cells of a level consistent with its size. Editing goes through
 * CanPlaceObject, which ValidateData also uses to weed out whatever no longer fits after a resize
 * or an unchecked load. Lookups scan the lists from the front, so list order settles which of two
 * overlapping objects counts.
 */
#include "gameplay/level/GridModel.h"

#include <algorithm>

GridModel::GridModel(int32_t width, int32_t height) : m_width(width), m_height(height) { ValidateData(); }

bool GridModel::IsBlocked(int32_t x, int32_t y) const {
    return std::find(m_blockedCells.begin(), m_blockedCells.end(), engine::Vector2Int(x, y)) != m_blockedCells.end();
}

std::shared_ptr<GridObject> GridModel::GetObjectAt(int32_t x, int32_t y) const {
    for (const auto& object : m_gridObjects)
        if (object && object->Contains(x, y)) return object;
    return nullptr;
}

bool GridModel::IsPositionFree(int32_t x, int32_t y) const {
    return IsPositionValid(x, y) && !IsBlocked(x, y) && !GetObjectAt(x, y);
}

bool GridModel::CanPlaceObject(int32_t x, int32_t y, const GridObject* object, int32_t width, int32_t height) const {
    // Without this an empty rectangle would pass, since the loops below would check no cell.
    if (width < 1 || height < 1) return false;
    // The whole rectangle inside the grid first, so the scan below stays within its cells.
    if (x < 0 || y < 0 || int64_t{x} + width > m_width || int64_t{y} + height > m_height) return false;
    for (int32_t cx = x; cx < x + width; ++cx) {
        for (int32_t cy = y; cy < y + height; ++cy) {
            if (!IsPositionValid(cx, cy) || IsBlocked(cx, cy)) return false;
            std::shared_ptr<GridObject> covering = GetObjectAt(cx, cy);
            // An object does not block itself: a 3 x 1 object moving from x = 0 to x = 1 needs
            // only the cell at x = 3 to be free.
            if (covering && covering.get() != object) return false;
        }
    }
    return true;
}

// On refusal nothing changes. An object already in the list is moved and keeps its place in the
// order, so it is never listed twice by this call.
bool GridModel::PlaceObject(int32_t x, int32_t y, const std::shared_ptr<GridObject>& object) {
    if (!object || !CanPlaceObject(x, y, object.get(), object->Width(), object->Height())) return false;
    object->SetGridPos({x, y});
    if (std::find(m_gridObjects.begin(), m_gridObjects.end(), object) == m_gridObjects.end())
        m_gridObjects.push_back(object);
    return true;
}

bool GridModel::RemoveObject(const GridObject* object) {
    auto it = std::find_if(m_gridObjects.begin(), m_gridObjects.end(),
                           [object](const std::shared_ptr<GridObject>& o) { return o.get() == object; });
    if (it == m_gridObjects.end()) return false;
    m_gridObjects.erase(it);
    return true;
}

void GridModel::SetBlockedCell(int32_t x, int32_t y, bool isBlocked) {
    const engine::Vector2Int cell(x, y);
    auto it = std::find(m_blockedCells.begin(), m_blockedCells.end(), cell);
    // The cell is not checked against the grid; one outside it stays listed until ValidateData
    // runs.
    if (isBlocked && it == m_blockedCells.end()) m_blockedCells.push_back(cell);
    else if (!isBlocked && it != m_blockedCells.end()) m_blockedCells.erase(it);
}

void GridModel::SetGridSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    // Shrinking discards what falls outside, and growing the grid again does not bring it back.
    ValidateData();
}

void GridModel::ClearAll() {
    m_gridObjects.clear();
    m_blockedCells.clear();
}

void GridModel::ValidateData() {
    std::erase_if(m_blockedCells, [this](engine::Vector2Int c) { return !IsPositionValid(c.x, c.y); });
    // One object at a time, so an object removed earlier no longer hides a later one.
    for (size_t i = 0; i < m_gridObjects.size();) {
        // The index advances only past an object that stays, because erasing moves the next one
        // into this slot.
        const std::shared_ptr<GridObject>& object = m_gridObjects[i];
        if (!object || !CanPlaceObject(object->GridPos().x, object->GridPos().y, object.get(), object->Width(),
                                       object->Height())) {
            m_gridObjects.erase(m_gridObjects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

GridModel GridModel::Copy() const {
    GridModel copy(m_width, m_height);
    for (const auto& object : m_gridObjects)
        if (object) copy.m_gridObjects.push_back(object->Copy());
    // Copied as they stand, without validation, so a faulty grid stays just as faulty in its copy;
    // only null objects are left out.
    copy.m_blockedCells = m_blockedCells;
    return copy;
}

/*
 * Ties a floor object to its board coordinates, which Configure sets and may later replace;
 * nothing here checks their range.
 */
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/scene/Behaviour.h"

// One floor cell of the board.
class TileCell : public engine::Behaviour {
public:
    TileCell() = default;
    TileCell(const TileCell&) = default;

    void Configure(engine::Vector2Int coords) { m_coords = coords; }
    engine::Vector2Int Coords() const { return m_coords; }

private:
    engine::Vector2Int m_coords;
};

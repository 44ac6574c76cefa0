/*
 * Builds small boards for the rule tests. Board comes first and makes the grid with its closed
 * rim; the other helpers then add planks, open shredders or make a robot to put on it.
 */
#pragma once

#include <initializer_list>

#include "gameplay/board/rules/BoardState.h"

namespace RulesTest {

using BoardRules::BoardState;
using BoardRules::PlankState;

constexpr SwipeState H = SwipeState::Horizontal;
constexpr SwipeState V = SwipeState::Vertical;
// Colours double as bit numbers in the rim masks.
constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;

// An empty board whose every shredder accepts nothing.
inline BoardState Board(int32_t columns, int32_t rows, int32_t moves = 10) {
    BoardState s;
    s.columns = columns;
    s.rows = rows;
    s.colorCount = 2;
    s.moves = moves;
    // Needs columns and rows set first, since the rim's size comes from them.
    s.rim.assign(static_cast<size_t>(s.RimCount()), 0u);
    return s;
}

inline int32_t Add(BoardState& s, engine::Vector2Int anchor, int32_t size, SwipeState axis, int32_t color,
                   int32_t flags = 0) {
    PlankState p;
    // Equals the index only until a plank is removed.
    p.id = static_cast<int32_t>(s.planks.size());
    p.anchor = anchor;
    p.size = size;
    p.axis = axis;
    p.color = color;
    p.flags = flags;
    s.planks.push_back(p);
    return p.id;
}

inline void Rim(BoardState& s, engine::Vector2Int cell, std::initializer_list<int32_t> colors) {
    // Red and blue together give 1 | 2 = 3, which replaces the cell's earlier mask.
    uint32_t mask = 0;
    for (int32_t c : colors) mask |= 1u << c;
    s.rim[static_cast<size_t>(s.RimSlot(cell))] = mask;
}

// Every shredder accepts every colour.
inline void OpenRim(BoardState& s) {
    for (auto& m : s.rim) m = 0xFFFFFFFFu;
}

inline BoardRules::RobotState Robot(engine::Vector2Int a, engine::Vector2Int b, int32_t index = 0) {
    BoardRules::RobotState r;
    r.path = BoardRules::RobotPath(a, b);
    r.index = index;
    return r;
}

}  // namespace RulesTest

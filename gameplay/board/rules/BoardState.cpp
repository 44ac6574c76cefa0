/*
 * Holds the board geometry and the look-ups the move rules ask for: which plank covers a cell,
 * which rim slot a cell is, what that slot accepts and where robots stand. FromLevel lays the
 * board out, with planks and shredders numbering their colours through one shared palette so that
 * plank colours and rim masks agree. When the occupancy cache is filled, PlankAt answers from it
 * rather than from the planks, so a change to a plank's cells or leaving flag must reach the cache
 * too.
 */
#include "gameplay/board/rules/BoardState.h"

#include <algorithm>
#include <memory>

#include "core/debug/Debugger.h"
#include "gameplay/level/BrickObject.h"
#include "gameplay/level/LevelModel.h"

using ZUDiru::Debugging::Debugger;

namespace BoardRules {

namespace {

// Where a robot without a path "stands": no rim cell.
constexpr engine::Vector2Int kNowhere{-1000, -1000};

}  // namespace

bool PlankState::Covers(engine::Vector2Int cell) const {
    // The anchor counts and the far bound does not: a vertical plank anchored at y = 4 with size 3
    // covers y 4, 3 and 2.
    if (axis == SwipeState::Vertical)
        return cell.x == anchor.x && cell.y <= anchor.y && cell.y > anchor.y - size;
    return cell.y == anchor.y && cell.x >= anchor.x && cell.x < anchor.x + size;
}

engine::Vector2Int PlankState::Leading(int32_t step) const {
    // Horizontal: the right end leads toward +x; vertical: the top end (the anchor) toward +y.
    if (axis == SwipeState::Vertical) return step > 0 ? Cell(0) : Cell(size - 1);
    return step > 0 ? Cell(size - 1) : Cell(0);
}

engine::Vector2Int RobotState::Current() const {
    // Guarded and AlwaysGuarded compare this result with rim cells, so a robot without a path must
    // yield a cell that matches none of them.
    if (path.empty()) return kNowhere;
    return path[static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(path.size()) - 1))];
}

bool RobotState::Patrols(engine::Vector2Int rim) const {
    return std::find(path.begin(), path.end(), rim) != path.end();
}

void RobotState::Step() {
    const int32_t last = static_cast<int32_t>(path.size()) - 1;
    // A one-cell path has nowhere to go: the robot stands still.
    if (last <= 0) {
        index = 0;
        return;
    }
    // The direction turns on reaching an end, so no end is held for two steps: three cells give 0,
    // 1, 2, 1, 0, 1.
    if (forward && index < last) {
        ++index;
        if (index == last) forward = false;
    } else {
        index = std::max(0, index - 1);
        if (index == 0) forward = true;
    }
}

int32_t BoardState::RimSlot(engine::Vector2Int cell) const {
    // Slots run bottom, top, left, right. With 6 columns and 8 rows, (2, 8) is slot 8 and (6, 3)
    // is 12 + 8 + 3 = 23; corners fail both range tests.
    if (cell.x >= 0 && cell.x < columns) {
        if (cell.y == -1) return cell.x;
        if (cell.y == rows) return columns + cell.x;
        return -1;
    }
    if (cell.y >= 0 && cell.y < rows) {
        if (cell.x == -1) return 2 * columns + cell.y;
        if (cell.x == columns) return 2 * columns + rows + cell.y;
    }
    return -1;
}

// Inverse of RimSlot for slots 0 to RimCount() - 1; the range is the caller's to keep. On a 6 by 8
// board slot 23 gives (6, 3).
engine::Vector2Int BoardState::RimCell(int32_t slot) const {
    if (slot < columns) return {slot, -1};
    if (slot < 2 * columns) return {slot - columns, rows};
    if (slot < 2 * columns + rows) return {-1, slot - 2 * columns};
    return {columns, slot - 2 * columns - rows};
}

bool BoardState::Accepts(engine::Vector2Int rimCell, const PlankState& plank) const {
    const int32_t slot = RimSlot(rimCell);
    if (slot < 0) return false;
    if (plank.Golden()) return true;
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so the colour is
    // bounded before the mask test.
    if (plank.color < 0 || plank.color >= 32 || slot >= static_cast<int32_t>(rim.size())) return false;
    return (rim[static_cast<size_t>(slot)] & (1u << plank.color)) != 0;
}

void BoardState::BuildOccupancy() {
    occupancy.assign(static_cast<size_t>(std::max(0, columns * rows)), 0);
    for (size_t i = 0; i < planks.size(); ++i) {
        const PlankState& p = planks[i];
        // Skipped here as in PlankAt's scan, so both ways of looking up a cell see through a
        // leaving plank.
        if (p.leaving) continue;
        for (int32_t c = 0; c < p.size; ++c) {
            const engine::Vector2Int cell = p.Cell(c);
            if (Inside(cell)) occupancy[static_cast<size_t>(cell.y * columns + cell.x)] = static_cast<int16_t>(i + 1);
        }
    }
}

int32_t BoardState::PlankAt(engine::Vector2Int cell, int32_t except) const {
    if (!occupancy.empty() && Inside(cell)) {
        // A free cell holds 0 and so becomes -1, the same "none" that the scan returns.
        const int32_t found = occupancy[static_cast<size_t>(cell.y * columns + cell.x)] - 1;
        return found == except ? -1 : found;
    }
    for (size_t i = 0; i < planks.size(); ++i) {
        if (static_cast<int32_t>(i) == except || planks[i].leaving) continue;
        if (planks[i].Covers(cell)) return static_cast<int32_t>(i);
    }
    return -1;
}

// Erasing a shredded plank shifts the indices of those after it, while ids stay, so an index kept
// across a shred must be looked up again.
int32_t BoardState::IndexOfId(int32_t id) const {
    for (size_t i = 0; i < planks.size(); ++i)
        if (planks[i].id == id) return static_cast<int32_t>(i);
    return -1;
}

int32_t BoardState::AvailableMoves() const {
    int32_t held = 0;
    for (const PlankState& p : planks)
        if (p.holdsCharge) ++held;
    // With 3 moves and 2 held, 1 is left to start a new leg.
    return moves - held;
}

bool BoardState::AnyMoving(int32_t except) const {
    for (size_t i = 0; i < planks.size(); ++i)
        if (static_cast<int32_t>(i) != except && planks[i].moving) return true;
    return false;
}

bool BoardState::Guarded(engine::Vector2Int rimCell) const {
    return std::any_of(robots.begin(), robots.end(), [&](const RobotState& r) { return r.Current() == rimCell; });
}

bool BoardState::Guardable(engine::Vector2Int rimCell) const {
    // Looks at the whole path, not the present position, since a swipe could be timed for any
    // point of the patrol.
    return std::any_of(robots.begin(), robots.end(), [&](const RobotState& r) { return r.Patrols(rimCell); });
}

bool BoardState::AlwaysGuarded(engine::Vector2Int rimCell) const {
    return std::any_of(robots.begin(), robots.end(),
                       [&](const RobotState& r) { return r.StandsStill() && r.Current() == rimCell; });
}

int32_t BoardState::LockedPlank() const {
    for (size_t i = 0; i < planks.size(); ++i)
        if (planks[i].locks > 0) return static_cast<int32_t>(i);
    return -1;
}

// Its own inverse, and it suits rim cells too: with 8 rows, stored row 0 becomes 7 and stored row
// -1 becomes 8, the top rim.
engine::Vector2Int FlipRow(engine::Vector2Int cell, int32_t rows) { return {cell.x, rows - 1 - cell.y}; }

std::vector<engine::Vector2Int> RobotPath(engine::Vector2Int a, engine::Vector2Int b) {
    std::vector<engine::Vector2Int> path;
    if (a.x == b.x) {
        for (int32_t y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) path.push_back({a.x, y});
    } else if (a.y == b.y) {
        for (int32_t x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) path.push_back({x, a.y});
    }
    return path;
}

BoardState BoardState::FromLevel(const LevelModel& level, int32_t moves, std::vector<const ColorScheme*>* colors) {
    BoardState state;
    state.columns = level.Width();
    state.rows = level.Height();
    state.moves = std::max(0, moves);

    std::vector<const ColorScheme*> palette;
    auto colorIndex = [&palette](const ColorScheme* scheme) -> int32_t {
        if (!scheme) return -1;
        auto it = std::find(palette.begin(), palette.end(), scheme);
        if (it != palette.end()) return static_cast<int32_t>(it - palette.begin());
        palette.push_back(scheme);
        return static_cast<int32_t>(palette.size()) - 1;
    };

    const auto bricks = level.Bricks();
    // Keys are counted in a pass of their own because a locked plank may come before the keys in
    // the record order.
    int32_t keys = 0;
    for (const auto& brick : bricks)
        if (brick && brick->IsKey()) ++keys;

    int32_t id = 0;
    for (const auto& brick : bricks) {
        if (!brick) continue;
        PlankState p;
        // Null records take no id: a plank, a null and a plank get ids 0 and 1.
        p.id = id++;
        p.axis = brick->Direction() == BrickObject::DirectionType::Vertical ? SwipeState::Vertical
                                                                           : SwipeState::Horizontal;
        p.size = std::clamp(brick->Length(), 1, 3);
        // The stored position is the plank's top-left cell counted from the
        // top row; flipped, it is the left end or the top end on the board.
        p.anchor = FlipRow(brick->GridPos(), state.rows);
        p.flags = brick->StateFlags();
        p.color = brick->IsGolden() ? -1 : colorIndex(brick->ColorScheme().get());
        // Without any key in the level the count is 0, and Locked() then reports the plank as open
        // despite its flag.
        if (brick->IsLocked()) p.locks = std::min(keys, 3);
        state.planks.push_back(p);
    }

    state.rim.assign(static_cast<size_t>(state.RimCount()), 0u);
    for (const auto& eater : level.BrickEaters()) {
        if (!eater) continue;
        const int32_t slot = state.RimSlot(FlipRow(eater->GridPos, state.rows));
        if (slot < 0) continue;
        uint32_t mask = 0;
        for (const auto& scheme : eater->ColorSchemes) {
            const int32_t c = colorIndex(scheme.get());
            if (c >= 0 && c < 32) mask |= 1u << c;
        }
        state.rim[static_cast<size_t>(slot)] = mask;
    }
    if (palette.size() > 32) Debugger::Warning("Board rules: more than 32 colours; the extra ones match nothing");
    // The list handed to the caller is not cut, so it can be longer than colorCount.
    state.colorCount = static_cast<int32_t>(std::min<size_t>(palette.size(), 32));
    if (colors) *colors = palette;

    for (const auto& bot : level.BlockerBots()) {
        RobotState robot;
        robot.path = RobotPath(FlipRow(bot.wayPoint0, state.rows), FlipRow(bot.wayPoint1, state.rows));
        if (robot.path.empty()) {
            Debugger::Warning("Board rules: a robot's way points are not on one line; it is left out");
            continue;
        }
        state.robots.push_back(std::move(robot));
    }
    return state;
}

}  // namespace BoardRules

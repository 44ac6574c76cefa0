#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2Int.h"
#include "gameplay/board/SwipeState.h"

class ColorScheme;
class LevelModel;

namespace BoardRules {

// Record state flags, as stored on a plank (BrickObject).
constexpr int32_t FLAG_FROZEN = 1;
constexpr int32_t FLAG_LOCKED = 2;
constexpr int32_t FLAG_KEY = 4;
constexpr int32_t FLAG_GOLDEN = 8;

// One plank in board coordinates (column 0 left, row 0 bottom). The anchor is
// the left end of a horizontal plank and the top end of a vertical one:
// horizontal cells (x, y), (x+1, y), (x+2, y); vertical (x, y), (x, y-1), (x, y-2).
struct PlankState {
    int32_t id = 0;                      // the caller's key (the record's index in the level)
    engine::Vector2Int anchor{0, 0};
    int32_t size = 1;                    // 1 to 3
    SwipeState axis = SwipeState::Horizontal;
    int32_t color = -1;                  // colour index (see BoardState::colorCount); -1 none
    int32_t flags = 0;                   // FLAG_*; FLAG_FROZEN is cleared when the ice breaks
    int32_t locks = 0;                   // closed locks (only a FLAG_LOCKED plank has any)
    // In flight: the plank already stands on its destination cells (the live
    // board sets its cells at the start of a slide).
    bool moving = false;
    // In flight into a shredder that takes it: in nobody's way any more.
    bool leaving = false;
    // A move is held for this plank's leg under way (charged on arrival).
    bool holdsCharge = false;

    bool Frozen() const { return (flags & FLAG_FROZEN) != 0; }
    bool Golden() const { return (flags & FLAG_GOLDEN) != 0; }
    bool Key() const { return (flags & FLAG_KEY) != 0; }
    bool Locked() const { return (flags & FLAG_LOCKED) != 0 && locks > 0; }
    engine::Vector2Int Cell(int32_t i) const {
        return axis == SwipeState::Vertical ? engine::Vector2Int{anchor.x, anchor.y - i}
                                            : engine::Vector2Int{anchor.x + i, anchor.y};
    }
    bool Covers(engine::Vector2Int cell) const;
    // The end cell that leads when moving in the sign of step along the axis.
    engine::Vector2Int Leading(int32_t step) const;
};

// A blocker robot: its patrol path along one rim side (in increasing order of
// the coordinate that varies), where it stands and which way it goes.
struct RobotState {
    std::vector<engine::Vector2Int> path;
    int32_t index = 0;
    bool forward = true;

    // The rim cell the robot stands in front of (or is stepping to).
    engine::Vector2Int Current() const;
    bool Patrols(engine::Vector2Int rim) const;
    // A one-cell path: the robot stands still there.
    bool StandsStill() const { return path.size() <= 1; }
    // One patrol step: ping-pong along the path; a one-cell path stays put.
    void Step();
};

// The whole board as the rules see it. Rim shredders are stored by slot
// (see RimSlot): bottom (x, -1), top (x, Rows), left (-1, y), right (Columns, y);
// each holds a bit set of the colour indices it accepts (golden planks enter
// every shredder).
struct BoardState {
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t colorCount = 0;              // colour indices 0 .. colorCount - 1 (at most 32)
    std::vector<PlankState> planks;      // the planks on the board, in record order
    std::vector<uint32_t> rim;           // accepted colours per rim slot
    std::vector<RobotState> robots;
    int32_t moves = 0;                   // the move budget
    // Optional cache for fast cell look-ups: plank index + 1 per cell (row
    // major), 0 when free. Built by BuildOccupancy; ApplyLeg keeps it current;
    // empty means PlankAt scans the planks.
    std::vector<int16_t> occupancy;

    void BuildOccupancy();

    // The rim slot of a cell beside the board, or -1 (inside, corner or far away).
    int32_t RimSlot(engine::Vector2Int cell) const;
    engine::Vector2Int RimCell(int32_t slot) const;
    int32_t RimCount() const { return 2 * (columns + rows); }
    bool Inside(engine::Vector2Int cell) const {
        return cell.x >= 0 && cell.x < columns && cell.y >= 0 && cell.y < rows;
    }
    bool Accepts(engine::Vector2Int rimCell, const PlankState& plank) const;
    // The plank covering the cell (planks leaving into a shredder are ignored); -1 when none.
    int32_t PlankAt(engine::Vector2Int cell, int32_t except = -1) const;
    int32_t IndexOfId(int32_t id) const;
    // The budget less the moves held by legs in flight.
    int32_t AvailableMoves() const;
    bool AnyMoving(int32_t except = -1) const;
    // A robot stands in front of the shredder now.
    bool Guarded(engine::Vector2Int rimCell) const;
    // Some robot's patrol passes the shredder (a timed swipe meets it or not).
    bool Guardable(engine::Vector2Int rimCell) const;
    // A robot that never moves stands there: every arrival bounces.
    bool AlwaysGuarded(engine::Vector2Int rimCell) const;
    // The first plank with closed locks (where a released key goes); -1 when none.
    int32_t LockedPlank() const;

    // The board laid out from a stored level: rows flipped (board row =
    // Rows - 1 - stored row), colours numbered by first sight, a locked plank
    // with min(key planks, 3) locks, robots at the first cell of their path.
    // palette, when given, receives the colour of each colour index.
    static BoardState FromLevel(const LevelModel& level, int32_t moves,
                                std::vector<const ColorScheme*>* palette = nullptr);
};

// A cell and its flipped twin between the stored level's rows and the board's.
engine::Vector2Int FlipRow(engine::Vector2Int cell, int32_t rows);

// The path between two way points on one rim side, from the lower end up;
// empty when they are not on one line.
std::vector<engine::Vector2Int> RobotPath(engine::Vector2Int a, engine::Vector2Int b);

}  // namespace BoardRules

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2Int.h"

// The connect-the-dots rules as plain functions over a board value. The
// components (DotfallController, the power-ups, MoveFinder) read their dots
// into a DotBoard, ask these, and animate the answer.
namespace DotRules {

using Cell = engine::Vector2Int;

struct DotCell {
    engine::Color colour;     // what chains compare
    int32_t kind = -1;        // the dot's own kind (catalogue entry); power-up checks compare kinds
    bool wild = false;        // the dot joins chains of any colour (own kind or carried power-up)
    bool powerUp = false;     // the dot carries a power-up
    bool powerUpWild = false; // it carries a power-up and its own kind is a wildcard (fires when tapped alone)
    bool popped = false;
};

struct DotBoard {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<DotCell> cells;  // column + row * width

    DotBoard() = default;
    DotBoard(int32_t w, int32_t h);
    bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    DotCell& At(Cell c) { return cells[static_cast<size_t>(c.x + c.y * width)]; }
    const DotCell& At(Cell c) const { return cells[static_cast<size_t>(c.x + c.y * width)]; }
};

// Two colours are one when the squared RGBA distance is below 9.99999944e-11.
bool SameColour(engine::Color a, engine::Color b);

// The eight neighbour steps in search order: up, up-right, right, down-right, down, down-left, left, up-left.
const std::vector<Cell>& Directions();

// --- Chaining -----------------------------------------------------------------------------

enum class ChainStep { Ignore, Append, StepBack };

// What taking the dot at candidate does to the chain (cells in chain order):
// refused by colour, already in the chain, a step back onto the second-to-last, or appended.
ChainStep SelectStep(const DotBoard& board, const std::vector<Cell>& chain, Cell candidate);
// The chain after taking candidate.
std::vector<Cell> Select(const DotBoard& board, std::vector<Cell> chain, Cell candidate);
// A chain pops with at least minSelected dots, or alone as one tapped wildcard power-up dot.
bool IsAcceptableChain(const DotBoard& board, const std::vector<Cell>& chain, int32_t minSelected);

// --- Gravity and refill -------------------------------------------------------------------

struct Fall {
    int32_t column = 0;
    int32_t fromRow = 0;  // the falling dot's row
    int32_t toRow = 0;    // where it lands (the popped dot there goes up to fromRow)
};

struct Resolve {
    std::vector<Fall> falls;        // in the order applied
    std::vector<int32_t> refills;   // the popped dots (their cell index before the resolve) in the order found
    std::vector<int32_t> arrangement;  // after the falls: for each cell, the index of the dot that stands there
};

// Bottom row up, column by column: each standing dot above a popped one falls
// to the lowest popped row under it, swapping places with that popped dot.
Resolve ResolveFalls(const DotBoard& board);
// The board after a resolve (refilled cells keep their old content; the caller gives them new kinds).
DotBoard Apply(const DotBoard& board, const Resolve& resolve);

// --- Power-ups ----------------------------------------------------------------------------

// Every dot after the first is a wildcard, follows a wildcard first dot, or is of the first dot's kind.
bool IsListTheSameDot(const DotBoard& board, const std::vector<Cell>& chain);

// Cells not on the chain whose 4-connected region of cells off the chain touches no border;
// each enclosed region is listed once, cells in the order they are reached.
std::vector<Cell> EnclosedCells(const DotBoard& board, const std::vector<Cell>& chain);

enum class LastStep { None, Vertical, Horizontal, Diagonal };
LastStep LastStepOf(const std::vector<Cell>& chain);

struct Thresholds {
    int32_t minSelected = 3;
    int32_t encapsulateMin = 4;
    int32_t killColumn = 6;
    int32_t killRow = 6;
    int32_t killSquare = 7;
    int32_t killRandom = 8;
    int32_t randomPops = 12;
};

enum class PowerKind { Loop, Column, Row, Square, Random, Hammer, LayoutLoader, Shuffle };

// The answer of one power-up asked about a chain: whether the manager stops
// asking (yes) and whether the chain's last dot becomes this power-up's dot.
struct PowerUpAnswer {
    bool yes = false;
    bool makesDot = false;
};
// coin: the fair coin of a diagonal last step (true: the dot is made and the answer is no).
PowerUpAnswer AskPowerUp(PowerKind kind, const DotBoard& board, const std::vector<Cell>& chain,
                         const Thresholds& t, const std::function<bool()>& coin);

struct TimedPop {
    Cell cell;
    float delay = 0.0f;
};
struct Effect {
    std::vector<TimedPop> pops;  // each cell at most once
    float resolveTime = 0.0f;    // the resolve it queues
};
// The dots a column, row or square power-up at `at` pops; every cell lies on the board,
// whatever its size. d = seconds between pops, animation = the pop animation time.
Effect ColumnEffect(const DotBoard& board, Cell at, float d, float animation);
Effect RowEffect(const DotBoard& board, Cell at, float d);
Effect SquareEffect(const DotBoard& board, Cell at, float animation);
// count dots not yet popped, drawn by pick(cells) (uniform index below cells); the dot at `at` excluded.
Effect RandomEffect(const DotBoard& board, Cell at, int32_t count, float d,
                    const std::function<int32_t(int32_t)>& pick);

// The straight chain a shuffle lays down (minSelected cells right, up or up-right),
// avoiding power-up dots when it can; none when the board is too small for one.
std::optional<std::vector<Cell>> PickShuffleChain(const DotBoard& board, int32_t minSelected,
                                                  const std::function<int32_t(int32_t)>& pick);

// --- Move finder --------------------------------------------------------------------------

// The dot at c joins a chain of this colour.
bool CanConnectTo(const DotBoard& board, engine::Color colour, Cell c);
// Some dot has two neighbours it connects to (a chain of three); with countPowerUp a
// wildcard power-up dot counts as a move too.
bool IsThereAMove(const DotBoard& board, bool countPowerUp);

struct PathSearch {
    std::vector<std::vector<Cell>> paths;  // maximal chains of at least minSelected dots, in drawing order
    int64_t steps = 0;                     // search steps used
    bool capped = false;                   // the step cap ended the search
};
inline constexpr int64_t kMaxSearchSteps = 1000000;
// Depth-first, iteratively (a chain as long as the board costs no stack): every maximal chain
// from start that cannot be extended at either end. steps counts on from `search.steps`.
void FindPathsFrom(const DotBoard& board, Cell start, int32_t minSelected, PathSearch& search,
                   int64_t maxSteps = kMaxSearchSteps);

}  // namespace DotRules

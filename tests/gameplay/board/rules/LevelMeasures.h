#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/board/rules/BoardSearch.h"
#include "gameplay/board/rules/BoardState.h"

// How a level plays, measured on the move rules: what the exact search says,
// how a careless player fares and whether its robots change anything. The
// shipped-level test holds the set to these measures and the authoring tool
// picks and flags levels by them.
namespace LevelMeasures {

// The random shredder's playouts per level and their seed: the shipped-level
// test and the authoring tool measure with the same.
constexpr int32_t kPlayouts = 100;
constexpr uint32_t kPlayoutSeed = 20261227u;

// Planks plus frozen planks: every plank needs a shred and every ice a hit,
// so a level whose optimum stays at this bound never asks for a move that
// only makes room.
int32_t ShredAndIceBound(const BoardRules::BoardState& board);

// The random shredder: shreds whenever some swipe shreds (one of them at
// random), otherwise swipes at random among the swipes that change the board;
// it does not time its swipes, so every robot stands at a random cell of its
// patrol at each swipe. Plays the board's own budget; wins out of playouts,
// each playout seeded from seed and its number (deterministic).
int32_t RandomShredderWins(const BoardRules::BoardState& board, int32_t playouts, uint32_t seed);
// The same playouts with no budget: the moves each one spent to clear the
// board, or limit + 1 when it did not within limit (or got stuck). A playout
// swipes the same whatever the budget, so it wins on a budget exactly when it
// spent no more than that.
std::vector<int32_t> RandomShredderSpend(const BoardRules::BoardState& board, int32_t playouts, uint32_t seed,
                                         int32_t limit);

// The board with each shredder a robot patrols past always guarded (a robot
// standing still in front of it): what is left when a player never gets past a robot.
BoardRules::BoardState AlwaysGuarded(const BoardRules::BoardState& board);
// The board without its robots.
BoardRules::BoardState WithoutRobots(const BoardRules::BoardState& board);

enum class RobotEffect : uint8_t {
    None = 0,         // the level clears within budget with the robots gone or in the way for ever
    GuardsShredder,   // some plank must get past a robot to a shredder it guards
    BounceNeeded,     // without the robots' bounces the budget is not enough
};

// What the robots do for the level within its budget (searches with the given cap).
RobotEffect RobotsEffect(const BoardRules::BoardState& board, int32_t budget, int64_t maxExpanded);

}  // namespace LevelMeasures

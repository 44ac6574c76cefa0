#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/board/rules/BoardState.h"
#include "gameplay/board/rules/MoveRules.h"

// An exact search over board states for the fewest moves that clear a board,
// playing the same rules as the game (MoveRules.h). Robots are not part of a
// state: the player may time a swipe, so at a shredder a robot patrols past,
// arriving with the robot there (a bounce) and without it (a shred or a stop)
// are both successors; a robot that never moves always bounces.
//
// A* over unit move costs: every move that changes the board costs one move
// (a slide, a shred, a broken ice) and every free move (a bounce with no way
// back, a bump) changes nothing. The bound is the planks left plus the
// planks still frozen (each needs a shred; each ice needs a hit that shreds
// nothing), so the first cleared board found is optimal.
namespace BoardRules {

struct SearchStep {
    int32_t plankId = 0;                 // PlankState::id
    SwipeState swipe = SwipeState::None; // the plank's own axis
    int32_t direction = 0;               // +1 / -1
    LegOptions::Robot robotAhead = LegOptions::Robot::Absent;
    LegOptions::Robot robotBack = LegOptions::Robot::Absent;
};

struct SearchOptions {
    int64_t maxExpanded = 2000000;       // states expanded before giving up
};

struct SearchResult {
    bool solved = false;
    bool exhausted = false;              // gave up at maxExpanded (neither proven nor refuted)
    int32_t optimal = -1;                // fewest moves that clear the board
    int64_t expanded = 0;
    std::vector<SearchStep> solution;    // one optimal line of play
    std::string reason;                  // why it cannot be solved, when known
};

// The board's budget is ignored (the result says what it must be at least).
SearchResult SolveOptimal(const BoardState& start, SearchOptions options = {});

// Why the board can never be cleared, whatever is played (a plank no shredder
// of its line takes, more locks than keys); empty when nothing rules it out.
std::string StaticDeadEnd(const BoardState& state);

// Plays a line of steps from the start (robots as each step says); the board after it.
BoardState Replay(const BoardState& start, const std::vector<SearchStep>& steps);

}  // namespace BoardRules

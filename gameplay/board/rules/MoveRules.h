#pragma once

#include <cstdint>

#include "engine/math/Vector2Int.h"
#include "gameplay/board/SwipeState.h"
#include "gameplay/board/rules/BoardState.h"

// The move rules as plain functions over a BoardState: what one swipe leg of
// a plank does, how the board changes, and when the level ends. The scene's
// planks, shredders and robots only animate what these decide.
//
// A live plank (Brick) uses them like this:
//   BoardRules::Leg leg = BoardRules::ResolveLeg(state, i, swipe, direction);
//   refused -> play leg.reaction; otherwise hold a move when leg.holdsCharge,
//   slide leg.moveCount cells to leg.to; on arrival at a shredder ask
//   BoardRules::WithRobot(leg, robot there now); Bounce -> resolve the way
//   back with ResolveLeg(state, i, swipe, -direction, {.wayBack = true});
//   settle leg.charge (0 or 1) when the leg ends (stop or shred).
// The exact search and the tests play whole swipes with ResolveMove/ApplyMove.
namespace BoardRules {

// Why the move check turns a swipe down (nothing charged, nothing moves).
enum class Refusal : uint8_t {
    None = 0,
    NoPlank,        // no such plank
    NoMoves,        // the budget (less the moves held in flight) is 0
    LastMoveWaits,  // one move left and another plank is still moving
    Moving,         // the plank is under way
    WrongAxis,      // across the plank's axis (golden planks take either axis)
    Locked,         // locks still closed
    Frozen,         // still in ice
};

// The reaction a refused swipe plays.
enum class Reaction : uint8_t { None = 0, Shake, LockHits };

enum class Outcome : uint8_t {
    Refused = 0,
    Blocked,         // nothing free ahead: a plank or a shredder that refuses it right there (0 moves)
    StopAtPlank,     // slid and stopped against a plank
    StopAtShredder,  // slid and stopped against a shredder that refuses it (or, on a way back, a guarded one)
    Shred,           // entered a shredder that takes it (after sliding or not)
    Bounce,          // a robot stood in front of the shredder: the way back is a new leg
    NothingAhead,    // a board without a rim there (never on a well-formed board)
};

struct LegOptions {
    // This leg is the way back after a bounce: it never bounces again, a
    // robot at its end stops it like a shredder that refuses it.
    bool wayBack = false;
    // A robot stands in front of the shredder ahead when the plank arrives.
    // Unset: ask the board's robots as they stand now.
    enum class Robot : uint8_t { AsBoard = 0, Absent, Present } robot = Robot::AsBoard;
};

struct Leg {
    Outcome outcome = Outcome::Refused;
    Refusal refusal = Refusal::None;
    Reaction reaction = Reaction::None;
    int32_t plank = -1;                  // index in BoardState::planks
    int32_t step = 0;                    // +1 / -1 along the plank's own axis
    int32_t moveCount = 0;               // free cells slid
    engine::Vector2Int from{0, 0};       // anchor before
    engine::Vector2Int to{0, 0};         // anchor after the slide (a shred then leaves the board)
    int32_t hitPlank = -1;               // the plank in the way (StopAtPlank, Blocked)
    bool atShredder = false;             // the leg ends at the rim
    engine::Vector2Int rim{0, 0};        // that shredder's rim cell
    bool shredderAccepts = false;        // it takes this plank (colour or golden)
    bool breaksIce = false;              // hitPlank is frozen and was hit after a slide
    bool keyPlank = false;               // the moving plank carries a key
    bool releasesKey = false;            // a key plank shredded: one lock opens
    bool holdsCharge = false;            // the leg may cost a move: hold it while in flight
    int32_t charge = 0;                  // moves this leg costs, 0 or 1 (see the charge table)
    bool wayBack = false;

    bool Accepted() const { return outcome != Outcome::Refused; }
    bool Changes() const { return moveCount > 0 || outcome == Outcome::Shred; }
};

// The move check (budget, moving, axis, locks, ice), with its reaction.
Refusal CheckMove(const BoardState& state, int32_t plank, SwipeState swipe, int32_t direction,
                  Reaction* reaction = nullptr);

// One leg of a move on the board as it stands. What lies ahead is found by a
// walk over the grid cells from the plank's leading cell. Planks in flight
// count on their DESTINATION cells: a plank sliding ahead on the same line
// stops this one where it will stand, and one crossing the line mid-slide
// blocks at its destination, not on its way (a ray cast would see either
// wherever it happens to be). Planks leaving into a shredder are looked through.
Leg ResolveLeg(const BoardState& state, int32_t plank, SwipeState swipe, int32_t direction,
               LegOptions options = {});

// A leg that reaches a shredder, decided again at arrival with the robot as it
// stands then: a first leg bounces (no charge), a way back stops against it.
Leg WithRobot(Leg leg, bool robotInFront);

// Applies a leg to the board: the slide, the shred (the plank leaves; a key
// opens one lock of the locked plank, none when no lock is left), the ice,
// and the charge (budget = max(0, budget - charge)).
void ApplyLeg(BoardState& state, const Leg& leg);

// A whole swipe on a settled board: the first leg and, after a bounce, the way back.
struct Move {
    Leg legs[2];
    int32_t legCount = 0;
    int32_t charge = 0;                  // total moves charged (0 or 1)
    const Leg& First() const { return legs[0]; }
    const Leg& Last() const { return legs[legCount > 0 ? legCount - 1 : 0]; }
    bool Changes() const;
};

// robotAhead / robotBack: a robot in front of the shredder the first leg /
// the way back reaches (AsBoard: the robots as they stand).
Move ResolveMove(const BoardState& state, int32_t plank, SwipeState swipe, int32_t direction,
                 LegOptions::Robot robotAhead = LegOptions::Robot::AsBoard,
                 LegOptions::Robot robotBack = LegOptions::Robot::AsBoard);
void ApplyMove(BoardState& state, const Move& move);

enum class EndState : uint8_t { Playing = 0, Won, GameOver };

// Won when no plank is left; game over only when the budget is 0 with planks
// left and no plank moving (a plank still sliding into a shredder may clear
// the board yet); otherwise play goes on.
EndState DecideEnd(const BoardState& state);

// No swipe of any plank can change the board any more, whatever the budget
// and however a swipe is timed against the robots: every plank is frozen,
// locked or boxed in where it stands. Never true while a plank is in flight
// (the board is still changing) or when the board is empty.
bool NoSwipeChanges(const BoardState& state);

const char* ToString(Outcome outcome);
const char* ToString(Refusal refusal);

}  // namespace BoardRules

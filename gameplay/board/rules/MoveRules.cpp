#include "gameplay/board/rules/MoveRules.h"

#include <algorithm>

namespace BoardRules {

namespace {

bool ValidPlank(const BoardState& state, int32_t plank) {
    return plank >= 0 && plank < static_cast<int32_t>(state.planks.size());
}

engine::Vector2Int AxisStep(SwipeState axis, int32_t step) {
    return axis == SwipeState::Vertical ? engine::Vector2Int{0, step} : engine::Vector2Int{step, 0};
}

// The outcome of a leg that reaches a shredder, before any robot.
void SettleAtShredder(Leg& leg) {
    if (leg.shredderAccepts) {
        leg.outcome = Outcome::Shred;
        leg.charge = 1;
    } else if (leg.moveCount > 0) {
        leg.outcome = Outcome::StopAtShredder;
        leg.charge = 1;
    } else {
        leg.outcome = Outcome::Blocked;
        leg.charge = 0;
    }
    leg.releasesKey = leg.outcome == Outcome::Shred && leg.keyPlank;
}

}  // namespace

Refusal CheckMove(const BoardState& state, int32_t plank, SwipeState swipe, int32_t direction,
                  Reaction* reaction) {
    Reaction none = Reaction::None;
    Reaction& out = reaction ? *reaction : none;
    out = Reaction::None;
    (void)direction;
    if (!ValidPlank(state, plank)) return Refusal::NoPlank;
    const PlankState& p = state.planks[static_cast<size_t>(plank)];
    // Moves held by legs still in flight are spent already.
    const int32_t available = state.AvailableMoves();
    if (available <= 0) return Refusal::NoMoves;
    // The last move waits for the board to settle.
    if (available == 1 && state.AnyMoving(plank)) return Refusal::LastMoveWaits;
    const bool axisMatch = (swipe == SwipeState::Horizontal || swipe == SwipeState::Vertical) && swipe == p.axis;
    if (p.moving) {
        if (!axisMatch) out = Reaction::Shake;
        return Refusal::Moving;
    }
    // A golden plank takes a swipe on either axis and moves along its own.
    const bool anyAxis = swipe == SwipeState::Horizontal || swipe == SwipeState::Vertical;
    if (!axisMatch && !(p.Golden() && anyAxis)) {
        out = Reaction::Shake;
        return Refusal::WrongAxis;
    }
    if (p.Locked()) {
        out = Reaction::LockHits;
        return Refusal::Locked;
    }
    if (p.Frozen()) {
        out = Reaction::Shake;
        return Refusal::Frozen;
    }
    return Refusal::None;
}

Leg ResolveLeg(const BoardState& state, int32_t plank, SwipeState swipe, int32_t direction, LegOptions options) {
    Leg leg;
    leg.plank = plank;
    leg.wayBack = options.wayBack;
    leg.step = direction > 0 ? 1 : -1;
    leg.refusal = CheckMove(state, plank, swipe, direction, &leg.reaction);
    if (leg.refusal != Refusal::None) return leg;

    const PlankState& p = state.planks[static_cast<size_t>(plank)];
    leg.from = p.anchor;
    leg.keyPlank = p.Key();
    const engine::Vector2Int delta = AxisStep(p.axis, leg.step);

    // Walk the cells ahead of the leading cell. Every plank stands on its
    // destination cells (those in flight included), so the first covered cell
    // is where this one stops, whatever the others are doing mid-slide.
    engine::Vector2Int cell = p.Leading(leg.step) + delta;
    const int32_t limit = state.columns + state.rows + 2;
    for (int32_t walked = 0; walked <= limit; ++walked) {
        if (!state.Inside(cell)) {
            if (state.RimSlot(cell) < 0) break;
            leg.atShredder = true;
            leg.rim = cell;
            leg.shredderAccepts = state.Accepts(cell, p);
            break;
        }
        const int32_t other = state.PlankAt(cell, plank);
        if (other >= 0) {
            leg.hitPlank = other;
            break;
        }
        ++leg.moveCount;
        cell = cell + delta;
    }
    leg.to = leg.from + delta * leg.moveCount;

    if (leg.atShredder) {
        leg.holdsCharge = leg.moveCount > 0 || leg.shredderAccepts;
        SettleAtShredder(leg);
        bool robot = false;
        switch (options.robot) {
            case LegOptions::Robot::AsBoard: robot = state.Guarded(leg.rim); break;
            case LegOptions::Robot::Present: robot = true; break;
            case LegOptions::Robot::Absent: robot = false; break;
        }
        return WithRobot(leg, robot);
    }
    if (leg.hitPlank >= 0) {
        leg.holdsCharge = leg.moveCount > 0;
        if (leg.moveCount > 0) {
            leg.outcome = Outcome::StopAtPlank;
            leg.charge = 1;
            // Ice breaks only when a plank slides at least one cell into it.
            leg.breaksIce = state.planks[static_cast<size_t>(leg.hitPlank)].Frozen();
        } else {
            leg.outcome = Outcome::Blocked;
        }
        return leg;
    }
    // No rim there: a malformed board; the swipe ends without effect or cost.
    leg.outcome = Outcome::NothingAhead;
    leg.moveCount = 0;
    leg.to = leg.from;
    return leg;
}

Leg WithRobot(Leg leg, bool robotInFront) {
    if (!leg.Accepted() || !leg.atShredder || leg.outcome == Outcome::NothingAhead) return leg;
    // Decide again from the shredder alone, then the robot.
    SettleAtShredder(leg);
    if (!robotInFront) return leg;
    leg.releasesKey = false;
    if (!leg.wayBack) {
        // The bounce costs nothing; the way back is a move of its own.
        leg.outcome = Outcome::Bounce;
        leg.charge = 0;
        return leg;
    }
    // A robot at the far end too: the way back stops at it instead of
    // bouncing between the two for ever.
    leg.outcome = leg.moveCount > 0 ? Outcome::StopAtShredder : Outcome::Blocked;
    leg.charge = leg.moveCount > 0 ? 1 : 0;
    return leg;
}

namespace {

void Occupy(BoardState& state, const PlankState& p, int16_t value) {
    if (state.occupancy.empty()) return;
    for (int32_t c = 0; c < p.size; ++c) {
        const engine::Vector2Int cell = p.Cell(c);
        if (state.Inside(cell)) state.occupancy[static_cast<size_t>(cell.y * state.columns + cell.x)] = value;
    }
}

}  // namespace

void ApplyLeg(BoardState& state, const Leg& leg) {
    if (!leg.Accepted() || !ValidPlank(state, leg.plank)) return;
    PlankState& p = state.planks[static_cast<size_t>(leg.plank)];
    p.moving = false;
    p.leaving = false;
    p.holdsCharge = false;
    if (p.anchor != leg.to) {
        Occupy(state, p, 0);
        p.anchor = leg.to;
        Occupy(state, p, static_cast<int16_t>(leg.plank + 1));
    }
    if (leg.breaksIce && ValidPlank(state, leg.hitPlank))
        state.planks[static_cast<size_t>(leg.hitPlank)].flags &= ~FLAG_FROZEN;
    if (leg.outcome == Outcome::Shred) {
        // A released key opens one lock of the locked plank; with no lock
        // left (or no locked plank) it opens nothing.
        if (leg.releasesKey) {
            const int32_t locked = state.LockedPlank();
            if (locked >= 0 && locked != leg.plank) --state.planks[static_cast<size_t>(locked)].locks;
        }
        state.planks.erase(state.planks.begin() + leg.plank);
        if (!state.occupancy.empty()) state.BuildOccupancy();
    }
    state.moves = std::max(0, state.moves - leg.charge);
}

bool Move::Changes() const {
    for (int32_t i = 0; i < legCount; ++i)
        if (legs[i].Changes() || legs[i].breaksIce) return true;
    return false;
}

Move ResolveMove(const BoardState& state, int32_t plank, SwipeState swipe, int32_t direction,
                 LegOptions::Robot robotAhead, LegOptions::Robot robotBack) {
    Move move;
    LegOptions first;
    first.robot = robotAhead;
    move.legs[0] = ResolveLeg(state, plank, swipe, direction, first);
    move.legCount = 1;
    move.charge = move.legs[0].charge;
    if (move.legs[0].outcome != Outcome::Bounce) return move;
    BoardState after = state;
    ApplyLeg(after, move.legs[0]);
    LegOptions back;
    back.wayBack = true;
    back.robot = robotBack;
    move.legs[1] = ResolveLeg(after, plank, swipe, -direction, back);
    move.legCount = 2;
    move.charge += move.legs[1].charge;
    return move;
}

void ApplyMove(BoardState& state, const Move& move) {
    for (int32_t i = 0; i < move.legCount; ++i) ApplyLeg(state, move.legs[i]);
}

EndState DecideEnd(const BoardState& state) {
    if (state.planks.empty()) return EndState::Won;
    if (state.moves <= 0 && !state.AnyMoving()) return EndState::GameOver;
    return EndState::Playing;
}

namespace {

// A robot can stand there when the plank arrives (or can be away).
bool RobotPossible(const BoardState& state, const Leg& leg, LegOptions::Robot robot) {
    if (!leg.atShredder) return robot == LegOptions::Robot::Absent;  // no shredder: robots do not matter
    if (robot == LegOptions::Robot::Present) return state.Guardable(leg.rim);
    return !state.AlwaysGuarded(leg.rim);
}

}  // namespace

bool NoSwipeChanges(const BoardState& board) {
    if (board.planks.empty() || board.AnyMoving()) return false;
    // The budget does not decide whether a swipe could change something.
    BoardState state = board;
    state.moves = 1;
    for (PlankState& p : state.planks) p.holdsCharge = false;
    constexpr LegOptions::Robot kTimings[] = {LegOptions::Robot::Absent, LegOptions::Robot::Present};
    for (int32_t i = 0; i < static_cast<int32_t>(state.planks.size()); ++i) {
        for (SwipeState swipe : {SwipeState::Horizontal, SwipeState::Vertical}) {
            for (int32_t direction : {1, -1}) {
                for (LegOptions::Robot ahead : kTimings) {
                    for (LegOptions::Robot back : kTimings) {
                        const Move move = ResolveMove(state, i, swipe, direction, ahead, back);
                        if (!RobotPossible(state, move.First(), ahead)) continue;
                        if (move.legCount > 1 && !RobotPossible(state, move.legs[1], back)) continue;
                        if (move.legCount < 2 && back == LegOptions::Robot::Present) continue;
                        if (move.Changes()) return false;
                    }
                }
            }
        }
    }
    return true;
}

const char* ToString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Refused: return "refused";
        case Outcome::Blocked: return "blocked";
        case Outcome::StopAtPlank: return "stop at plank";
        case Outcome::StopAtShredder: return "stop at shredder";
        case Outcome::Shred: return "shred";
        case Outcome::Bounce: return "bounce";
        case Outcome::NothingAhead: return "nothing ahead";
    }
    return "?";
}

const char* ToString(Refusal refusal) {
    switch (refusal) {
        case Refusal::None: return "none";
        case Refusal::NoPlank: return "no plank";
        case Refusal::NoMoves: return "no moves";
        case Refusal::LastMoveWaits: return "last move waits";
        case Refusal::Moving: return "moving";
        case Refusal::WrongAxis: return "wrong axis";
        case Refusal::Locked: return "locked";
        case Refusal::Frozen: return "frozen";
    }
    return "?";
}

}  // namespace BoardRules

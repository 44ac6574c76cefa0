/*
 * Checks the move rules on small boards built by hand, mostly with tables of cases whose expected
 * results can be worked out on paper. A test sets up a BoardState, asks the rules to resolve a
 * swipe into a leg or a whole move, and compares outcome, distance and cost. Resolving only
 * describes the swipe; the board changes when the leg or move is applied, so tests that play on
 * apply first and then ask again. Applying a shred removes a plank and can shift indices, so later
 * lookups go by id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/board/rules/MoveRules.h"
#include "RulesTestSupport.h"

using namespace RulesTest;
using BoardRules::EndState;
using BoardRules::Leg;
using BoardRules::LegOptions;
using BoardRules::Outcome;
using BoardRules::Reaction;
using BoardRules::Refusal;
using Robot_ = LegOptions::Robot;

namespace {

// One row of the slide table. The build step must add the plank under test before any other,
// because the loop resolves index 0.
struct SlideCase {
    std::string name;
    // Board 7 x 5, plank under test is index 0.
    std::function<void(BoardState&)> build;
    SwipeState swipe;
    int32_t direction;
    Outcome outcome;
    // Cells slid, not moves spent: a plank shredded on the spot has 0 here and still costs a move.
    int32_t moveCount;
    // Where the anchor ends up, which is the left end of a horizontal plank.
    engine::Vector2Int to;
    // Moves the leg takes from the budget: 1 when the plank slides or is shredded, 0 when it is
    // blocked.
    int32_t charge;
};

}  // namespace

// The golden rows give no colour and leave every shredder accepting nothing, so their shreds can
// come only from the golden flag. They also show how a swipe across such a plank is turned onto
// its own axis: up becomes right and down becomes left.
TEST(MoveRulesTest, SlidesStopAndShredAsTheTableSays) {
    const std::vector<SlideCase> cases = {
        {"two-cell plank slides right to a red shredder that refuses blue: stops beside it",
         [](BoardState& s) {
             // The plank covers columns 1 and 2 and the last column is 6, so its right end can go
             // four cells and the anchor lands on column 5.
             Add(s, {1, 3}, 2, H, BLUE);
             Rim(s, {7, 3}, {RED});
         },
         H, +1, Outcome::StopAtShredder, 4, {5, 3}, 1},
        {"the same plank with a blue shredder ahead is shredded after the slide",
         [](BoardState& s) {
             // Same slide as the row above; the added colour changes only what happens at the rim.
             Add(s, {1, 3}, 2, H, BLUE);
             Rim(s, {7, 3}, {RED, BLUE});
         },
         H, +1, Outcome::Shred, 4, {5, 3}, 1},
        {"stops against a plank three cells on",
         [](BoardState& s) {
             // Columns 3, 4 and 5 are free before the blocker in column 6, so the anchor goes from
             // 1 to 4.
             Add(s, {1, 3}, 2, H, BLUE);
             Add(s, {6, 2}, 3, V, RED);  // covers (6,2),(6,1),(6,0): not in row 3
             Add(s, {6, 4}, 2, V, RED);  // covers (6,4),(6,3)
         },
         H, +1, Outcome::StopAtPlank, 3, {4, 3}, 1},
        {"a plank directly ahead: no move, no charge",
         [](BoardState& s) {
             // The plank ends in column 2 and the blocker stands in column 3, so there is no free
             // cell between them.
             Add(s, {1, 3}, 2, H, BLUE);
             Add(s, {3, 3}, 1, H, RED);
         },
         H, +1, Outcome::Blocked, 0, {1, 3}, 0},
        {"a refusing shredder directly ahead: no move, no charge",
         [](BoardState& s) { Add(s, {0, 2}, 2, H, BLUE); },
         H, -1, Outcome::Blocked, 0, {0, 2}, 0},
        {"an accepting shredder directly ahead: shredded without sliding, one move",
         [](BoardState& s) {
             // Nothing slides, yet the plank leaves the board, and that alone costs the move.
             Add(s, {0, 2}, 2, H, BLUE);
             Rim(s, {-1, 2}, {BLUE});
         },
         H, -1, Outcome::Shred, 0, {0, 2}, 1},
        {"vertical plank down to the bottom shredder (anchor is the top end)",
         [](BoardState& s) {
             // The plank covers rows 4, 3 and 2. Its lower end reaches row 0 after two cells,
             // which puts the anchor on row 2.
             Add(s, {2, 4}, 3, V, RED);
             Rim(s, {2, -1}, {RED});
         },
         V, -1, Outcome::Shred, 2, {2, 2}, 1},
        {"vertical plank up stops under a horizontal one",
         [](BoardState& s) {
             // The horizontal plank covers columns 1 to 3 of row 4, so the top of this one rises
             // from row 1 to row 3 and stops.
             Add(s, {2, 1}, 2, V, RED);
             Add(s, {1, 4}, 3, H, BLUE);
         },
         V, +1, Outcome::StopAtPlank, 2, {2, 3}, 1},
        {"golden plank swiped up moves right and enters any shredder",
         [](BoardState& s) { Add(s, {1, 3}, 2, H, -1, BoardRules::FLAG_GOLDEN); },
         V, +1, Outcome::Shred, 4, {5, 3}, 1},
        {"golden plank swiped down moves left",
         [](BoardState& s) { Add(s, {3, 3}, 2, H, -1, BoardRules::FLAG_GOLDEN); },
         V, -1, Outcome::Shred, 3, {0, 3}, 1},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh board for each row, with the default ten moves, so that a charge can be paid.
        BoardState s = Board(7, 5);
        c.build(s);
        const Leg leg = BoardRules::ResolveLeg(s, 0, c.swipe, c.direction);
        EXPECT_EQ(leg.outcome, c.outcome) << BoardRules::ToString(leg.outcome);
        EXPECT_EQ(leg.moveCount, c.moveCount);
        EXPECT_EQ(leg.to, c.to);
        EXPECT_EQ(leg.charge, c.charge);
        // A leg holds a charge exactly when it costs a move; the two fields must not disagree.
        EXPECT_EQ(leg.holdsCharge, c.charge > 0);
        // Applying charges exactly what the leg says.
        BoardState after = s;
        // Applied to a copy, so that the budget and the plank count before the leg are still there
        // to compare with.
        BoardRules::ApplyLeg(after, leg);
        EXPECT_EQ(after.moves, s.moves - c.charge);
        // A shred takes plank 0 off the board, so its anchor can be read only for the other
        // outcomes. A blocked plank passes as well, since its destination is where it stood.
        if (c.outcome == Outcome::Shred) EXPECT_EQ(after.planks.size(), s.planks.size() - 1);
        else EXPECT_EQ(after.planks[0].anchor, c.to);
    }
}

// The refusal tells why a swipe is turned down and the reaction how the plank answers, and one
// does not follow from the other: a moving plank gives Refusal::Moving both ways but shakes only
// when swiped across. That row also fixes the precedence, as Moving wins over WrongAxis.
TEST(MoveRulesTest, TheMoveCheckRefusesWithItsReaction) {
    struct Case {
        std::string name;
        int32_t flags;
        // Closed locks left on the plank. The locked flag holds it only while this is above zero.
        int32_t locks;
        bool moving;
        int32_t moves;
        SwipeState swipe;
        Refusal refusal;
        Reaction reaction;
    };
    const std::vector<Case> cases = {
        {"accepted", 0, 0, false, 3, H, Refusal::None, Reaction::None},
        {"across the axis shakes", 0, 0, false, 3, V, Refusal::WrongAxis, Reaction::Shake},
        {"no swipe axis", BoardRules::FLAG_GOLDEN, 0, false, 3, SwipeState::None, Refusal::WrongAxis, Reaction::Shake},
        {"budget spent: no reaction", 0, 0, false, 0, H, Refusal::NoMoves, Reaction::None},
        {"moving on its axis: no reaction", 0, 0, true, 3, H, Refusal::Moving, Reaction::None},
        {"moving, swiped across: shakes", 0, 0, true, 3, V, Refusal::Moving, Reaction::Shake},
        {"locked with closed locks", BoardRules::FLAG_LOCKED, 2, false, 3, H, Refusal::Locked, Reaction::LockHits},
        {"locked flag without locks moves", BoardRules::FLAG_LOCKED, 0, false, 3, H, Refusal::None, Reaction::None},
        {"frozen", BoardRules::FLAG_FROZEN, 0, false, 3, H, Refusal::Frozen, Reaction::Shake},
        {"frozen golden, swiped across, still frozen", BoardRules::FLAG_FROZEN | BoardRules::FLAG_GOLDEN, 0, false, 3,
         V, Refusal::Frozen, Reaction::Shake},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plank has free cells on both sides, so a refusal comes from the plank's state, the
        // swipe or the budget and not from an obstacle.
        BoardState s = Board(5, 5, c.moves);
        Add(s, {1, 1}, 2, H, RED, c.flags);
        s.planks[0].locks = c.locks;
        s.planks[0].moving = c.moving;
        Reaction reaction = Reaction::None;
        EXPECT_EQ(BoardRules::CheckMove(s, 0, c.swipe, 1, &reaction), c.refusal);
        EXPECT_EQ(reaction, c.reaction);
        // Resolving makes the same check itself, so a caller that skips CheckMove still gets a
        // refused leg that costs nothing.
        const Leg leg = BoardRules::ResolveLeg(s, 0, c.swipe, 1);
        if (c.refusal != Refusal::None) {
            EXPECT_EQ(leg.outcome, Outcome::Refused);
            EXPECT_EQ(leg.charge, 0);
        }
    }
}

// What counts is the budget less the charges held in flight. If nothing is left the answer is
// NoMoves; if exactly one is left while some plank still moves, the swipe has to wait.
TEST(MoveRulesTest, MovesHeldInFlightCountAsSpent) {
    // Two moves left; two planks already in flight each hold one.
    BoardState s = Board(6, 6, 2);
    Add(s, {0, 0}, 1, H, RED);
    Add(s, {0, 2}, 1, H, RED);
    Add(s, {0, 4}, 1, H, RED);
    // One of two moves is held, so 2 - 1 = 1 is free, but a plank is still moving: the last move
    // waits.
    s.planks[1].moving = s.planks[1].holdsCharge = true;
    EXPECT_EQ(BoardRules::CheckMove(s, 0, H, 1), Refusal::LastMoveWaits);
    // Now both moves are held, 2 - 2 = 0, although the budget still reads 2.
    s.planks[2].moving = s.planks[2].holdsCharge = true;
    EXPECT_EQ(BoardRules::CheckMove(s, 0, H, 1), Refusal::NoMoves);
    // One of them lands and settles its charge: one move left, the other still moving.
    s.planks[2].moving = s.planks[2].holdsCharge = false;
    // Settling lowers the budget as the hold is dropped, so the free count stays the same: 1 - 1 =
    // 0. Doing only one of the two would give a move back or take it twice.
    s.moves = 1;
    EXPECT_EQ(BoardRules::CheckMove(s, 0, H, 1), Refusal::NoMoves);
    s.planks[1].holdsCharge = false;  // a plank moving without a charge (e.g. back from a bounce)
    // The one move is free now, but the moving plank alone is enough to make it wait.
    EXPECT_EQ(BoardRules::CheckMove(s, 0, H, 1), Refusal::LastMoveWaits);
    // With nothing in flight the last move can be spent.
    s.planks[1].moving = false;
    EXPECT_EQ(BoardRules::CheckMove(s, 0, H, 1), Refusal::None);
}

TEST(MoveRulesTest, PlanksInFlightBlockOnTheirDestinationCells) {
    // Plank 1 is sliding right along the same row and will stop at (4,2):
    // it already stands there, so plank 0 stops behind it, not at the rim.
    BoardState s = Board(6, 4);
    // With every shredder open, plank 0 would be shredded if no plank stood in its way, so a stop
    // can come only from another plank.
    OpenRim(s);
    Add(s, {0, 2}, 1, H, RED);
    Add(s, {4, 2}, 1, H, BLUE);
    s.planks[1].moving = true;
    Leg leg = BoardRules::ResolveLeg(s, 0, H, 1);
    EXPECT_EQ(leg.outcome, Outcome::StopAtPlank);
    // One cell short of the destination of plank 1 in column 4.
    EXPECT_EQ(leg.to, engine::Vector2Int(3, 2));
    // One heading into a shredder that takes it is in nobody's way.
    s.planks[1].leaving = true;
    // The leaving plank keeps its anchor at (4,2) and is still moving; only the leaving flag takes
    // it out of the obstacles.
    leg = BoardRules::ResolveLeg(s, 0, H, 1);
    EXPECT_EQ(leg.outcome, Outcome::Shred);
    // A vertical plank crossing row 2 mid-slide blocks only where it lands.
    BoardState c = Board(6, 4);
    OpenRim(c);
    Add(c, {0, 2}, 1, H, RED);
    Add(c, {3, 0}, 1, V, BLUE);  // sliding down from (3,2) to (3,0): already at its destination
    c.planks[1].moving = true;
    EXPECT_EQ(BoardRules::ResolveLeg(c, 0, H, 1).outcome, Outcome::Shred);
    // Only the anchor changes, as the anchor is what the rules take for the plank's place. Plank 0
    // now stops in column 2, next to column 3.
    c.planks[1].anchor = {3, 2};  // the other way: sliding up into row 2
    leg = BoardRules::ResolveLeg(c, 0, H, 1);
    EXPECT_EQ(leg.outcome, Outcome::StopAtPlank);
    EXPECT_EQ(leg.hitPlank, 1);
    EXPECT_EQ(leg.to, engine::Vector2Int(2, 2));
}

// Two pairs, one in each row: plank 0 has two free cells before frozen plank 1, while plank 2
// already touches frozen plank 3. The hit needs a run-up of at least one cell, and it breaks the
// ice of the plank hit, not of others.
TEST(MoveRulesTest, IceBreaksOnlyAfterASlide) {
    BoardState s = Board(6, 3);
    Add(s, {0, 1}, 1, H, RED);
    Add(s, {3, 1}, 2, H, BLUE, BoardRules::FLAG_FROZEN);
    Add(s, {2, 0}, 1, H, RED);  // touching a frozen plank of its own
    Add(s, {3, 0}, 1, H, BLUE, BoardRules::FLAG_FROZEN);

    Leg touch = BoardRules::ResolveLeg(s, 2, H, 1);
    EXPECT_EQ(touch.outcome, Outcome::Blocked);
    EXPECT_FALSE(touch.breaksIce);
    EXPECT_EQ(touch.charge, 0);

    Leg hit = BoardRules::ResolveLeg(s, 0, H, 1);
    EXPECT_EQ(hit.outcome, Outcome::StopAtPlank);
    EXPECT_EQ(hit.moveCount, 2);
    EXPECT_TRUE(hit.breaksIce);
    EXPECT_EQ(hit.charge, 1);
    // A stop removes no plank, so the indices used below still point at the same planks.
    BoardRules::ApplyLeg(s, hit);
    EXPECT_FALSE(s.planks[1].Frozen());
    // The ice in the other row must stay, since only plank 1 was hit.
    EXPECT_TRUE(s.planks[3].Frozen());
    // The thawed plank can be swiped at once.
    EXPECT_EQ(BoardRules::CheckMove(s, 1, H, 1), Refusal::None);
}

// The robots are given to ResolveMove as arguments here, one for the shredder ahead and one for
// the way back, so the cases do not depend on where a patrol stands. A bounced swipe has two legs
// and costs one move in total.
TEST(MoveRulesTest, RobotsBounceAndTheWayBackIsAMoveOfItsOwn) {
    struct Case {
        std::string name;
        std::function<void(BoardState&)> build;
        Robot_ ahead;
        Robot_ back;
        int32_t legs;
        Outcome last;
        engine::Vector2Int to;
        int32_t charge;
    };
    const std::vector<Case> cases = {
        {"no robot: shredded", [](BoardState&) {}, Robot_::Absent, Robot_::Absent, 1, Outcome::Shred, {5, 3}, 1},
        {"bounced, slides back four cells to a plank: one move",
         [](BoardState& s) { Add(s, {0, 3}, 1, H, BLUE); }, Robot_::Present, Robot_::Absent, 2, Outcome::StopAtPlank,
         {1, 3}, 1},
        {"bounced, back across the board into the far shredder",
         [](BoardState& s) { Rim(s, {-1, 3}, {RED}); }, Robot_::Present, Robot_::Absent, 2, Outcome::Shred,
         {0, 3}, 1},
        {"robots at both ends: the way back stops at the far one, never bounces again",
         [](BoardState& s) { Rim(s, {-1, 3}, {RED}); }, Robot_::Present, Robot_::Present, 2,
         Outcome::StopAtShredder, {0, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Board(7, 5);
        // Covers columns 2 and 3, so it slides three cells to anchor 5 before it meets the
        // shredder or the robot. From there the way back is four cells to a plank in column 0, or
        // five to the left rim.
        Add(s, {2, 3}, 2, H, RED);  // plank 0
        Rim(s, {7, 3}, {RED});
        c.build(s);
        const auto move = BoardRules::ResolveMove(s, 0, H, 1, c.ahead, c.back);
        // Must hold before the first and last legs are compared, since with one leg they are the
        // same.
        ASSERT_EQ(move.legCount, c.legs);
        EXPECT_EQ(move.Last().outcome, c.last);
        EXPECT_EQ(move.Last().to, c.to);
        EXPECT_EQ(move.charge, c.charge);
        if (c.legs == 2) {
            EXPECT_EQ(move.First().outcome, Outcome::Bounce);
            // The bounce itself is free; the one move is charged on the way back. That is why a
            // bounce with no way back can cost nothing.
            EXPECT_EQ(move.First().charge, 0);
            EXPECT_EQ(move.First().to, engine::Vector2Int(5, 3));
            EXPECT_TRUE(move.Last().wayBack);
        }
    }
}

TEST(MoveRulesTest, ABounceWithNowhereToGoBackCostsNothing) {
    // The plank stands right at the guarded shredder with a plank behind it.
    BoardState s = Board(4, 2);
    Add(s, {2, 0}, 2, H, RED);
    Add(s, {1, 0}, 1, H, BLUE);
    Rim(s, {4, 0}, {RED});
    // No robots are passed to ResolveMove in this test, so it reads them from the board and the
    // robot's present cell decides.
    s.robots.push_back(Robot({4, 0}, {4, 1}));  // standing at (4, 0)
    const auto move = BoardRules::ResolveMove(s, 0, H, 1);
    ASSERT_EQ(move.legCount, 2);
    EXPECT_EQ(move.First().outcome, Outcome::Bounce);
    EXPECT_EQ(move.First().moveCount, 0);
    // There is still a second leg, but it is blocked by the plank in column 1.
    EXPECT_EQ(move.Last().outcome, Outcome::Blocked);
    EXPECT_EQ(move.charge, 0);
    // A move that leaves the board as it was has to say so, because callers such as the random
    // playouts drop these swipes from their choice.
    EXPECT_FALSE(move.Changes());
    // The robot steps on: the same swipe now shreds.
    s.robots[0].Step();
    EXPECT_EQ(BoardRules::ResolveMove(s, 0, H, 1).Last().outcome, Outcome::Shred);
}

// A leg is resolved when the swipe starts, but a robot may have come or gone by the time the plank
// arrives. WithRobot decides the same leg anew from the robot's presence at that moment, and it
// works in both directions.
TEST(MoveRulesTest, ALiveLegIsDecidedAgainWhenItArrives) {
    BoardState s = Board(5, 1);
    Add(s, {0, 0}, 1, H, RED);
    Rim(s, {5, 0}, {RED});
    Leg leg = BoardRules::ResolveLeg(s, 0, H, 1, {.wayBack = false, .robot = Robot_::Absent});
    EXPECT_EQ(leg.outcome, Outcome::Shred);
    EXPECT_TRUE(leg.holdsCharge);
    Leg bounced = BoardRules::WithRobot(leg, true);
    EXPECT_EQ(bounced.outcome, Outcome::Bounce);
    // The charge held during the slide is dropped by the bounce.
    EXPECT_EQ(bounced.charge, 0);
    // A bounced leg keeps enough to become a shred again, so the decision can be changed more than
    // once.
    EXPECT_EQ(BoardRules::WithRobot(bounced, false).outcome, Outcome::Shred);
    // On the way back a robot stops the plank instead of bouncing it, or a plank between two
    // robots could go back and forth for ever.
    leg.wayBack = true;
    EXPECT_EQ(BoardRules::WithRobot(leg, true).outcome, Outcome::StopAtShredder);
}

TEST(MoveRulesTest, KeysOpenLocksOneEach) {
    BoardState s = Board(5, 4);
    Rim(s, {5, 0}, {RED});
    Rim(s, {5, 1}, {RED});
    Rim(s, {5, 2}, {RED});
    Rim(s, {-1, 3}, {BLUE});
    // Ids follow the order of adding, so the three keys are 0, 1 and 2 and the locked plank is 3.
    Add(s, {0, 0}, 1, H, RED, BoardRules::FLAG_KEY);
    Add(s, {0, 1}, 1, H, RED, BoardRules::FLAG_KEY);
    Add(s, {0, 2}, 1, H, RED, BoardRules::FLAG_KEY);  // a third key but only two locks
    Add(s, {2, 3}, 2, H, BLUE, BoardRules::FLAG_LOCKED);
    s.planks[3].locks = 2;

    // The locked plank has a free way to a shredder that takes it; its locks alone hold it.
    EXPECT_EQ(BoardRules::ResolveLeg(s, 3, H, -1).refusal, Refusal::Locked);
    Leg first = BoardRules::ResolveLeg(s, 0, H, 1);
    EXPECT_TRUE(first.releasesKey);
    BoardRules::ApplyLeg(s, first);
    // Shredding plank 0 took it out of the list, so the locked plank is looked up again by its id.
    const int32_t locked = s.IndexOfId(3);
    EXPECT_EQ(s.planks[static_cast<size_t>(locked)].locks, 1);
    EXPECT_EQ(BoardRules::ResolveLeg(s, locked, H, -1).refusal, Refusal::Locked);
    // The second key takes the locks from 1 to 0.
    BoardRules::ApplyLeg(s, BoardRules::ResolveLeg(s, s.IndexOfId(1), H, 1));
    EXPECT_EQ(s.planks[static_cast<size_t>(s.IndexOfId(3))].locks, 0);
    EXPECT_EQ(BoardRules::ResolveLeg(s, s.IndexOfId(3), H, -1).outcome, Outcome::Shred);
    // The key beyond the locks opens nothing and breaks nothing.
    BoardRules::ApplyLeg(s, BoardRules::ResolveLeg(s, s.IndexOfId(2), H, 1));
    // Plank 3 is still on the board, since its shred was resolved but not applied. The -1 means
    // that no plank has closed locks left.
    EXPECT_EQ(s.LockedPlank(), -1);
    // A key bounced off a robot releases nothing.
    BoardState r = Board(3, 1);
    Rim(r, {3, 0}, {RED});
    Add(r, {0, 0}, 1, H, RED, BoardRules::FLAG_KEY);
    // The key goes with the shred, so a leg that ends in a bounce must not open a lock.
    EXPECT_FALSE(BoardRules::ResolveLeg(r, 0, H, 1, {.wayBack = false, .robot = Robot_::Present}).releasesKey);
}

// An empty board wins even with no moves left, so the planks count before the budget. With planks
// left and the budget spent, the game is over only once nothing is moving, as the last plank may
// yet be shredded.
TEST(MoveRulesTest, TheEndIsDecidedOnlyOnASettledBoard) {
    struct Case {
        std::string name;
        int32_t planks;
        int32_t moves;
        bool moving;
        EndState end;
    };
    const std::vector<Case> cases = {
        {"board cleared", 0, 3, false, EndState::Won},
        {"cleared with the last move", 0, 0, false, EndState::Won},
        {"planks left, moves left", 2, 1, false, EndState::Playing},
        {"out of moves with planks left", 2, 0, false, EndState::GameOver},
        {"out of moves while a plank still slides into a shredder", 1, 0, true, EndState::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Board(4, 4, c.moves);
        // One plank to a row, all in column 0, so none overlap.
        for (int32_t i = 0; i < c.planks; ++i) Add(s, {0, i}, 1, H, RED);
        if (c.moving) s.planks[0].moving = true;
        EXPECT_EQ(BoardRules::DecideEnd(s), c.end);
    }
    // Playing it out: the last plank shredded with the last move wins.
    BoardState s = Board(3, 1, 1);
    Rim(s, {3, 0}, {RED});
    Add(s, {0, 0}, 1, H, RED);
    // The plank slides two cells and is shredded for one move, which empties the board and the
    // budget together.
    BoardRules::ApplyMove(s, BoardRules::ResolveMove(s, 0, H, 1));
    EXPECT_EQ(s.moves, 0);
    EXPECT_EQ(BoardRules::DecideEnd(s), EndState::Won);
}

// A red plank right at the right shredder of its row, which takes red, with a
// frozen plank behind it and the robots given.
static std::function<void(BoardState&)> AtItsShredder(std::vector<BoardRules::RobotState> robots) {
    // The robots are captured by value because the function runs after this call has returned and
    // its parameter is gone.
    return [robots](BoardState& s) {
        Add(s, {1, 0}, 2, H, RED);
        // Closes the way back, so a bounce off a robot changes nothing. Only a shred can then
        // change the board.
        Add(s, {0, 0}, 1, H, BLUE, BoardRules::FLAG_FROZEN);
        Rim(s, {3, 0}, {RED});
        s.robots = robots;
    };
}

// Stuck means that no swipe changes the board wherever the patrols may stand, not just where they
// stand now. A robot that moves on is therefore no obstacle for good, but one that stands still
// is.
TEST(MoveRulesTest, ABoardIsStuckOnlyWhenNoSwipeCanChangeItWhateverTheRobotsDo) {
    struct Case {
        std::string name;
        std::function<void(BoardState&)> build;  // board 3 x 2, nothing accepted anywhere
        bool stuck;
    };
    const std::vector<Case> cases = {
        {"only a frozen plank left", [](BoardState& s) { Add(s, {1, 0}, 1, H, RED, BoardRules::FLAG_FROZEN); },
         true},
        {"a frozen plank and one that can slide into it and break the ice",
         [](BoardState& s) {
             // One free cell lies between the two planks, which is enough of a slide to break the
             // ice.
             Add(s, {2, 0}, 1, H, RED, BoardRules::FLAG_FROZEN);
             Add(s, {0, 0}, 1, H, BLUE);
         },
         false},
        {"a plank touching the frozen one cannot break it, and a shredder that refuses it is right behind",
         [](BoardState& s) {
             // Covers columns 1 and 2, so the blue plank in column 0 touches it and has the rim
             // behind it: it can slide neither way.
             Add(s, {1, 0}, 2, H, RED, BoardRules::FLAG_FROZEN);
             Add(s, {0, 0}, 1, H, BLUE);
         },
         true},
        {"only a locked plank left, no key",
         [](BoardState& s) {
             // The id can serve as an index because nothing has been removed from this board yet.
             const int32_t id = Add(s, {0, 1}, 1, H, RED, BoardRules::FLAG_LOCKED);
             s.planks[static_cast<size_t>(id)].locks = 1;
             // The shredder takes red and the row is free, so only the lock keeps the board stuck.
             Rim(s, {3, 1}, {RED});
         },
         true},
        {"a plank with room to slide, even into a shredder that refuses it",
         [](BoardState& s) { Add(s, {1, 1}, 1, H, BLUE); }, false},
        {"a plank right at a shredder that takes it", AtItsShredder({}), false},
        {"that shredder guarded by a robot that patrols past it: a timed swipe still shreds",
         AtItsShredder({Robot({3, 0}, {3, 1})}), false},
        {"that shredder guarded for ever by a robot that stands still", AtItsShredder({Robot({3, 0}, {3, 0})}),
         true},
        {"a golden plank takes a swipe on the other axis",
         [](BoardState& s) { Add(s, {1, 0}, 1, V, -1, BoardRules::FLAG_GOLDEN); }, false},
        {"a plank still in flight: the board is changing", [](BoardState& s) {
             Add(s, {1, 0}, 1, H, RED, BoardRules::FLAG_FROZEN);
             Add(s, {0, 1}, 1, H, BLUE);
             s.planks[1].moving = true;
             // The anchor is set to the destination, as for any plank in flight.
             s.planks[1].anchor = {2, 1};
         },
         false},
        {"an empty board is won, not stuck", [](BoardState&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Board(3, 2, 6);
        c.build(s);
        EXPECT_EQ(BoardRules::NoSwipeChanges(s), c.stuck);
        // The budget does not matter: a spent one is game over anyway.
        s.moves = 0;
        // The answer must not come from the move check refusing every swipe for lack of moves.
        EXPECT_EQ(BoardRules::NoSwipeChanges(s), c.stuck);
    }
}

// The path covers rows 2 to 5 and the robot starts on row 2. It turns at each end without standing
// there twice: after 5 comes 4, and after 2 comes 3.
TEST(MoveRulesTest, RobotsPatrolPingPongAndAOneCellPathStandsStill) {
    auto r = Robot({6, 2}, {6, 5});
    std::vector<int32_t> rows;
    for (int i = 0; i < 8; ++i) {
        r.Step();
        rows.push_back(r.Current().y);
    }
    EXPECT_EQ(rows, (std::vector<int32_t>{3, 4, 5, 4, 3, 2, 3, 4}));
    auto still = Robot({-1, 1}, {-1, 1});
    still.Step();
    still.Step();
    EXPECT_EQ(still.Current(), engine::Vector2Int(-1, 1));
    EXPECT_TRUE(still.StandsStill());
    // Two cells that share neither a row nor a column give no path.
    EXPECT_TRUE(BoardRules::RobotPath({0, 1}, {2, 3}).empty());
}

// Walks the board with a border of one cell around it. A 6 x 9 board has 2 * (6 + 9) = 30
// shredders, so 30 slots must each be hit once; the one-cell and one-line boards try the smallest
// sides.
TEST(MoveRulesTest, RimSlotsCoverEveryShredderOnceAndNoCorner) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 4}, {5, 1}, {6, 9}}) {
        BoardState s = Board(w, h);
        std::vector<int> seen(static_cast<size_t>(s.RimCount()), 0);
        for (int x = -1; x <= w; ++x)
            for (int y = -1; y <= h; ++y) {
                const int slot = s.RimSlot({x, y});
                const bool corner = (x == -1 || x == w) && (y == -1 || y == h);
                const bool inside = x >= 0 && x < w && y >= 0 && y < h;
                // Corners touch no row or column of the board, and inner cells are not on the rim:
                // neither has a slot.
                if (corner || inside) {
                    EXPECT_EQ(slot, -1);
                    continue;
                }
                // Stops the test before a -1 is cast to an unsigned index.
                ASSERT_GE(slot, 0);
                ++seen[static_cast<size_t>(slot)];
                // RimCell must undo RimSlot, so the two have to number the rim in the same order.
                EXPECT_EQ(s.RimCell(slot), engine::Vector2Int(x, y));
            }
        // A 0 would be a slot that no cell uses, a 2 one shared by two cells.
        for (int n : seen) EXPECT_EQ(n, 1);
    }
}

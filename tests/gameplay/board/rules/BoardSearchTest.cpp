#include <gtest/gtest.h>

#include "gameplay/board/rules/BoardSearch.h"
#include "RulesTestSupport.h"

using namespace RulesTest;
using BoardRules::SearchResult;

namespace {

SearchResult SolveAndCheck(const BoardState& s) {
    SearchResult r = BoardRules::SolveOptimal(s);
    if (r.solved) {
        // The line found really clears the board with exactly that many moves.
        BoardState played = s;
        played.moves = r.optimal;
        played = BoardRules::Replay(played, r.solution);
        EXPECT_TRUE(played.planks.empty());
        EXPECT_EQ(played.moves, 0);
    }
    return r;
}

}  // namespace

TEST(BoardSearchTest, FindsTheFewestMoves) {
    // A red horizontal plank in row 1 with a blue vertical plank across its
    // way to the only red shredder (right): the blue one goes first.
    BoardState s = Board(4, 3);
    Add(s, {0, 1}, 1, H, RED);
    Add(s, {2, 2}, 2, V, BLUE);  // rows 2, 1
    Rim(s, {4, 1}, {RED});
    Rim(s, {2, -1}, {BLUE});
    SearchResult r = SolveAndCheck(s);
    ASSERT_TRUE(r.solved);
    EXPECT_EQ(r.optimal, 2);
    EXPECT_EQ(r.solution.front().plankId, 1);

    // The blue one can only go up, where it stops under a frozen plank and
    // breaks its ice.
    BoardState t = Board(4, 4);
    Add(t, {0, 1}, 1, H, RED);
    Add(t, {2, 1}, 1, V, BLUE);
    Add(t, {1, 3}, 3, H, RED, BoardRules::FLAG_FROZEN);
    Rim(t, {4, 1}, {RED});
    Rim(t, {4, 3}, {RED});
    Rim(t, {2, 4}, {BLUE});
    // Blue up: stops at row 2 under the frozen plank, breaks its ice (1);
    // red row 1 out (2); the thawed plank out (3); blue up out (4).
    r = SolveAndCheck(t);
    ASSERT_TRUE(r.solved);
    EXPECT_EQ(r.optimal, 4);
}

TEST(BoardSearchTest, RefusesBoardsThatCanNeverBeCleared) {
    BoardState s = Board(3, 2);
    Add(s, {0, 0}, 1, H, RED);
    Rim(s, {3, 0}, {BLUE});
    SearchResult r = BoardRules::SolveOptimal(s);
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.exhausted);
    EXPECT_NE(r.reason.find("no shredder"), std::string::npos);

    BoardState locked = Board(3, 2);
    Add(locked, {0, 0}, 1, H, RED, BoardRules::FLAG_LOCKED);
    locked.planks[0].locks = 1;
    Rim(locked, {3, 0}, {RED});
    EXPECT_FALSE(BoardRules::SolveOptimal(locked).solved);

    // A dead end only play reveals: the red plank is frozen and the one
    // plank that could hit it already touches it.
    BoardState stuck = Board(2, 2);
    Add(stuck, {0, 0}, 2, H, RED);
    Add(stuck, {0, 1}, 1, V, BLUE);
    Rim(stuck, {-1, 0}, {RED});
    Rim(stuck, {0, 2}, {BLUE});
    stuck.planks[0].flags |= BoardRules::FLAG_FROZEN;
    EXPECT_FALSE(BoardRules::SolveOptimal(stuck).solved);
}

TEST(BoardSearchTest, KeysMustGoBeforeTheirLock) {
    BoardState s = Board(3, 3);
    Add(s, {0, 0}, 2, H, RED, BoardRules::FLAG_LOCKED);
    s.planks[0].locks = 2;
    Add(s, {0, 1}, 1, H, BLUE, BoardRules::FLAG_KEY);
    Add(s, {2, 2}, 1, H, BLUE, BoardRules::FLAG_KEY);
    Rim(s, {3, 0}, {RED});
    Rim(s, {3, 1}, {BLUE});
    Rim(s, {3, 2}, {BLUE});
    SearchResult r = SolveAndCheck(s);
    ASSERT_TRUE(r.solved);
    EXPECT_EQ(r.optimal, 3);
    EXPECT_EQ(r.solution.back().plankId, 0);
}

TEST(BoardSearchTest, ARobotsShredderOffersBothOutcomes) {
    // A red plank whose only taker is guarded by a patrolling robot: timed,
    // it gets through; and a bounce can carry a plank back across the board.
    BoardState s = Board(4, 2);
    Add(s, {1, 0}, 1, H, RED);
    Rim(s, {4, 0}, {RED});
    s.robots.push_back(Robot({4, 0}, {4, 1}));
    SearchResult r = SolveAndCheck(s);
    ASSERT_TRUE(r.solved);
    EXPECT_EQ(r.optimal, 1);
    EXPECT_EQ(r.solution[0].robotAhead, BoardRules::LegOptions::Robot::Absent);

    // A robot standing still there: the plank can never get in.
    BoardState still = s;
    still.robots[0] = Robot({4, 0}, {4, 0});
    EXPECT_FALSE(BoardRules::SolveOptimal(still).solved);

    // Only the left shredder can be reached: the right one is always guarded.
    BoardState bounce = Board(3, 1);
    Add(bounce, {2, 0}, 1, H, RED);
    Rim(bounce, {3, 0}, {RED});
    Rim(bounce, {-1, 0}, {RED});
    bounce.robots.push_back(Robot({3, 0}, {3, 0}));
    r = SolveAndCheck(bounce);
    ASSERT_TRUE(r.solved);
    // Swiped left directly, or right: bounced, back across into the left shredder.
    EXPECT_EQ(r.optimal, 1);
}

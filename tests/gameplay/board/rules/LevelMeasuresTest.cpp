#include <gtest/gtest.h>

#include <algorithm>

#include "LevelMeasures.h"
#include "RulesTestSupport.h"

using namespace RulesTest;

namespace {

// One row: a plank that can shred left at once, and a frozen plank only it can hit.
BoardState IceBehindTheOnlyHitter(int32_t moves) {
    BoardState s = Board(3, 1, moves);
    Add(s, {0, 0}, 1, H, RED);
    Add(s, {2, 0}, 1, H, RED, BoardRules::FLAG_FROZEN);
    Rim(s, {-1, 0}, {RED});
    Rim(s, {3, 0}, {RED});
    return s;
}

}  // namespace

TEST(LevelMeasuresTest, TheRandomShredderShredsFirstAndSoLosesTheIce) {
    const BoardState s = IceBehindTheOnlyHitter(10);
    EXPECT_EQ(LevelMeasures::ShredAndIceBound(s), 3);
    const BoardRules::SearchResult best = BoardRules::SolveOptimal(s);
    ASSERT_TRUE(best.solved);
    EXPECT_EQ(best.optimal, 3);  // hit the ice first, then shred both
    // The careless player shreds the only plank that could break the ice.
    EXPECT_EQ(LevelMeasures::RandomShredderWins(s, 20, 7u), 0);

    // A plank alone in front of its shredder: won on one move, lost on none.
    BoardState one = Board(2, 1, 1);
    Add(one, {0, 0}, 1, H, RED);
    Rim(one, {-1, 0}, {RED});
    EXPECT_EQ(LevelMeasures::RandomShredderWins(one, 20, 7u), 20);
    one.moves = 0;
    EXPECT_EQ(LevelMeasures::RandomShredderWins(one, 20, 7u), 0);
}

// The spend of each playout with no budget tells the wins on any budget.
TEST(LevelMeasuresTest, TheSpendMatchesTheWinsOnEveryBudget) {
    BoardState s = Board(4, 3, 0);
    Add(s, {0, 0}, 2, H, RED);
    Add(s, {3, 2}, 2, V, BLUE);
    Add(s, {1, 2}, 1, V, RED);
    Add(s, {2, 1}, 1, H, BLUE);
    Rim(s, {4, 0}, {RED});
    Rim(s, {3, -1}, {BLUE});
    Rim(s, {1, 3}, {RED});
    Rim(s, {-1, 1}, {BLUE});
    const std::vector<int32_t> spent = LevelMeasures::RandomShredderSpend(s, 40, 11u, 30);
    ASSERT_EQ(spent.size(), 40u);
    for (int32_t budget = 0; budget <= 12; ++budget) {
        s.moves = budget;
        const auto within = std::count_if(spent.begin(), spent.end(), [budget](int32_t n) { return n <= budget; });
        EXPECT_EQ(LevelMeasures::RandomShredderWins(s, 40, 11u), within) << "budget " << budget;
    }
}

TEST(LevelMeasuresTest, ARobotMattersWhenItGuardsTheOnlyWayOut) {
    BoardState s = Board(2, 2, 5);
    Add(s, {0, 0}, 1, H, RED);
    Rim(s, {2, 0}, {RED});
    // Over the plank's only shredder: the plank must be timed past it.
    s.robots = {Robot({2, 0}, {2, 1})};
    EXPECT_EQ(LevelMeasures::RobotsEffect(s, 5, 1000), LevelMeasures::RobotEffect::GuardsShredder);
    // On the far side, over shredders that take nothing: it changes nothing.
    s.robots = {Robot({-1, 0}, {-1, 1})};
    EXPECT_EQ(LevelMeasures::RobotsEffect(s, 5, 1000), LevelMeasures::RobotEffect::None);
    s.robots.clear();
    EXPECT_EQ(LevelMeasures::RobotsEffect(s, 5, 1000), LevelMeasures::RobotEffect::None);
}

/*
 * Checks the board state that the move rules work on, in two steps. First a stored level with
 * planks and a robot is converted through FromLevel, and the resulting anchors, axes, locks,
 * colours, rim cells and robot path are compared with hand-worked values. Then one board is played
 * twice through ResolveMove and ApplyMove, with and without the occupancy cache, and both runs
 * have to agree after each swipe.
 */
#include <gtest/gtest.h>

#include "gameplay/board/rules/MoveRules.h"
#include "../../level/LevelTestSupport.h"

using leveltest::Plank;
using Dir = BrickObject::DirectionType;

class BoardStateTest : public leveltest::LevelTest {};

TEST_F(BoardStateTest, ALevelIsLaidOutWithItsRowsFlipped) {
    LevelModel level(4, 5);
    // Stored rows count from the top: a vertical plank at stored (1, 1) of
    // height 3 covers stored rows 1..3, board rows 3..1, anchored at the top (1, 3).
    Plank(level, 1, 1, 1, 3, red);
    Plank(level, 0, 4, 2, 1, blue, BrickObject::Key);      // board row 0
    Plank(level, 2, 0, 2, 1, blue, BrickObject::Locked);   // board row 4
    // A one-cell plank has no longer side to show its axis, so the direction is passed explicitly.
    Plank(level, 3, 2, 1, 1, nullptr, BrickObject::Golden | BrickObject::Key, Dir::Vertical);
    // Runs after the planks are placed, because the shredders take their colours from them, and
    // before FromLevel reads the level.
    level.UpdateBrickEaters();
    LevelModel::BlockerBot bot;
    bot.wayPoint0 = {-1, 0};
    bot.wayPoint1 = {-1, 2};
    level.RestoreBlockerBots({bot});

    const BoardRules::BoardState s = BoardRules::BoardState::FromLevel(level, 7);
    EXPECT_EQ(s.columns, 4);
    EXPECT_EQ(s.rows, 5);
    EXPECT_EQ(s.moves, 7);
    ASSERT_EQ(s.planks.size(), 4u);
    EXPECT_EQ(s.planks[0].anchor, engine::Vector2Int(1, 3));
    EXPECT_EQ(s.planks[0].axis, SwipeState::Vertical);
    EXPECT_EQ(s.planks[0].size, 3);
    EXPECT_TRUE(s.planks[0].Covers({1, 1}));
    EXPECT_EQ(s.planks[1].anchor, engine::Vector2Int(0, 0));
    EXPECT_EQ(s.planks[2].anchor, engine::Vector2Int(2, 4));
    EXPECT_EQ(s.planks[2].locks, 2);  // two key planks
    EXPECT_EQ(s.planks[3].axis, SwipeState::Vertical);
    EXPECT_EQ(s.planks[3].anchor, engine::Vector2Int(3, 2));
    EXPECT_EQ(s.planks[0].color, 0);
    EXPECT_EQ(s.planks[1].color, 1);
    EXPECT_EQ(s.planks[3].color, -1);
    // Column 1's red vertical plank colours both its shredders; stored row 4 (board row 0) is blue.
    EXPECT_TRUE(s.Accepts({1, -1}, s.planks[0]));
    EXPECT_TRUE(s.Accepts({1, 5}, s.planks[0]));
    EXPECT_TRUE(s.Accepts({-1, 0}, s.planks[1]));
    // No horizontal plank lies in board row 1, so its left shredder has no blue.
    EXPECT_FALSE(s.Accepts({-1, 1}, s.planks[1]));
    // The robot's path, flipped: rows 4..2 on the left side, from the lower end.
    ASSERT_EQ(s.robots.size(), 1u);
    EXPECT_EQ(s.robots[0].path.front(), engine::Vector2Int(-1, 2));
    EXPECT_EQ(s.robots[0].path.back(), engine::Vector2Int(-1, 4));
    EXPECT_EQ(s.robots[0].Current(), engine::Vector2Int(-1, 2));
    // Row 3 lies between the path's ends at rows 2 and 4; row 1 is below it.
    EXPECT_TRUE(s.Guardable({-1, 3}));
    EXPECT_FALSE(s.Guardable({-1, 1}));
}

TEST_F(BoardStateTest, TheOccupancyCacheFollowsEveryLeg) {
    LevelModel level(5, 3);
    Plank(level, 0, 0, 2, 1, red);
    Plank(level, 4, 0, 1, 3, blue);
    Plank(level, 0, 2, 1, 1, red);
    level.UpdateBrickEaters();
    BoardRules::BoardState cached = BoardRules::BoardState::FromLevel(level, 5);
    // Copied before BuildOccupancy, so this board starts without the cache and serves as the
    // reference.
    BoardRules::BoardState scan = cached;
    cached.BuildOccupancy();
    // Pairs of plank index and direction. In the first, plank 0 covers columns 0 and 1 and has
    // columns 2 and 3 free before the blue plank in column 4.
    const std::pair<int, int> swipes[] = {{0, +1}, {1, +1}, {0, -1}, {0, +1}};
    for (auto [plank, dir] : swipes) {
        if (plank >= static_cast<int>(scan.planks.size())) break;
        const SwipeState axis = scan.planks[static_cast<size_t>(plank)].axis;
        const auto a = BoardRules::ResolveMove(scan, plank, axis, dir);
        const auto b = BoardRules::ResolveMove(cached, plank, axis, dir);
        EXPECT_EQ(a.Last().outcome, b.Last().outcome);
        EXPECT_EQ(a.Last().to, b.Last().to);
        BoardRules::ApplyMove(scan, a);
        BoardRules::ApplyMove(cached, b);
        // Rebuilding a copy from the planks exposes any cell that ApplyMove left stale in the
        // cache, even if no later swipe crosses it.
        BoardRules::BoardState rebuilt = cached;
        rebuilt.BuildOccupancy();
        EXPECT_EQ(rebuilt.occupancy, cached.occupancy);
    }
}

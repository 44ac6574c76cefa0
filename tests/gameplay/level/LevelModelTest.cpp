/*
 * Exercises LevelModel and BrickObject in memory, with no level file involved. Tests of LevelModel
 * build a small grid, change it and read back its planks, blocked cells, rim shredders or robots;
 * tests of BrickObject alone need no grid. The Plank helper puts planks straight into the grid, so
 * rim colours have to be derived with UpdateBrickEaters before they are read, just as robots come
 * from UpdateBlockerBots. Cells count from (0, 0), and the rim lies one step outside the grid, at
 * -1 and at the width or height.
 */
#include <gtest/gtest.h>

#include "gameplay/level/LevelModel.h"
#include "LevelTestSupport.h"

using leveltest::Plank;
using Dir = BrickObject::DirectionType;

class LevelModelTest : public leveltest::LevelTest {};

TEST_F(LevelModelTest, PlacementRespectsBlockedAndCoveredCells) {
    LevelModel level(4, 3);
    level.SetBlockedCell(1, 1, true);
    level.SetBlockedCell(1, 1, true);  // once only
    EXPECT_EQ(level.BlockedCells().size(), 1u);
    EXPECT_EQ(level.AddBrick(1, 1), nullptr);
    auto a = level.AddBrick(0, 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(level.AddBrick(0, 0), nullptr);
    EXPECT_EQ(level.BrickCount(), 1);
    // The plank's own cell (0, 0) is no obstacle to its resize, and the cells (0, 0) to (2, 0)
    // miss the block at (1, 1).
    EXPECT_TRUE(level.CanResizeBrick(*a, 3, 1));
    EXPECT_FALSE(level.CanResizeBrick(*a, 1, 4));  // off the top
    EXPECT_EQ(level.GetBrickAt(0, 0), a);
    EXPECT_TRUE(level.MoveBrick(a, 2, 2));
    EXPECT_EQ(a->GridPos(), engine::Vector2Int(2, 2));
    EXPECT_FALSE(level.MoveBrick(a, 1, 1));
    EXPECT_TRUE(level.RemoveBrick(a.get()));
    // The local shared_ptr keeps the plank alive after its removal, so the second call gets a
    // valid pointer to a plank the level no longer holds.
    EXPECT_FALSE(level.RemoveBrick(a.get()));
}

TEST_F(LevelModelTest, SetSizeFollowsTheShapeAndFlipsSquares) {
    BrickObject brick(1, 1, Dir::Horizontal);
    // A 1 x 1 size has no longer side to follow, so each call turns the direction over. The longer
    // shapes below set it outright, whatever it was before.
    brick.SetSize(1, 1);
    EXPECT_EQ(brick.Direction(), Dir::Vertical);
    brick.SetSize(1, 1);
    EXPECT_EQ(brick.Direction(), Dir::Horizontal);
    brick.SetSize(3, 1);
    EXPECT_EQ(brick.Direction(), Dir::Horizontal);
    brick.SetSize(1, 2);
    EXPECT_EQ(brick.Direction(), Dir::Vertical);
    brick.SetSize(3, 1);
    EXPECT_EQ(brick.Direction(), Dir::Horizontal);
}

TEST_F(LevelModelTest, ShrinkingDropsWhatNoLongerFitsAndRebuildsTheRim) {
    LevelModel level(5, 5);
    auto keep = Plank(level, 0, 0, 2, 1, red);
    // Covers (3, 3) and (3, 4), both outside the later 3 x 3 grid, while the other plank ends at
    // (1, 0) and still fits.
    auto gone = Plank(level, 3, 3, 1, 2, blue);
    level.SetBlockedCell(4, 4, true);
    // A copy of the list from before the resize, to tell a rebuilt rim from one that was merely
    // cut short.
    auto oldRim = level.BrickEaters();
    level.SetGridSize(3, 3);
    EXPECT_EQ(level.Bricks(), (std::vector<std::shared_ptr<BrickObject>>{keep}));
    EXPECT_TRUE(level.BlockedCells().empty());
    ASSERT_EQ(level.BrickEaters().size(), 12u);
    EXPECT_NE(level.BrickEaters()[0], oldRim[0]);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(level.BrickEaters()[i]->GridPos, LevelModel::RimPosition(3, 3, i));
}

TEST_F(LevelModelTest, ValidateDataDropsTheLaterOfTwoOverlappingObjects) {
    LevelModel level(4, 4);
    auto first = std::make_shared<BrickObject>(2, 1);
    auto second = std::make_shared<BrickObject>(1, 2, Dir::Vertical);
    first->SetGridPos({0, 0});
    second->SetGridPos({1, 0});
    // AppendUnchecked skips the placement check, so both planks can claim cell (1, 0). List order
    // then decides: the plank appended first stays.
    level.Grid().AppendUnchecked(first);
    level.Grid().AppendUnchecked(second);
    level.ValidateData();
    EXPECT_EQ(level.Bricks(), (std::vector<std::shared_ptr<BrickObject>>{first}));
}

TEST_F(LevelModelTest, RimLayoutAndLineColours) {
    // A row with three colours first seen A, B, C: left accepts A, B and right B, C.
    LevelModel level(6, 3);
    Plank(level, 0, 1, 2, 1, red);
    Plank(level, 2, 1, 1, 1, blue);
    Plank(level, 3, 1, 2, 1, green);
    Plank(level, 5, 1, 1, 1, red);
    // The last argument alone makes this 1 x 1 plank vertical, so column 5 takes yellow from it
    // but no red from the horizontal plank at (5, 1).
    Plank(level, 5, 0, 1, 1, yellow, 0, Dir::Vertical);
    level.UpdateBrickEaters();
    auto left = level.GetBrickEaterAt(-1, 1);
    auto right = level.GetBrickEaterAt(6, 1);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->ColorSchemes, (std::vector<std::shared_ptr<ColorScheme>>{red, blue}));
    EXPECT_EQ(right->ColorSchemes, (std::vector<std::shared_ptr<ColorScheme>>{blue, green}));
    // Vertical planks colour their column; the 1 x 1 horizontal one colours its row only.
    EXPECT_EQ(level.GetBrickEaterAt(5, -1)->ColorSchemes, (std::vector<std::shared_ptr<ColorScheme>>{yellow}));
    EXPECT_EQ(level.GetBrickEaterAt(5, 3)->ColorSchemes, (std::vector<std::shared_ptr<ColorScheme>>{yellow}));
    EXPECT_TRUE(level.GetBrickEaterAt(0, -1)->ColorSchemes.empty());
    // The rim list starts with two entries per column, 12 here, followed by a left and right pair
    // per row. Row 1 thus begins at 12 + 2 = 14.
    EXPECT_EQ(level.BrickEaters()[2 * 6 + 2 * 1], left);
    EXPECT_EQ(level.GetBrickEaterAt(-1, -1), nullptr);  // corners are no rim cells
}

TEST_F(LevelModelTest, FourAndFiveColoursOnALine) {
    LevelModel level(5, 2);
    // Row 0 holds four colours, which split in order of sight: the first two left, the last two
    // right. Row 1 holds five, more than two gates of two can take, and both of its gates stay
    // empty.
    Plank(level, 0, 0, 1, 1, red);
    Plank(level, 1, 0, 1, 1, blue);
    Plank(level, 2, 0, 1, 1, green);
    Plank(level, 3, 0, 1, 1, yellow);
    for (int x = 0; x < 5; ++x)
        Plank(level, x, 1, 1, 1, std::vector<std::shared_ptr<ColorScheme>>{red, blue, green, yellow, purple}[x]);
    level.UpdateBrickEaters();
    EXPECT_EQ(level.GetBrickEaterAt(-1, 0)->ColorSchemes, (std::vector<std::shared_ptr<ColorScheme>>{red, blue}));
    EXPECT_EQ(level.GetBrickEaterAt(5, 0)->ColorSchemes, (std::vector<std::shared_ptr<ColorScheme>>{green, yellow}));
    EXPECT_TRUE(level.GetBrickEaterAt(-1, 1)->ColorSchemes.empty());
    EXPECT_TRUE(level.GetBrickEaterAt(5, 1)->ColorSchemes.empty());
}

TEST_F(LevelModelTest, WayPointsPairUpPerSideInOrder) {
    LevelModel level(5, 4);
    // Three marks on the bottom side give one pair, 0 with 2. The mark at x = 4 has no partner and
    // yields no robot.
    for (int x : {0, 2, 4}) level.GetBrickEaterAt(x, -1)->IsBlockerWayPoint = true;
    level.GetBrickEaterAt(5, 1)->IsBlockerWayPoint = true;
    level.GetBrickEaterAt(5, 3)->IsBlockerWayPoint = true;
    level.UpdateBlockerBots();
    ASSERT_EQ(level.BlockerBotsCount(), 2);
    EXPECT_EQ(level.BlockerBots()[0], (LevelModel::BlockerBot{{0, -1}, {2, -1}}));
    EXPECT_EQ(level.BlockerBots()[1], (LevelModel::BlockerBot{{5, 1}, {5, 3}}));
    level.GetBrickEaterAt(3, -1)->IsBlockerWayPoint = true;  // the fourth on that side: a second robot
    // The update rebuilds the list from the marks instead of adding to it. Pairs follow the
    // position along the side, not the order of marking: 0, 2, 3, 4 gives 0 with 2 and 3 with 4.
    level.UpdateBlockerBots();
    ASSERT_EQ(level.BlockerBotsCount(), 3);
    EXPECT_EQ(level.BlockerBots()[1], (LevelModel::BlockerBot{{3, -1}, {4, -1}}));
    level.ClearBlockerBots();
    EXPECT_EQ(level.BlockerBotsCount(), 0);
}

TEST_F(LevelModelTest, CopyOwnsItsPlanksButSharesTheRim) {
    LevelModel level(3, 3);
    auto brick = Plank(level, 0, 0, 2, 1, red);
    LevelModel copy = level.Copy();
    ASSERT_EQ(copy.BrickCount(), 1);
    EXPECT_NE(copy.Bricks()[0], brick);
    copy.Bricks()[0]->SetGridPos({1, 2});
    EXPECT_EQ(brick->GridPos(), engine::Vector2Int(0, 0));
    // Both levels hold the same rim records, so a colour pushed through the copy shows in the
    // source as well.
    copy.BrickEaters()[0]->ColorSchemes.push_back(blue);
    EXPECT_EQ(level.BrickEaters()[0]->ColorSchemes.back(), blue);
}

TEST_F(LevelModelTest, FlipXMirrorsTheRowOfTheLowestCell) {
    BrickObject brick(1, 2, Dir::Vertical);
    brick.SetGridPos({2, 0});
    auto flipped = brick.FlipX(5);
    // The new row is 5 - 1 - 0 = 4 and x stays 2. The plank's length does not enter the sum.
    EXPECT_EQ(flipped->GridPos(), engine::Vector2Int(2, 4));
    EXPECT_EQ(flipped->Direction(), Dir::Vertical);
    EXPECT_EQ(brick.GridPos(), engine::Vector2Int(2, 0));
}

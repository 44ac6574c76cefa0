/*
 * Plays small hand-made levels with the bot and checks the moves it finds, picks and counts. A
 * level is filled with planks, Derive gives its rim gates their colours, single gates may then be
 * overridden, and Config hands the result to the bot, which plays on its own snapshot. Stepping
 * comes in two halves: one PlayStepForward call picks a plank and leaves its move pending, the
 * next carries it out. Coordinates just outside the grid, such as an x of -1 or of the width, are
 * gate cells, so a move ending there shreds the plank.
 */
#include <gtest/gtest.h>

#include "gameplay/level/GameBot.h"
#include "LevelTestSupport.h"

using engine::Vector2Int;
using leveltest::Plank;
using Dir = BrickObject::DirectionType;

class GameBotTest : public leveltest::LevelTest {
protected:
    // Row r of a w-wide level gets gates accepting the colours of its horizontal planks.
    static void Derive(LevelModel& level) { level.UpdateBrickEaters(); }
};

TEST_F(GameBotTest, ClearsASimpleLevelAndLeavesTheSourceAlone) {
    LevelModel level(4, 4);
    Plank(level, 1, 0, 2, 1, red);
    Plank(level, 0, 2, 1, 2, blue);
    Derive(level);
    GameBot bot;
    bot.Config(level);
    EXPECT_TRUE(bot.Play());
    // Both planks have a free line to a gate of their own colour, so two moves clear the board and
    // both count as good.
    EXPECT_EQ(bot.GameStats().moves, 2);
    EXPECT_EQ(bot.GameStats().goodMoves, 2);
    EXPECT_EQ(level.BrickCount(), 2);
    EXPECT_EQ(level.Bricks()[0]->GridPos(), Vector2Int(1, 0));
}

TEST_F(GameBotTest, AWrongGateStopsThePlankButSortsWithTheShreddingMoves) {
    LevelModel level(4, 2);
    Plank(level, 1, 0, 2, 1, red);
    Plank(level, 0, 1, 1, 1, blue);
    Plank(level, 3, 1, 1, 1, nullptr, BrickObject::Golden);
    Derive(level);
    // Row 0 gates accept green only.
    level.GetBrickEaterAt(-1, 0)->ColorSchemes = {green};
    level.GetBrickEaterAt(4, 0)->ColorSchemes = {green};
    GameBot bot;
    bot.Config(level);
    auto red0 = bot.Snapshot().Bricks()[0];
    const auto moves = bot.GetPossibleMoves(red0);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].movePosition, Vector2Int(0, 0));  // stopped at the wrong gate
    EXPECT_TRUE(moves[0].brickEater);
    // Positions name the plank's left cell: being two cells long, it stops at 2 to cover columns 2
    // and 3.
    EXPECT_EQ(moves[1].movePosition, Vector2Int(2, 0));
    // The golden plank enters any shredder.
    auto golden = bot.Snapshot().Bricks()[2];
    std::shared_ptr<BrickEater> eater;
    EXPECT_TRUE(bot.CanBeEaten(*golden, {4, 1}, eater));
    EXPECT_EQ(bot.GetPossibleMoves(golden).back().movePosition, Vector2Int(4, 1));
}

TEST_F(GameBotTest, BlockedCellsAreOrdinaryCellsAsInTheGame) {
    LevelModel level(4, 1);
    Plank(level, 3, 0, 1, 1, red);
    // The blocked cell lies between the plank at 3 and the left gate, so a move ending at 2 would
    // mean that it acts as a wall.
    level.SetBlockedCell(1, 0, true);
    Derive(level);
    GameBot bot;
    bot.Config(level);
    const auto moves = bot.GetPossibleMoves(bot.Snapshot().Bricks()[0]);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].movePosition, Vector2Int(-1, 0));  // through the blocked cell into the left gate
}

TEST_F(GameBotTest, IceBreaksOnAHitAndTheLastKeyOpensTheLock) {
    LevelModel level(4, 3);
    Plank(level, 2, 0, 2, 1, red);                           // slides left into the frozen one
    Plank(level, 0, 0, 1, 1, blue, BrickObject::Frozen);
    Plank(level, 0, 2, 1, 1, green, BrickObject::Key, Dir::Vertical);
    Plank(level, 2, 2, 2, 1, yellow, BrickObject::Locked);
    Derive(level);
    level.GetBrickEaterAt(-1, 0)->ColorSchemes.clear();
    level.GetBrickEaterAt(4, 0)->ColorSchemes.clear();  // the red plank can only hit the ice
    GameBot bot;
    bot.Config(level);
    // Held from the start, so the final checks still reach these planks after they have left the
    // board.
    auto frozen = bot.Snapshot().Bricks()[1];
    auto locked = bot.Snapshot().Bricks()[3];
    // Red can't pass either gate of its row, so the board can't be emptied and the loop needs its
    // own bound. One round is a pick followed by its execution; an empty pick ends the loop early.
    for (int i = 0; i < 8 && !bot.Win(); ++i) {
        auto chosen = bot.PlayStepForward();
        if (!chosen) break;
        // Checked between pick and execution, while a lock that should have ruled the plank out
        // would still be on.
        EXPECT_FALSE(chosen == locked && locked->IsLocked());
        bot.PlayStepForward();
    }
    EXPECT_FALSE(frozen->IsFrozen());
    EXPECT_FALSE(locked->IsLocked());
    EXPECT_GE(bot.GameStats().goodMoves, 3);
}

TEST_F(GameBotTest, OnlyTheFirstIceBreakingMoveOfAPlankIsACandidate) {
    LevelModel level(5, 1);
    Plank(level, 0, 0, 1, 1, blue, BrickObject::Frozen);
    Plank(level, 2, 0, 1, 1, red);
    Plank(level, 4, 0, 1, 1, green, BrickObject::Frozen);
    Derive(level);
    GameBot bot;
    bot.Config(level);
    auto chosen = bot.PlayStepForward();
    ASSERT_TRUE(chosen);
    // Both neighbours are frozen, so red could break ice at either end, stopping at 1 or at 3.
    EXPECT_EQ(bot.PendingMove().movePosition, Vector2Int(1, 0));  // toward -x first
}

TEST_F(GameBotTest, NoMovablePlankMeansStuck) {
    LevelModel level(2, 1);
    // The frozen plank fills the whole two-cell level, so nothing can move and nothing can hit the
    // ice to break it.
    Plank(level, 0, 0, 2, 1, red, BrickObject::Frozen);
    Derive(level);
    GameBot bot;
    bot.Config(level);
    EXPECT_EQ(bot.PlayStepForward(), nullptr);
    EXPECT_FALSE(bot.Play());
}

TEST_F(GameBotTest, APatrollingRobotBouncesThePlankOnlyWhileItStandsAtTheGate) {
    LevelModel level(3, 2);
    Plank(level, 2, 1, 1, 1, blue, 0, Dir::Vertical);  // shreds first and so moves the robot on
    Plank(level, 1, 0, 1, 1, red);
    Derive(level);
    level.GetBrickEaterAt(-1, 0)->IsBlockerWayPoint = true;
    level.GetBrickEaterAt(-1, 1)->IsBlockerWayPoint = true;
    level.GetBrickEaterAt(3, 0)->ColorSchemes.clear();  // the right gate of row 0 refuses red
    // Has to follow the way point flags, since the robot's path is made from them.
    level.UpdateBlockerBots();
    GameBot bot;
    bot.Config(level);
    ASSERT_EQ(bot.Robots().size(), 1u);
    EXPECT_EQ(bot.Robots()[0].Current(), Vector2Int(-1, 1));  // from the path's first cell, first step at once
    // This local hides the colour of the same name from here on; red now means the plank in row 0.
    auto red = bot.Snapshot().Bricks()[1];
    auto moves = bot.GetPossibleMoves(red);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].movePosition, Vector2Int(-1, 0));  // the row-0 gate is free: shredded
    EXPECT_FALSE(moves[0].bounced);

    EXPECT_EQ(bot.PlayStepForward(), bot.Snapshot().Bricks()[0]);
    // Executing the shredding move takes the robot on by one way point, from row 1 to row 0, which
    // turns the free gate into a blocked one.
    bot.PlayStepForward();
    EXPECT_EQ(bot.Robots()[0].Current(), Vector2Int(-1, 0));
    moves = bot.GetPossibleMoves(red);
    ASSERT_FALSE(moves.empty());
    EXPECT_TRUE(moves[0].bounced);
    // From column 1 the plank is turned back at the left gate and runs right to column 2, the last
    // cell before the gate that refuses it.
    EXPECT_EQ(moves[0].movePosition, Vector2Int(2, 0));  // back the other way to the refusing gate
}

TEST_F(GameBotTest, AHopelessLevelEndsAtTheStepLimit) {
    LevelModel level(3, 1);
    Plank(level, 1, 0, 1, 1, red);
    Derive(level);
    level.GetBrickEaterAt(-1, 0)->ColorSchemes.clear();
    level.GetBrickEaterAt(3, 0)->ColorSchemes.clear();
    GameBot bot;
    // Red can slide between columns 0 and 2 without end, as neither gate takes it, so play stops
    // through the limit of 40 moves.
    bot.Config(level, 40);
    EXPECT_FALSE(bot.Play());
    EXPECT_TRUE(bot.StepLimitReached());
    EXPECT_EQ(bot.GameStats().moves, 40);
    // Once the limit is reached, stepping yields null, just as it does for a stuck level.
    EXPECT_EQ(bot.PlayStepForward(), nullptr);
}

#include <gtest/gtest.h>

#include <string>

#include "../board/BoardTestSupport.h"
#include "core/events/GameCoreEvents.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "gameplay/flow/UIConfig.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"

namespace {

using boardtest::BoardTest;
using VLGameCore::Events::GameCoreEvents;

// The level flow over a real board: the end of a level is decided on the
// injected clock, planks sliding and shredding as in play.
class LevelFlowTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        GameManager::ResetForTests();
        GameplayProgressManager::ResetForTests();
        Balancy::ModelStore::SetCurrent(nullptr);
        Balancy::DataEditor::PrepareGeneratedData();
        GameplayProgressManager::Instance();
        GameManager::Instance();
    }
    void TearDown() override {
        GameManager::ResetForTests();
        GameplayProgressManager::ResetForTests();
        Balancy::ModelStore::SetCurrent(nullptr);
        Balancy::DataEditor::PrepareGeneratedData();
        BoardTest::TearDown();
    }

    static void Seconds(float seconds) { Frame(static_cast<int>(seconds / kStep + 0.5f)); }

    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // One row of eight cells: a red one-cell plank at the left end, the right
    // shredder of its row accepts red; a blue plank below it that nothing on
    // its row accepts.
    void RedRunsIntoItsShredder(bool withBluePlank) {
        NewLevel(8, 2);
        Plank(0, 1, 1, false, red);
        if (withBluePlank) Plank(3, 0, 1, false, blue);
        DeriveRim();
        Accepts(8, 1, {red});
        Accepts(-1, 1, {});
        Accepts(-1, 0, {});
        Accepts(8, 0, {});
    }

    static GameplayProgressManager* Progress() { return GameplayProgressManager::Instance(); }

    // A revive costs 90 coins and gives 5 moves, at most twice.
    static void UseContinueSettings() {
        Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse(
            {{"Gameplay", R"({"models": [{"$type": "Gameplay.ContinueSettings", "$id": "cs",
                              "CostOfRevive": 90, "ReviveExtraMovesGiven": 5, "ReviveLimit": 2}]})"}}));
        Balancy::DataEditor::PrepareGeneratedData();
    }
};

TEST_F(LevelFlowTest, LastPlankShreddedWithTheLastMoveWinsOnceAndNeverOpensGameOver) {
    RedRunsIntoItsShredder(false);
    movesAtStart = 1;
    Build();
    ASSERT_NE(At(0, 1), nullptr);
    At(0, 1)->Swipe(SwipeState::Horizontal, 1);
    Seconds(3.0f);
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(BoardManager::Instance()->RemainingBrickCount(), 0);
    EXPECT_EQ(Count("Level won: "), 1);
    EXPECT_EQ(Count("Game over: "), 0);
    EXPECT_TRUE(Progress()->LevelAlreadyComplete());
    EXPECT_FALSE(Progress()->IsEndCheckScheduled());
}

TEST_F(LevelFlowTest, BudgetSpentWhileAPlankStillSlidesIntoItsShredderWaitsForIt) {
    // The red plank is the last one; its slide and shred outlast the 0.5 s check
    // that the budget reaching 0 schedules.
    RedRunsIntoItsShredder(false);
    movesAtStart = 2;
    Build();
    At(0, 1)->Swipe(SwipeState::Horizontal, 1);
    Frame();
    ASSERT_TRUE(BoardManager::Instance()->IsAnyBrickMoving());
    MovesManager::Instance()->SetCurrentLives(0);  // another plank's charge landed
    Seconds(0.55f);
    EXPECT_EQ(Count("Game over: "), 0) << "decided while a plank was still moving";
    Seconds(3.0f);
    EXPECT_EQ(Count("Level won: "), 1);
    EXPECT_EQ(Count("Game over: "), 0);
}

TEST_F(LevelFlowTest, BudgetSpentWithPlanksLeftAndNothingMovingIsGameOver) {
    RedRunsIntoItsShredder(true);
    movesAtStart = 1;
    Build();
    At(0, 1)->Swipe(SwipeState::Horizontal, 1);
    Seconds(3.0f);
    EXPECT_EQ(BoardManager::Instance()->RemainingBrickCount(), 1);
    EXPECT_EQ(Count("Game over: " + std::string(GameplayProgressManager::DEFAULT_OUT_OF_MOVES_CONTEXT)), 1);
    EXPECT_EQ(Count("Level won: "), 0);
    // Later checks find the end decided.
    GameplayEvents::SendFinishedMoveEvent();
    Seconds(2.0f);
    EXPECT_EQ(Count("Game over: "), 1);
}

TEST_F(LevelFlowTest, MovesLeftButNoSwipeCanChangeTheBoardIsGameOverWithItsRevives) {
    // The red plank shreds into the right shredder of its row; what is left is
    // a frozen blue plank alone on the row below, which nothing can bump.
    const auto layOut = [this](bool bumper) {
        NewLevel(4, 2);
        Plank(0, 1, 1, false, red);
        Plank(2, 0, 1, false, blue, Brick::FLAG_FROZEN);
        if (bumper) Plank(0, 0, 1, false, red);
        DeriveRim();
        for (int row : {0, 1}) {
            Accepts(-1, row, {});
            Accepts(4, row, {});
        }
        Accepts(4, 1, {red});
    };
    const std::string stuck = "Game over: " + std::string(GameplayProgressManager::STUCK_CONTEXT);
    UseContinueSettings();

    layOut(false);
    movesAtStart = 6;
    Build();
    EXPECT_FALSE(BoardManager::Instance()->IsStuck());
    At(0, 1)->Swipe(SwipeState::Horizontal, 1);
    Seconds(3.0f);
    EXPECT_EQ(BoardManager::Instance()->RemainingBrickCount(), 1);
    EXPECT_EQ(Lives(), 5);
    EXPECT_TRUE(BoardManager::Instance()->IsStuck());
    EXPECT_EQ(Count(stuck), 1);
    EXPECT_EQ(Count("Game over: "), 1);
    EXPECT_TRUE(Progress()->LevelAlreadyComplete());
    // A revive gives moves, but the board is still stuck: the pop-up comes back.
    GameplayEvents::SendReviveEvent();
    EXPECT_EQ(Lives(), 5);
    Seconds(2.0f);
    EXPECT_EQ(Count(stuck), 2);

    // A plank left that can still slide into the frozen one: play goes on.
    lines.clear();
    layOut(true);
    Build();
    At(0, 1)->Swipe(SwipeState::Horizontal, 1);
    Seconds(3.0f);
    EXPECT_EQ(BoardManager::Instance()->RemainingBrickCount(), 2);
    EXPECT_FALSE(BoardManager::Instance()->IsStuck());
    EXPECT_EQ(Count("Game over: "), 0);
    // It breaks the ice: the blue plank is free again, nothing is decided.
    At(0, 0)->Swipe(SwipeState::Horizontal, 1);
    Seconds(3.0f);
    EXPECT_EQ(Count("Game over: "), 0);
}

TEST_F(LevelFlowTest, LeavingTheLevelDropsThePendingEndCheck) {
    struct Case {
        const char* name;
        void (*leave)();
    };
    const Case cases[] = {
        {"settings exit", [] {
             GameManager::Instance()->Home(false);
             BoardManager::Instance()->ClearBoard();
         }},
        {"game over event", [] { GameCoreEvents::SendGameOverEvent(); }},
        {"restart", [] { GameManager::Instance()->Restart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        RedRunsIntoItsShredder(true);
        movesAtStart = 3;
        Build();
        MovesManager::Instance()->SetCurrentLives(0);
        ASSERT_TRUE(Progress()->IsEndCheckScheduled());
        c.leave();
        EXPECT_FALSE(Progress()->IsEndCheckScheduled());
        Seconds(2.0f);
        EXPECT_EQ(Count("Level won: "), 0);
        EXPECT_EQ(Count("Game over: "), 0);
    }
}

TEST_F(LevelFlowTest, ReviveReplacesTheBudgetAndCountsItsContinues) {
    UseContinueSettings();
    RedRunsIntoItsShredder(true);
    movesAtStart = 0;
    Build();
    Seconds(1.0f);
    ASSERT_EQ(Count("Game over: "), 1);
    EXPECT_EQ(UIConfig::CostOfRevive(), 90);
    EXPECT_EQ(UIConfig::ReviveLimit(), 2);
    for (int i = 0; i < 3; ++i) GameplayEvents::SendReviveEvent();
    EXPECT_EQ(Lives(), 5);  // replaced, not added to
    EXPECT_EQ(movesSeen.back(), 5);
    EXPECT_EQ(Progress()->ReviveCount(), 3);
    EXPECT_FALSE(Progress()->LevelAlreadyComplete());
    // Playing on after the revive: the budget is there again, no end is decided.
    Seconds(1.0f);
    EXPECT_EQ(Count("Game over: "), 1);
}

TEST_F(LevelFlowTest, MissingContinueSettingsAndVariantGiveNeutralAnswers) {
    EXPECT_FALSE(UIConfig::HasContinueSettings());
    EXPECT_EQ(UIConfig::CostOfRevive(), 0);
    EXPECT_EQ(UIConfig::ReviveExtraMovesGiven(), 0);
    EXPECT_EQ(UIConfig::ReviveLimit(), 0);
    EXPECT_TRUE(LoggedLine("continue settings are missing"));

    RedRunsIntoItsShredder(true);
    movesAtStart = 0;
    Build();
    Seconds(1.0f);
    GameplayEvents::SendReviveEvent();  // a revive without settings gives nothing, and ends again
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(Progress()->ReviveCount(), 1);
    Seconds(1.0f);
    EXPECT_EQ(Count("Game over: "), 2);

    // No level order: no variant, and the board is left without a level.
    EXPECT_EQ(GameManager::Instance()->GetCurrentLevelVariant(0), nullptr);
    EXPECT_TRUE(LoggedLine("no level record for level"));
}

}  // namespace

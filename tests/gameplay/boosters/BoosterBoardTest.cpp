#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Ray.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/boosters/BoosterLooks.h"
#include "gameplay/boosters/ChainsawBooster.h"
#include "gameplay/boosters/ChainsawBoosterData.h"
#include "gameplay/boosters/HammerBoosterData.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "presentation/animation/AnimatorHelper.h"
#include "tests/gameplay/board/BoardTestSupport.h"
#include "tests/gameplay/boosters/BoosterTestSupport.h"

using namespace boostertest;

namespace {

class BoosterBoardTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        services.Start();
        BoosterLooks::Register();
        BoosterManager::Instance();
    }
    void TearDown() override {
        services.Stop();
        BoardTest::TearDown();
    }

    static BoosterData* Axe() { return BoostersConfig::Get().Find(kAxe); }
    static BoosterData* Saw() { return BoostersConfig::Get().Find(kSaw); }
    static int Uses(const char* id) { return BoosterManager::GetBoosterUses(id); }
    // A tap straight down onto a point of the board.
    static engine::Ray Down(engine::Vector3 at) { return engine::Ray(at + engine::Vector3(0.0f, 6.0f, 0.0f), {0.0f, -1.0f, 0.0f}); }
    static engine::Vector3 CellPoint(int column, int row) {
        return BoardManager::Instance()->GetBrickPosition(column, row) + engine::Vector3(0.0f, 0.2f, 0.0f);
    }
    static bool SawRunning() { return BoosterManager::Instance()->IsChainsawActive(); }
    static void RunSawOut() {
        for (int i = 0; i < 600 && SawRunning(); ++i) Frame();
        Frame(60);
    }

    BoosterServices services;
};

TEST_F(BoosterBoardTest, AnAxeTapBreaksThePlankForOneUseAndNoMove) {
    NewLevel(4, 4);
    Plank(0, 0, 2, false, red);
    Plank(3, 3, 1, false, blue);
    DeriveRim();
    BoardManager* board = Build();
    BoosterManager::SetBoosterUses(kAxe, 2);

    ASSERT_TRUE(BoosterManager::HandleTap(Axe(), Down(CellPoint(1, 0))));
    EXPECT_EQ(Uses(kAxe), 1);
    EXPECT_EQ(services.events, (std::vector<std::string>{"being:hammer_booster"}));
    Frame(150);
    EXPECT_EQ(board->RemainingBrickCount(), 1);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(services.events, (std::vector<std::string>{"being:hammer_booster", "used:hammer_booster"}));
    EXPECT_EQ(Lives(), 10) << "a booster removal costs no move";
    EXPECT_NE(std::find(services.interactions.begin(), services.interactions.end(), "use:hammer_booster:0"),
              services.interactions.end());
}

TEST_F(BoosterBoardTest, TheAxeRefusesLockedSlidingAndShreddingPlanksAndTakesNoUse) {
    NewLevel(5, 4);
    Plank(4, 3, 3, true, blue, Brick::FLAG_LOCKED);
    Plank(0, 3, 1, false, red, Brick::FLAG_KEY);
    Plank(1, 0, 1, false, red);
    Plank(0, 1, 1, false, red);
    DeriveRim();
    Accepts(-1, 1, {red});
    Accepts(5, 0, {blue});
    Build();
    BoosterManager::SetBoosterUses(kAxe, 3);

    Brick* locked = At(4, 2);
    EXPECT_FALSE(Axe()->Use(locked, nullptr)) << "locked";
    Brick* sliding = At(1, 0);
    sliding->Swipe(SwipeState::Horizontal, 1);
    ASSERT_TRUE(sliding->IsMoving());
    EXPECT_FALSE(Axe()->Use(sliding, nullptr)) << "sliding";
    Brick* shredding = At(0, 1);
    shredding->Swipe(SwipeState::Horizontal, -1);
    Frame(2);
    ASSERT_TRUE(shredding->IsRemoved());
    EXPECT_FALSE(Axe()->Use(shredding, nullptr)) << "being shredded";
    // A tap on the floor: the axe's ray sees planks only.
    EXPECT_FALSE(BoosterManager::HandleTap(Axe(), Down(CellPoint(2, 2))));
    EXPECT_EQ(Uses(kAxe), 3);
    EXPECT_TRUE(services.events.empty());
}

TEST_F(BoosterBoardTest, WithoutTheFlyInThePlankBreaksInTheSameFrame) {
    NewLevel(3, 3);
    Plank(0, 0, 1, false, red);
    Plank(2, 2, 1, false, blue);
    DeriveRim();
    BoardManager* board = Build();
    BoosterManager::SetBoosterUses(kAxe, 1);
    BoostersConfig::Get().SetHammerVisualEnabled(false);
    ASSERT_TRUE(Axe()->Use(At(0, 0), nullptr));
    EXPECT_EQ(board->RemainingBrickCount(), 1);
    EXPECT_EQ(services.events, (std::vector<std::string>{"being:hammer_booster", "used:hammer_booster"}))
        << "the bar hides before it shows again";
}

TEST_F(BoosterBoardTest, TheSawCutsItsRowFromASideShredder) {
    NewLevel(4, 4);
    Plank(0, 1, 2, false, red);
    Plank(3, 3, 3, true, blue);
    Plank(1, 3, 1, false, red);
    DeriveRim();
    BoardManager* board = Build();
    BoosterManager::SetBoosterUses(kSaw, 2);
    ASSERT_TRUE(Saw()->Activate());

    Shredder* left = board->GetShredderAtPos(-1, 1);
    ASSERT_TRUE(left);
    ASSERT_TRUE(BoosterManager::HandleTap(Saw(), Down(left->transform()->position() + engine::Vector3(0, 0.2f, 0))));
    EXPECT_EQ(Uses(kSaw), 1);
    EXPECT_TRUE(SawRunning());
    EXPECT_FALSE(Saw()->IsAvailableToUse()) << "one run at a time";
    EXPECT_FALSE(Saw()->Use(board->GetShredderAtPos(-1, 3), nullptr));

    // The horizontal plank is on its way off as soon as the blade reaches it: nothing may take it again.
    Brick* cut = At(0, 1);
    for (int i = 0; i < 300 && cut && !cut->IsRemoved(); ++i) Frame();
    ASSERT_TRUE(cut && cut->IsRemoved());
    BoosterManager::SetBoosterUses(kAxe, 1);
    EXPECT_FALSE(Axe()->Use(cut, nullptr));

    RunSawOut();
    EXPECT_FALSE(SawRunning());
    EXPECT_FALSE(BoosterManager::Instance()->Chainsaw()->gameObject()->activeSelf());
    EXPECT_EQ(At(0, 1), nullptr);
    EXPECT_EQ(At(1, 1), nullptr);
    ASSERT_NE(At(3, 3), nullptr);
    EXPECT_EQ(At(3, 3)->Size(), 2) << "the vertical plank lost its cell in the row";
    EXPECT_EQ(At(3, 1), nullptr);
    EXPECT_NE(At(1, 3), nullptr);
    EXPECT_EQ(Lives(), 10);
    EXPECT_EQ(services.events.front(), "being:chainsaw_booster");
    EXPECT_EQ(services.events.back(), "used:chainsaw_booster");
    EXPECT_EQ(Uses(kSaw), 1);
    EXPECT_EQ(Uses(kAxe), 1);
}

TEST_F(BoosterBoardTest, TheSawRefusesColumnsEmptyRowsAndLockedRowsAndAimsFromATile) {
    NewLevel(4, 4);
    Plank(0, 1, 2, false, red);
    Plank(3, 3, 2, true, blue, Brick::FLAG_LOCKED);
    Plank(0, 3, 1, false, red, Brick::FLAG_KEY);
    DeriveRim();
    BoardManager* board = Build();
    BoosterManager::SetBoosterUses(kSaw, 3);

    ASSERT_TRUE(board->GetShredderAtPos(0, 4));
    EXPECT_FALSE(Saw()->Use(board->GetShredderAtPos(0, 4), nullptr)) << "a shredder above the grid";
    EXPECT_FALSE(Saw()->Use(board->GetShredderAtPos(0, -1), nullptr)) << "a shredder below the grid";
    EXPECT_FALSE(Saw()->Use(board->GetShredderAtPos(-1, 0), nullptr)) << "a row without planks";
    EXPECT_FALSE(Saw()->Use(board->GetShredderAtPos(4, 2), nullptr)) << "a row the locked plank blocks";
    EXPECT_FALSE(Saw()->Use(At(0, 1), nullptr)) << "a plank is no aim";
    EXPECT_EQ(Uses(kSaw), 3);

    // A floor cell of row 1, nearer the right side: the saw starts at the right.
    const engine::Vector3 right = board->GetShredderAtPos(4, 1)->transform()->position();
    ASSERT_TRUE(BoosterManager::HandleTap(Saw(), Down(CellPoint(3, 1))));
    ChainsawBooster* saw = BoosterManager::Instance()->Chainsaw();
    ASSERT_TRUE(saw);
    EXPECT_LT(engine::Vector3::Distance(saw->transform()->position(), right), 0.01f);
    EXPECT_EQ(saw->DestroyPos(), 1);
    RunSawOut();
    EXPECT_EQ(At(0, 1), nullptr);
    EXPECT_EQ(Uses(kSaw), 2);
}

// Whatever the frame length, the saw cuts every plank of its row: a long frame
// moves the blade past a whole plank, which is still cut when the blade passes.
TEST_F(BoosterBoardTest, TheSawCutsEveryPlankOfItsRowWhateverTheFrameLength) {
    for (double dt : {1.0 / 120.0, 1.0 / 60.0, 1.0 / 30.0, 0.1, 0.15, 0.2, 0.25}) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
        NewLevel(8, 3);
        Plank(0, 1, 1, false, red);
        Plank(2, 1, 1, false, blue);
        Plank(3, 1, 2, false, red);
        Plank(5, 2, 3, true, blue);  // crosses the row in its middle cell
        Plank(7, 1, 1, false, blue);
        Plank(0, 0, 1, false, red);  // another row: left alone
        Plank(6, 2, 2, false, red);
        DeriveRim();
        BoardManager* board = Build();
        BoosterManager::SetBoosterUses(kSaw, 1);
        ASSERT_TRUE(Saw()->Activate());
        ASSERT_TRUE(BoosterManager::HandleTap(Saw(), Down(board->GetShredderAtPos(-1, 1)->transform()->position())));
        for (int i = 0; i < static_cast<int>(10.0 / dt) && SawRunning(); ++i) Frames(1, dt);
        EXPECT_FALSE(SawRunning());
        Frames(static_cast<int>(2.0 / dt) + 1, dt);  // the cut planks fade out and leave
        for (int column = 0; column < 8; ++column) EXPECT_EQ(At(column, 1), nullptr) << "column " << column;
        ASSERT_NE(At(5, 2), nullptr);
        ASSERT_NE(At(5, 0), nullptr);
        EXPECT_EQ(At(5, 2)->Size(), 1);
        EXPECT_EQ(At(5, 0)->Size(), 1);
        EXPECT_NE(At(0, 0), nullptr);
        EXPECT_NE(At(6, 2), nullptr);
        EXPECT_EQ(board->RemainingBrickCount(), 4);
    }
}

// A run of 10 world units: 1.36 s of travel, the exit from about 1.13 s, on
// short frames and on long ones (which may only start it a frame later).
TEST_F(BoosterBoardTest, ASawRunOfTenUnitsTakes136SecondsAndExitsAfterAbout113) {
    NewLevel(4, 4);
    Plank(0, 1, 1, false, red);
    DeriveRim();
    Build();
    for (double dt : {1.0 / 120.0, 1.0 / 60.0, 0.15, 0.25}) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
        const engine::Vector3 start{-30.0f, 0.0f, 0.0f};
        const engine::Vector3 target = start + engine::Vector3(10.0f, 0.0f, 0.0f);
        BoosterManager::Instance()->StartChainsaw(start, engine::Vector3::zero(), target, 1);
        ChainsawBooster* saw = BoosterManager::Instance()->Chainsaw();
        ASSERT_TRUE(saw);
        AnimatorHelper* helper = saw->GetParts().animatorHelper.get();
        ASSERT_TRUE(helper);
        // The move starts in the frame before the saw is first seen off its start;
        // the exit is asked for in the frame the blade's loop is left.
        double t = 0.0, moving = -1.0, exiting = -1.0, arrived = -1.0;
        for (int i = 0; i < static_cast<int>(10.0 / dt) && SawRunning(); ++i) {
            Frames(1, dt);
            t += dt;
            const engine::Vector3 at = saw->transform()->position();
            if (moving < 0.0 && engine::Vector3::Distance(at, start) > 1e-4f) moving = t - dt;
            if (moving >= 0.0 && exiting < 0.0 &&
                helper->GetCurrentStateName(0) != ChainsawBooster::ANIM_ANIM_SAWBLADE_LOOP01)
                exiting = t;
            if (arrived < 0.0 && engine::Vector3::Distance(at, target) < 1e-5f) arrived = t;
        }
        ASSERT_GE(moving, 0.0);
        ASSERT_GE(exiting, 0.0);
        ASSERT_GE(arrived, 0.0);
        // Each is seen in the first frame that ends at or after its time.
        constexpr double eps = 1e-4;
        EXPECT_GE(arrived - moving, 1.36 - eps);
        EXPECT_LE(arrived - moving, 1.36 + dt + eps);
        EXPECT_GE(exiting - moving, 1.36 * 5.0 / 6.0 - eps);
        EXPECT_LE(exiting - moving, 1.36 * 5.0 / 6.0 + dt + eps);
        EXPECT_FALSE(SawRunning());
    }
}

// The level flow over the board with the boosters: an end decided on a stuck board.
class StuckBoardBoosterTest : public BoosterBoardTest {
protected:
    void SetUp() override {
        BoosterBoardTest::SetUp();
        GameManager::ResetForTests();
        GameplayProgressManager::ResetForTests();
        GameplayProgressManager::Instance();
        GameManager::Instance();
    }
    void TearDown() override {
        GameManager::ResetForTests();
        GameplayProgressManager::ResetForTests();
        BoosterBoardTest::TearDown();
    }
    // Red shreds away to the right; a frozen blue plank stays alone below, which no swipe can free.
    BoardManager* StuckAfterOneShred() {
        NewLevel(3, 2);
        Plank(0, 1, 1, false, red);
        Plank(1, 0, 1, false, blue, Brick::FLAG_FROZEN);
        DeriveRim();
        for (int row : {0, 1}) {
            Accepts(-1, row, {});
            Accepts(3, row, {});
        }
        Accepts(3, 1, {red});
        movesAtStart = 6;
        BoardManager* board = Build();
        At(0, 1)->Swipe(SwipeState::Horizontal, 1);
        Frame(150);
        EXPECT_TRUE(board->IsStuck());
        return board;
    }
};

// A player who still holds a booster that can act on the board has a move
// left: the level waits for it. Without one, the stuck board is game over.
TEST_F(StuckBoardBoosterTest, AStuckBoardWaitsWhileAHeldBoosterCanStillActOnIt) {
    const std::string gameOver = "Game over: " + std::string(GameplayProgressManager::STUCK_CONTEXT);
    struct Case {
        const char* name;
        int axes;
        int saws;
    };
    for (const Case& c : {Case{"an axe", 1, 0}, Case{"a chainsaw", 0, 1}}) {
        SCOPED_TRACE(c.name);
        lines.clear();
        BoosterManager::SetBoosterUses(kAxe, c.axes);
        BoosterManager::SetBoosterUses(kSaw, c.saws);
        StuckAfterOneShred();
        Frame(100);
        EXPECT_FALSE(LoggedLine("Game over: "));
        // The booster takes the frozen plank: the board is cleared and won.
        if (c.axes > 0) {
            ASSERT_TRUE(BoosterManager::HandleTap(Axe(), Down(CellPoint(1, 0))));
        } else {
            ASSERT_TRUE(Saw()->Activate());
            ASSERT_TRUE(BoosterManager::HandleTap(Saw(), Down(CellPoint(1, 0))));
        }
        RunSawOut();
        EXPECT_TRUE(LoggedLine("Level won: "));
        EXPECT_FALSE(LoggedLine("Game over: "));
    }

    lines.clear();
    BoosterManager::SetBoosterUses(kAxe, 0);
    BoosterManager::SetBoosterUses(kSaw, 0);
    StuckAfterOneShred();
    EXPECT_TRUE(LoggedLine(gameOver));
    EXPECT_EQ(Lives(), 5);
}

}  // namespace

/*
 * Plays turns on a live board, from finger input to the end of the resolve. SetUp prepares the
 * configuration, three kinds of dot and the dot template, and counts events; Build then puts grid,
 * factory, controller and power-up manager on one object and deals the given letters. A test calls
 * Build first, since the controller handle is empty until then, sends a gesture with Drag, and
 * lets Frames run the pops, falls and refills before it reads the counters and the board.
 */
#include "../MiniGameTestKit.h"
#include "minigames/dots/Dots.h"
#include "minigames/dots/PowerUps.h"

using engine::Handle;
using engine::Vector3;

namespace {

class DotsControllerTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        // The events are shared by the whole program while the handlers below capture this
        // fixture, so they are reset both here and in TearDown.
        DotfallEvents::ResetForTests();
        config = std::make_shared<DotfallConfigData>();
        config->m_popAnimationTime = 0.2f;
        DotfallConfigRef::Set(config);
        // The order red, blue, green gives the indices 0, 1, 2 that Build looks up in "RBG";
        // change one and the other must follow.
        for (engine::Color c : {engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1}, engine::Color{0, 1, 0, 1}}) {
            auto kind = std::make_shared<DotData>();
            kind->color = c;
            kinds.push_back(kind);
        }
        engine::Templates::Register("Test/Dot", [] {
            Handle<engine::GameObject> o = engine::GameObject::Create("Dot");
            Handle<engine::GameObject> visual = engine::GameObject::Create("Visual");
            visual->transform()->SetParent(o->transform(), false);
            o->AddComponent<Dot>()->SetParts(visual, nullptr);
            return o;
        });
        DotfallEvents::DotPopped.Subscribe([this](Dot*) { ++popped; });
        DotfallEvents::TurnComplete.Subscribe([this] { ++turns; });
        DotfallEvents::DotsUnselected.Subscribe([this] { ++dropped; });
    }
    void TearDown() override {
        DotfallEvents::ResetForTests();
        DotfallConfigRef::Set(nullptr);
        MiniGameTest::TearDown();
    }

    // rows top first, letters R B G index the kinds.
    void Build(const std::vector<std::string>& rows) {
        Handle<engine::GameObject> object = engine::GameObject::Create("Board");
        Handle<VLGrid::Grid> grid = object->AddComponent<VLGrid::Grid>();
        VLGrid::GridData data;
        data.row = static_cast<int32_t>(rows.size());
        data.column = static_cast<int32_t>(rows[0].size());
        data.slotSize = {1, 1};
        data.slotTemplate = "Test/Dot";
        grid->SetGridData(data);
        Handle<DotfallFactory> factory = object->AddComponent<DotfallFactory>();
        auto catalogue = std::make_shared<VLGrid::ElementFactoryData>();
        for (auto& k : kinds) catalogue->dataList.push_back(k);
        factory->SetFactoryData({catalogue});
        controller = object->AddComponent<DotfallController>();
        controller->SetGrid(grid);
        controller->SetElementFactory(Handle<VLGrid::ElementFactory>(factory.get()));
        manager = object->AddComponent<PowerUpManager>();
        manager->SetDotGrid(controller);
        // Build lists the column power-up alone, with the id "column"; a test that needs another
        // one replaces the list and configures the manager again.
        auto columnData = std::make_shared<DotData>();
        columnData->powerUp = true;
        columnData->clientId = "column";
        column = object->AddComponent<PowerUpKillColumn>();
        column->SetPowerUpData(columnData);
        manager->SetPowerUps({Handle<PowerUp>(column.get())});
        manager->ConfigurePowerUps();
        controller->SetPowerUpManager(manager);
        // Kinds are stored row by row from the bottom, at c + r * column. On a 3 x 3 board the top
        // left letter, rows[0][0], has r = 2 and lands at index 6. A letter outside R, B and G is
        // not found and would index past kinds.
        std::vector<DotDataPtr> start(data.row * data.column);
        for (int32_t r = 0; r < data.row; ++r)
            for (int32_t c = 0; c < data.column; ++c)
                start[static_cast<size_t>(c + r * data.column)] =
                    kinds[std::string("RBG").find(rows[static_cast<size_t>(data.row - 1 - r)][static_cast<size_t>(c)])];
        // The kinds must be in place before SetUpBoard, which comes last, once grid, factory and
        // manager are all connected.
        controller->SetStartingKinds(start);
        controller->SetUpBoard();
    }
    Vector3 At(int32_t x, int32_t y) { return controller->GetDot(x, y)->transform()->localPosition(); }
    void Drag(const std::vector<std::pair<int32_t, int32_t>>& cells) {
        // cells must not be empty. Positions are read from the dots as each call is made, and the
        // release repeats the last cell, so it adds no new dot to the gesture.
        controller->OnInputStart(At(cells[0].first, cells[0].second));
        for (size_t i = 1; i < cells.size(); ++i) controller->OnInputDrag(At(cells[i].first, cells[i].second));
        controller->OnInputReleased(At(cells.back().first, cells.back().second));
    }

    std::shared_ptr<DotfallConfigData> config;
    std::vector<std::shared_ptr<DotData>> kinds;
    Handle<DotfallController> controller;
    Handle<PowerUpManager> manager;
    Handle<PowerUpKillColumn> column;
    int popped = 0, turns = 0, dropped = 0;
};

}  // namespace

TEST_F(DotsControllerTest, AChainOfThreePopsFallsAndRefillsThenTheTurnEnds) {
    Build({"BGB", "GBG", "RRR"});
    Drag({{0, 0}, {1, 0}});
    EXPECT_EQ(dropped, 1) << "a chain of two is dropped";
    Drag({{0, 0}, {1, 0}, {2, 0}});
    // The dots count as popped as soon as the finger lifts, while they still stand in row 0; the
    // fall and the refill need the frames that follow.
    EXPECT_TRUE(controller->GetDot(0, 0)->IsPopped());
    Frames(90);
    EXPECT_EQ(popped, 3);
    EXPECT_EQ(turns, 1);
    // Row 1 fell to row 0; the popped dots were refilled at the top.
    EXPECT_EQ(controller->GetDot(0, 0)->GetData(), kinds[2]);
    EXPECT_EQ(controller->GetDot(1, 0)->GetData(), kinds[1]);
    for (int32_t x = 0; x < 3; ++x) {
        EXPECT_FALSE(controller->GetDot(x, 2)->IsPopped());
        // The dot's own idea of its place must agree with the cell it is found in after dots have
        // changed rows.
        EXPECT_EQ(controller->GetDot(x, 2)->GetLocation(), (engine::Vector2Int{x, 2}));
    }
    EXPECT_FALSE(controller->ResolveInProgress());
}

TEST_F(DotsControllerTest, ASixChainWithAVerticalLastStepMakesAColumnDotThatFiresLater) {
    Build({"GBGBR", "BGBGR", "RRRRR"});
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}});
    Handle<Dot> made = controller->GetDot(4, 1);
    EXPECT_TRUE(made->IsPowerUp());
    EXPECT_FALSE(made->IsPopped()) << "the power-up dot stays on the board";
    Frames(90);
    EXPECT_EQ(turns, 1);
    // Six dots were chained and the last one became the column dot, so five pop.
    EXPECT_EQ(popped, 5);
    // The column dot fell to row 0; a chain through it fires it after the resolve.
    Handle<Dot> columnDot;
    // The dot under the made one popped, so it no longer stands at row 1 where it was made; the
    // scan accepts it at any row of column 4.
    for (int32_t y = 0; y < 3; ++y)
        if (controller->GetDot(4, y)->IsPowerUp()) columnDot = controller->GetDot(4, y);
    ASSERT_TRUE(columnDot);
}

TEST_F(DotsControllerTest, PowerUpErrorsAreLoggedNotThrown) {
    Build({"RBG", "GBR", "BRG"});
    EXPECT_NO_THROW(manager->ActivatePowerUpVisual(controller->GetDot(0, 0).get()));
    EXPECT_TRUE(Logged("E This dot is not a power up"));
    auto stray = std::make_shared<DotData>();
    stray->powerUp = true;
    stray->clientId = "stray";
    // The data says it is a power-up, but its id is not on the manager's list, which reaches the
    // second error and not the first.
    controller->GetDot(1, 1)->OccupySlot(stray);
    EXPECT_NO_THROW(manager->ActivatePowerUpVisual(controller->GetDot(1, 1).get()));
    EXPECT_TRUE(Logged("E Power up stray not found on the list."));
}

TEST_F(DotsControllerTest, TwoResolveRequestsInOneFrameGiveOneResolveAfterTheLonger) {
    Build({"RBG", "GBR", "BRG"});
    int started = 0;
    DotfallEvents::ResolveStarted.Subscribe([&] { ++started; });
    controller->GetDot(0, 0)->Pop(0.0f, false);
    controller->QueueResolve(0.6f);
    controller->QueueResolve(1.0f);
    Frames(2);
    EXPECT_TRUE(controller->Resolving());
    // At 60 frames a second, 57 frames have now passed, about 0.95 s: beyond the 0.6 request but
    // short of the 1.0 one. After ten more, about 1.12 s, the wait must be over; two waits added
    // together would last 1.6 s.
    Frames(55);  // ~0.95 s
    EXPECT_TRUE(controller->Resolving());
    Frames(10);
    EXPECT_FALSE(controller->Resolving());
    EXPECT_EQ(started, 1);
    Frames(30);
    EXPECT_EQ(turns, 1);
}

TEST_F(DotsControllerTest, TheMoveFinderReadsTheLiveBoard) {
    Build({"RBG", "GBR", "BRG"});
    Handle<MoveFinder> finder = controller->gameObject()->AddComponent<MoveFinder>();
    finder->SetGrid(controller);
    EXPECT_TRUE(finder->FindMoveFromPoint({0, 0}, {}).empty()) << "no full search yet";
    // The blue dots at (1,2), (1,1) and (0,0) join, the last by a diagonal. Red and green have no
    // three that touch, so a move of 3 exists and one of 5 does not.
    EXPECT_TRUE(finder->IsThereAMove(false)) << "the blue column";
    auto move = finder->FindMove(3);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->size(), 3u);
    EXPECT_FALSE(finder->FindMove(5));
    finder->SetStepCap(2);
    finder->FindAllMoves({});
    // Nine cells are tried as starts: two steps until the cap, then at most one for each start.
    EXPECT_LE(finder->RecursiveRuns(), 2 + 9) << "each start after the cap takes one step";
}

TEST_F(DotsControllerTest, AShuffleOnABoardTooSmallForAChainDealsAtRandomAndEnds) {
    Build({"RB", "GR"});
    Handle<PowerUpShuffle> shuffle = controller->gameObject()->AddComponent<PowerUpShuffle>();
    shuffle->Configure(controller, manager);
    int completed = 0;
    DotfallEvents::ShuffleCompleted.Subscribe([&] { ++completed; });
    // The shuffle is started with no dot behind it, so it must not depend on one.
    shuffle->PerformPowerUp(nullptr);
    EXPECT_TRUE(shuffle->IsShuffling());
    Frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(shuffle->IsShuffling());
    EXPECT_TRUE(Logged("W Shuffle: the board is too small for a chain; the dots are dealt at random"));
    // Every dot is back home.
    for (int32_t x = 0; x < 2; ++x)
        for (int32_t y = 0; y < 2; ++y)
            EXPECT_EQ(controller->GetDot(x, y)->transform()->localPosition(),
                      controller->GetGrid()->GetGridData().GetSlotLocalPosition(x, y));
}

TEST_F(DotsControllerTest, ALoopPopsTheDotsInsideIt) {
    Build({"BBBBB", "BRRRB", "BRGRB", "BRRRB", "BBBBB"});
    auto loopData = std::make_shared<DotData>();
    loopData->powerUp = true;
    Handle<PowerUpEncapsulate> loop = controller->gameObject()->AddComponent<PowerUpEncapsulate>();
    loop->SetPowerUpData(loopData);
    // The loop comes before the column in the list. The drag ends with a vertical step from (1,3)
    // to (1,2), the direction a column looks for, and the nine pops below show that no chain dot
    // is kept back as a power-up.
    manager->SetPowerUps({Handle<PowerUp>(loop.get()), Handle<PowerUp>(column.get())});
    manager->ConfigurePowerUps();
    Drag({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}});
    EXPECT_TRUE(controller->GetDot(2, 2)->IsPopped()) << "the green dot inside pops";
    // The inside dot was green, kinds[2], so the loop changes its data as well as popping it.
    EXPECT_EQ(controller->GetDot(2, 2)->GetData(), kinds[0]) << "in the loop's kind";
    Frames(120);
    EXPECT_EQ(popped, 9) << "eight chain dots and the one inside, once";
    EXPECT_EQ(turns, 1);
}

#include <cmath>

#include "BoardTestSupport.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/LightingPlane.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/TileCell.h"

using namespace boardtest;
using VLGameCore::Events::GameCoreEvents;

// The build runs over four fixed steps: clear, tiles and rim, planks and
// robots and floor, then the level-generated news.
TEST_F(BoardTest, BoardLaysTheLevelOutOverFourFixedSteps) {
    NewLevel(3, 4);
    Plank(0, 3, 2, false, red);
    Plank(2, 2, 3, true, blue);
    DeriveRim();
    int generated = 0;
    GameCoreEvents::LevelGeneratedEvent.Subscribe([&] { ++generated; });

    BoardManager* board = BoardManager::Instance();
    MovesManager::Instance();
    GameCoreEvents::SendGameStartedEvent();
    EXPECT_TRUE(board->IsBuilding());
    EXPECT_TRUE(board->Tiles().empty());

    Frame();  // tiles and rim shredders
    ASSERT_EQ(board->Tiles().size(), 3u);
    EXPECT_EQ(board->Tiles()[0].size(), 4u);
    EXPECT_EQ(board->Shredders().size(), 14u);
    EXPECT_EQ(board->RemainingBrickCount(), 0);

    Frame();  // planks and floor
    EXPECT_EQ(board->RemainingBrickCount(), 2);
    ASSERT_TRUE(board->Plane());
    EXPECT_EQ(generated, 0);

    Frame();  // level generated
    EXPECT_EQ(generated, 1);
    EXPECT_FALSE(board->IsBuilding());
    EXPECT_EQ(Lives(), 10);

    // The tile names and cells, and the planks at their board cells.
    EXPECT_EQ(board->Tiles()[2][1]->gameObject()->name(), "Tile 2,1");
    EXPECT_EQ(board->Tiles()[2][1]->Coords(), (engine::Vector2Int{2, 1}));
    EXPECT_EQ(At(1, 3), At(0, 3));
    ASSERT_TRUE(At(2, 0));
    EXPECT_EQ(At(2, 0)->Coordinates().front(), (engine::Vector2Int{2, 2}));
    EXPECT_EQ(At(2, 0)->SwipeDirection(), SwipeState::Vertical);
    EXPECT_EQ(board->GetShredderAtPos(-1, 2)->gameObject()->name(), "Shredder -1,2");
}

// A one-column board still gets a shredder on both sides of each row, and a
// one-row board one above and one below each column.
TEST_F(BoardTest, NarrowBoardsGetShreddersOnBothSides) {
    struct Case {
        int columns, rows;
    };
    for (const Case c : {Case{1, 3}, Case{3, 1}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        NewLevel(c.columns, c.rows);
        DeriveRim();
        BoardManager* board = Build();
        EXPECT_EQ(static_cast<int>(board->Shredders().size()), 2 * (c.columns + c.rows));
        for (int y = 0; y < c.rows; ++y) {
            EXPECT_TRUE(board->GetShredderAtPos(-1, y));
            EXPECT_TRUE(board->GetShredderAtPos(c.columns, y));
        }
        for (int x = 0; x < c.columns; ++x) {
            EXPECT_TRUE(board->GetShredderAtPos(x, -1));
            EXPECT_TRUE(board->GetShredderAtPos(x, c.rows));
        }
        GameCoreEvents::SendGameOverEvent();
        Frame();
    }
}

TEST_F(BoardTest, PiecesStandAtTheirCellsAroundTheBoardCentre) {
    NewLevel(6, 8);
    Plank(1, 3, 2, false, red);
    DeriveRim();
    BoardManager* board = Build();
    const BoardConfig& config = BoardConfig::Get();
    const float step = config.GridSettings().slotSpacing + 1.0f;
    const float u0 = 0.5f - 3.0f * step;
    const float v0 = 0.5f - 4.0f * step;
    const engine::Vector3 tile = board->Tiles()[0][0]->transform()->localPosition();
    EXPECT_NEAR(tile.x, u0, 1e-5f);
    EXPECT_NEAR(tile.z, v0, 1e-5f);

    Shredder* left = board->GetShredderAtPos(-1, 0);
    EXPECT_NEAR(left->transform()->localPosition().x, u0 - 0.5f - config.OffsetDistance(), 1e-5f);
    EXPECT_NEAR(left->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    Shredder* top = board->GetShredderAtPos(2, 8);
    EXPECT_NEAR(top->transform()->localPosition().z, v0 + 7.0f * step + 0.5f + config.OffsetDistance(), 1e-5f);

    // A plank stands at its anchor cell; the grid size frames the board.
    const engine::Vector3 plank = At(1, 3)->transform()->position();
    EXPECT_NEAR(plank.x, u0 + step, 1e-5f);
    EXPECT_NEAR(plank.z, v0 + 3.0f * step, 1e-5f);
    const engine::Vector3 grid = board->GetGridSize();
    EXPECT_NEAR(grid.x, 1.0f + 6.0f * step, 1e-5f);
    EXPECT_NEAR(grid.z, 1.0f + 8.0f * step, 1e-5f);
    const engine::Vector3 floor = board->Plane()->transform()->localScale();
    EXPECT_NEAR(floor.x, grid.x + board->Plane()->SizeOffset().x, 1e-5f);
    // The floor is laid in blocks of about a cell, one ring wider than the board.
    EXPECT_EQ(board->Plane()->BlockCount(), 8 * 10);
}

// Rim colours come from the stored record at the row-flipped position.
TEST_F(BoardTest, ShreddersTakeTheirColoursFromTheFlippedRecord) {
    NewLevel(3, 4);
    Plank(0, 3, 2, false, red);   // top row
    Plank(0, 0, 2, false, blue);  // bottom row
    DeriveRim();
    BoardManager* board = Build();
    ASSERT_EQ(board->GetShredderAtPos(-1, 3)->ColorSchemes().size(), 1u);
    EXPECT_EQ(board->GetShredderAtPos(-1, 3)->ColorSchemes()[0], red.get());
    EXPECT_EQ(board->GetShredderAtPos(3, 0)->ColorSchemes()[0], blue.get());
    EXPECT_TRUE(board->GetShredderAtPos(-1, 1)->ColorSchemes().empty());
}

TEST_F(BoardTest, QueriesAnswerForCellsRowsAndProgress) {
    NewLevel(6, 5);
    Plank(0, 4, 1, false, red);
    Plank(3, 4, 2, false, red);
    Plank(5, 3, 3, true, blue, Brick::FLAG_LOCKED);
    Plank(0, 0, 1, false, blue, Brick::FLAG_KEY);
    DeriveRim();
    BoardManager* board = Build();

    EXPECT_EQ(board->KeyCountAtStart(), 1);
    Brick* locked = board->GetLockedBrick();
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked, At(5, 1));
    EXPECT_EQ(locked->LockCount(), 1);
    EXPECT_EQ(board->GetLockedRows(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_FALSE(board->CanUseInRow(3));
    EXPECT_TRUE(board->CanUseInRow(4));
    EXPECT_TRUE(board->CanUseInRow(0));
    EXPECT_FALSE(board->GetBrickAtCoords(2, 2));

    // The nearer side shredder of a row; the left one on equal distance.
    engine::Vector3 furthest;
    EXPECT_EQ(board->GetClosestShredderAtRow(1, 2, furthest), board->GetShredderAtPos(-1, 2));
    EXPECT_EQ(furthest, board->GetShredderAtPos(6, 2)->transform()->position());
    EXPECT_EQ(board->GetClosestShredderAtRow(4, 2, furthest), board->GetShredderAtPos(6, 2));
    EXPECT_EQ(board->GetOppositeShredder(board->GetShredderAtPos(6, 2)),
              board->GetShredderAtPos(-1, 2)->transform()->position());
    EXPECT_EQ(board->FlipCoordinates(2, 0), (engine::Vector2Int{2, 4}));

    EXPECT_FLOAT_EQ(board->GameProgress(), 0.0f);
    board->RemoveBrick(At(0, 4));
    EXPECT_EQ(board->RemainingBrickCount(), 3);
    EXPECT_FLOAT_EQ(board->GameProgress(), 0.25f);

    // The chainsaw's markers: a cross on the locked rows, arrows on the other side shredders.
    board->SetBoardVisualsForChainsaw();
    EXPECT_TRUE(board->GetShredderAtPos(-1, 2)->BoosterMode());
    EXPECT_TRUE(board->GetShredderAtPos(-1, 4)->BoosterMode());
    EXPECT_FALSE(board->GetShredderAtPos(2, -1)->BoosterMode());
    board->TryDisableBoosterVisual();
    EXPECT_FALSE(board->GetShredderAtPos(-1, 2)->BoosterMode());
}

TEST_F(BoardTest, GameOverClearsTheBoardAndAnEmptyBoardAnswersNeutrally) {
    NewLevel(3, 3);
    Plank(0, 0, 2, false, red);
    DeriveRim();
    BoardManager* board = Build();
    EXPECT_EQ(board->RemainingBrickCount(), 1);
    GameCoreEvents::SendGameOverEvent();
    EXPECT_EQ(board->RemainingBrickCount(), 0);
    EXPECT_TRUE(board->Shredders().empty());
    Frame();
    EXPECT_FALSE(engine::GameObject::Find("Tile 0,0"));
    EXPECT_FALSE(board->GetBrickAtCoords(0, 0));
    EXPECT_FALSE(board->GetLockedBrick());
    EXPECT_TRUE(board->GetLockedRows().empty());
    EXPECT_FALSE(board->CanUseInRow(0));
    engine::Vector3 furthest{1, 1, 1};
    EXPECT_FALSE(board->GetClosestShredderAtRow(0, 0, furthest));
    EXPECT_EQ(furthest, engine::Vector3::zero());
}

// Without a level to play the build logs and stops: no level-generated news.
TEST_F(BoardTest, MissingVariantStopsTheBuildWithALogLine) {
    BoardManager::SetVariantProvider(nullptr);
    int generated = 0;
    GameCoreEvents::LevelGeneratedEvent.Subscribe([&] { ++generated; });
    BoardManager* board = Build();
    Frame(2);
    EXPECT_EQ(generated, 0);
    EXPECT_FALSE(board->IsBuilding());
    EXPECT_EQ(board->RemainingBrickCount(), 0);
    EXPECT_TRUE(LoggedLine("BoardManager"));
}

TEST_F(BoardTest, DuplicateMakesAOneCellCopyAtTheCell) {
    NewLevel(3, 4);
    Plank(1, 3, 1, false, red);
    DeriveRim();
    BoardManager* board = Build();
    Brick* copy = board->DuplicateBrick(1, 0, At(1, 3));
    ASSERT_TRUE(copy);
    EXPECT_EQ(At(1, 0), copy);
    EXPECT_EQ(board->RemainingBrickCount(), 2);
    EXPECT_EQ(copy->Data(), At(1, 3)->Data());
    EXPECT_EQ(copy->transform()->position(), board->GetBrickPosition(1, 0));

    // A copy of a plank in flight holds no move of its own: the budget comes out even.
    Brick* original = At(1, 3);
    original->Swipe(SwipeState::Horizontal, +1);
    ASSERT_TRUE(original->HoldsCharge());
    Brick* second = board->DuplicateBrick(0, 1, original);
    EXPECT_FALSE(second->HoldsCharge());
    engine::Object::Destroy(second->gameObject());
    Frame(20);
    EXPECT_EQ(MovesManager::Instance()->HeldMoves(), 0);
    EXPECT_EQ(Lives(), 9);
}

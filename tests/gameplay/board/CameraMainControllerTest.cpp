#include <algorithm>
#include <cmath>
#include <utility>

#include "BoardTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/board/Shredder.h"
#include "engine/render/WorldRenderer.h"
#include "engine/runtime/Screen.h"

using namespace boardtest;

TEST(CameraFit, FieldOfViewFitsTheWidthOnTheScreensAspect) {
    // A board 10 units wide seen from 20 units on a 9:16 portrait screen.
    EXPECT_NEAR(CameraMainController::FitFieldOfView(10.0f, 0.5625f, 20.0f), 47.9f, 0.05f);
    EXPECT_GT(CameraMainController::FitFieldOfView(12.0f, 0.5625f, 20.0f),
              CameraMainController::FitFieldOfView(10.0f, 0.5625f, 20.0f));
}

// One frame after the level-generated news the camera's field of view frames
// the whole board; the camera itself does not move.
TEST_F(BoardTest, CameraFitsTheBoardOnceTheLevelIsLaidOut) {
    auto cameraObject = CameraMainController::CreateBoardCamera(20.0f);
    auto camera = cameraObject->GetComponent<engine::Camera>();
    camera->SetAspect(0.5625f);
    auto controller = cameraObject->GetComponent<CameraMainController>();
    ASSERT_EQ(engine::Camera::main(), camera);
    // Rows grow up the screen, columns to the right.
    EXPECT_GT(camera->WorldToScreenPoint({0.0f, 0.0f, 1.0f}).y, camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}).y);
    EXPECT_GT(camera->WorldToScreenPoint({1.0f, 0.0f, 0.0f}).x, camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}).x);
    Frame();  // its first frame: subscribed

    NewLevel(6, 8);
    Plank(0, 0, 3, false, red);
    DeriveRim();
    Build();
    Frame();
    const engine::Bounds& bounds = controller->MeasuredBounds();
    const float width = 2.0f * bounds.extents.x;
    const float distance = (engine::Vector3{0.0f, 20.0f, 0.0f} - bounds.center).magnitude();
    EXPECT_GT(width, 6.0f * 1.0f);
    // At least as wide a view as the board's width needs; every corner of the
    // board's box inside the screen, the tightest side at its edge.
    EXPECT_GE(camera->fieldOfView(), CameraMainController::FitFieldOfView(width, 0.5625f, distance) - 1e-3f);
    float widest = 0.0f;
    for (int c = 0; c < 8; ++c) {
        const engine::Vector3 lo = bounds.min(), hi = bounds.max();
        const engine::Vector3 v =
            camera->WorldToViewportPoint({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
        for (float f : {v.x, v.y}) {
            EXPECT_GE(f, 0.0f);
            EXPECT_LE(f, 1.0f);
            widest = std::max(widest, std::fabs(f - 0.5f));
        }
    }
    EXPECT_GT(widest, 0.47f) << "the board fills the screen up to the margin";
    EXPECT_EQ(cameraObject->transform()->position(), (engine::Vector3{0.0f, 20.0f, 0.0f}));

    // The rim shredders lie inside the fitted width.
    const engine::Vector3 left = BoardManager::Instance()->GetShredderAtPos(-1, 0)->transform()->position();
    EXPECT_LT(bounds.min().x, left.x);
    // Every corner of the board shows on screen.
    for (engine::Vector3 corner : {bounds.min(), bounds.max()}) {
        const engine::Vector3 viewport = camera->WorldToViewportPoint({corner.x, 0.0f, 0.0f});
        EXPECT_GE(viewport.x, -0.01f);
        EXPECT_LE(viewport.x, 1.01f);
    }
}

// The board keeps to the area the HUD leaves, and fits again when the screen
// changes size, back to the same view at the same size.
TEST_F(BoardTest, CameraRefitsToTheFreeAreaAndToEveryScreenSize) {
    engine::Screen::SetSize(414, 736);
    auto cameraObject = CameraMainController::CreateBoardCamera();
    auto camera = cameraObject->GetComponent<engine::Camera>();
    Frame();
    NewLevel(7, 10);
    Plank(0, 0, 3, false, red);
    DeriveRim();
    Build();
    Frame();
    const float first = camera->fieldOfView();
    auto inside = [&](engine::Rect area) {
        const engine::Bounds& b = cameraObject->GetComponent<CameraMainController>()->MeasuredBounds();
        for (int c = 0; c < 8; ++c) {
            const engine::Vector3 lo = b.min(), hi = b.max();
            const engine::Vector3 v =
                camera->WorldToViewportPoint({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
            if (v.x < area.xMin() - 1e-4f || v.x > area.xMax() + 1e-4f || v.y < area.yMin() - 1e-4f ||
                v.y > area.yMax() + 1e-4f)
                return false;
        }
        return true;
    };
    for (auto [w, h] : {std::pair{1280, 800}, std::pair{900, 600}, std::pair{320, 560}}) {
        engine::Screen::SetSize(w, h);
        Frame();
        EXPECT_TRUE(inside({0.0f, 0.0f, 1.0f, 1.0f})) << w << "x" << h;
    }
    // The HUD takes a band at the top and one at the bottom.
    const engine::Rect band = engine::Rect::MinMaxRect(0.0f, 0.2f, 1.0f, 0.85f);
    CameraMainController::SetBoardViewport(band);
    Frame();
    EXPECT_TRUE(inside(band));
    CameraMainController::ResetBoardViewport();
    engine::Screen::SetSize(414, 736);
    Frame();
    EXPECT_NEAR(camera->fieldOfView(), first, 1e-3f);
    engine::Screen::Reset();
}

TEST_F(BoardTest, BudgetIsSetFromTheLevelAndNeverBelowZero) {
    NewLevel(3, 3);
    Plank(0, 0, 1, false, red);
    DeriveRim();
    movesAtStart = 7;
    Build();
    EXPECT_EQ(Lives(), 7);
    EXPECT_EQ(movesSeen.back(), 7);
    MovesManager::Instance()->SetCurrentLives(-3);
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(movesSeen.back(), 0);
    MovesManager::Instance()->Charge();
    EXPECT_EQ(Lives(), 0);

    VLGameCore::Events::GameCoreEvents::SendGameOverEvent();
    movesAtStart = -4;
    Build();
    EXPECT_EQ(Lives(), 0);
}

// Through the fitted board camera the world pass draws every tile and plank,
// all of them on screen.
TEST_F(BoardTest, FittedCameraShowsTheWholeBoard) {
    auto cameraObject = CameraMainController::CreateBoardCamera();
    Frame();
    NewLevel(6, 9);
    Plank(0, 8, 3, false, red);
    Plank(5, 8, 3, true, blue, Brick::FLAG_FROZEN);
    Plank(2, 0, 2, false, blue, Brick::FLAG_GOLDEN);
    DeriveRim();
    Build();
    Frame();
    engine::render::DisplayList list;
    engine::render::WorldRenderer::Draw(list);
    int tiles = 0, planks = 0, floors = 0;
    for (const auto& command : list.commands) {
        if (command.source.rfind("Tile ", 0) == 0) {
            ++tiles;
        } else if (command.source == "Plank") {
            ++planks;
        } else if (command.source.rfind("Floor ", 0) == 0) {
            ++floors;
            continue;
        } else {
            continue;
        }
        EXPECT_GE(command.x, 0.0f) << command.source;
        EXPECT_GE(command.y, 0.0f) << command.source;
        EXPECT_LE(command.x + command.width, static_cast<float>(engine::Screen::width())) << command.source;
        EXPECT_LE(command.y + command.height, static_cast<float>(engine::Screen::height())) << command.source;
    }
    EXPECT_EQ(tiles, 54);
    EXPECT_EQ(planks, 3);
    EXPECT_EQ(floors, 8 * 11);
}

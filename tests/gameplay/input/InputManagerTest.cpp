/*
 * Feeds raw pointer events into a laid-out board and checks which swipes come out at the other
 * end. The fixture builds the input gate, the main camera and a six by six board with two planks;
 * a touch is then aimed by projecting a board cell to the screen, so the ray from the pointer
 * should meet that cell again. Swipes are observed through the captured log in lines, which is why
 * it is cleared before a new check. Frames have to run between pointer events for the input to be
 * processed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "core/facade/Umbrella.h"
#include "core/input/VLInputController.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Transform.h"
#include "gameplay/input/InputManager.h"
#include "meta/home/TabToolbarConfig.h"

namespace {

using boardtest::BoardTest;
using engine::Input;
using engine::PointerAction;
using engine::Vector2;

// Touches through the input gate and the camera ray, on a laid-out board.
class InputManagerTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        InputManager::ResetForTests();
        engine::Screen::SetSize(720, 1280);
        auto config = std::make_unique<TabToolbarConfig>();
        // The drags below are sized around these two values: 15 pixels stays under the threshold
        // of 20 and 40 passes it, while one frame per step keeps a drag quick and several frames
        // per step make it slow.
        config->swipeIgnoreThreshold = 20.0f;
        config->fastSwipeTime = 0.25f;
        TabToolbarConfig::SetInstance(std::move(config));

        gate = engine::GameObject::Create("Input")->AddComponent<ZUDiru::Input::VLInputController>();
        gate->Initialise({});
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr,
                                                 gate, nullptr, {});
        auto cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        const auto rotation = engine::Quaternion::Euler({72.0f, 0.0f, 0.0f});
        // Backing off 21 units along the rotated z axis keeps the view centred on the world
        // origin, whatever the tilt.
        cameraObject->transform()->SetPositionAndRotation(rotation * engine::Vector3{0.0f, 0.0f, -21.0f}, rotation);
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetFieldOfView(40.0f);

        NewLevel(6, 6);
        Plank(1, 3, 2, false, red);    // horizontal, cells (1,3) (2,3)
        Plank(4, 4, 2, true, blue);    // vertical, cells (4,4) (4,3)
        DeriveRim();
        // Created before Build so that the manager already exists when the board is set up. The
        // log is cleared last, so setup output can't count as a result.
        InputManager::Instance();
        Build();
        lines.clear();
    }
    void TearDown() override {
        InputManager::ResetForTests();
        TabToolbarConfig::ResetForTests();
        ZUDiru::Umbrella::ResetForTests();
        BoardTest::TearDown();
    }

    Vector2 ScreenOf(int column, int row) {
        const engine::Vector3 p = camera->WorldToScreenPoint(BoardManager::Instance()->GetBrickPosition(column, row));
        return {std::round(p.x), std::round(p.y)};  // whole pixels, like a pointer
    }

    // A touch: down at start, then one move per frame along the offsets, then up.
    void Drag(Vector2 start, const std::vector<Vector2>& offsets, int framesPerStep = 1) {
        // Offsets are measured from start, not from the previous move: {40, 2} followed by {60, 3}
        // travels 20 pixels in the second step.
        Input::FeedPointer(0, PointerAction::Down, start.x, start.y);
        Frame();
        for (const Vector2& o : offsets) {
            Input::FeedPointer(0, PointerAction::Move, start.x + o.x, start.y + o.y);
            Frame(framesPerStep);
        }
        // With no offsets the release lands on start, which makes the drag a plain tap.
        const Vector2 end = offsets.empty() ? start : Vector2{start.x + offsets.back().x, start.y + offsets.back().y};
        Input::FeedPointer(0, PointerAction::Up, end.x, end.y);
        Frame();
    }

    std::vector<std::string> Swipes() const {
        std::vector<std::string> found;
        for (const auto& line : lines) {
            // The marker is seven characters long, hence the 7 below; what remains is axis, sign
            // and plank position, such as "horizontal +1 at 1,3".
            const size_t at = line.find("Swipe: ");
            if (at != std::string::npos) found.push_back(line.substr(at + 7));
        }
        return found;
    }

    engine::Handle<ZUDiru::Input::VLInputController> gate;
    engine::Handle<engine::Camera> camera;
};

TEST_F(InputManagerTest, DragsBecomeOneSwipeWithAxisAndSign) {
    struct Case {
        const char* name;
        int column, row;
        std::vector<Vector2> offsets;
        int framesPerStep;
        std::vector<std::string> expected;
    };
    // The position in the expected text is the plank's own cell, not the touched one: touching 2,3
    // still reports 1,3, and touching 4,3 reports 4,4. The slow long drag ends at 380, past half
    // of the 720 pixel width, whereas the slow short one stops at 60.
    const Case cases[] = {
        {"quick flick right fires while moving", 1, 3, {{15, 0}, {40, 2}, {60, 3}, {90, 3}}, 1,
         {"horizontal +1 at 1,3"}},
        {"quick flick left", 2, 3, {{-30, 0}, {-60, 0}}, 1, {"horizontal -1 at 1,3"}},
        {"vertical plank flicked down", 4, 3, {{0, -30}, {0, -60}}, 1, {"vertical -1 at 4,4"}},
        {"slow short drag never fires", 1, 3, {{5, 0}, {10, 0}, {15, 0}, {40, 0}, {60, 0}}, 6, {}},
        {"slow drag fires past half the screen width", 1, 3, {{30, 0}, {200, 0}, {380, 0}}, 8,
         {"horizontal +1 at 1,3"}},
        {"axis kept once chosen", 4, 3, {{0, 30}, {80, 30}}, 1, {"vertical +1 at 4,4"}},
        {"diagonal chooses no axis", 1, 3, {{40, 40}, {80, 80}}, 1, {}},
        {"a touch on the floor does nothing", 0, 0, {{60, 0}, {120, 0}}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Every case starts from the level as laid out.
        BoardManager::Instance()->ClearBoard();
        // Brings the planks back after the clear; the 34 frames then let the board settle before
        // it is touched.
        VLGameCore::Events::GameCoreEvents::SendGameStartedEvent();
        Frame(4);
        Frame(30);
        lines.clear();
        Drag(ScreenOf(c.column, c.row), c.offsets, c.framesPerStep);
        EXPECT_EQ(Swipes(), c.expected);
        // Gives a launched plank time to finish its slide before the next case clears the board.
        Frame(30);
    }
}

TEST_F(InputManagerTest, NothingIsProcessedWithoutBudgetOrAfterTheGameEnds) {
    MovesManager::Instance()->SetCurrentLives(0);
    // The ignored drag leaves the plank at 1,3, so the same touch can be repeated below with lives
    // restored.
    Drag(ScreenOf(1, 3), {{30, 0}, {60, 0}});
    EXPECT_TRUE(Swipes().empty());

    MovesManager::Instance()->SetCurrentLives(3);  // a revive: swipes work again at once
    Drag(ScreenOf(1, 3), {{30, 0}, {60, 0}});
    EXPECT_EQ(Swipes().size(), 1u);
    Frame(30);

    lines.clear();
    VLGameCore::Events::GameCoreEvents::SendLevelCompletedEvent();
    EXPECT_FALSE(InputManager::Instance()->InputEnabled());
    // Uses the vertical plank, which has not been swiped yet, so an empty result comes from the
    // ended game and not from a missed touch.
    Drag(ScreenOf(4, 3), {{0, 30}, {0, 60}});
    EXPECT_TRUE(Swipes().empty());
}

TEST_F(InputManagerTest, AnArmedBoosterTakesTheTapInsteadOfSwipes) {
    int taps = 0;
    // The handler holds taps by reference, so it must not be called once this test body has
    // returned. Returning true accepts the tap.
    InputManager::SetBoosterTapHandler([&](BoosterData*, const engine::Ray&) {
        ++taps;
        return true;
    });
    auto* booster = reinterpret_cast<BoosterData*>(this);  // an opaque token for the armed booster
    GameplayEvents::SendBoosterPressed(booster, nullptr);
    Drag(ScreenOf(1, 3), {{30, 0}, {60, 0}});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(Swipes().empty());
    // Accepted: still armed until the booster reports itself used.
    Drag(ScreenOf(1, 3), {{30, 0}, {60, 0}});
    // The count stays at 1: after an accepted tap, a further touch reaches neither the handler nor
    // the swipes until the used event arrives.
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(Swipes().empty());
    GameplayEvents::SendBoosterUsed("hammer_booster");
    Drag(ScreenOf(1, 3), {{30, 0}, {60, 0}});
    EXPECT_EQ(Swipes().size(), 1u);
}

}  // namespace

/*
 * Checks the rim robot's path building, its timed back-and-forth patrol and the track line that
 * marks its path. Tests that need a robot put one on a bare GameObject and call Configure with two
 * way points, a function from cell to shredder position, a step delay of 1.0 and a step duration
 * of 0.2. Frames then advances time, and the tests read back the logical cell and the transform,
 * which differ while a step is under way. Refused paths show up in the captured log lines.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "gameplay/board/ShredderBlocker.h"
#include "tests/engine/runtime/EngineFixture.h"

using engine::Vector2Int;
using engine::Vector3;
using ZUDiru::Debugging::Debugger;

namespace {

class ShredderBlockerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        // The callback captures this fixture, so TearDown has to unsubscribe it before the fixture
        // is destroyed.
        m_token = Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Debugger::UnsubscribeLineSent(m_token);
        Debugger::ResetForTests();
        EngineTest::TearDown();
    }
    bool Said(const std::string& fragment) const {
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Rim shredders at every right-rim row of a 6-column board, one unit apart.
    static std::optional<Vector3> RightRim(Vector2Int cell) {
        // World z equals the row number, so expected positions read directly as rows: cell (6, 2)
        // gives (7, 0, 2). Outside column 6 or rows 0 to 7 the answer is nullopt, meaning there is
        // no shredder.
        if (cell.x != 6 || cell.y < 0 || cell.y > 7) return std::nullopt;
        return Vector3(7.0f, 0.0f, static_cast<float>(cell.y));
    }

    engine::Handle<ShredderBlocker> MakeRobot() {
        auto go = engine::GameObject::Create("Robot");
        return go->AddComponent<ShredderBlocker>();
    }

    std::vector<std::string> lines;
    uint64_t m_token = 0;
};

TEST_F(ShredderBlockerTest, PathRunsFromTheLowerEndOnEitherAxis) {
    struct Case {
        Vector2Int a, b;
        std::vector<Vector2Int> cells;
    };
    // Swapped ends must give the same ascending list, rim cells such as row -1 are valid, and
    // equal ends give one cell, not an empty path.
    const std::vector<Case> cases = {
        {{6, 5}, {6, 2}, {{6, 2}, {6, 3}, {6, 4}, {6, 5}}},
        {{6, 2}, {6, 5}, {{6, 2}, {6, 3}, {6, 4}, {6, 5}}},
        {{3, -1}, {1, -1}, {{1, -1}, {2, -1}, {3, -1}}},
        {{4, 8}, {4, 8}, {{4, 8}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ShredderBlocker::GetCoordinates(c.a, c.b), c.cells);
}

TEST_F(ShredderBlockerTest, MisalignedPointsLogInsteadOfThrowing) {
    auto robot = MakeRobot();
    EXPECT_TRUE(ShredderBlocker::GetCoordinates({-1, 2}, {3, -1}).empty());
    // Both x and y differ between the points, so there is no straight path. The robot must stay
    // idle, and the frames run afterwards check that an idle robot can still be updated.
    EXPECT_NO_THROW(robot->Configure({-1, 2}, {3, -1}, RightRim, 1.0f, 0.2f));
    EXPECT_TRUE(Said("Points must be aligned either horizontally or vertically."));
    EXPECT_FALSE(robot->IsPatrolling());
    Frames(120);
}

TEST_F(ShredderBlockerTest, PatrolsPingPongOneStepPerDelay) {
    auto robot = MakeRobot();
    robot->Configure({6, 5}, {6, 2}, RightRim, 1.0f, 0.2f);
    // It stands at the path's first cell whichever way point came first.
    EXPECT_EQ(robot->transform()->position(), Vector3(7.0f, 0.0f, 2.0f));
    // The first step ran at once: it already counts as standing at row 3.
    std::vector<int> rows = {robot->Coordinates().y};
    // Ten frames of 0.1 make one delay of 1.0, so each pass sees one more step. The rows climb to
    // 5, turn without repeating the end cell, fall to 2 and turn again.
    for (int i = 0; i < 6; ++i) {
        Frames(10, 0.1);
        rows.push_back(robot->Coordinates().y);
    }
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 5, 4, 3, 2, 3}));
}

TEST_F(ShredderBlockerTest, StepMovesToTheTargetShredderWithinItsDuration) {
    auto robot = MakeRobot();
    robot->Configure({6, 2}, {6, 5}, RightRim, 1.0f, 0.2f);
    // One frame of 0.1 is half the 0.2 duration, so the robot is halfway between rows 2 and 3. Two
    // more frames run past the end of the step, and it must rest at 3 without overshooting.
    Frames(1, 0.1);
    EXPECT_NEAR(robot->transform()->position().z, 2.5f, 1e-4f);
    Frames(2, 0.1);
    EXPECT_NEAR(robot->transform()->position().z, 3.0f, 1e-4f);
}

TEST_F(ShredderBlockerTest, OneCellPathStandsGuard) {
    auto robot = MakeRobot();
    robot->Configure({6, 4}, {6, 4}, RightRim, 1.0f, 0.2f);
    Frames(50, 0.1);
    EXPECT_EQ(robot->Coordinates(), Vector2Int(6, 4));
    EXPECT_EQ(robot->Index(), 0);
    EXPECT_EQ(robot->transform()->position(), Vector3(7.0f, 0.0f, 4.0f));
}

TEST_F(ShredderBlockerTest, PathCellWithoutShredderIsRefused) {
    auto robot = MakeRobot();
    // Row 7 has a shredder but rows 8 and 9 do not; a gap anywhere must refuse the whole path.
    robot->Configure({6, 7}, {6, 9}, RightRim, 1.0f, 0.2f);
    EXPECT_TRUE(Said("has no shredder"));
    EXPECT_FALSE(robot->IsPatrolling());
    Frames(30, 0.1);
}

// The track stays along the rim while the robot moves, keeping its own
// offset from the robot; its end posts mark the path's ends.
TEST_F(ShredderBlockerTest, TrackStaysFixedAlongTheRimWhileTheRobotMoves) {
    auto robot = MakeRobot();
    auto track = engine::GameObject::Create("Track");
    // As a child of the robot, the track would travel with it, so its local-space points and posts
    // must be corrected as the robot moves.
    track->transform()->SetParent(robot->transform(), false);
    track->transform()->SetLocalPosition({0.0f, 0.3f, 0.0f});
    auto line = track->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    std::vector<engine::Handle<engine::GameObject>> posts;
    for (int i = 0; i < 2; ++i) {
        posts.push_back(engine::GameObject::Create("Post"));
        posts.back()->transform()->SetParent(track->transform(), false);
    }
    robot->SetLineRenderer(line);
    robot->Configure({6, 1}, {6, 4}, RightRim, 1.0f, 0.2f);
    for (int step = 0; step < 3; ++step) {
        // The checks fall at about 0.7, 1.4 and 2.1 seconds. Steps begin at 0, 1 and 2, so the
        // first two find the robot at rest and the last finds it in mid-step.
        Frames(7, 0.1);
        std::vector<Vector3> world = line->WorldPositions();
        ASSERT_EQ(world.size(), 2u);
        EXPECT_NEAR(world[0].z, 1.0f, 1e-4f);
        EXPECT_NEAR(world[1].z, 4.0f, 1e-4f);
        EXPECT_NEAR(world[0].y, 0.3f, 1e-4f);
        EXPECT_NEAR(posts[0]->transform()->position().z, 1.0f, 1e-4f);
        EXPECT_NEAR(posts[1]->transform()->position().z, 4.0f, 1e-4f);
    }
    EXPECT_NE(robot->transform()->position().z, 1.0f);
}

}  // namespace

/*
 * Drives SceneHandler through engine frames and checks where it places the root of each loaded
 * scene, which scenario it lists the root under and what unloading removes. RegisterScenarioScene
 * stores builders for small scenes, the handler loads them by name, and the tests fetch the roots
 * again and compare their world start and end points. Placement depends on state the handler
 * carries from load to load (next position, next direction, last scenario start), so the order of
 * loads matters. Frames must be stepped after a load before its roots and callbacks can be
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/levels/SceneHandler.h"
#include "core/levels/SceneRoot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/engine/runtime/EngineFixture.h"

using engine::Handle;
using engine::SceneManager;
using engine::Vector3;
using VLLevels::SceneHandler;
using VLLevels::SceneRoot;
using ZUDiru::Debugging::Debugger;

namespace {

// The start and end are offsets from the object's position, not world points. The authored
// position is where the object stands until a handler moves it.
struct RootSpec {
    Vector3 start;
    Vector3 end;
    Vector3 endForward = Vector3::forward();
    Vector3 authoredPosition;
};

// Registers a scene whose one object carries a root with the given offsets
// (or no root at all), named after the scene.
void RegisterScenarioScene(const std::string& name, const RootSpec* spec) {
    // The builder runs later, when the scene is loaded, so it captures a copy. SetUp passes
    // pointers to its own locals, which are gone by then.
    RootSpec copy = spec ? *spec : RootSpec{};
    const bool withRoot = spec != nullptr;
    SceneManager::RegisterScene(name, [name, copy, withRoot] {
        Handle<engine::GameObject> object = engine::GameObject::Create(name + "Root");
        object->transform()->SetPosition(copy.authoredPosition);
        if (!withRoot) return;
        Handle<SceneRoot> root = object->AddComponent<SceneRoot>();
        root->SetStartPoint(copy.start);
        root->SetEndPoint(copy.end);
        root->SetEndPointForward(copy.endForward);
    });
}

// Gives an empty handle when the scene's object no longer exists, so it can also be called after
// an unload.
Handle<SceneRoot> RootOf(const std::string& scene) {
    Handle<engine::GameObject> object = engine::GameObject::Find(scene + "Root");
    return object ? object->GetComponent<SceneRoot>() : Handle<SceneRoot>();
}

// Plain addition is enough even for a turned root, because StartPoint and EndPoint turn with it: a
// River facing left ends 10 units along negative x from its start.
Vector3 WorldStart(const SceneRoot& root) { return root.transform()->position() + root.StartPoint(); }
Vector3 WorldEnd(const SceneRoot& root) { return root.transform()->position() + root.EndPoint(); }

bool Loaded(const std::string& scene) { return SceneManager::GetSceneByName(scene).isLoaded(); }

class SceneHandlerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        // The listener captures this fixture, which is why TearDown resets the Debugger as well.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        SceneHandler::ResetForTests();
        // Each root's end lies 10 units ahead of its start.
        const RootSpec straight{{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}, Vector3::forward(), {}};
        // The exit direction affects placement only while orientation is on; otherwise Bend is
        // laid out like a straight scene.
        const RootSpec turnsLeft{{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}, Vector3::left(), {}};
        RegisterScenarioScene("Meadow", &straight);
        RegisterScenarioScene("River", &straight);
        RegisterScenarioScene("Bend", &turnsLeft);
        RegisterScenarioScene("Sky", nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        SceneHandler::ResetForTests();
        Debugger::ResetForTests();
    }

    // Instance makes the handler if there is none, so a test that needs the handler to be absent
    // must not call this yet. Both settings are written on each call, also when the defaults are
    // used.
    static SceneHandler& Handler(Vector3 offset = Vector3::zero(), bool orientation = false) {
        SceneHandler* handler = SceneHandler::Instance();
        handler->SetSceneStartOffset(offset);
        handler->SetUseOrientation(orientation);
        return *handler;
    }

    std::vector<std::string> lines;
};

}  // namespace

TEST_F(SceneHandlerTest, ScenesOfAScenarioAreLaidEndToEnd) {
    const Vector3 offset{3.0f, 0.0f, 0.0f};
    SceneHandler& handler = Handler(offset);
    int loaded = 0;
    // The callback does not run inside this call. It comes with the next frame, and further frames
    // do not repeat it.
    handler.LoadScenario("forest", std::vector<std::string>{"Meadow", "River"}, [&loaded] { ++loaded; });
    EXPECT_EQ(loaded, 0);
    Frames(1);
    EXPECT_EQ(loaded, 1);

    Handle<SceneRoot> first = RootOf("Meadow");
    Handle<SceneRoot> second = RootOf("River");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WorldStart(*first), offset);
    EXPECT_EQ(WorldStart(*second), WorldEnd(*first));
    // The offset is added once, before the first root, and not between scenes: the roots run from
    // (3, 0, 0) to (3, 0, 10) and on to (3, 0, 20).
    EXPECT_EQ(handler.PositionForNextRoot(), offset + Vector3(0.0f, 0.0f, 20.0f));
    // The last start is stored without the offset, hence zero and not (3, 0, 0).
    EXPECT_EQ(handler.LastScenarioStartPosition(), Vector3::zero());

    std::optional<SceneHandler::Roots> roots = handler.GetAllRootsForScenario("forest");
    ASSERT_TRUE(roots);
    ASSERT_EQ(roots->size(), 2u);
    EXPECT_EQ((*roots)[0].get(), first.get());
    EXPECT_EQ((*roots)[1].get(), second.get());
    // An unknown key gives an empty optional, not an empty list.
    EXPECT_FALSE(handler.GetAllRootsForScenario("never"));
    Frames(3);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneHandlerTest, StartPositionsChainResetOrRepeatTheLastStart) {
    const Vector3 offset{0.0f, 1.0f, 0.0f};
    const Vector3 length{0.0f, 0.0f, 10.0f};
    SceneHandler& handler = Handler(offset);
    struct Case {
        const char* key;
        const char* scene;
        bool reset;
        bool keepSame;
        Vector3 rootStart;  // where the scenario's root starts
        Vector3 lastStart;  // LastScenarioStartPosition after the load
    };
    // This is (0, 1, 10). The offset is added again for each scenario, so the second root starts
    // at (0, 2, 10), while the stored last start stays (0, 1, 10).
    const Vector3 endOfFirst = offset + length;
    const Case cases[] = {
        {"first", "Meadow", false, false, offset, Vector3::zero()},
        // Chained: at the previous end, plus the offset.
        {"second", "River", false, false, endOfFirst + offset, endOfFirst},
        // Keep same: where the last scenario started, plus the offset; the last start stays.
        {"third", "Bend", false, true, endOfFirst + offset, endOfFirst},
        // Keep same wins over reset.
        {"fourth", "Meadow", true, true, endOfFirst + offset, endOfFirst},
        {"fifth", "River", true, false, offset, Vector3::zero()},
    };
    // The rows share one handler and each starts from the state the row before left, so they
    // cannot be reordered or run alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        handler.LoadScenario(c.key, c.scene, nullptr, c.reset, c.keepSame);
        Frames(1);
        // Meadow and River are loaded twice without an unload, so two objects share a name. The
        // scenario key picks the right root where a search by name could find the older one.
        std::optional<SceneHandler::Roots> roots = handler.GetAllRootsForScenario(c.key);
        ASSERT_TRUE(roots && roots->size() == 1u && (*roots)[0]);
        EXPECT_EQ(WorldStart(*(*roots)[0]), c.rootStart);
        EXPECT_EQ(handler.LastScenarioStartPosition(), c.lastStart);
        EXPECT_EQ(handler.PositionForNextRoot(), c.rootStart + length);
    }
}

TEST_F(SceneHandlerTest, WithOrientationTheNextRootFollowsTheExitDirection) {
    SceneHandler& handler = Handler(Vector3::zero(), true);
    EXPECT_EQ(handler.OrientationForNextRoot(), Vector3::forward());
    handler.LoadScenario("turn", std::vector<std::string>{"Bend", "River"});
    Frames(1);
    Handle<SceneRoot> bend = RootOf("Bend");
    Handle<SceneRoot> river = RootOf("River");
    ASSERT_TRUE(bend && river);
    // The exit direction of a root turns the one after it, not the root itself.
    EXPECT_EQ(bend->transform()->forward(), Vector3::forward());
    EXPECT_EQ(river->transform()->forward(), Vector3::left());
    // Its offsets turn with it: it runs 10 units to the left of the bend's end.
    EXPECT_EQ(WorldStart(*river), WorldEnd(*bend));
    EXPECT_EQ(WorldEnd(*river), WorldEnd(*bend) + Vector3(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(river->transform()->up(), Vector3::up());
    // The synchronous load ends by clearing the stored direction.
    EXPECT_EQ(handler.OrientationForNextRoot(), Vector3::zero());

    // An asynchronous load leaves the direction the last root set.
    handler.LoadScenarioAsync("turn again", "Bend");
    Frames(4);
    // The load began with a zero direction, which turns nothing, so the result is Bend's own exit.
    EXPECT_EQ(handler.OrientationForNextRoot(), Vector3::left());
}

TEST_F(SceneHandlerTest, LookRotationFacesEveryDirection) {
    // Up and down are the hard cases, being parallel to the up axis that normally fixes the roll.
    // The last vector is not of unit length, so the result is compared with its normalized form.
    const Vector3 directions[] = {Vector3::forward(), Vector3::back(),  Vector3::left(),
                                  Vector3::right(),   Vector3::up(),    Vector3::down(),
                                  Vector3(1.0f, 2.0f, -3.0f)};
    for (const Vector3& d : directions) {
        const engine::Quaternion q = SceneRoot::LookRotation(d);
        EXPECT_EQ(q * Vector3::forward(), d.normalized()) << d.x << " " << d.y << " " << d.z;
        // A right vector perpendicular to up means the rotation has no roll.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
    }
    // Zero has no direction to face, so the result is no rotation.
    EXPECT_EQ(SceneRoot::LookRotation(Vector3::zero()), engine::Quaternion::identity());
}

TEST_F(SceneHandlerTest, UnloadingDestroysRootsAndScenesOnlyForScenariosWithRoots) {
    SceneHandler& handler = Handler();
    // Roots register under the scenario being loaded, so each load waits for the one before.
    handler.LoadScenario("forest", std::vector<std::string>{"Meadow", "River"});
    Frames(1);
    handler.LoadScenario("clouds", "Sky");
    Frames(1);
    ASSERT_TRUE(Loaded("Meadow") && Loaded("River") && Loaded("Sky"));
    EXPECT_FALSE(handler.GetAllRootsForScenario("clouds"));

    int unloaded = 0;
    handler.UnloadScenario("forest", [&unloaded] { ++unloaded; });
    // The key is forgotten within the call itself; the callback follows with the next frame, and
    // the scenes are checked after two more.
    EXPECT_FALSE(handler.GetAllRootsForScenario("forest"));
    Frames(1);
    EXPECT_EQ(unloaded, 1);
    Frames(2);
    EXPECT_FALSE(RootOf("Meadow"));
    EXPECT_FALSE(Loaded("Meadow"));
    EXPECT_FALSE(Loaded("River"));

    // No root registered: the scenes stay, the key is forgotten.
    handler.UnloadScenario("clouds", [&unloaded] { ++unloaded; });
    Frames(3);
    EXPECT_EQ(unloaded, 2);
    EXPECT_TRUE(Loaded("Sky"));

    // Everything at once; a key loaded twice holds both loads' roots.
    handler.LoadScenario("a", "Meadow");
    Frames(1);
    handler.LoadScenario("b", "River");
    Frames(1);
    handler.LoadScenario("b", "Bend");
    Frames(1);
    ASSERT_EQ(handler.GetAllRootsForScenario("b")->size(), 2u);
    // One callback covers the whole call, not one for each scenario: two keys are unloaded and the
    // count goes from 2 to 3.
    handler.UnloadAll([&unloaded] { ++unloaded; });
    Frames(3);
    EXPECT_EQ(unloaded, 3);
    EXPECT_FALSE(Loaded("Meadow") || Loaded("River") || Loaded("Bend"));
    EXPECT_FALSE(handler.GetAllRootsForScenario("a") || handler.GetAllRootsForScenario("b"));
}

TEST_F(SceneHandlerTest, AsyncLoadsReportGrowingProgressAndPassOverARefusedScene) {
    SceneHandler& handler = Handler();
    std::vector<float> progress;
    int loaded = 0;
    handler.LoadScenarioAsync("forest", std::vector<std::string>{"Meadow", "Nowhere", "River"},
                              [&loaded] { ++loaded; }, false, false, [&progress](float p) { progress.push_back(p); });
    // The number of frames an asynchronous load needs is not fixed here. The limit of ten makes a
    // load that never finishes fail at the assertion below instead of looping forever.
    for (int i = 0; i < 10 && loaded == 0; ++i) Frames(1);
    ASSERT_EQ(loaded, 1);
    ASSERT_FALSE(progress.empty());
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], 0.0f);
        EXPECT_LE(progress[i], 1.0f);
        if (i > 0) {
            // Equal values in a row are allowed; a step back is not, even with a refused scene in
            // the list.
            EXPECT_GE(progress[i], progress[i - 1]);
        }
    }
    Handle<SceneRoot> first = RootOf("Meadow");
    Handle<SceneRoot> second = RootOf("River");
    ASSERT_TRUE(first && second);
    // The refused scene leaves no gap: River starts where Meadow ends.
    EXPECT_EQ(WorldStart(*second), WorldEnd(*first));
    EXPECT_EQ(handler.GetAllRootsForScenario("forest")->size(), 2u);
    bool logged = false;
    for (const std::string& line : lines) logged |= line.find("Nowhere of scenario forest could not be loaded") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SceneHandlerTest, RootsWithoutAHandlerOrAKeyStayOutOfTheLists) {
    // No handler: the root keeps its authored place and none is created.
    const RootSpec placed{{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}, Vector3::forward(), {7.0f, 0.0f, 7.0f}};
    RegisterScenarioScene("Island", &placed);
    // Loads through SceneManager directly, since asking for the handler would create one.
    SceneManager::LoadScene("Island", engine::LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(RootOf("Island"));
    EXPECT_EQ(RootOf("Island")->transform()->position(), Vector3(7.0f, 0.0f, 7.0f));
    EXPECT_FALSE(SceneHandler::Exist());

    // A handler but no scenario key yet: placed, not listed.
    SceneHandler& handler = Handler();
    SceneManager::LoadScene("Meadow", engine::LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(RootOf("Meadow"));
    // The root's start offset is z -5, so it is moved to z 5 to start at zero. Its end then lies
    // at z 10, and the next position moves on although the root is not listed.
    EXPECT_EQ(WorldStart(*RootOf("Meadow")), Vector3::zero());
    EXPECT_EQ(handler.PositionForNextRoot(), Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_FALSE(handler.GetAllRootsForScenario(""));
}

/*
 * Checks ray casts and trigger events against box colliders placed in a live scene. Each test
 * builds its boxes through one helper, changes their transforms or active state, and then queries
 * at once or runs frames. Ray casts must see such changes without a frame in between, whereas
 * trigger events arrive only while frames run. The expected distances follow from the box faces,
 * which lie half a size from the centre.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace enginetest {
namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Handle;
using engine::Physics;
using engine::Ray;
using engine::Vector3;

class PhysicsTest : public EngineTest {
protected:
    // Builds an object with a collider centred on it; by default a unit cube on layer 0. The name
    // matters, since the tests identify hits and trigger events by it.
    Handle<BoxCollider> Box(const std::string& name, Vector3 at, Vector3 size = Vector3::one(), int layer = 0) {
        auto go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        auto box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
};

// The unit boxes lie along +x, so their near faces are at 1.5 for the robot, 2.5 for the plank and
// 5.5 for the far one. The mask holds one bit per layer: layer 0 is 1 and layer 9 is 1 << 9 = 512.
// A box that contains the ray's origin is passed over, so an object can cast from its own centre.
TEST_F(PhysicsTest, NearestHitInTheMaskSkippingTheBoxAroundTheOrigin) {
    auto self = Box("self", {0, 0, 0});
    auto plank = Box("plank", {3, 0, 0});
    auto robot = Box("robot", {2, 0, 0}, Vector3::one(), 9);
    auto far = Box("far", {6, 0, 0});
    (void)self;
    (void)far;

    struct Case {
        int32_t mask;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {1, 20.0f, "plank", 2.5f},          // robot on layer 9 is not in mask 1; own box contains the origin
        {512, 20.0f, "robot", 1.5f},        // only the robot's layer
        {Physics::kAllLayers, 20.0f, "robot", 1.5f},
        {1, 2.0f, nullptr, 0.0f},           // the plank starts beyond the reach
        {0, 20.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        auto hit = Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value()) << c.mask;
            // There is no hit to look into, so the checks below must not run.
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.mask;
        EXPECT_EQ(hit->collider->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-4f);
        // The normal belongs to the face that was struck and points back against the ray.
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    }
    EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), 20.0f, 1)->transform(), plank->transform());
    (void)robot;
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformAndStopWhenOffOrGone) {
    auto box = Box("box", {0, 0, 5}, {2, 1, 1});
    Ray ray({1.5f, 0, 0}, {0, 0, 1});
    // At width 2 the box covers x from -1 to 1. Doubling the x scale makes it -2..2, which takes
    // in 1.5, and the front face stays at z = 5 - 0.5 = 4.5.
    EXPECT_FALSE(Physics::Raycast(ray).has_value());  // 2 wide centred on x=0: x 1.5 misses
    box->transform()->SetLocalScale({2, 1, 1});        // now 4 wide
    ASSERT_TRUE(Physics::Raycast(ray).has_value());
    EXPECT_NEAR(Physics::Raycast(ray)->distance, 4.5f, 1e-4f);

    // Turned 90 degrees about y, the box runs along z: a ray along x at z=5 meets its 1-unit side.
    box->transform()->SetLocalScale({1, 1, 1});
    // After the turn the box covers x from -0.5 to 0.5, so a ray from x = -5 meets it after 4.5.
    // Ignoring the rotation would give 4, from the face at x = -1.
    box->transform()->SetEulerAngles({0, 90, 0});
    auto side = Physics::Raycast(Ray({-5, 0, 5}, {1, 0, 0}));
    ASSERT_TRUE(side.has_value());
    EXPECT_NEAR(side->distance, 4.5f, 1e-4f);

    // Disabling the component and deactivating the object each hide the box on their own, and
    // undoing both brings it back. Destroying it takes effect at once, without waiting for a
    // frame.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 5}, {1, 0, 0})).has_value());
    box->SetEnabled(true);
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 5}, {1, 0, 0})).has_value());
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Ray({-5, 0, 5}, {1, 0, 0})).has_value());
    engine::Object::DestroyImmediate(box->gameObject());
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 5}, {1, 0, 0})).has_value());
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0})).has_value());
}

// Projects a world point to the screen and casts back through that pixel, so the two camera
// conversions must be exact inverses of each other. The near box covers x 0.5..1.5 and its
// neighbour 1.7..2.7, both with their top at y = 0.5. The aimed point lies on the first, and x =
// 1.6 falls in the gap.
TEST_F(PhysicsTest, ThePointerRayThroughTheCameraPicksTheBoxUnderIt) {
    auto cam = GameObject::Create("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->transform()->SetPosition({0, 12, -4});
    cam->transform()->SetEulerAngles({70, 0, 0});
    auto camera = cam->AddComponent<engine::Camera>();
    auto near = Box("near", {1, 0, 2});
    auto beside = Box("beside", {2.2f, 0, 2});
    (void)beside;
    Vector3 screen = camera->WorldToScreenPoint({1.2f, 0.5f, 2.1f});  // on the top face
    auto hit = Physics::Raycast(camera->ScreenPointToRay(screen));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider.get(), near.get());
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    // Between the boxes there is nothing.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint({1.6f, 0.0f, 2.0f}))));
}

// Records the trigger callbacks as text in the order they arrive. The other collider may be null
// on exit, when it was destroyed while inside; that is written as "gone".
class TriggerProbe : public engine::Behaviour {
public:
    std::vector<std::string> events;

protected:
    void OnTriggerEnter(engine::Collider* other) override {
        events.push_back("enter " + (other ? other->gameObject()->name() : std::string("?")));
    }
    void OnTriggerExit(engine::Collider* other) override {
        events.push_back("exit " + (other ? other->gameObject()->name() : std::string("gone")));
    }
};

// The zone covers x from -1 to 1 and the mover at 0.5 covers 0 to 1, so they overlap. Enter is
// reported on the change, not on each step spent inside, so three frames add a single event. One
// frame of 0.02 s has to be enough for the exit to arrive.
TEST_F(PhysicsTest, TriggersReportEnterAndExitOnceEachFixedStep) {
    auto zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->SetTrigger(true);
    auto probe = zone->gameObject()->AddComponent<TriggerProbe>();
    auto mover = Box("mover", {10, 0, 0});
    auto solid = Box("solid", {20, 0, 0});  // two solids never report to each other
    (void)solid;

    Frames(2, 0.02);
    EXPECT_TRUE(probe->events.empty());
    mover->transform()->SetPosition({0.5f, 0, 0});
    Frames(3, 0.02);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter mover"}));
    mover->transform()->SetPosition({10, 0, 0});
    Frames(1, 0.02);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter mover", "exit mover"}));
    mover->transform()->SetPosition({0, 0, 0});
    Frames(1, 0.02);
    // Destroyed while still inside: the zone must report the exit on the next step, although there
    // is no collider left to name.
    engine::Object::DestroyImmediate(mover->gameObject());
    Frames(1, 0.02);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter mover", "exit mover", "enter mover", "exit gone"}));
}

}  // namespace
}  // namespace enginetest

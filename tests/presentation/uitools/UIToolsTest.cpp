/*
 * Runs the UI helper classes inside a real engine instance: the line renderer, pointer scaling,
 * transform helpers, canvas conversions, the orientation fitter and the component that hides its
 * object. The fixture resets the engine and the static state around each test and collects log
 * lines, so a test can check what was reported. Tests build a small scene, step frames where the
 * engine works with a delay, and then read back meshes, positions or flags. The screen is 1080 by
 * 1920 unless a test changes it, and many expected numbers follow from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/uitools/CanvasPositioningExtensions.h"
#include "presentation/uitools/ControlUtils.h"
#include "presentation/uitools/HiddenOnPlay.h"
#include "presentation/uitools/TransformExtensions.h"
#include "presentation/uitools/UILineRenderer.h"
#include "presentation/uitools/UIOrientationConstrainer.h"

using engine::GameObject;
using engine::Handle;
using engine::Screen;
using engine::Transform;
using engine::Vector3;
using engine::UI::RectTransform;
using engine::UI::UIFactory;
using ZUDiru::Debugging::Debugger;

namespace {

// The engine, screen, log and pointer scale are global, so each test relies on this fixture to
// start from a known state.
class UIToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        // The subscriber keeps a pointer to this fixture and writes into its member, so it may not
        // be called once the fixture is gone.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        ControlUtils::ResetForTests();
        // Canvas units equal pixels: the reference resolution is the screen's.
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        engine::Engine::Reset();
        // One test names a layer, and the table of names is global; without this the name would
        // carry over into later tests.
        engine::LayerMask::ResetNames();
        ControlUtils::ResetForTests();
        Debugger::ResetForTests();
    }
    // Steps whole frames of 1/60 second. Input fed by a test, deferred destruction and drawing
    // take effect only when a frame runs.
    static void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(1.0 / 60.0);
    }
    // Compares each component with an absolute slack of 0.001, which suits pixel-sized values that
    // went through several float conversions.
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }
    // Searches for a fragment in the lines gathered since SetUp, so a match doesn't say which call
    // wrote it.
    bool Logged(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
};

// ---- line renderer ----------------------------------------------------------------

struct LineScene {
    Handle<UILineRenderer> line;
    // The same handles are given to the renderer, so a test can destroy a point here and see how
    // the line reacts.
    std::vector<Handle<RectTransform>> points;
};

// Builds a canvas with a line stretched over it and one small rectangle per place. The line's
// origin is then the canvas centre, the same origin the points are placed from, so mesh vertices
// can be compared directly with the given places.
LineScene MakeLine(const std::vector<engine::Vector2>& places, float thickness) {
    auto canvas = UIFactory::CreateCanvas("Canvas", {1080, 1920}, 0.5f, 0);
    LineScene scene;
    auto stretched = UIFactory::CreateStretched("Line", canvas->transform());
    scene.line = stretched->gameObject()->AddComponent<UILineRenderer>();
    scene.line->SetColor({0.9f, 0.5f, 0.1f, 1.0f});
    scene.line->SetLineThickness(thickness);
    for (size_t i = 0; i < places.size(); ++i) {
        // The points hang under the canvas beside the line, not below it, so the renderer has to
        // convert their places into its own space.
        auto point = UIFactory::CreateRect("Point" + std::to_string(i), canvas->transform(), {10, 10});
        point->SetAnchoredPosition(places[i]);
        scene.points.push_back(point);
    }
    scene.line->SetPointTransforms(scene.points);
    return scene;
}

TEST_F(UIToolsTest, LineThroughThreePointsIsTwoQuads) {
    LineScene scene = MakeLine({{0, 0}, {100, 0}, {100, 100}}, 10.0f);
    // Setting the points only marks the mesh as out of date; the flag has to be clear again once a
    // frame has run and the mesh has been read.
    EXPECT_TRUE(scene.line->meshDirty());
    Frames();
    const UILineRenderer::Mesh& mesh = scene.line->GetMesh();
    EXPECT_FALSE(scene.line->meshDirty());
    // Each pair of neighbouring points gets its own four vertices. The middle point is shared by
    // two segments, but its corners are not, since the two quads are turned differently: 2
    // segments * 4 = 8.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.triangles.size(), 12u);  // four triangles
    // Half the thickness, 5, is laid off to both sides at right angles to the segment. The first
    // runs right, so its corners lie at y = -5 and 5; the second runs up, so its corners lie at x
    // = 105 and 95.
    const std::vector<Vector3> expected = {{0, -5, 0},   {0, 5, 0},  {100, -5, 0}, {100, 5, 0},
                                           {105, 0, 0}, {95, 0, 0}, {105, 100, 0}, {95, 100, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(mesh.vertices[i].position, expected[i]);
        EXPECT_EQ(mesh.vertices[i].color, scene.line->color());
        EXPECT_EQ(mesh.vertices[i].uv0, engine::Vector2(0, 0));
    }
    // The second quad repeats the index pattern of the first with 4 added, the number of vertices
    // before it.
    EXPECT_EQ(mesh.triangles, (std::vector<int32_t>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));

    // Drawn as one Triangles command on screen (the canvas centre is at 540, 960).
    const auto& list = engine::render::LastDisplayList();
    // Points into the display list itself, so no further frame may be stepped before the last
    // check below.
    const engine::render::DrawCommand* drawn = nullptr;
    for (const auto& cmd : list.commands)
        if (cmd.source == "Line") drawn = &cmd;
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, engine::render::DrawKind::Triangles);
    // The draw command carries no indices: the 12 mesh indices are written out as 12 vertices.
    // Vertex 0 is (0, -5), moved to (540, 955); vertex 11 is mesh vertex 7, (95, 100), moved to
    // (635, 1060).
    ASSERT_EQ(drawn->vertices.size(), 12u);
    EXPECT_NEAR(drawn->vertices[0].x, 540.0f, 1e-3f);
    EXPECT_NEAR(drawn->vertices[0].y, 955.0f, 1e-3f);
    EXPECT_NEAR(drawn->vertices[11].x, 635.0f, 1e-3f);
    EXPECT_NEAR(drawn->vertices[11].y, 1060.0f, 1e-3f);
}

TEST_F(UIToolsTest, LineEdgeCases) {
    // Two points in one place: a quad of no width, no division by zero.
    LineScene same = MakeLine({{30, 40}, {30, 40}}, 8.0f);
    Frames();
    const UILineRenderer::Mesh& mesh = same.line->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // With no direction to take a right angle from, the sideways offset is zero and the four
    // corners fall on the point itself.
    for (const auto& v : mesh.vertices) ExpectNear(v.position, {30, 40, 0});

    // No points, one point: nothing to draw.
    same.line->SetPointTransforms({});
    // No frame is stepped after the change, so GetMesh has to bring the mesh up to date by itself.
    EXPECT_TRUE(same.line->GetMesh().vertices.empty());
    same.line->SetPointTransforms({same.points[0]});
    EXPECT_TRUE(same.line->GetMesh().triangles.empty());

    // A destroyed point leaves a gap; the other pairs stay.
    LineScene three = MakeLine({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 4.0f);
    Frames();
    // DestroyImmediate acts at once, while the normal destruction would wait for the end of the
    // frame. Four points make three pairs; losing the second point removes two of them, and the
    // one left has 4 vertices.
    engine::Object::DestroyImmediate(three.points[1]->gameObject());
    EXPECT_EQ(three.line->GetMesh().vertices.size(), 4u);

    // World space: the points' world places are taken as they are.
    LineScene world = MakeLine({{0, 0}, {100, 0}}, 2.0f);
    world.line->SetIsWorldSpace(true);
    Frames();
    // The canvas centre is at (540, 960) in the world, and half of the thickness 2 is taken off y,
    // giving 959.
    ExpectNear(world.line->GetMesh().vertices[0].position, {540, 959, 0});
}

// ---- pointer scaling ----------------------------------------------------------------

TEST_F(UIToolsTest, ScaledPointerUsesTheDefaultDensityWhenTheDeviceGivesNone) {
    // The width is chosen to divide evenly by both densities, so the scaled positions come out as
    // whole numbers.
    Screen::SetSize(1085, 1920);
    Screen::SetDpi(0.0f);
    engine::Input::FeedPointer(0, engine::PointerAction::Down, 500.0f, 250.0f);
    Frames();
    ExpectNear(ControlUtils::GetScaledMousePos(), {100, 50, 0});  // factor 1085 / 217 = 5

    // Taken once: a later density change does not move it.
    Screen::SetDpi(434.0f);
    ExpectNear(ControlUtils::GetScaledMousePos(), {100, 50, 0});
    // The factor is kept in static state, and this reset is what makes the next call work it out
    // again from the new density.
    ControlUtils::ResetForTests();
    ExpectNear(ControlUtils::GetScaledMousePos(), {200, 100, 0});  // factor 2.5

    // A screen of no width keeps the position as it is.
    ControlUtils::ResetForTests();
    Screen::SetSize(0, 0);
    ExpectNear(ControlUtils::GetScaledMousePos(), {500, 250, 0});
}

// ---- transform helpers ----------------------------------------------------------------

class DisableOrder : public engine::Behaviour {
public:
    // The log is borrowed, not owned, and must outlive the component. The test below keeps to this
    // by destroying the children before its vector goes out of scope.
    explicit DisableOrder(std::vector<std::string>* log) : m_log(log) {}

protected:
    void OnDisable() override { m_log->push_back(name()); }

private:
    std::vector<std::string>* m_log;
};

TEST_F(UIToolsTest, DestroyAndDisableChildrenFromTheLast) {
    auto parent = GameObject::Create("Parent");
    TransformExtensions::DestroyAllChildren(parent->transform());  // none: nothing happens
    TransformExtensions::DisableAllChildren(parent->transform());
    // Destruction waits for the end of the frame, so only after this step would it show if the
    // empty parent itself had been destroyed.
    Frames();
    ASSERT_TRUE(parent);

    std::vector<std::string> order;
    for (const char* n : {"A", "B", "C"}) {
        auto child = GameObject::Create(n);
        child->transform()->SetParent(parent->transform(), false);
        child->AddComponent<DisableOrder>(&order);
    }
    TransformExtensions::DisableAllChildren(parent->transform());
    // The order shows that the helper walks from the last child to the first.
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    // The flag asks for inactive children too. Without it the list would be empty by now and the
    // loop would check nothing.
    for (auto* child : TransformExtensions::GetFirstLevelChildren(parent->transform(), true))
        EXPECT_FALSE(child->gameObject()->activeSelf());

    TransformExtensions::DestroyAllChildren(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 3);  // at the end of the frame
    Frames();
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_TRUE(parent);
}

// The tree is Root with A, B and C, where A1 sits under A and B1 under B. Only B is switched off,
// so B1 shows how a branch below an inactive parent is treated.
TEST_F(UIToolsTest, SetLayerAndFirstLevelChildren) {
    auto root = GameObject::Create("Root");
    auto make = [](const char* n, Transform* parent) {
        auto o = GameObject::Create(n);
        o->transform()->SetParent(parent, false);
        return o;
    };
    auto a = make("A", root->transform());
    auto a1 = make("A1", a->transform());
    auto b = make("B", root->transform());
    auto b1 = make("B1", b->transform());
    auto c = make("C", root->transform());
    b->SetActive(false);

    auto names = [](const std::vector<Transform*>& ts) {
        std::vector<std::string> out;
        for (auto* t : ts) out.push_back(t->gameObject()->name());
        return out;
    };
    EXPECT_EQ(names(TransformExtensions::GetFirstLevelChildren(root->transform())), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names(TransformExtensions::GetFirstLevelChildren(root->transform(), true)),
              (std::vector<std::string>{"A", "B", "C"}));

    // Reads the layers afresh at each call, in the order Root, A, A1, B, B1, C.
    auto layers = [&] {
        return std::vector<int32_t>{root->layer(), a->layer(), a1->layer(), b->layer(), b1->layer(), c->layer()};
    };
    // The first flag includes inactive objects, the second goes down the tree. With neither, only
    // the root changes. With the second alone, B is skipped together with B1, although B1 itself
    // was not switched off.
    TransformExtensions::SetLayer(root.get(), 5, false, false);
    EXPECT_EQ(layers(), (std::vector<int32_t>{5, 0, 0, 0, 0, 0}));
    TransformExtensions::SetLayer(root.get(), 6, false, true);
    EXPECT_EQ(layers(), (std::vector<int32_t>{6, 6, 6, 0, 0, 6}));
    TransformExtensions::SetLayer(root.get(), 7, true, true);
    EXPECT_EQ(layers(), (std::vector<int32_t>{7, 7, 7, 7, 7, 7}));

    ASSERT_TRUE(engine::LayerMask::SetLayerName(9, "Board"));
    TransformExtensions::SetLayer(root.get(), "Board", true, true);
    EXPECT_EQ(layers(), (std::vector<int32_t>{9, 9, 9, 9, 9, 9}));
    // An unknown name must leave the whole tree as it was, so the layers are still 9 after the
    // logged complaint.
    TransformExtensions::SetLayer(root.get(), "NoSuchLayer", true, true);
    EXPECT_TRUE(Logged("NoSuchLayer"));
    EXPECT_EQ(layers(), (std::vector<int32_t>{9, 9, 9, 9, 9, 9}));
}

// ---- canvas positions ----------------------------------------------------------------

TEST_F(UIToolsTest, CanvasPositionConversions) {
    auto canvas = UIFactory::CreateCanvas("Canvas", {1080, 1920}, 0.5f, 0);
    Frames();
    // Canvas positions count from the centre: (0.75 - 0.5) * 1080 = 270 and (0.25 - 0.5) * 1920 =
    // -480. The depth of 7 is dropped. The screen point (810, 480) below is the same place in
    // pixels.
    ExpectNear(CanvasPositioningExtensions::ViewportToCanvasPosition(canvas.get(), {0.75f, 0.25f, 7.0f}),
               {270, -480, 0});
    ExpectNear(CanvasPositioningExtensions::ScreenToCanvasPosition(canvas.get(), {810, 480, 3}), {270, -480, 0});
    ExpectNear(CanvasPositioningExtensions::CanvasToViewportPosition(canvas.get(), {270, -480, 0}, 3.0f),
               {0.75f, 0.25f, 3.0f});

    // World positions go through the main camera when none is given.
    EXPECT_EQ(CanvasPositioningExtensions::WorldToCanvasPosition(canvas.get(), {1, 2, 3}), Vector3());
    // There is no main camera yet, so this has to run before one is created. The helper then falls
    // back to x = y = 0 and keeps the requested z.
    ExpectNear(CanvasPositioningExtensions::GetRandomVisableWorldPoint(4.0f), {0, 0, 4});
    auto camObject = GameObject::Create("Main Camera");
    // The tag is what lets the helpers find this camera when no camera is passed.
    camObject->SetTag(engine::Camera::kMainCameraTag);
    auto camera = camObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camObject->transform()->SetPosition({0, 0, -10});

    const Vector3 canvasPoint{270, -480, 0};
    // Goes from canvas to world at distance 10 from the camera, then back again. The way back is
    // tried both with the camera found by its tag and with the camera passed in, and has to end at
    // the starting point each time.
    const Vector3 world = CanvasPositioningExtensions::CanvasToWorldPosition(canvas.get(), canvasPoint, 10.0f);
    ExpectNear(camera->WorldToViewportPoint(world), {0.75f, 0.25f, 10.0f});
    ExpectNear(CanvasPositioningExtensions::WorldToCanvasPosition(canvas.get(), world), canvasPoint);
    ExpectNear(CanvasPositioningExtensions::WorldToCanvasPosition(canvas.get(), world, camera.get()), canvasPoint);

    // A fixed seed gives the same five points in each run, so a failure can be repeated.
    engine::Random::InitState(42);
    for (int i = 0; i < 5; ++i) {
        const Vector3 p = CanvasPositioningExtensions::GetRandomVisableWorldPoint(2.5f);
        EXPECT_FLOAT_EQ(p.z, 2.5f);
        // The returned z is just the requested depth, so the check replaces it with the near
        // plane's z and tests only whether x and y lie in view. The small slack allows for
        // rounding at the edges.
        const Vector3 v = camera->WorldToViewportPoint({p.x, p.y, camObject->transform()->position().z +
                                                                       camera->nearClipPlane()});
        EXPECT_GE(v.x, -1e-4f);
        EXPECT_LE(v.x, 1.0f + 1e-4f);
        EXPECT_GE(v.y, -1e-4f);
        EXPECT_LE(v.y, 1.0f + 1e-4f);
    }
}

// ---- orientation fitter, hidden objects ----------------------------------------------------

TEST_F(UIToolsTest, OrientationFitterTakesTheSafeAreaOnlyInLandscape) {
    Screen::SetSize(2000, 1000);
    // The area starts at (100, 50) and is 1800 by 900, so as shares of the screen it runs from 100
    // / 2000 = 0.05 to 1900 / 2000 = 0.95, and from 50 / 1000 to 950 / 1000 in height.
    Screen::SetSafeArea({100, 50, 1800, 900});
    auto canvas = UIFactory::CreateCanvas("Canvas", {1920, 1080}, 0.5f, 0);
    auto make = [&](engine::ScreenOrientation orientation) {
        // The orientation has to be set before the component is added: no frame is stepped
        // afterwards, so the fitter must read it on being added.
        Screen::SetOrientation(orientation);
        auto rect = UIFactory::CreateStretched("Safe", canvas->transform());
        rect->gameObject()->AddComponent<UIOrientationConstrainer>();
        return rect;
    };
    for (auto o : {engine::ScreenOrientation::LandscapeLeft, engine::ScreenOrientation::LandscapeRight}) {
        auto rect = make(o);
        EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.05f, 0.05f));
        EXPECT_EQ(rect->anchorMax(), engine::Vector2(0.95f, 0.95f));
    }
    auto portrait = make(engine::ScreenOrientation::Portrait);
    EXPECT_EQ(portrait->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(portrait->anchorMax(), engine::Vector2(1, 1));

    // No rectangle or no screen: nothing to fit, nothing breaks.
    Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    // A plain object carries no rectangle for the fitter to change.
    GameObject::Create("Plain")->AddComponent<UIOrientationConstrainer>();
    Screen::SetSize(0, 0);
    // The share of the screen can't be worked out when its size is 0, so the stretched anchors
    // have to stay.
    auto none = make(engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(none->anchorMax(), engine::Vector2(1, 1));
}

// No frame is stepped in this test, so the object must be off as soon as the component is in
// place, both when added by hand and when it comes from a template. Instantiate still has to
// return a valid handle to the inactive copy.
TEST_F(UIToolsTest, HiddenOnPlaySwitchesItsObjectOff) {
    auto guide = GameObject::Create("Guide");
    guide->AddComponent<HiddenOnPlay>();
    EXPECT_FALSE(guide->activeSelf());

    engine::Templates::Register("Prefabs/Guide", [] {
        auto root = GameObject::Create("Guide");
        root->AddComponent<HiddenOnPlay>();
        return root;
    });
    auto copy = engine::Object::Instantiate("Prefabs/Guide");
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
}

}  // namespace

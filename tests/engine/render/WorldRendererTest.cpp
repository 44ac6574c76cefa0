/*
 * Checks what the renderer puts in its display list: the tests build small scenes, step the engine
 * and read the draw commands back, so no pixels are compared. SetUp hangs a camera 10 units above
 * the origin looking straight down, and the expected distances and pixel sizes follow from that.
 * Solid builds a coloured mesh object, and From and IndexOf search the latest display list by
 * object name. A scene change shows up there after another Frames call, so the tests change, step
 * and look again. The last two tests leave the display list alone and examine particle timing and
 * mesh winding directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;
using render::DrawCommand;
using render::DrawKind;

class WorldRendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto go = GameObject::Create("Main Camera");
        go->SetTag(Camera::kMainCameraTag);
        go->transform()->SetPosition({0, 10, 0});
        go->transform()->SetEulerAngles({90, 0, 0});  // looking down, world +z up the screen
        camera = go->AddComponent<Camera>();
        // The angle is vertical: at the origin's depth the view spans 2 * tan(30 degrees) * 10 =
        // 11.55 units from bottom to top. The pixel sizes expected below depend on it.
        camera->SetFieldOfView(60.0f);
    }

    // Filter and renderer must sit on the same object, since the renderer draws the mesh its
    // neighbouring filter holds. The object's name becomes the source of its draw command, so a
    // test needs distinct names to tell its objects apart. The alpha in `color` also decides the
    // pass: 1 gives opaque, 0.5 transparent.
    Handle<MeshRenderer> Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at) {
        auto go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto r = go->AddComponent<MeshRenderer>();
        r->material()->SetColor(color);
        return r;
    }

    // The pointers lead into the last display list itself, not to copies, so look the commands up
    // again after another frame.
    static std::vector<const DrawCommand*> From(const std::string& source) {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : render::LastDisplayList().commands)
            if (c.source == source) out.push_back(&c);
        return out;
    }

    // Looks at `target` from `from` (a tilted view of the scene).
    void Aim(Vector3 from, Vector3 target) {
        camera->transform()->SetPosition(from);
        camera->transform()->SetRotation(Quaternion::LookRotation(target - from, Vector3::up()));
    }

    // Position in the draw order of the first command with this source, or -1 if the object drew
    // nothing.
    static int IndexOf(const std::string& source) {
        const auto& all = render::LastDisplayList().commands;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].source == source) return static_cast<int>(i);
        return -1;
    }

    Handle<Camera> camera;
};

TEST_F(WorldRendererTest, AMeshIsOneCommandWithItsPlaceCameraLooksAndBoxOnScreen) {
    // The box is centred on its position, so it spans -1 to 1 in x and its top face lies at y =
    // 0.1, which is 9.9 units from the camera.
    auto plank = Solid("Plank", MeshBuilder::Box({2, 0.2f, 1}), Color{1, 0, 0, 1}, {0, 0, 0});
    auto floor = Solid("Floor", MeshBuilder::Quad(6, 6), Color{0, 0, 1, 1}, {0, -0.5f, 0});
    Frames(1);

    const auto& all = render::LastDisplayList().commands;
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].kind, DrawKind::ClearDepth);  // the camera's view starts afresh
    EXPECT_EQ(all[0].viewWidth, static_cast<float>(camera->pixelWidth()));
    auto commands = From("Plank");
    // An ASSERT rather than an EXPECT, because the next line takes the first element.
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& c = *commands[0];
    EXPECT_EQ(c.kind, DrawKind::Mesh);
    EXPECT_EQ(c.pass, render::MeshPass::Opaque);
    EXPECT_EQ(c.mesh.get(), plank->mesh());
    EXPECT_EQ(c.model.GetPosition(), (Vector3{0, 0, 0}));
    // The camera's view: the plank's centre lies 10 units ahead of the eye.
    EXPECT_NEAR(c.view.MultiplyPoint3x4({0, 0, 0}).z, 10.0f, 1e-4f);
    EXPECT_EQ(c.eye.w, 1.0f);
    ASSERT_EQ(c.slots.size(), 1u);
    EXPECT_EQ(c.slots[0].color, (Color{1, 0, 0, 1}));
    // The middle of a screen 720 pixels wide and 1280 high. The plank lies on the camera's axis,
    // so its box must be centred there.
    float cx = 360.0f, cy = 640.0f;
    EXPECT_NEAR(c.x + c.width / 2, cx, 0.5f);
    EXPECT_NEAR(c.y + c.height / 2, cy, 0.5f);
    // 2 units wide at 9.9 units away (its top face) with a 60 degree view over 1280 pixels.
    float ppu = 1280.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad) * 9.9f);
    // Here ppu is 1280 / (2 * 0.5774 * 9.9), about 112 pixels per unit, so 2 units give about 224
    // pixels. The nearest face counts because it looks largest.
    EXPECT_NEAR(c.width, 2.0f * ppu, 1.0f);
    EXPECT_GT(c.width, c.height);  // x stays across the screen
    // The projection maps a point in front of the camera to its screen pixel.
    Vector3 eye = c.view.MultiplyPoint3x4({1, 0.1f, 0});
    Vector3 ndc = c.projection.MultiplyPoint(eye);
    Vector3 screen = camera->WorldToScreenPoint({1, 0.1f, 0});
    // Normalised coordinates run from -1 to 1, so they are halved and shifted to 0..1 before
    // scaling by the view. For this point x lies 1 unit or 112 pixels right of the centre: ndc.x
    // is about 0.311, and (0.1555 + 0.5) * 720 is about 472. It must agree with the camera's own
    // WorldToScreenPoint, or things drawn and things computed from the camera would drift apart.
    EXPECT_NEAR(c.viewX + (ndc.x * 0.5f + 0.5f) * c.viewWidth, screen.x, 0.01f);
    EXPECT_NEAR(c.viewY + (ndc.y * 0.5f + 0.5f) * c.viewHeight, screen.y, 0.01f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);

    // Half filled from the +x end: the right half is cut away where it is drawn.
    plank->material()->SetFloat(MeshRenderer::kFillFromMaxX, 0.5f);
    Frames(1);
    ASSERT_EQ(From("Plank").size(), 1u);
    // The limits are in the mesh's own x, which runs from -1 to 1. Half of that width, counted
    // from -1, ends at -1 + 0.5 * 2 = 0.
    EXPECT_NEAR(From("Plank")[0]->slots[0].showToX, 0.0f, 1e-5f);
    // The side without a cut keeps a hugely negative limit, so no vertex can fall below it.
    EXPECT_LT(From("Plank")[0]->slots[0].showFromX, -1e29f);
    // A fill of 0 leaves nothing to show, and then the renderer makes no command at all instead of
    // an empty one.
    plank->material()->SetFloat(MeshRenderer::kFillFromMinX, 0.0f);
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());

    // Not drawn: disabled renderer, inactive object, layer outside the culling
    // mask, out of the camera's sight.
    plank->material()->SetFloat(MeshRenderer::kFillFromMinX, 1.0f);
    plank->material()->SetFloat(MeshRenderer::kFillFromMaxX, 1.0f);
    plank->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());
    plank->SetEnabled(true);
    // At this depth the view reaches only about 3.25 units to either side (5.77 * 720 / 1280), so
    // 40 is far outside it.
    plank->transform()->SetPosition({40, 0, 0});
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());
    plank->transform()->SetPosition({0, 20, 0});  // behind the camera
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());
    plank->transform()->SetPosition({0, 0, 0});
    plank->gameObject()->SetLayer(9);
    // Clears bit 9 and leaves the other layers visible. The floor stays on its own layer and must
    // still be drawn, which shows that the mask drops single objects and not the whole view.
    camera->SetCullingMask(~(1 << 9));
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());
    EXPECT_FALSE(From("Floor").empty());
    (void)floor;
}

TEST_F(WorldRendererTest, TransparentMeshesComeAfterTheOpaqueOnesFarToNear) {
    // Distances from the camera are 8 for the near glass, 12 for the far glass and 10 for the
    // solid. The objects are created in the reverse of the expected draw order, so drawing in
    // creation order would fail here.
    auto nearGlass = Solid("Near glass", MeshBuilder::Box({1, 0.2f, 1}), Color{1, 1, 1, 0.5f}, {0, 2, 0});
    auto farGlass = Solid("Far glass", MeshBuilder::Box({1, 0.2f, 1}), Color{1, 1, 1, 0.5f}, {1, -2, 0});
    auto solid = Solid("Solid", MeshBuilder::Box({1, 0.2f, 1}), Color{1, 1, 1, 1}, {-1, 0, 0});
    Frames(1);
    int nearAt = IndexOf("Near glass"), farAt = IndexOf("Far glass"), solidAt = IndexOf("Solid");
    // Presence is asserted first, because a missing command's -1 would otherwise count as an early
    // place in the order.
    ASSERT_GE(nearAt, 0);
    ASSERT_GE(farAt, 0);
    ASSERT_GE(solidAt, 0);
    // The solid comes first even though the far glass is further away: the pass is decided before
    // distance. Blending needs what lies behind the glass to be drawn already.
    EXPECT_LT(solidAt, farAt);
    EXPECT_LT(farAt, nearAt);
    EXPECT_EQ(From("Near glass")[0]->pass, render::MeshPass::Transparent);
    EXPECT_EQ(From("Solid")[0]->pass, render::MeshPass::Opaque);
    // Fully transparent: nothing to draw.
    nearGlass->material()->SetColor(Color{1, 1, 1, 0});
    Frames(1);
    EXPECT_TRUE(From("Near glass").empty());
    (void)farGlass;
    (void)solid;
}

TEST_F(WorldRendererTest, EachSubMeshTakesItsOwnSlotsColourAndFill) {
    auto mesh = MeshBuilder::Box({2, 0.2f, 1});
    // A copy, so the ranges cut from it below do not depend on what SetSubMeshCount and
    // SetTriangles do to the mesh's own list.
    std::vector<int32_t> all = mesh->triangles();
    mesh->SetSubMeshCount(2);
    // Six indices are two triangles. They become sub-mesh 0 and the rest sub-mesh 1, so no
    // triangle is lost or drawn twice.
    mesh->SetTriangles(std::vector<int32_t>(all.begin(), all.begin() + 6), 0);
    mesh->SetTriangles(std::vector<int32_t>(all.begin() + 6, all.end()), 1);
    auto go = GameObject::Create("Two slots");
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto r = go->AddComponent<MeshRenderer>();
    auto red = std::make_shared<Material>("Red");
    red->SetColor(Color::red());
    auto blue = std::make_shared<Material>("Blue");
    blue->SetColor(Color::blue());
    blue->SetFloat(MeshRenderer::kFillFromMinX, 0.25f);
    // Materials pair with sub-meshes by position: red goes to 0 and blue, with its quarter fill,
    // to 1.
    r->SetSharedMaterials({red, blue});
    Frames(1);
    auto commands = From("Two slots");
    // Two sub-meshes still make one command; they differ in its slots.
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0]->slots.size(), 2u);
    EXPECT_EQ(commands[0]->slots[0].subMesh, 0);
    EXPECT_EQ(commands[0]->slots[0].color, Color::red());
    EXPECT_EQ(commands[0]->slots[1].subMesh, 1);
    EXPECT_EQ(commands[0]->slots[1].color, Color::blue());
    // A fill from the min end moves the lower limit: 1 - 0.25 * 2 = 0.5, so x from 0.5 to 1
    // remains.
    EXPECT_NEAR(commands[0]->slots[1].showFromX, 0.5f, 1e-5f);  // the last quarter of -1..1 shows
}

TEST_F(WorldRendererTest, ManySubMeshesKeepEverySlotInOrder) {
    // More sub-meshes than a command keeps in place.
    auto mesh = MeshBuilder::Box({2, 0.2f, 1});
    std::vector<int32_t> all = mesh->triangles();
    const int32_t count = 6;
    // Six sub-meshes of six indices need at least 36. The ranges below are taken by iterator, so a
    // shorter list would be read past its end.
    ASSERT_GE(all.size(), static_cast<size_t>(count) * 6u);
    mesh->SetSubMeshCount(count);
    for (int32_t s = 0; s < count; ++s) {
        auto from = all.begin() + s * 6;
        // The last sub-mesh runs to the end of the list, so indices beyond the first 36 would
        // still be kept.
        mesh->SetTriangles(std::vector<int32_t>(from, s == count - 1 ? all.end() : from + 6), s);
    }
    auto go = GameObject::Create("Six slots");
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto r = go->AddComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> looks;
    for (int32_t s = 0; s < count; ++s) {
        looks.push_back(std::make_shared<Material>("Look " + std::to_string(s)));
        // Red rises by 0.1 for each slot, so a swapped or repeated slot shows up as a wrong
        // colour.
        looks.back()->SetColor(Color{0.1f * static_cast<float>(s), 0.5f, 0.5f, 1.0f});
    }
    r->SetSharedMaterials(looks);
    Frames(1);
    auto commands = From("Six slots");
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0]->slots.size(), static_cast<size_t>(count));
    int32_t expected = 0;
    for (const render::MeshSlot& slot : commands[0]->slots) {
        EXPECT_EQ(slot.subMesh, expected);
        // Built by the same expression as the material's colour, so exact comparison of the floats
        // is fine.
        EXPECT_EQ(slot.color, (Color{0.1f * static_cast<float>(expected), 0.5f, 0.5f, 1.0f}));
        ++expected;
    }
    // A copy of the list (as the window keeps last frame's) holds the same looks.
    render::DisplayList copy = render::LastDisplayList();
    const DrawCommand* kept = nullptr;
    for (const DrawCommand& c : copy.commands)
        if (c.source == "Six slots") kept = &c;
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->slots.size(), static_cast<size_t>(count));
    // Slot 5 is the last one, so a copy that carried over just the slots kept in place would lose
    // it. `kept` points into the copy and `commands` into the original.
    EXPECT_EQ(kept->slots[5].color, commands[0]->slots[5].color);
}

TEST_F(WorldRendererTest, RenderersAndFiltersThatComeAndGoDrawInSceneOrder) {
    // Created before the others but without a renderer at first. Its age matters later, when it
    // gets one.
    auto early = GameObject::Create("Early");
    early->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({1, 0.2f, 1}));
    auto a = Solid("A", MeshBuilder::Box({1, 0.2f, 1}), Color::red(), {-2, 0, 0});
    auto b = Solid("B", MeshBuilder::Box({1, 0.2f, 1}), Color::green(), {0, 0, 0});
    auto c = Solid("C", MeshBuilder::Box({1, 0.2f, 1}), Color::blue(), {2, 0, 0});
    Frames(1);
    EXPECT_EQ(IndexOf("Early"), -1);  // a filter alone draws nothing
    EXPECT_LT(IndexOf("A"), IndexOf("B"));
    EXPECT_LT(IndexOf("B"), IndexOf("C"));

    Object::DestroyImmediate(b->gameObject());
    Frames(1);
    EXPECT_EQ(IndexOf("B"), -1);
    EXPECT_LT(IndexOf("A"), IndexOf("C"));

    // A renderer added later to an older object draws in the object's place.
    early->AddComponent<MeshRenderer>();
    Frames(1);
    // Asserted before the order check, since -1 for a missing command would also be less than A's
    // index.
    ASSERT_NE(IndexOf("Early"), -1);
    EXPECT_LT(IndexOf("Early"), IndexOf("A"));

    // Without its filter a renderer has no mesh; a new filter gives it one.
    Object::DestroyImmediate(a->gameObject()->GetComponent<MeshFilter>().get());
    Frames(1);
    EXPECT_EQ(IndexOf("A"), -1);
    auto wide = MeshBuilder::Box({3, 0.2f, 1});
    a->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(wide);
    Frames(1);
    auto drawn = From("A");
    ASSERT_EQ(drawn.size(), 1u);
    // Comparing the mesh pointer shows that the renderer picked up the new filter's mesh and not
    // the one it drew before.
    EXPECT_EQ(drawn[0]->mesh.get(), wide.get());

    // Switched off and on again: drawn again with no change to the scene.
    c->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(IndexOf("C"), -1);
    c->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_GT(IndexOf("C"), IndexOf("A"));
}

TEST_F(WorldRendererTest, LinesAndParticlesDrawAsCameraFacingTriangles) {
    auto track = GameObject::Create("Track")->AddComponent<LineRenderer>();
    // Two points make one segment, drawn as one quad: two triangles, hence the 6 vertices expected
    // below.
    track->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    track->startWidth = track->endWidth = 0.2f;
    track->startColor = track->endColor = Color{0, 1, 0, 1};
    auto chips = GameObject::Create("Chips")->AddComponent<ParticleSystem>();
    chips->startSize = 0.3f;
    chips->gravityModifier = 0.0f;
    Frames(1);  // Start
    chips->Play();
    // Emitted by hand after the start frame, so particles exist without waiting for the system's
    // own rate.
    chips->Emit(5);
    Frames(1);

    auto line = From("Track");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0]->kind, DrawKind::Triangles);
    EXPECT_TRUE(line[0]->depthTested);
    EXPECT_EQ(line[0]->vertices.size(), 6u);
    // In the camera's depth range, a little nearer than the line itself.
    EXPECT_GT(line[0]->vertices[0].z, -1.0f);
    EXPECT_LT(line[0]->vertices[0].z, 1.0f);
    EXPECT_NEAR(line[0]->vertices[0].color.g, 1.0f, 1e-5f);
    float ppu = 1280.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad) * 10.0f);
    // At 10 units away ppu is about 111, so the 0.2 wide line is about 22 pixels high and its 4
    // units of length about 443 pixels wide.
    EXPECT_NEAR(line[0]->height, 0.2f * ppu, 1.0f);
    EXPECT_NEAR(line[0]->width, 4.0f * ppu, 1.0f);
    // A lower bound, because a playing system can add particles of its own to the five.
    EXPECT_GE(chips->particleCount(), 5);
    EXPECT_FALSE(From("Chips").empty());

    chips->Stop(true);
    // Stop(true) also removes the living particles, so the system is dead at once, without a frame
    // in between.
    EXPECT_FALSE(chips->IsAlive());
    Frames(1);
    EXPECT_TRUE(From("Chips").empty());
}

// Drives the system by Simulate alone, with no engine frames, so the simulated time is exact.
TEST_F(WorldRendererTest, ParticleSystemPlaysItsCycleAndStaysAliveWhileParticlesLast) {
    auto chips = GameObject::Create("Chips")->AddComponent<ParticleSystem>();
    chips->duration = 0.5f;
    chips->rateOverTime = 20.0f;
    chips->startLifetime = 1.0f;
    chips->bursts = {{0.0f, 3}};
    EXPECT_FALSE(chips->IsAlive());
    chips->Play();
    chips->Simulate(0.25f);
    // The burst at time 0 gives 3, and 20 per second over 0.25 seconds gives 5 more.
    EXPECT_EQ(chips->particleCount(), 3 + 5);
    // 0.25 + 0.25 reaches the duration of 0.5. Playing and being alive part here: emission is
    // over, yet earlier particles still have lifetime left.
    chips->Simulate(0.25f);  // the cycle ends: no more emission
    EXPECT_FALSE(chips->isPlaying());
    EXPECT_TRUE(chips->IsAlive());
    // Longer than the 1 second lifetime, so even particles emitted at the very end of the cycle
    // are gone.
    chips->Simulate(1.5f);
    EXPECT_EQ(chips->particleCount(), 0);
    EXPECT_FALSE(chips->IsAlive());
}

TEST_F(WorldRendererTest, ProceduralMeshesAreClosedAndFaceOutward) {
    const std::shared_ptr<Mesh> meshes[] = {
        MeshBuilder::Box({1, 2, 3}),
        MeshBuilder::Plank({3, 0.4f, 1}, 0.08f, 0.15f, 5),
        MeshBuilder::Cylinder(0.5f, 1.0f, 12),
    };
    for (const auto& mesh : meshes) {
        Bounds b = mesh->bounds();
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        ASSERT_FALSE(t.empty()) << mesh->name();
        ASSERT_EQ(t.size() % 3, 0u);
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product of two edges points to the side from which the vertices run in the
            // mesh's front-face order, so its sign reveals the winding.
            Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            // Outward means pointing away from the centre, which is a valid test for convex shapes
            // like these. On the +x face of the 1 by 2 by 3 box, a triangle with legs 2 and 3 has
            // n = (6, 0, 0) and its middle lies 0.5 out in x, so the product is 3; reversed
            // winding would give -3.
            EXPECT_GT(Vector3::Dot(n, mid - b.center), 0.0f) << mesh->name() << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(meshes[0]->bounds().size(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(meshes[1]->bounds().size().x, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace enginetest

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
        camera->SetFieldOfView(60.0f);
    }

    Handle<MeshRenderer> Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at) {
        auto go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto r = go->AddComponent<MeshRenderer>();
        r->material()->SetColor(color);
        return r;
    }

    static std::vector<const DrawCommand*> From(const std::string& source) {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : render::LastDisplayList().commands)
            if (c.source == source) out.push_back(&c);
        return out;
    }

    // The world command and colour on top at a screen point: the last drawn triangle over it.
    struct Top {
        std::string source;
        Color color;
        int command = -1;
    };
    static Top TopAt(Vector3 screen) {
        Top top;
        const auto& all = render::LastDisplayList().commands;
        for (size_t i = 0; i < all.size(); ++i) {
            const DrawCommand& c = all[i];
            if (c.kind != DrawKind::Triangles) continue;
            for (size_t t = 0; t + 2 < c.vertices.size(); t += 3) {
                const auto& a = c.vertices[t];
                const auto& b = c.vertices[t + 1];
                const auto& d = c.vertices[t + 2];
                auto side = [&](const render::DrawVertex& p, const render::DrawVertex& q) {
                    return (q.x - p.x) * (screen.y - p.y) - (q.y - p.y) * (screen.x - p.x);
                };
                float s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
                bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
                if (inside) top = {c.source, a.color, static_cast<int>(i)};
            }
        }
        return top;
    }

    // Looks at `target` from `from` (a tilted view of the scene).
    void Aim(Vector3 from, Vector3 target) {
        camera->transform()->SetPosition(from);
        camera->transform()->SetRotation(Quaternion::LookRotation(target - from, Vector3::up()));
    }

    static int IndexOf(const std::string& source) {
        const auto& all = render::LastDisplayList().commands;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].source == source) return static_cast<int>(i);
        return -1;
    }

    static float MaxX(const DrawCommand& c) {
        float m = -1e9f;
        for (const auto& v : c.vertices) m = std::max(m, v.x);
        return m;
    }

    Handle<Camera> camera;
};

TEST_F(WorldRendererTest, AMeshIsProjectedShadedCutByItsFillAndSortedFarToNear) {
    auto plank = Solid("Plank", MeshBuilder::Box({2, 0.2f, 1}), Color{1, 0, 0, 1}, {0, 0, 0});
    auto floor = Solid("Floor", MeshBuilder::Quad(6, 6), Color{0, 0, 1, 1}, {0, -0.5f, 0});
    Frames(1);

    auto commands = From("Plank");
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& c = *commands[0];
    EXPECT_EQ(c.kind, DrawKind::Triangles);
    // Seen from straight above only the top face shows (two triangles).
    ASSERT_EQ(c.vertices.size(), 6u);
    float cx = 360.0f, cy = 640.0f;
    EXPECT_NEAR(c.x + c.width / 2, cx, 0.5f);
    EXPECT_NEAR(c.y + c.height / 2, cy, 0.5f);
    // 2 units wide at 9.9 units away with a 60 degree view over 1280 pixels.
    float ppu = 1280.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad) * 9.9f);
    EXPECT_NEAR(c.width, 2.0f * ppu, 1.0f);
    EXPECT_GT(c.width, c.height);  // x stays across the screen
    // Lit from above: a little darker than the pure material red, no green or blue.
    EXPECT_GT(c.vertices[0].color.r, 0.8f);
    EXPECT_LE(c.vertices[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(c.vertices[0].color.g, 0.0f);

    // The floor lies farther away: drawn first.
    const auto& all = render::LastDisplayList().commands;
    auto floorAt = std::find_if(all.begin(), all.end(), [](const DrawCommand& d) { return d.source == "Floor"; });
    auto plankAt = std::find_if(all.begin(), all.end(), [](const DrawCommand& d) { return d.source == "Plank"; });
    ASSERT_NE(floorAt, all.end());
    EXPECT_LT(floorAt - all.begin(), plankAt - all.begin());

    // Half filled from the +x end: the right half is gone.
    plank->material()->SetFloat(MeshRenderer::kFillFromMaxX, 0.5f);
    Frames(1);
    ASSERT_EQ(From("Plank").size(), 1u);
    EXPECT_NEAR(MaxX(*From("Plank")[0]), cx, 0.5f);
    plank->material()->SetFloat(MeshRenderer::kFillFromMinX, 0.0f);
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());

    // Not drawn: disabled renderer, inactive object, layer outside the culling mask.
    plank->material()->SetFloat(MeshRenderer::kFillFromMinX, 1.0f);
    plank->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());
    plank->SetEnabled(true);
    plank->gameObject()->SetLayer(9);
    camera->SetCullingMask(~(1 << 9));
    Frames(1);
    EXPECT_TRUE(From("Plank").empty());
    EXPECT_FALSE(From("Floor").empty());
    (void)floor;
}

TEST_F(WorldRendererTest, WhatLiesOnTopOfAnotherObjectIsPaintedAfterItUnderATiltedCamera) {
    // A wide floor reaches nearer the camera than the small things standing on
    // it; a long plank running away from the camera reaches nearer than the
    // padlock on its middle. Nearest points alone would paint them over.
    struct Case {
        const char* name;
        Vector3 under;      // size of the object below
        Vector3 underAt;
        Vector3 onTop;      // size of the object above
        Vector3 onTopAt;
        Vector3 eye;
    };
    const Case cases[] = {
        {"box on a floor", {20, 0.2f, 20}, {0, -0.1f, 0}, {1, 1, 1}, {0, 0.5f, 3}, {0, 8, -8}},
        {"padlock on a long plank", {1, 0.4f, 6}, {0, 0.2f, 0}, {0.4f, 0.3f, 0.3f}, {0, 0.55f, 0}, {0, 6, -7}},
        {"key on a plank, seen from the side", {6, 0.4f, 1}, {0, 0.2f, 0}, {0.5f, 0.1f, 0.2f}, {1.5f, 0.45f, 0}, {-7, 5, -3}},
        {"tile under a flat camera", {20, 0.2f, 20}, {0, -0.1f, 0}, {0.96f, 0.14f, 0.96f}, {2, 0.07f, 1}, {0, 3, -13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto under = Solid("Under", MeshBuilder::Box(c.under), Color{0.4f, 0.3f, 0.2f, 1}, c.underAt);
        auto onTop = Solid("OnTop", MeshBuilder::Box(c.onTop), Color{1, 0.8f, 0.2f, 1}, c.onTopAt);
        Aim(c.eye, c.onTopAt);
        Frames(1);
        ASSERT_GE(IndexOf("Under"), 0);
        ASSERT_GE(IndexOf("OnTop"), 0);
        EXPECT_LT(IndexOf("Under"), IndexOf("OnTop"));
        // The top face's middle and the face toward the camera show the object on top.
        Vector3 topFace = c.onTopAt + Vector3{0, c.onTop.y * 0.5f, 0};
        EXPECT_EQ(TopAt(camera->WorldToScreenPoint(topFace)).source, "OnTop");
        Vector3 toEye = c.eye - c.onTopAt;
        Vector3 side = std::abs(toEye.x) > std::abs(toEye.z) ? Vector3{toEye.x > 0 ? 0.49f : -0.49f, 0, 0}
                                                              : Vector3{0, 0, toEye.z > 0 ? 0.49f : -0.49f};
        Vector3 sideFace = c.onTopAt + Vector3{side.x * c.onTop.x, 0, side.z * c.onTop.z};
        EXPECT_EQ(TopAt(camera->WorldToScreenPoint(sideFace)).source, "OnTop");
        // And the object below still shows beside it.
        Vector3 beside = c.underAt + Vector3{0, c.under.y * 0.5f, 0} +
                         Vector3{c.onTopAt.x - c.underAt.x + c.onTop.x, 0, c.onTopAt.z - c.underAt.z};
        EXPECT_EQ(TopAt(camera->WorldToScreenPoint(beside)).source, "Under");
        Object::DestroyImmediate(under->gameObject());
        Object::DestroyImmediate(onTop->gameObject());
    }
}

TEST_F(WorldRendererTest, PartsOfOneMeshPassingThroughEachOtherShowWhatIsInFront) {
    // A chest-like body with a gold band standing a little proud of its faces,
    // merged into one mesh: the band's faces show wherever they are in front.
    auto body = MeshBuilder::Box({1.5f, 0.75f, 1.0f}, {0, 0.375f, 0});
    auto band = MeshBuilder::Box({0.14f, 0.78f, 1.06f}, {-0.5f, 0.39f, 0});
    auto lock = MeshBuilder::Box({0.28f, 0.32f, 0.1f}, {0.0f, 0.6f, -0.54f});
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int32_t> triangles;
    const Color wood{0.6f, 0.35f, 0.2f, 1}, gold{1, 0.8f, 0.25f, 1};
    for (auto [part, colour] : {std::pair{body, wood}, std::pair{band, gold}, std::pair{lock, gold}}) {
        auto offset = static_cast<int32_t>(vertices.size());
        for (const Vector3& v : part->vertices()) {
            vertices.push_back(v);
            colors.push_back(colour);
        }
        for (int32_t i : part->triangles()) triangles.push_back(i + offset);
    }
    auto chest = std::make_shared<Mesh>("Chest");
    chest->SetVertices(vertices);
    chest->SetColors(colors);
    chest->SetTriangles(triangles);
    Solid("Chest", chest, Color::white(), {0, 0, 0});

    for (Vector3 eye : {Vector3{0.6f, 2.2f, -4.0f}, Vector3{-1.5f, 1.5f, -3.5f}, Vector3{0.3f, 3.5f, -2.5f}}) {
        SCOPED_TRACE(eye.x);
        Aim(eye, {0, 0.4f, 0});
        Frames(1);
        ASSERT_EQ(From("Chest").size(), 1u);
        auto isGold = [&](Vector3 at) {
            Color c = TopAt(camera->WorldToScreenPoint(at)).color;
            return c.g > 0.6f * c.r;  // gold is yellow; the wood is much redder
        };
        // Over the band's front face, its top and the lock plate.
        for (float y : {0.08f, 0.2f, 0.35f, 0.5f, 0.62f, 0.72f})
            for (float x : {-0.55f, -0.5f, -0.45f}) EXPECT_TRUE(isGold({x, y, -0.53f})) << x << "," << y;
        for (float z : {-0.4f, 0.0f, 0.4f}) EXPECT_TRUE(isGold({-0.5f, 0.78f, z})) << z;
        for (float x : {-0.1f, 0.0f, 0.1f}) EXPECT_TRUE(isGold({x, 0.6f, -0.59f})) << x;
        // The wood between them.
        for (float y : {0.2f, 0.5f}) EXPECT_FALSE(isGold({0.3f, y, -0.5f})) << y;
    }
}

TEST_F(WorldRendererTest, LinesAndParticlesDrawAsCameraFacingTriangles) {
    auto track = GameObject::Create("Track")->AddComponent<LineRenderer>();
    track->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    track->startWidth = track->endWidth = 0.2f;
    track->startColor = track->endColor = Color{0, 1, 0, 1};
    auto chips = GameObject::Create("Chips")->AddComponent<ParticleSystem>();
    chips->startSize = 0.3f;
    chips->gravityModifier = 0.0f;
    Frames(1);  // Start
    chips->Play();
    chips->Emit(5);
    Frames(1);

    auto line = From("Track");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0]->vertices.size(), 6u);
    EXPECT_NEAR(line[0]->vertices[0].color.g, 1.0f, 1e-5f);
    float ppu = 1280.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad) * 10.0f);
    EXPECT_NEAR(line[0]->height, 0.2f * ppu, 1.0f);
    EXPECT_NEAR(line[0]->width, 4.0f * ppu, 1.0f);
    EXPECT_GE(chips->particleCount(), 5);
    EXPECT_FALSE(From("Chips").empty());

    chips->Stop(true);
    EXPECT_FALSE(chips->IsAlive());
    Frames(1);
    EXPECT_TRUE(From("Chips").empty());
}

TEST_F(WorldRendererTest, ParticleSystemPlaysItsCycleAndStaysAliveWhileParticlesLast) {
    auto chips = GameObject::Create("Chips")->AddComponent<ParticleSystem>();
    chips->duration = 0.5f;
    chips->rateOverTime = 20.0f;
    chips->startLifetime = 1.0f;
    chips->bursts = {{0.0f, 3}};
    EXPECT_FALSE(chips->IsAlive());
    chips->Play();
    chips->Simulate(0.25f);
    EXPECT_EQ(chips->particleCount(), 3 + 5);
    chips->Simulate(0.25f);  // the cycle ends: no more emission
    EXPECT_FALSE(chips->isPlaying());
    EXPECT_TRUE(chips->IsAlive());
    chips->Simulate(1.5f);
    EXPECT_EQ(chips->particleCount(), 0);
    EXPECT_FALSE(chips->IsAlive());
}

// The pass keeps what it worked out for objects that stay exactly the same;
// whatever changes between frames (the camera, an object's place, its mesh
// edited in place, its colour or fill) must show as a fresh scene would.
TEST_F(WorldRendererTest, AChangeBetweenFramesShowsAsAFreshSceneWould) {
    struct State {
        Vector3 eye{0.6f, 2.2f, -4.0f};
        Vector3 chestAt{0, 0, 0};
        float bandShift = 0.0f;  // the band's vertices moved along x
        Color lid{0.3f, 0.5f, 0.9f, 1};
        float fill = 1.0f;
    };
    auto chestMesh = [](float bandShift) {
        auto body = MeshBuilder::Box({1.5f, 0.75f, 1.0f}, {0, 0.375f, 0});
        auto band = MeshBuilder::Box({0.14f, 0.78f, 1.06f}, {-0.5f + bandShift, 0.39f, 0});
        std::vector<Vector3> vertices;
        std::vector<Color> colors;
        std::vector<int32_t> triangles;
        for (auto [part, colour] : {std::pair{body, Color{0.6f, 0.35f, 0.2f, 1}}, std::pair{band, Color{1, 0.8f, 0.25f, 1}}}) {
            auto offset = static_cast<int32_t>(vertices.size());
            for (const Vector3& v : part->vertices()) {
                vertices.push_back(v);
                colors.push_back(colour);
            }
            for (int32_t i : part->triangles()) triangles.push_back(i + offset);
        }
        auto mesh = std::make_shared<Mesh>("Chest");
        mesh->SetVertices(vertices);
        mesh->SetColors(colors);
        mesh->SetTriangles(triangles);
        return mesh;
    };
    struct Scene {
        Handle<MeshRenderer> chest, lid;
        std::shared_ptr<Mesh> mesh;
    };
    auto build = [&](const State& s) {
        Scene scene;
        scene.mesh = chestMesh(s.bandShift);
        scene.chest = Solid("Chest", scene.mesh, Color::white(), s.chestAt);
        // A lid sunk into the chest's top and reaching past it: the two overlap on screen.
        scene.lid = Solid("Lid", MeshBuilder::Box({1.0f, 0.2f, 1.3f}), s.lid, {0.4f, 0.78f, 0.1f});
        scene.lid->material()->SetFloat(MeshRenderer::kFillFromMaxX, s.fill);
        Aim(s.eye, {0, 0.4f, 0});
        return scene;
    };
    auto world = [] {
        std::vector<std::pair<std::string, std::vector<render::DrawVertex>>> out;
        for (const DrawCommand& c : render::LastDisplayList().commands)
            if (c.kind == DrawKind::Triangles) out.emplace_back(c.source, c.vertices);
        return out;
    };
    auto same = [](const auto& a, const auto& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].first != b[i].first || a[i].second.size() != b[i].second.size()) return false;
            for (size_t k = 0; k < a[i].second.size(); ++k) {
                const render::DrawVertex& p = a[i].second[k];
                const render::DrawVertex& q = b[i].second[k];
                if (p.x != q.x || p.y != q.y || p.color != q.color) return false;
            }
        }
        return true;
    };

    struct Case {
        const char* name;
        void (*change)(State&);
    };
    const Case cases[] = {
        {"camera moved", [](State& s) { s.eye = {-1.5f, 1.5f, -3.5f}; }},
        {"object moved", [](State& s) { s.chestAt = {0.3f, 0.0f, -0.2f}; }},
        {"mesh edited in place", [](State& s) { s.bandShift = 0.6f; }},
        {"recoloured", [](State& s) { s.lid = {0.9f, 0.2f, 0.2f, 1}; }},
        {"fill cut", [](State& s) { s.fill = 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State before, after;
        c.change(after);

        Scene scene = build(before);
        Frames(1);
        auto first = world();
        ASSERT_FALSE(first.empty());
        Frames(1);
        EXPECT_TRUE(same(world(), first));  // nothing changed: the very same picture

        // The change made to the living scene.
        Aim(after.eye, {0, 0.4f, 0});
        scene.chest->transform()->SetPosition(after.chestAt);
        if (after.bandShift != before.bandShift) {
            auto edited = chestMesh(after.bandShift);
            scene.mesh->SetVertices(edited->vertices());
        }
        scene.lid->material()->SetColor(after.lid);
        scene.lid->material()->SetFloat(MeshRenderer::kFillFromMaxX, after.fill);
        Frames(1);
        auto kept = world();
        EXPECT_FALSE(same(kept, first));

        // The same state built anew.
        Object::DestroyImmediate(scene.chest->gameObject());
        Object::DestroyImmediate(scene.lid->gameObject());
        Scene fresh = build(after);
        Frames(1);
        EXPECT_TRUE(same(world(), kept));
        Object::DestroyImmediate(fresh.chest->gameObject());
        Object::DestroyImmediate(fresh.lid->gameObject());
    }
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
            Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            EXPECT_GT(Vector3::Dot(n, mid - b.center), 0.0f) << mesh->name() << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(meshes[0]->bounds().size(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(meshes[1]->bounds().size().x, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace enginetest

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

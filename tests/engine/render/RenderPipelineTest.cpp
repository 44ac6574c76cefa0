/*
 * Runs whole frames and inspects the display list they leave behind, along with the frame hooks,
 * direct mesh draws, outlines and renderer features that feed it. A test sets up cameras and
 * solids, queues draws directly or from the begin hook, runs a frame and then finds its commands
 * by source name. Direct draws last for one frame and must be queued again for the next. Positions
 * in the list stand for drawing order, so order is checked by comparing indices. The last two
 * tests need no scene and look at smoothed normals and material loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/pipeline/BuiltinShaders.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/Graphics.h"
#include "engine/render/pipeline/RenderPipelineManager.h"
#include "engine/render/pipeline/ScriptableRenderContext.h"
#include "engine/render/pipeline/ScriptableRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;
using namespace engine::render;

class RenderPipelineTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because making the camera already creates objects in
        // the engine.
        EngineTest::SetUp();
        camera = MakeCamera("Main Camera", 0.0f, true);
    }

    // Places every camera at the same spot, ten units up, so that they differ only in name, depth
    // and tag. Lower depths come first in a frame, and the tag is what makes Camera::main() find
    // the camera.
    static Handle<Camera> MakeCamera(const std::string& name, float depth, bool main) {
        auto go = GameObject::Create(name);
        if (main) go->SetTag(Camera::kMainCameraTag);
        go->transform()->SetPosition({0, 10, 0});
        go->transform()->SetEulerAngles({90, 0, 0});  // looking down, world +z up the screen
        auto c = go->AddComponent<Camera>();
        c->SetDepth(depth);
        return c;
    }

    // The object's name becomes the source of its draw commands, which is how IndicesFrom() finds
    // them.
    static Handle<MeshRenderer> Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 at) {
        auto go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto r = go->AddComponent<MeshRenderer>();
        r->material()->SetColor(Color{0.8f, 0.5f, 0.2f, 1});
        return r;
    }

    // A draw queued directly has no object, so its commands carry the material's name: tests look
    // for "Rim". The depth test is passed as a float because it is stored as an ordinary float
    // property.
    static std::shared_ptr<Material> OutlineFill(float width, int zTest) {
        auto m = std::make_shared<Material>("Rim");
        m->SetShader(shaders::kOutlineFill);
        m->SetColor(shaders::kOutlineColor, Color{0.1f, 0.1f, 0.1f, 1});
        m->SetFloat(shaders::kOutlineWidth, width);
        m->SetFloat(shaders::kZTest, static_cast<float>(zTest));
        return m;
    }

    // Returns positions instead of commands so that callers can compare the order of draws. It
    // reads the list of the latest frame, so the result has to be fetched again after running
    // another one. No match gives an empty vector.
    static std::vector<size_t> IndicesFrom(const std::string& source) {
        std::vector<size_t> out;
        const auto& commands = LastDisplayList().commands;
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].source == source) out.push_back(i);
        return out;
    }

    Handle<Camera> camera;
};

TEST_F(RenderPipelineTest, BeginFrameSeesTheScreenCamerasByDepthAndItsDrawsJoinThatFrameOnly) {
    auto second = MakeCamera("Second", -1.0f, false);
    auto offscreen = MakeCamera("Offscreen", 5.0f, false);
    // A camera that renders into a texture is not a screen camera, so it must be missing from the
    // list handed to the hooks.
    offscreen->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    std::vector<std::string> seen;
    int endCalls = 0;
    // Limits the draw to the first frame, so the second one shows whether anything is carried
    // over.
    bool queueOnce = true;
    auto mesh = std::shared_ptr<const Mesh>(MeshBuilder::Box({1, 1, 1}));
    auto look = std::make_shared<Material>("Ghost");
    // The hooks capture locals by reference, so these must outlive every frame run here. The list
    // of names is cleared first because the hook runs again in each frame.
    RenderPipelineManager::beginFrameRendering().Subscribe([&](const RenderPipelineManager::CameraList& cameras) {
        seen.clear();
        for (Camera* c : cameras) seen.push_back(c->gameObject()->name());
        // Naming a camera restricts the draw to it. Two screen cameras are active, so an
        // unrestricted draw could give two commands instead of the one expected below.
        if (queueOnce) Graphics::DrawMesh(mesh, Matrix4x4::identity(), look, 0, camera.get());
        queueOnce = false;
    });
    RenderPipelineManager::endFrameRendering().Subscribe([&](const RenderPipelineManager::CameraList&) {
        ++endCalls;
        // The list is complete when the end hook runs.
        EXPECT_EQ(render::FrameRenderer::builtFrames(), endCalls);
    });

    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Second", "Main Camera"}));
    // Drawn for the main camera only, in the standard look.
    EXPECT_EQ(IndicesFrom("Ghost").size(), 1u);
    // Running the frame moves the queued draw from the pending list to the list of the last frame.
    ASSERT_EQ(Graphics::lastFrameDraws().size(), 1u);
    EXPECT_TRUE(Graphics::pendingDraws().empty());

    Frames(1);
    EXPECT_TRUE(IndicesFrom("Ghost").empty());
    EXPECT_TRUE(Graphics::lastFrameDraws().empty());
    EXPECT_EQ(endCalls, 2);
}

TEST_F(RenderPipelineTest, InstancedDrawsAreRefusedPastTheLimitOrWithoutSupport) {
    auto mesh = std::shared_ptr<const Mesh>(MeshBuilder::Box({1, 1, 1}));
    auto look = std::make_shared<Material>();
    // One matrix more than a single call may take: 1024 against a limit of 1023.
    std::vector<Matrix4x4> matrices(Graphics::kMaxInstances + 1, Matrix4x4::identity());
    // The span only views the vector, so the vector must stay alive and unchanged in size while it
    // is used.
    std::span<const Matrix4x4> all(matrices);

    EXPECT_FALSE(Graphics::DrawMeshInstanced(mesh, 0, look, all));
    EXPECT_TRUE(Logged(LogLevel::Error, "at most 1023"));
    EXPECT_TRUE(Graphics::DrawMeshInstanced(mesh, 0, look, all.first(Graphics::kMaxInstances)));
    // A missing material is refused even when the count is fine.
    EXPECT_FALSE(Graphics::DrawMeshInstanced(mesh, 0, nullptr, all.first(2)));
    // Without instancing support, two instances are already too many, but plain draws go on
    // working.
    Graphics::SetSupportsInstancing(false);
    EXPECT_FALSE(Graphics::DrawMeshInstanced(mesh, 0, look, all.first(2)));
    EXPECT_TRUE(Graphics::DrawMesh(mesh, Matrix4x4::identity(), look, 0));
    // Of the five calls only the full batch and the plain draw were accepted. Refused calls must
    // leave nothing in the queue, and the accepted ones keep their order.
    ASSERT_EQ(Graphics::pendingDraws().size(), 2u);
    EXPECT_TRUE(Graphics::pendingDraws()[0].instanced);
    EXPECT_EQ(Graphics::pendingDraws()[0].matrices.size(), 1023u);
    EXPECT_FALSE(Graphics::pendingDraws()[1].instanced);
    engine::Engine::Reset();
    EXPECT_TRUE(Graphics::supportsInstancing());
    EXPECT_TRUE(Graphics::pendingDraws().empty());
}

TEST_F(RenderPipelineTest, AnOutlineFillGoesAroundItsMeshAfterTheOpaqueWorldAndFollowsItsFill) {
    auto meshPtr = MeshBuilder::Box({2, 0.2f, 1});
    auto plank = Solid("Plank", meshPtr, {0, 0, 0});
    auto floor = Solid("Floor", MeshBuilder::Quad(8, 8), {0, -0.5f, 0});
    auto rim = OutlineFill(6.0f, 4);
    // Subscribing queues the rim anew in both frames of this test. It uses the plank's own mesh
    // and matrix, so the two coincide.
    RenderPipelineManager::beginFrameRendering().Subscribe([&](const RenderPipelineManager::CameraList&) {
        Graphics::DrawMesh(meshPtr, plank->transform()->localToWorldMatrix(), rim, 0, camera.get());
    });
    Frames(1);

    auto plankAt = IndicesFrom("Plank");
    auto rimAt = IndicesFrom("Rim");
    auto floorAt = IndicesFrom("Floor");
    // These checks are fatal on purpose, since the indices are used right after them.
    ASSERT_EQ(plankAt.size(), 1u);
    ASSERT_EQ(rimAt.size(), 1u);
    ASSERT_EQ(floorAt.size(), 1u);
    // The opaque world first; the rim after it, around the plank it marks.
    EXPECT_LT(floorAt[0], rimAt[0]);
    EXPECT_LT(plankAt[0], rimAt[0]);
    const auto& commands = LastDisplayList().commands;
    const DrawCommand& p = commands[plankAt[0]];
    const DrawCommand& r = commands[rimAt[0]];
    EXPECT_EQ(p.pass, MeshPass::Opaque);
    // The solid that a rim surrounds is flagged as outlined; the floor, which has another mesh, is
    // not.
    EXPECT_TRUE(p.outlined);
    EXPECT_FALSE(commands[floorAt[0]].outlined);
    EXPECT_EQ(r.pass, MeshPass::Outline);
    EXPECT_EQ(r.mesh, p.mesh);
    EXPECT_FLOAT_EQ(r.outlineWidth, 6.0f);
    EXPECT_NEAR(r.color.r, 0.1f, 1e-4f);
    // The outline adds its width on both sides: 2 * 6 = 12 pixels in all, with the centre unmoved.
    EXPECT_NEAR(r.width - p.width, 12.0f, 0.01f);
    EXPECT_NEAR(r.x + r.width / 2, p.x + p.width / 2, 0.5f);

    // Half the plank shredded away: the rim goes with it.
    MaterialPropertyBlock block;
    // The block is set on the plank alone, yet its rim has to follow. The mesh covers x from -1 to
    // 1, so hiding half of it from the high end leaves -1..0 and showToX becomes 0.
    block.SetFloat(MeshRenderer::kFillFromMaxX, 0.5f);
    plank->SetPropertyBlock(block);
    Frames(1);
    // Looked up again because the second frame builds its own list; the references from before
    // describe the first.
    const DrawCommand& p2 = LastDisplayList().commands[IndicesFrom("Plank")[0]];
    const DrawCommand& r2 = LastDisplayList().commands[IndicesFrom("Rim")[0]];
    ASSERT_EQ(p2.slots.size(), 1u);
    ASSERT_EQ(r2.slots.size(), 1u);
    EXPECT_NEAR(p2.slots[0].showToX, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r2.slots[0].showToX, p2.slots[0].showToX);
    EXPECT_FLOAT_EQ(r2.slots[0].showFromX, p2.slots[0].showFromX);
    (void)floor;
}

// The rim is drawn for depth tests 8 and 4 but not for 5, nor with a width of 0, nor with the mask
// shader. In each case the box itself must still be drawn exactly once.
TEST_F(RenderPipelineTest, OutlineDepthTestsAndMasks) {
    auto meshPtr = MeshBuilder::Box({1, 1, 1});
    auto box = Solid("Box", meshPtr, {0, 0, 0});
    struct Case {
        const char* shader;
        int zTest;
        float width;
        bool drawn;
    };
    for (const Case& c : std::vector<Case>{{shaders::kOutlineFill, 8, 2.0f, true},
                                           {shaders::kOutlineFill, 4, 2.0f, true},
                                           {shaders::kOutlineFill, 5, 2.0f, false},
                                           {shaders::kOutlineFill, 8, 0.0f, false},
                                           {shaders::kOutlineMask, 8, 2.0f, false}}) {
        auto m = OutlineFill(c.width, c.zTest);
        // Replaces the fill shader set by the helper, so that the mask case differs in nothing
        // else.
        m->SetShader(c.shader);
        Graphics::DrawMesh(meshPtr, box->transform()->localToWorldMatrix(), m, 0);
        Frames(1);
        EXPECT_EQ(IndicesFrom("Rim").size(), c.drawn ? 1u : 0u) << c.shader << " " << c.zTest << " " << c.width;
        EXPECT_EQ(IndicesFrom("Box").size(), 1u);
    }
}

// Records two blits with the same material: one of the camera's image onto itself, which becomes
// an overlay, and one into a texture, which is refused with a warning. The buffer's name becomes
// the source of the overlay command.
class TintPass : public ScriptableRenderPass {
public:
    // The event decides where in the camera's frame the pass runs, so it has to be set before the
    // pass is enqueued.
    explicit TintPass(RenderPassEvent when) { renderPassEvent = when; }
    void Execute(ScriptableRenderContext& context, const RenderingData& data) override {
        auto cmd = CommandBufferPool::Get("Tint");
        auto target = RenderTargetIdentifier::CameraTarget(data.camera);
        // The binding outlasts the frame, and the test reads it back through GlobalTexture().
        cmd->SetGlobalTexture("_MainTex", target);
        auto material = std::make_shared<Material>("TintLook");
        material->SetShader(shaders::kRippleOverlay);
        material->SetFloat("_Size", 0.25f);
        cmd->Blit(target, target, material, 0);
        cmd->Blit(target, RenderTargetIdentifier::Texture(std::make_shared<RenderTexture>(4, 4)), material, 0);
        // The commands have to be handed to the context before the buffer goes back to the pool,
        // where others may take it.
        context.ExecuteCommandBuffer(*cmd);
        CommandBufferPool::Release(cmd);
    }
};

// Asked once for every camera, but adds its pass only for the main one. The counters record how
// often it was created and which cameras it was asked about, in order.
class MainOnlyFeature : public ScriptableRendererFeature {
public:
    void Create() override { ++created; }
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) override {
        asked.push_back(data.camera->gameObject()->name());
        if (data.camera != Camera::main().get()) return;
        renderer.EnqueuePass(std::make_shared<TintPass>(RenderPassEvent::AfterRenderingTransparents));
    }
    int created = 0;
    std::vector<std::string> asked;
};

TEST_F(RenderPipelineTest, AFeatureOverlaysTheCameraItChoosesAfterItsWorld) {
    auto second = MakeCamera("Second", 1.0f, false);
    // With an empty culling mask the second camera draws no solids, so "Box" stands for the main
    // camera's world only.
    second->SetCullingMask(0);
    auto feature = std::make_shared<MainOnlyFeature>();
    ScriptableRendererData::AddRendererFeature(feature);
    // Adding the same feature twice must neither create it again nor ask it twice per camera.
    ScriptableRendererData::AddRendererFeature(feature);
    EXPECT_EQ(feature->created, 1);
    Solid("Box", MeshBuilder::Box({1, 1, 1}), {0, 0, 0});
    Frames(1);

    EXPECT_EQ(feature->asked, (std::vector<std::string>{"Main Camera", "Second"}));
    const auto& commands = LastDisplayList().commands;
    auto overlays = IndicesFrom("Tint");
    ASSERT_EQ(overlays.size(), 1u);  // the blit into a texture is not drawn
    EXPECT_TRUE(Logged(LogLevel::Warning, "only blits of a camera's image onto itself"));
    const DrawCommand& o = commands[overlays[0]];
    EXPECT_EQ(o.kind, DrawKind::Overlay);
    EXPECT_GT(overlays[0], IndicesFrom("Box")[0]);
    ASSERT_TRUE(o.material);
    EXPECT_EQ(o.material->shader(), shaders::kRippleOverlay);
    EXPECT_FLOAT_EQ(o.material->GetFloat("_Size"), 0.25f);
    // The overlay spans the full width of the camera's image.
    EXPECT_EQ(o.width, static_cast<float>(camera->pixelWidth()));
    auto global = ScriptableRenderContext::GlobalTexture("_MainTex");
    ASSERT_TRUE(global);
    EXPECT_EQ(global->camera.get(), camera.get());

    // Switching the feature off is enough to drop its overlay; it stays registered.
    feature->SetActive(false);
    Frames(1);
    EXPECT_TRUE(IndicesFrom("Tint").empty());
}

// A box has four vertices on each of six faces, so three vertices with different normals meet at
// every corner. At (1, 1, 1) they sum to (1, 1, 1). As the cube is centred on the origin, the
// smoothed normal equals the normalised position.
TEST(MeshSmoothedNormals, CornersShareTheirFacesSumAndOpposedNormalsCancel) {
    auto cube = MeshBuilder::Box({2, 2, 2});
    ASSERT_EQ(cube->vertices().size(), 24u);
    std::vector<Vector3> smooth = cube->SmoothedNormals();
    ASSERT_EQ(smooth.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
        const Vector3& p = cube->vertices()[i];
        Vector3 expected = Vector3{p.x, p.y, p.z}.normalized();
        EXPECT_NEAR(smooth[i].x, expected.x, 1e-5f);
        EXPECT_NEAR(smooth[i].y, expected.y, 1e-5f);
        EXPECT_NEAR(smooth[i].z, expected.z, 1e-5f);
    }

    // The first two vertices share a position and their normals cancel out. The result must be a
    // zero vector, not the NaN that normalising a zero length could give. The third vertex stands
    // alone and keeps its normal, and the fourth has none and stays zero.
    Mesh sheet;
    sheet.SetVertices({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    sheet.SetNormals({{0, 1, 0}, {0, -1, 0}, {0, 1, 0}});  // the last vertex has none
    std::vector<Vector3> n = sheet.SmoothedNormals();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0].sqrMagnitude(), 0.0f);
    EXPECT_EQ(n[1].sqrMagnitude(), 0.0f);
    EXPECT_EQ(n[2].y, 1.0f);
    EXPECT_EQ(n[3].sqrMagnitude(), 0.0f);
}

TEST(MaterialAssets, LoadReadsShaderColoursFloatsAndVectors) {
    // Reads a real asset, so the test depends on the asset files being reachable when it runs. An
    // unknown path gives null instead of a default material.
    auto fill = Material::Load("MeshOutline/Materials/OutlineFill");
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->shader(), shaders::kOutlineFill);
    EXPECT_TRUE(fill->HasColor(shaders::kOutlineColor));
    EXPECT_FLOAT_EQ(fill->GetFloat(shaders::kZTest), 8.0f);
    EXPECT_FALSE(Material::Load("MeshOutline/Materials/NoSuchMaterial"));
}

}  // namespace
}  // namespace enginetest

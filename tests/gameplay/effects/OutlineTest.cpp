/*
 * Checks outlines by what they put into a rendered frame: a test builds objects, runs frames, then
 * picks the submitted draws by material name. OutlineManager groups registered renderers by mesh
 * and draws each group with one fill material, instanced where supported; SimpleOutline registers
 * a renderer with it while enabled. MeshOutline works separately, drawing its renderers with a
 * mask and a fill material chosen by mode. Both keep static state, so the fixture resets them
 * before and after each test. A change shows up in the draws only after another Frames call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/pipeline/BuiltinShaders.h"
#include "engine/render/pipeline/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "gameplay/effects/MeshOutline.h"
#include "gameplay/effects/OutlineManager.h"
#include "gameplay/effects/SimpleOutline.h"
#include "../../engine/runtime/EngineFixture.h"

namespace {

using namespace engine;
using engine::render::Graphics;
using engine::render::MeshDraw;
using VLGameCore::MeshOutline;

// Supplies one tagged main camera looking straight down, and clears the static outline state
// around every test.
class OutlineTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OutlineManager::ResetForTests();
        MeshOutline::ResetForTests();
        // The camera exists before any test asks for the manager, which then picks it up as the
        // camera to draw for.
        auto go = GameObject::Create("Main Camera");
        go->SetTag(Camera::kMainCameraTag);
        go->transform()->SetPosition({0, 12, 0});
        // Pitched 90 degrees from a height of 12, so objects near the origin are in view.
        go->transform()->SetEulerAngles({90, 0, 0});
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override {
        // One test points the content root at an empty folder. It is put back here so that a
        // failed assertion cannot leave it set, and the cache is cleared so that lookups made
        // under that root are not reused.
        Resources::SetContentRoot("");
        Resources::ClearCache();
        OutlineManager::ResetForTests();
        MeshOutline::ResetForTests();
        EngineTest::TearDown();
    }

    // The mesh sits on the MeshFilter, not on the renderer. Planks given the same mesh pointer
    // fall into one group in the manager.
    static Handle<MeshRenderer> Plank(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 at) {
        auto go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        return go->AddComponent<MeshRenderer>();
    }

    // The pointers refer to the last frame's draw list, so fetch them again after each Frames
    // call. Draws without a material are skipped.
    static std::vector<const MeshDraw*> DrawsWith(const std::string& material) {
        std::vector<const MeshDraw*> out;
        for (const MeshDraw& d : Graphics::lastFrameDraws())
            if (d.material && d.material->name() == material) out.push_back(&d);
        return out;
    }

    // Counts display list commands, not submitted draws: one instanced draw with two matrices in
    // view gives two commands.
    static size_t CommandsFrom(const std::string& source) {
        size_t n = 0;
        for (const auto& c : render::LastDisplayList().commands)
            if (c.source == source) ++n;
        return n;
    }

    Handle<Camera> camera;
};

TEST_F(OutlineTest, RenderersOfOneMeshGoOutInInstancedRunsOfAtMost1023) {
    OutlineManager* manager = OutlineManager::Instance();
    ASSERT_TRUE(manager && manager->outlineFillMaterial());
    EXPECT_EQ(manager->camera(), camera.get());
    auto mesh = MeshBuilder::Box({1, 0.2f, 1});
    auto holder = GameObject::Create("Holder");
    std::vector<Handle<MeshRenderer>> renderers;
    // All 1500 share one mesh and so form one group, which is cut into runs of 1023 and 477.
    for (int i = 0; i < 1500; ++i) {
        auto go = GameObject::Create("P");
        go->transform()->SetParent(holder->transform());
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        renderers.push_back(go->AddComponent<MeshRenderer>());
        manager->RegisterRenderer(renderers.back().get());
    }
    holder->transform()->SetPosition({0, 0, 100});  // out of sight; the matrices follow anyway
    Frames(1);
    auto draws = DrawsWith(manager->outlineFillMaterial()->name());
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[0]->instanced);
    EXPECT_EQ(draws[0]->matrices.size(), 1023u);
    EXPECT_EQ(draws[1]->matrices.size(), 477u);
    EXPECT_EQ(draws[0]->camera.get(), camera.get());
    EXPECT_FALSE(draws[0]->castShadows || draws[0]->receiveShadows);
    // Element (2, 3) is the z translation. The parent moved after registration, so a value of 100
    // shows that the matrices are taken when drawing, not when registering.
    EXPECT_FLOAT_EQ(draws[1]->matrices.back()(2, 3), 100.0f);
}

TEST_F(OutlineTest, UnregisteringTakesOutExactlyThatRendererAndIgnoresStrangers) {
    OutlineManager* manager = OutlineManager::Instance();
    auto mesh = MeshBuilder::Box({1, 0.2f, 1});
    auto a = Plank("A", mesh, {-2, 0, 0});
    auto b = Plank("B", mesh, {0, 0, 0});
    auto c = Plank("C", mesh, {2, 0, 0});
    auto stranger = Plank("Stranger", mesh, {0, 0, 2});
    auto bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    // Registration order matters below, because the list and the instance matrices are expected to
    // keep it.
    for (auto* r : {a.get(), b.get(), c.get()}) manager->RegisterRenderer(r);
    manager->RegisterRenderer(bare.get());  // no mesh: nothing to outline
    manager->UnregisterRenderer(b.get());
    manager->UnregisterRenderer(stranger.get());  // never registered, its mesh's buffer exists
    manager->UnregisterRenderer(b.get());         // again
    manager->UnregisterRenderer(nullptr);
    // Still one group: the renderer without a mesh created none, and neither did the failed
    // removals.
    ASSERT_EQ(manager->renderData().size(), 1u);
    const auto& buffer = manager->renderData()[0];
    ASSERT_EQ(buffer.renderers.size(), 2u);
    // Taking out the middle entry leaves A before C, so removal keeps the order of the rest.
    EXPECT_EQ(buffer.renderers[0].get(), a.get());
    EXPECT_EQ(buffer.renderers[1].get(), c.get());

    Frames(1);
    auto draws = DrawsWith(manager->outlineFillMaterial()->name());
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0]->matrices.size(), 2u);
    // Element (0, 3) is the x translation: -2 for A and 2 for C, with B's 0 gone.
    EXPECT_FLOAT_EQ(draws[0]->matrices[0](0, 3), -2.0f);
    EXPECT_FLOAT_EQ(draws[0]->matrices[1](0, 3), 2.0f);
    // Both rims are on screen, each right behind its plank.
    EXPECT_EQ(CommandsFrom(manager->outlineFillMaterial()->name()), 2u);

    // A registered renderer destroyed without unregistering leaves the list.
    Object::Destroy(a->gameObject());
    // Destroy takes effect at the end of the first frame, so the second is the first one drawn
    // without A.
    Frames(2);
    ASSERT_EQ(manager->renderData()[0].renderers.size(), 1u);
    EXPECT_EQ(DrawsWith(manager->outlineFillMaterial()->name())[0]->matrices.size(), 1u);
}

TEST_F(OutlineTest, WithoutInstancingOnlySkinnedRenderersAreOutlinedBakedIntoPooledMeshes) {
    OutlineManager* manager = OutlineManager::Instance();
    Graphics::SetSupportsInstancing(false);
    auto plank = Plank("Plank", MeshBuilder::Box({1, 0.2f, 1}), {0, 0, 0});
    // Registering a plain mesh renderer is allowed here, but it must add no draw while instancing
    // is off.
    manager->RegisterRenderer(plank.get());
    auto skinnedObject = GameObject::Create("Robot");
    skinnedObject->transform()->SetLocalScale({2, 2, 2});
    auto skinned = skinnedObject->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(MeshBuilder::Box({1, 1, 1}));
    manager->RegisterRenderer(skinned.get());
    auto gone = GameObject::Create("Gone")->AddComponent<SkinnedMeshRenderer>();
    manager->RegisterRenderer(gone.get());
    // Destroyed while still registered, so the manager meets a dead handle during the frame. It
    // logs the error checked below and still draws the robot.
    Object::DestroyImmediate(gone->gameObject());

    Frames(2);
    auto draws = DrawsWith(manager->outlineFillMaterial()->name());
    // One draw for three registrations: the plank is not skinned and the third renderer is dead.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FALSE(draws[0]->instanced);
    // The same pool mesh every frame, the scale baked into it.
    EXPECT_EQ(draws[0]->mesh->name(), "MeshOutline Baked Mesh 0");
    // A box 1 wide under a scale of 2 gives baked bounds 2 wide.
    EXPECT_NEAR(draws[0]->mesh->bounds().size().x, 2.0f, 1e-5f);
    EXPECT_TRUE(Logged(LogLevel::Error, "skinnedMeshRenderer is NUll. This shouldn't happen!"));

    manager->UnregisterRenderer(skinned.get());
    Frames(1);
    EXPECT_TRUE(DrawsWith(manager->outlineFillMaterial()->name()).empty());
}

TEST_F(OutlineTest, SimpleOutlineRegistersWhileEnabled) {
    auto mesh = MeshBuilder::Box({1, 0.2f, 1});
    auto root = GameObject::Create("Brick");
    auto visual = GameObject::Create("Visual");
    visual->transform()->SetParent(root->transform());
    visual->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto renderer = visual->AddComponent<MeshRenderer>();
    auto outline = root->AddComponent<SimpleOutline>();
    // The renderer is found on the child as soon as the component is added to the root, and it is
    // registered without a frame having to run.
    EXPECT_EQ(outline->renderer(), renderer.get());
    ASSERT_EQ(OutlineManager::Instance()->renderData().size(), 1u);
    EXPECT_EQ(OutlineManager::Instance()->renderData()[0].renderers.size(), 1u);

    outline->SetEnabled(false);
    // The group for the mesh stays in the manager; only its list of renderers empties.
    EXPECT_TRUE(OutlineManager::Instance()->renderData()[0].renderers.empty());
    outline->SetEnabled(true);
    EXPECT_EQ(OutlineManager::Instance()->renderData()[0].renderers.size(), 1u);
    Object::Destroy(root.get());
    // Destroy is deferred, so a frame has to pass before the registration is gone.
    Frames(1);
    EXPECT_TRUE(OutlineManager::Instance()->renderData()[0].renderers.empty());
}

TEST_F(OutlineTest, MeshOutlineModesSetTheirDepthTestsAndSilhouetteOnlySendsNoWidth) {
    auto mesh = MeshBuilder::Box({1, 1, 1});
    auto box = Plank("Box", mesh, {0, 0, 0});
    auto outline = box->gameObject()->AddComponent<MeshOutline>();
    ASSERT_TRUE(outline->Initialise());
    // Fills the render data at once, so the count can be checked before the first frame.
    outline->PopulateRendererList();
    ASSERT_EQ(outline->renderDatas().size(), 1u);

    struct Case {
        MeshOutline::Mode mode;
        const char* name;
        float mask, fill;
    };
    // The last two columns are the depth test values of the mask and the fill. OutlineVisible and
    // OutlineHidden differ only in the fill, 4 against 5, while the two silhouette modes use 4 for
    // the mask.
    for (const Case& c : std::vector<Case>{{MeshOutline::Mode::OutlineAll, "OutlineAll", 8, 8},
                                           {MeshOutline::Mode::OutlineVisible, "OutlineVisible", 8, 4},
                                           {MeshOutline::Mode::OutlineHidden, "OutlineHidden", 8, 5},
                                           {MeshOutline::Mode::OutlineAndSilhouette, "OutlineAndSilhouette", 4, 8},
                                           {MeshOutline::Mode::SilhouetteOnly, "SilhouetteOnly", 4, 5}}) {
        // The materials are static, one pair per mode, so an outline's own width and colour cannot
        // live in them. They travel in the property block checked below.
        const auto& pair = MeshOutline::materials().at(c.mode);
        EXPECT_EQ(pair.outlineMaskMaterial->name(), std::string("OutlineMask_") + c.name);
        EXPECT_EQ(pair.outlineFillMaterial->name(), std::string("OutlineFill_") + c.name);
        EXPECT_FLOAT_EQ(pair.outlineMaskMaterial->GetFloat(MeshOutline::Z_TEST), c.mask);
        EXPECT_FLOAT_EQ(pair.outlineFillMaterial->GetFloat(MeshOutline::Z_TEST), c.fill);

        outline->SetOutlineMode(c.mode);
        outline->SetOutlineWidth(5.0f);
        outline->SetOutlineColor(Color{1, 0.5f, 0, 1});
        Frames(1);
        auto fills = DrawsWith(std::string("OutlineFill_") + c.name);
        auto masks = DrawsWith(std::string("OutlineMask_") + c.name);
        ASSERT_EQ(fills.size(), 1u) << c.name;
        ASSERT_EQ(masks.size(), 1u) << c.name;
        ASSERT_TRUE(fills[0]->properties);
        // The width was set to 5 in every mode, yet SilhouetteOnly sends 0 so that no rim grows
        // past the shape.
        EXPECT_FLOAT_EQ(fills[0]->properties->GetFloat(MeshOutline::OUTLINE_WIDTH),
                        c.mode == MeshOutline::Mode::SilhouetteOnly ? 0.0f : 5.0f);
        EXPECT_FLOAT_EQ(fills[0]->properties->GetColor(MeshOutline::OUTLINE_COLOR).g, 0.5f);
        // The mask draw carries a block of its own that stays empty, so neither width nor colour
        // reaches the mask.
        EXPECT_TRUE(masks[0]->properties && masks[0]->properties->isEmpty());
        EXPECT_EQ(fills[0]->camera.get(), camera.get());
    }
    // The smoothed normals went into the shared mesh once.
    EXPECT_EQ(mesh->uvs(MeshOutline::SMOOTH_NORMALS_CHANNEL).size(), 24u);
}

TEST_F(OutlineTest, ADestroyedRendererLeavesTheOutlineWithoutStartingItOver) {
    auto root = GameObject::Create("Crate");
    auto mesh = MeshBuilder::Box({1, 1, 1});
    Handle<MeshRenderer> parts[2];
    for (int i = 0; i < 2; ++i) {
        auto child = GameObject::Create(i == 0 ? "Lid" : "Body");
        child->transform()->SetParent(root->transform());
        // The lid sits at x = 0 and the body at x = 3, so a draw's translation tells which part it
        // belongs to.
        child->transform()->SetLocalPosition({i * 3.0f, 0, 0});
        child->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        parts[i] = child->AddComponent<MeshRenderer>();
    }
    auto outline = root->AddComponent<MeshOutline>();
    outline->PopulateRendererList();
    Frames(1);
    ASSERT_TRUE(outline->IsInitialised());
    EXPECT_EQ(DrawsWith("OutlineFill_OutlineAll").size(), 2u);

    Object::Destroy(parts[0]->gameObject());
    Frames(1);  // gone at the end of this frame
    // Several frames are checked because an outline that started over might lose its state or its
    // draws for just one of them.
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_TRUE(outline->IsInitialised());
        auto fills = DrawsWith("OutlineFill_OutlineAll");
        ASSERT_EQ(fills.size(), 1u);
        // An x of 3 is the body, so the part that dropped out is the destroyed lid.
        EXPECT_FLOAT_EQ(fills[0]->matrices[0](0, 3), 3.0f);
    }
    EXPECT_EQ(outline->renderDatas().size(), 1u);
}

TEST_F(OutlineTest, MissingOutlineMaterialsLeaveTheOutlineUndrawn) {
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "tt-effects-empty-content";
    std::filesystem::create_directories(empty);
    Resources::SetContentRoot(empty.string());
    // Without this, materials loaded by an earlier test could still come from the cache and the
    // folder would not seem empty.
    Resources::ClearCache();
    auto box = Plank("Box", MeshBuilder::Box({1, 1, 1}), {0, 0, 0});
    auto outline = box->gameObject()->AddComponent<MeshOutline>();
    outline->PopulateRendererList();
    Frames(1);
    EXPECT_FALSE(outline->IsInitialised());
    // A failed load leaves no half-filled pair behind, and the whole frame goes without a
    // submitted draw.
    EXPECT_TRUE(MeshOutline::materials().empty());
    EXPECT_TRUE(Logged(LogLevel::Error, "Shaders were not found in the resources path MeshOutline/Materials/"));
    EXPECT_TRUE(Graphics::lastFrameDraws().empty());
}

}  // namespace

/*
 * Exercises the helpers that act on live engine objects: copying and stripping scene objects,
 * adding children, searching parents, camera visibility, mesh preparation, tangents and texture
 * cropping. Each test builds its own small scene and compares placements, component values or mesh
 * data with numbers worked out by hand. Component removal is deferred, so a test runs a frame
 * before it looks at the outcome. The fixture gathers Debugger lines and resets the static frustum
 * cache around each test, since one test counts its computations from zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/extensions/objects/CameraExt.h"
#include "core/extensions/objects/ComponentExt.h"
#include "core/extensions/objects/MeshFilterExt.h"
#include "core/extensions/objects/ObjectExt.h"
#include "core/extensions/objects/SceneObjectExt.h"
#include "core/extensions/objects/SceneObjectExtensions.h"
#include "core/extensions/objects/TextureExtensions.h"
#include "engine/camera/Camera.h"
#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/runtime/EngineFixture.h"

using engine::Bounds;
using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Mesh;
using engine::MeshFilter;
using engine::Quaternion;
using engine::Rect;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using VLGameplay::CameraExt;
using VLGameplay::ComponentExt;
using VLGameplay::MeshFilterExt;
using VLGameplay::ObjectExt;
using VLGameplay::SceneObjectExt;
using VLGameplay::TypesOf;
using ZUDiru::Debugging::Debugger;

namespace {

// Carries a number so that tests can tell which of several Tags a copy or a search has answered.
class Tag : public engine::Behaviour {
public:
    explicit Tag(int v = 0) : value(v) {}
    Tag(const Tag&) = default;
    int value;
};

// A second type without state, used where only the component type should decide the outcome.
class Other : public engine::Behaviour {};

// The looser default tolerance leaves room for rounding that builds up through parent rotations
// and scales. Both whole vectors are printed because a single failing component says little about
// a wrong placement.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << engine::ToString(a) << " vs " << engine::ToString(b);
    EXPECT_NEAR(a.y, b.y, eps) << engine::ToString(a) << " vs " << engine::ToString(b);
    EXPECT_NEAR(a.z, b.z, eps) << engine::ToString(a) << " vs " << engine::ToString(b);
}

class ObjectExtTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        // The subscriber captures this fixture, so it must not be called after the fixture is
        // gone.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        // The frustum test expects the counter to read exactly 1 after its first query, so nothing
        // may remain from an earlier test.
        CameraExt::ResetCacheForTests();
    }
    void TearDown() override {
        EngineTest::TearDown();
        CameraExt::ResetCacheForTests();
        Debugger::ResetForTests();
    }
    // Matches a fragment against all lines gathered so far. Tests that need the message of one
    // particular call clear `lines` first.
    bool Said(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Position, rotation and scale are local to the parent. Without a parent they are also the
    // world values.
    static Handle<GameObject> Placed(const std::string& name, Vector3 position, Quaternion rotation, Vector3 scale,
                                     engine::Transform* parent = nullptr) {
        Handle<GameObject> go = GameObject::Create(name);
        // The parent is set before the local values, so those are written last and stand exactly
        // as passed in.
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalRotation(rotation);
        go->transform()->SetLocalScale(scale);
        return go;
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(ObjectExtTest, SceneObjectCopiesKeepTheirWorldPlacementUnderTheNewParent) {
    // The scales in this chain are uniform. Uneven scales combined with rotations would shear, and
    // lossyScale could then no longer be compared exactly.
    auto holder = Placed("Holder", {1, 2, 3}, Quaternion::Euler(0, 30, 0), {2, 2, 2});
    auto source = Placed("Source", {4, 0, 0}, Quaternion::Euler(0, 0, 45), {1, 1, 1}, holder->transform());
    source->AddComponent<Tag>(7);
    Placed("Child", {0, 1, 0}, Quaternion::identity(), {1, 1, 1}, source->transform());
    auto target = Placed("Target", {-5, 0, 0}, Quaternion::Euler(90, 0, 0), {0.5f, 0.5f, 0.5f});

    // The world placement is kept, so the local values must change. The source has world scale 2 *
    // 1 = 2, and under a target scaled by 0.5 the copy needs a local scale of 4.
    Handle<GameObject> copy = SceneObjectExt::DuplicateSceneObject(source, target->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), target->transform());
    ExpectNear(copy->transform()->position(), source->transform()->position());
    EXPECT_TRUE(copy->transform()->rotation() == source->transform()->rotation());
    ExpectNear(copy->transform()->lossyScale(), source->transform()->lossyScale());
    EXPECT_EQ(copy->GetComponent<Tag>()->value, 7);
    // The copy takes the whole subtree along. The count is asserted because the next line reads
    // child 0.
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(copy->transform()->GetChild(0)->name(), "Child");

    EXPECT_FALSE(SceneObjectExt::DuplicateSceneObject(nullptr, target->transform()));
    ObjectExt::Destroy(source.get());
    // The frame lets the destruction take effect before the old handle is tried again.
    Frames(1);
    EXPECT_FALSE(SceneObjectExt::DuplicateSceneObject(source, target->transform()));  // the handle reads null
}

TEST_F(ObjectExtTest, StripComponentsKeepsTheListedExactTypesAndTheTransforms) {
    auto go = GameObject::Create("Strip");
    // The RectTransform comes in addition to the object's own Transform, so with the four
    // components below the object holds six.
    go->AddComponent<engine::UI::RectTransform>();
    go->AddComponent<MeshFilter>();
    go->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<Tag>();
    go->AddComponent<Other>();

    // Keeping Renderer does not keep the SpriteRenderer: types match exactly.
    SceneObjectExt::StripComponents(go, TypesOf<MeshFilter, engine::Renderer>());
    EXPECT_EQ(go->componentCount(), 6u);  // deferred to the end of the frame
    Frames(1);
    EXPECT_TRUE(go->GetComponent<engine::UI::RectTransform>());
    EXPECT_TRUE(go->GetComponent<MeshFilter>());
    EXPECT_FALSE(go->GetComponent<engine::SpriteRenderer>());
    EXPECT_FALSE(go->GetComponent<Tag>());
    EXPECT_FALSE(go->GetComponent<Other>());
    // The two transforms and the MeshFilter remain. Neither transform was in the list, so they are
    // kept without being named.
    EXPECT_EQ(go->componentCount(), 3u);

    // Through a component, an empty list keeps the component's own type.
    auto second = GameObject::Create("Second");
    Handle<Tag> tag = second->AddComponent<Tag>();
    second->AddComponent<Other>();
    // No list is passed, so the Tag itself survives while Other on the same object goes.
    ComponentExt::StripComponents(tag);
    Frames(1);
    EXPECT_TRUE(second->GetComponent<Tag>());
    EXPECT_FALSE(second->GetComponent<Other>());
    // With a null object the call only has to return.
    SceneObjectExt::StripComponents(nullptr, {});
}

TEST_F(ObjectExtTest, ChildObjectsKeepTheirWorldPlacement) {
    auto parent = Placed("Parent", {3, 0, 0}, Quaternion::identity(), {2, 2, 2});
    Handle<Tag> owner = parent->AddComponent<Tag>();

    Handle<GameObject> child = ComponentExt::AddChildSceneObject(owner, "Kid");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->name(), "Kid");
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    // The child stays at the world origin with scale 1 although its parent sits at x = 3 with
    // scale 2. Its local x is therefore (0 - 3) / 2 = -1.5 and its local scale 0.5.
    ExpectNear(child->transform()->position(), {0, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {1, 1, 1});

    // The typed form also adds the component and answers that instead of the object.
    Handle<Other> other = ComponentExt::AddChildSceneObject<Other>(owner, "WithOther");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->gameObject()->name(), "WithOther");
    EXPECT_EQ(other->transform()->parent(), parent->transform());
    EXPECT_FALSE(ComponentExt::AddChildSceneObject(nullptr, "Nobody"));
}

TEST_F(ObjectExtTest, ComponentCopiesAnswerTheComponentAtTheSameIndex) {
    auto holder = Placed("Holder", {10, 0, 0}, Quaternion::identity(), {1, 1, 1});
    auto source = Placed("Source", {1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2}, holder->transform());
    source->AddComponent<Tag>(1);
    // Two components of the same type make the index matter: a plain lookup by type on the copy
    // could answer the first Tag.
    Handle<Tag> second = source->AddComponent<Tag>(2);
    auto target = Placed("Target", {-4, 0, 0}, Quaternion::identity(), {3, 3, 3});

    // The result is a handle to the base Component, so it is cast to Tag below before its value
    // can be read.
    Handle<engine::Component> copy = ComponentExt::DuplicateSceneObject(second, target->transform());
    ASSERT_TRUE(copy);
    Handle<Tag> copiedTag = copy.As<Tag>();
    ASSERT_TRUE(copiedTag);
    EXPECT_EQ(copiedTag->value, 2);  // the second Tag, not the first
    engine::Transform* placed = copiedTag->transform();
    EXPECT_EQ(placed->parent(), target->transform());
    // Local values kept, so the world placement follows the new parent.
    ExpectNear(placed->localPosition(), {1, 2, 3});
    // Unlike the SceneObjectExt copy, this one moves in the world. The source stands at {11, 2,
    // 3}; the copy, under a target at x = -4 with scale 3, stands at {-1, 6, 9}.
    ExpectNear(placed->localScale(), {2, 2, 2});
    EXPECT_TRUE(placed->localRotation() == Quaternion::Euler(0, 90, 0));

    // The untyped form needs a parent and answers null without one, whereas the typed form below
    // takes null as the scene root.
    EXPECT_FALSE(ComponentExt::DuplicateSceneObject(second, nullptr));
    EXPECT_FALSE(ComponentExt::DuplicateSceneObject(nullptr, target->transform()));

    // The typed form allows the scene root.
    Handle<Tag> atRoot = ComponentExt::DuplicateSceneObject<Tag>(second, nullptr);
    ASSERT_TRUE(atRoot);
    EXPECT_EQ(atRoot->transform()->parent(), nullptr);
    EXPECT_EQ(atRoot->value, 2);
}

TEST_F(ObjectExtTest, TheUpwardSearchPrefersTheObjectItself) {
    auto top = GameObject::Create("Top");
    top->AddComponent<Tag>(1);
    auto middle = GameObject::Create("Middle");
    middle->transform()->SetParent(top->transform(), false);
    auto bottom = GameObject::Create("Bottom");
    bottom->transform()->SetParent(middle->transform(), false);

    // Middle has no Tag yet, so the search passes over it and reaches Top. Each Tag added nearer
    // to Bottom then takes over.
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Tag>(bottom)->value, 1);
    middle->AddComponent<Tag>(2);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Tag>(bottom)->value, 2);
    bottom->AddComponent<Tag>(3);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Tag>(bottom)->value, 3);
    // No object up to the root has an Other, so the search ends with a null handle.
    EXPECT_FALSE(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Other>(bottom));
    EXPECT_FALSE(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Tag>(nullptr));

    // The own component counts even on an inactive object.
    auto lone = GameObject::Create("Lone");
    lone->AddComponent<Other>();
    lone->SetActive(false);
    EXPECT_TRUE(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Other>(lone));
}

TEST_F(ObjectExtTest, TheFrustumCacheIsRecomputedOnlyWhenTheViewChanges) {
    // The width is 720 / 1280 = 0.5625 of the height. With a 30-degree half-height, the half-width
    // is atan(0.5625 * tan 30), about 18 degrees.
    engine::Screen::SetSize(720, 1280);  // portrait: narrower across than up
    auto go = GameObject::Create("Cam");
    Handle<Camera> camera = go->AddComponent<Camera>();
    const Bounds ahead({0, 0, 10}, {1, 1, 1});
    const Bounds behind({0, 0, -10}, {1, 1, 1});
    // 21.8 degrees to the side: outside the 18-degree half-width, inside the 30-degree half-height.
    const Bounds aside({4, 0, 10}, {0.1f, 0.1f, 0.1f});

    EXPECT_TRUE(CameraExt::BoundsInView(camera, ahead));
    EXPECT_EQ(CameraExt::cache().computations, 1);
    EXPECT_FALSE(CameraExt::BoundsInView(camera, behind));
    EXPECT_FALSE(CameraExt::BoundsInView(camera, aside));
    // Three different boxes have cost one computation: the cache depends on the view, not on the
    // box that is tested.
    EXPECT_EQ(CameraExt::cache().computations, 1);

    // The changes add up, because each row starts from the camera and screen that the previous
    // rows left behind.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"moved", [&] { go->transform()->SetPosition({0, 0, 1}); }},
        {"turned", [&] { go->transform()->SetRotation(Quaternion::Euler(0, 5, 0)); }},
        {"rolled about its view direction", [&] { go->transform()->SetRotation(Quaternion::Euler(0, 0, 90)); }},
        {"field of view", [&] { camera->SetFieldOfView(50.0f); }},
        {"screen", [&] { engine::Screen::SetSize(1280, 720); }},
        {"clip planes", [&] { camera->SetFarClipPlane(50.0f); }},
        {"orthographic", [&] { camera->SetOrthographic(true); }},
    };
    // Starts at 1 for the computation already made by the queries above.
    int expected = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // The answer is ignored, since the box may well be out of view by now. Only the counter
        // matters.
        CameraExt::BoundsInView(camera, ahead);
        // The first query after a change must recompute exactly once, and the repeated query below
        // must reuse the result.
        EXPECT_EQ(CameraExt::cache().computations, ++expected);
        CameraExt::BoundsInView(camera, ahead);
        EXPECT_EQ(CameraExt::cache().computations, expected);
    }
}

TEST_F(ObjectExtTest, ARolledCameraSeesWithFreshPlanes) {
    engine::Screen::SetSize(720, 1280);
    auto go = GameObject::Create("Cam");
    Handle<Camera> camera = go->AddComponent<Camera>();
    const Bounds aside({4, 0, 10}, {0.1f, 0.1f, 0.1f});
    // This query also fills the cache with the planes of the unrolled camera, which the next query
    // must not reuse.
    EXPECT_FALSE(CameraExt::BoundsInView(camera, aside));
    // Rolled a quarter turn, the tall side of the view lies along x.
    go->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    // At 21.8 degrees to the side the box now falls within the 30-degree half. With the old planes
    // the answer would still be false.
    EXPECT_TRUE(CameraExt::BoundsInView(camera, aside));
    EXPECT_FALSE(CameraExt::BoundsInView(nullptr, aside));
}

TEST_F(ObjectExtTest, PartialViewTestsOnlyTheCorners) {
    engine::Screen::SetSize(720, 1280);
    auto go = GameObject::Create("Cam");
    Handle<Camera> camera = go->AddComponent<Camera>();
    // One corner (-x, -y, -z) near the view's centre, the rest far off to the side.
    const Bounds cornerInView(Vector3(50, 50, 60), Vector3(100, 100, 100));
    EXPECT_TRUE(CameraExt::BoundsPartiallyInView(camera, cornerInView));
    // A box round the camera meets the view, but none of its corners is in it.
    const Bounds around({0, 0, 0}, {2000, 2000, 2000});
    EXPECT_TRUE(CameraExt::BoundsInView(camera, around));
    // The corners lie at 1000 or -1000 on each axis. Even those in front are 45 degrees to the
    // side, beyond the 18-degree half-width, so a corner test misses a box that encloses the
    // camera.
    EXPECT_FALSE(CameraExt::BoundsPartiallyInView(camera, around));
    EXPECT_FALSE(CameraExt::BoundsPartiallyInView(camera, Bounds({0, 0, -10}, {1, 1, 1})));
    EXPECT_FALSE(CameraExt::BoundsPartiallyInView(nullptr, cornerInView));
}

TEST_F(ObjectExtTest, PrepareNewSharedMakesOrClearsTheSharedMesh) {
    auto go = GameObject::Create("Mesh");
    Handle<MeshFilter> filter = go->AddComponent<MeshFilter>();
    std::shared_ptr<Mesh> made = MeshFilterExt::PrepareNewShared(filter, "Board");
    ASSERT_TRUE(made);
    // The filter had no mesh, so one was made. The filter and the caller now share the same
    // object.
    EXPECT_EQ(filter->sharedMesh(), made);
    EXPECT_EQ(made->name(), "Board");
    EXPECT_TRUE(made->isDynamic());

    // Fills the mesh so that the second call has something to clear.
    made->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    made->SetTriangles({0, 1, 2});
    made->SetSubMeshCount(2);
    std::shared_ptr<Mesh> again = MeshFilterExt::PrepareNewShared(filter, "Board2");
    // The existing mesh is emptied and renamed, not replaced, so whoever else holds it sees it
    // emptied too.
    EXPECT_EQ(again, made);
    EXPECT_EQ(again->name(), "Board2");
    EXPECT_TRUE(again->vertices().empty());
    EXPECT_TRUE(again->triangles().empty());
    EXPECT_EQ(again->subMeshCount(), 0);
    EXPECT_FALSE(MeshFilterExt::PrepareNewShared(nullptr, "None"));
}

TEST_F(ObjectExtTest, TangentsFollowTheTextureDirectionWithTheHandedness) {
    auto go = GameObject::Create("Quad");
    Handle<MeshFilter> filter = go->AddComponent<MeshFilter>();
    auto mesh = std::make_shared<Mesh>("Quad");
    filter->SetSharedMesh(mesh);
    // The fifth vertex belongs to no triangle, which tests the case where no texture direction is
    // gathered for it.
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {9, 9, 9}});
    // Along the bottom edge the position moves by {2, 0, 0} while u goes from 0 to 1, so the
    // tangent must point along +x.
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // Vertices 0 and 2 belong to both triangles, so their tangents must come out at unit length
    // even with two contributions.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});

    struct Case {
        Vector3 normal;
        // The handedness. For normal +z, normal x tangent is +y, the direction in which v grows,
        // so w is 1. For normal -z the product is -y, so w is -1.
        float w;
    } cases[] = {{{0, 0, 1}, 1.0f}, {{0, 0, -1}, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.normal));
        // The same mesh serves both rows, so the second calculation must replace the tangents of
        // the first.
        mesh->SetNormals(std::vector<Vector3>(5, c.normal));
        MeshFilterExt::CalculateTangents(filter);
        ASSERT_EQ(mesh->tangents().size(), 5u);
        for (int i = 0; i < 4; ++i) {
            ExpectNear(mesh->tangents()[i].xyz(), {1, 0, 0});
            EXPECT_FLOAT_EQ(mesh->tangents()[i].w, c.w);
        }
        // The vertex in no triangle still gets a unit tangent square to its normal.
        EXPECT_NEAR(mesh->tangents()[4].xyz().magnitude(), 1.0f, 1e-5f);
        // A vertex without a direction of its own has nothing to normalise, so it needs a
        // substitute perpendicular to its normal.
        EXPECT_NEAR(Vector3::Dot(mesh->tangents()[4].xyz(), c.normal), 0.0f, 1e-5f);
    }
    EXPECT_EQ(mesh->vertices().size(), 5u);
    EXPECT_EQ(mesh->uv().size(), 5u);
}

TEST_F(ObjectExtTest, TangentsOfBrokenMeshesAreLeftAlone) {
    auto go = GameObject::Create("Broken");
    Handle<MeshFilter> filter = go->AddComponent<MeshFilter>();
    auto mesh = std::make_shared<Mesh>("Broken");
    filter->SetSharedMesh(mesh);
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetNormals(std::vector<Vector3>(3, Vector3::back()));
    mesh->SetTriangles({0, 1, 2});

    MeshFilterExt::CalculateTangents(filter);  // no texture coordinates: nothing happens
    EXPECT_TRUE(mesh->tangents().empty());
    // Missing texture coordinates are passed over silently, while a list of the wrong length, as
    // below, sends a line.
    EXPECT_TRUE(lines.empty());

    mesh->SetUV({{0, 0}, {1, 0}});  // one short
    MeshFilterExt::CalculateTangents(filter);
    EXPECT_TRUE(mesh->tangents().empty());
    EXPECT_TRUE(Said("do not match"));

    // A triangle that names a missing vertex is skipped; the others count.
    mesh->SetUV({{0, 0}, {1, 0}, {0, 1}});
    // Of the three triangles only the first is usable: the second names vertex 7 out of 3, and the
    // third a negative index.
    mesh->SetTriangles({0, 1, 2, 0, 1, 7, -1, 0, 1});
    MeshFilterExt::CalculateTangents(filter);
    ASSERT_EQ(mesh->tangents().size(), 3u);
    ExpectNear(mesh->tangents()[0].xyz(), {1, 0, 0});
    // A null filter only has to be tolerated; there is no result to check.
    MeshFilterExt::CalculateTangents(nullptr);
}

namespace {
// Each pixel tells its own position.
std::shared_ptr<Texture2D> Numbered(int w, int h) {
    auto texture = std::make_shared<Texture2D>(w, h, engine::TextureFormat::RGB24, true);
    // Red holds x and green holds y in steps of 1 / 255, so reading a pixel back as bytes gives
    // its coordinates as whole numbers.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, Color(x / 255.0f, y / 255.0f, 0.5f, 1));
    texture->SetName("Numbered");
    return texture;
}
}  // namespace

TEST_F(ObjectExtTest, CropKeepsOnlyThePartInsideTheTexture) {
    auto source = Numbered(4, 4);
    struct Case {
        Rect rect;
        // x0 and y0 are the source pixel that ends up at (0, 0) of the cut. The rect from -1 to 2
        // overlaps the texture from 0 to 2, so it starts at 0 and is 2 wide. In the row with
        // halves the width 2.5 is rounded by itself to 2; rounding the edges 0.5 and 3 would give
        // 3.
        int x0, y0, w, h;
    } cases[] = {
        {{1, 1, 2, 2}, 1, 1, 2, 2},
        {{-1, -1, 3, 3}, 0, 0, 2, 2},   // partly left of and below the texture
        {{3, 3, 5, 5}, 3, 3, 1, 1},     // runs past the right and top
        {{-2, 1, 10, 2}, 0, 1, 4, 2},   // wider than the texture on both sides
        {{0.5f, 1.5f, 2.5f, 1}, 0, 2, 2, 1},  // halves to the even neighbour
        {{0, 0, 4, 4}, 0, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + " " + std::to_string(c.rect.width) +
                     "x" + std::to_string(c.rect.height));
        std::shared_ptr<Texture2D> cut = TextureExtensions::CropTexture(source.get(), c.rect);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->width(), c.w);
        EXPECT_EQ(cut->height(), c.h);
        EXPECT_EQ(cut->format(), engine::TextureFormat::RGB24);
        EXPECT_EQ(cut->mipmapCount(), 1);
        // One Apply for the whole cut, not one for each pixel.
        EXPECT_EQ(cut->applyCount(), 1);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const engine::Color32 p = engine::Color32::FromColor(cut->GetPixel(x, y));
                // Undoes the numbering of the source: in the cut that starts at (3, 3), pixel (0,
                // 0) must read red 3 and green 3.
                EXPECT_EQ(p.r, c.x0 + x);
                EXPECT_EQ(p.g, c.y0 + y);
            }
    }
}

TEST_F(ObjectExtTest, CropOutsideTheTextureGivesNothing) {
    auto source = Numbered(4, 4);
    // Two rects lie beyond the right or upper edge; {0, 4, 2, 2} begins exactly where the texture
    // ends, as the rows run from 0 to 3. The third ends at x = -1, before the texture begins. The
    // last two have a zero or negative width, so they cover nothing although they start inside.
    const Rect outside[] = {{5, 0, 2, 2}, {0, 4, 2, 2}, {-3, 0, 2, 2}, {1, 1, 0, 2}, {1, 1, -2, 2}};
    for (const Rect& rect : outside) {
        // Without this the line sent for the first rect would satisfy the check for all the
        // others.
        lines.clear();
        EXPECT_FALSE(TextureExtensions::CropTexture(source.get(), rect));
        EXPECT_TRUE(Said("does not overlap"));
    }
    EXPECT_FALSE(TextureExtensions::CropTexture(nullptr, {0, 0, 1, 1}));
}

// The world as the window shows it: frames built by the engine, painted
// through OpenGL offscreen (surfaceless EGL on Mesa's software driver) and
// read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/window/Painter.h"
#include "core/events/GameCoreEvents.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/camera/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardLook.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/CameraMainController.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/level/ColorScheme.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelVariantData.h"
#include "tests/app/window/PixelTest.h"

namespace {

using app::testing::PaintCanvas;
using app::testing::Rgba;
using app::testing::Show;
using namespace engine;

// Adds to the pixel fixture what a test of the 3D world needs: the way from a world point to its
// painted pixel, and a colour comparison that allows for lighting. The canvas is 360x640, in
// portrait like a phone.
class WorldPixelsTest : public app::testing::PixelTest {
protected:
    WorldPixelsTest() : PixelTest(360, 640) {}

    // The pixel a world point lands on.
    Rgba At(const Camera& camera, Vector3 world) const {
        Vector3 s = camera.WorldToScreenPoint(world);
        // Rounds down rather than toward zero, so a point just off the left or bottom edge becomes
        // -1 and is not taken for pixel 0.
        return canvas->AtUp(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }
    // Whether a pixel shows the colour as the light shades it (a face turned
    // toward the light is brighter, one turned away darker).
    static bool Shows(Rgba got, Color base, int tolerance = 24) {
        // Tries brightness factors from 0.5 to about 1.05, and a single factor has to fit red,
        // green and blue together, so the shade may vary but the hue may not. Gold (1, 0.8, 0.2)
        // at 0.6 becomes (153, 122, 31). At its darkest its red is 128, while fully lit wood has
        // 102: 26 apart, just past the tolerance of 24, so wood is not taken for gold.
        for (float k = 0.5f; k <= 1.05f; k += 0.01f) {
            auto channel = [&](float c) { return static_cast<int>(std::lround(std::min(1.0f, c * k) * 255.0f)); };
            if (std::abs(got.r - channel(base.r)) <= tolerance && std::abs(got.g - channel(base.g)) <= tolerance &&
                std::abs(got.b - channel(base.b)) <= tolerance)
                return true;
        }
        return false;
    }

};

// Makes a one-colour box object and returns its renderer, through which the caller reaches the
// object to destroy it. The test below treats the position as the box's centre and adds half the
// height to find the top face.
Handle<MeshRenderer> Solid(const std::string& name, Vector3 size, Color color, Vector3 at) {
    auto go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box(size));
    auto r = go->AddComponent<MeshRenderer>();
    r->material()->SetColor(color);
    return r;
}

// A wide floor reaches nearer the camera than the small things standing on
// it, and a long plank running away from the camera reaches nearer than the
// padlock on its middle: the depth buffer shows what stands on top.
TEST_F(WorldPixelsTest, AKeyOrPadlockStandingOnAPlankShowsUnderATiltedCamera) {
    auto cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::kMainCameraTag);
    auto camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    struct Case {
        const char* name;
        Vector3 under, underAt, onTop, onTopAt, eye;
    };
    // The heights make the upper object rest exactly on the lower one. The plank's top is at 0.2 +
    // 0.2 = 0.4, and the padlock's underside at 0.55 - 0.15 = 0.4.
    const Case cases[] = {
        {"box on a floor", {20, 0.2f, 20}, {0, -0.1f, 0}, {1, 1, 1}, {0, 0.5f, 3}, {0, 8, -8}},
        {"padlock on a long plank", {1, 0.4f, 6}, {0, 0.2f, 0}, {0.4f, 0.3f, 0.3f}, {0, 0.55f, 0}, {0, 6, -7}},
        {"key on a plank, seen from the side", {6, 0.4f, 1}, {0, 0.2f, 0}, {0.5f, 0.1f, 0.2f}, {1.5f, 0.45f, 0}, {-7, 5, -3}},
        {"tile under a flat camera", {20, 0.2f, 20}, {0, -0.1f, 0}, {0.96f, 0.14f, 0.96f}, {2, 0.07f, 1}, {0, 3, -13}},
    };
    const Color wood{0.4f, 0.3f, 0.2f, 1}, gold{1, 0.8f, 0.2f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto under = Solid("Under", c.under, wood, c.underAt);
        auto onTop = Solid("OnTop", c.onTop, gold, c.onTopAt);
        camera->transform()->SetPosition(c.eye);
        // Looking straight at the upper object keeps it in the middle of the picture whatever the
        // eye position of the case.
        camera->transform()->SetRotation(Quaternion::LookRotation(c.onTopAt - c.eye, Vector3::up()));
        Frames(1);
        Paint();
        // The top face's middle and the face toward the camera show the object on top.
        Vector3 topFace = c.onTopAt + Vector3{0, c.onTop.y * 0.5f, 0};
        EXPECT_TRUE(Shows(At(*camera, topFace), gold)) << Show(At(*camera, topFace));
        Vector3 toEye = c.eye - c.onTopAt;
        // Picks the side face along the longer horizontal distance to the eye. For the key the eye
        // is 8.5 away in x and 3 in z, so the x side is taken. The factor 0.45 instead of 0.5
        // leaves the point just inside the box, so it can't fall on the silhouette.
        Vector3 side = std::abs(toEye.x) > std::abs(toEye.z) ? Vector3{toEye.x > 0 ? 0.45f : -0.45f, 0, 0}
                                                              : Vector3{0, 0, toEye.z > 0 ? 0.45f : -0.45f};
        Vector3 sideFace = c.onTopAt + Vector3{side.x * c.onTop.x, 0, side.z * c.onTop.z};
        EXPECT_TRUE(Shows(At(*camera, sideFace), gold)) << Show(At(*camera, sideFace));
        // And the object below still shows beside it.
        Vector3 beside = c.underAt + Vector3{0, c.under.y * 0.5f, 0} +
                         Vector3{c.onTopAt.x - c.underAt.x + c.onTop.x, 0, c.onTopAt.z - c.underAt.z};
        // The probe lies one full width of the upper object from its centre, on the lower one's
        // top. For the padlock that is 0.4, still within the plank's half width of 0.5.
        EXPECT_TRUE(Shows(At(*camera, beside), wood)) << Show(At(*camera, beside));
        // Both boxes go before the next case, otherwise they would still stand in its picture.
        Object::DestroyImmediate(under->gameObject());
        Object::DestroyImmediate(onTop->gameObject());
    }
}

// The largest shipped board through the fitted board camera.
class BoardPixelsTest : public WorldPixelsTest {
protected:
    // Builds a running board and paints it once. The tests then just read that picture, so a test
    // that steps more frames has to paint again before it probes.
    void SetUp() override {
        WorldPixelsTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so without this
        // check the code would go on to use a canvas or painter that isn't ready.
        if (HasFatalFailure()) return;
        VLGameCore::Events::GameCoreEvents::ResetForTests();
        GameplayEvents::ResetForTests();
        BoardManager::ResetForTests();
        MovesManager::ResetForTests();
        BoardConfig::SetInstance(std::make_unique<BoardConfig>());
        Time::SetFixedDeltaTime(0.02f);
        BoardLook::Register();
        // The mapper is created when there is none yet, and tear-down leaves it in place, so a
        // later test in the same process finds it again. It has to exist before the levels are
        // looked up in it.
        if (!SerializableScriptableMapper::Instance())
            SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
        LevelRegistry::EnsureLoaded();
        std::shared_ptr<LevelVariantData> level;
        for (const auto& variant : SerializableScriptableMapper::Instance()->GetAllObjectsOfType<LevelVariantData>()) {
            const LevelModel& m = variant->GeneratedLevel();
            // Compares the number of cells, width times height. The strict comparison keeps the
            // first variant found when two have the same area.
            if (!level || m.Width() * m.Height() > level->GeneratedLevel().Width() * level->GeneratedLevel().Height())
                level = variant;
        }
        ASSERT_TRUE(level);
        // The lambda holds its own shared pointer to the variant, which keeps the level alive
        // after this function returns. Both providers are set before the managers are first asked
        // for below.
        BoardManager::SetVariantProvider([level] { return level; });
        BoardManager::SetMovesAtStartProvider([] { return 99; });
        cameraObject = CameraMainController::CreateBoardCamera();
        BoardManager::Instance();
        MovesManager::Instance();
        // Sent after both managers have been asked for, then eight frames pass before the picture
        // is taken.
        VLGameCore::Events::GameCoreEvents::SendGameStartedEvent();
        Frames(8);
        Paint();
    }
    // Resets the static game state while the engine is still up; the base then drops painter,
    // canvas and engine.
    void TearDown() override {
        BoardManager::ResetForTests();
        MovesManager::ResetForTests();
        Templates::Clear();
        BoardConfig::ResetForTests();
        GameplayEvents::ResetForTests();
        VLGameCore::Events::GameCoreEvents::ResetForTests();
        WorldPixelsTest::TearDown();
    }
    // The middle of the top face of the renderer's world bounds, the point a camera above the
    // board sees.
    static Vector3 TopOf(const Renderer& r) {
        Bounds b = r.bounds();
        return {b.center.x, b.max().y, b.center.z};
    }

    Handle<GameObject> cameraObject;
};

TEST_F(BoardPixelsTest, EachPlankShowsItsColourAtItsCell) {
    BoardManager* board = BoardManager::Instance();
    ASSERT_TRUE(board);
    Handle<Camera> camera = Camera::main();
    ASSERT_TRUE(camera);
    int planks = 0;
    for (const Handle<Brick>& brick : board->RemainingBlocks()) {
        if (!brick) continue;
        // The plank's body: its largest renderer.
        Handle<MeshRenderer> body;
        // Starts below zero so that even a renderer with an empty footprint can be chosen, and
        // body is unset only when the plank has no renderer.
        float largest = -1.0f;
        for (const Handle<MeshRenderer>& r : brick->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
            Vector3 size = r->bounds().size();
            if (size.x * size.z > largest) {
                largest = size.x * size.z;
                body = r;
            }
        }
        ASSERT_TRUE(body);
        // Ice covers a frozen plank whole.
        if (brick->IsFrozen()) continue;
        Color color = body->ResolveColor(0, Material::kMainColor, Color::white());
        // Along the plank's top: a padlock or key may stand on its middle, screws
        // and grain mark it here and there, never all of it.
        Bounds b = body->bounds();
        // The samples run along the longer side, with a square plank counted as lying along x. On
        // a plank 3 units long they fall at -0.6, -0.3, 0, 0.3 and 0.6 from the middle.
        bool along = b.size().x >= b.size().z;
        int showing = 0;
        Rgba seen;
        for (float t : {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f}) {
            Vector3 at = TopOf(*body) + (along ? Vector3{t * b.size().x, 0, 0} : Vector3{0, 0, t * b.size().z});
            seen = At(*camera, at);
            if (Shows(seen, color)) ++showing;
        }
        // Two of the five samples are enough, since things standing on the plank may cover the
        // others. The message prints the last sample taken, not necessarily one that failed.
        EXPECT_GE(showing, 2) << brick->gameObject()->name() << " " << Show(seen);
        ++planks;
    }
    // Skipped planks are not counted, so a board that came up nearly empty or wholly frozen can't
    // pass by having nothing to check.
    EXPECT_GE(planks, 15);
}

TEST_F(BoardPixelsTest, EachShredderShowsItsColoursAtItsCell) {
    BoardManager* board = BoardManager::Instance();
    ASSERT_TRUE(board);
    Handle<Camera> camera = Camera::main();
    int shredders = 0;
    for (const Handle<Shredder>& shredder : board->Shredders()) {
        if (!shredder) continue;
        for (const ColorScheme* scheme : shredder->ColorSchemes()) {
            if (!scheme || !scheme->ShredderMaterial()) continue;
            // Some gate piece in that colour shows it where it stands.
            bool shown = false;
            int pieces = 0;
            for (const Handle<MeshRenderer>& r : shredder->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
                // Compares the material object itself and not its colour, so a piece counts when
                // it wears this scheme's own material.
                if (r->sharedMaterial() != scheme->ShredderMaterial()) continue;
                ++pieces;
                shown = shown || Shows(At(*camera, TopOf(*r)), scheme->ShredderMaterial()->color());
            }
            // Tells a gate that lacks a piece for the scheme from one whose pieces are there but
            // painted in another colour.
            EXPECT_GT(pieces, 0);
            EXPECT_TRUE(shown) << "a shredder of " << scheme->ClientId();
        }
        ++shredders;
    }
    // Guards against a board without gates, for which the loop would check nothing.
    EXPECT_GE(shredders, 4);
}

}  // namespace

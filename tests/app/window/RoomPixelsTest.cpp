// The decoration rooms as the window shows them, painted offscreen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/Painter.h"
#include "engine/camera/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "meta/decoration/Brushvale.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleRendererController.h"
#include "meta/decoration/BrushvaleRooms.h"
#include "tests/app/window/PixelTest.h"

namespace {

using app::testing::PaintCanvas;
using app::testing::Rgba;
using namespace engine;

// Fixture on a 480x480 canvas: set-up registers the rooms after the base has its engine, canvas
// and painter ready, and tear-down resets the room manager while those still exist.
class RoomPixelsTest : public app::testing::PixelTest {
protected:
    RoomPixelsTest() : PixelTest(480, 480) {}

    void SetUp() override {
        PixelTest::SetUp();
        BrushvaleRooms::RegisterAll();
    }
    void TearDown() override {
        BrushvaleManager::ResetForTests();
        PixelTest::TearDown();
    }
    // Hides the base Paint so that a frame is stepped first: the base paints the last display
    // list, which would not yet hold a material change made just before the call.
    void Paint(const std::string& shot) {
        Frames(1);
        PixelTest::Paint();
        // TT_ROOM_SHOTS=folder keeps the pictures for a look.
        if (const char* folder = std::getenv("TT_ROOM_SHOTS")) canvas->SavePpm(std::string(folder) + "/" + shot + ".ppm");
    }
    static int Brightness(Rgba c) { return c.r + c.g + c.b; }
    // The background (250, 230, 194) is not greyish: red and green differ by 20, under 24, but
    // green and blue by 36, over 30.
    static bool Greyish(Rgba c) { return std::abs(c.r - c.g) < 24 && std::abs(c.g - c.b) < 30; }
};

TEST_F(RoomPixelsTest, EachRoomShowsItsColoursPaintedAndTheGreyLookLocked) {
    auto cameraObject = GameObject::Create("Room Camera");
    Handle<Camera> camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    // Times 255 and rounded this is (250, 230, 194), the colour the painted floor must differ
    // from.
    camera->SetBackgroundColor({0.98f, 0.90f, 0.76f, 1.0f});
    BrushvaleRooms::AimCamera(cameraObject.get());
    const auto locked = BrushvaleRooms::LockedMaterial();
    for (const char* id : {"room_cabin", "room_workshop", "room_porch", "room_placeholder"}) {
        SCOPED_TRACE(id);
        Handle<GameObject> room = Object::Instantiate(std::string(BrushvaleRooms::ROOM_PREFIX) + id);
        ASSERT_TRUE(room);
        Frames(1);
        Handle<BrushvaleRendererController> look = room->GetComponent<BrushvaleRendererController>();
        look->RestoreMaterials();
        Paint(std::string(id) + "_painted");
        // The floor's middle shows the room, not the background.
        const Vector3 floor = camera->WorldToScreenPoint({0.3f, 0.0f, 0.3f});
        // The camera stays put, so the locked look below is read at this same pixel.
        const Rgba painted = canvas->AtUp(static_cast<int>(floor.x), static_cast<int>(floor.y));
        EXPECT_FALSE(app::testing::Near(painted, {250, 230, 194, 255}, 10)) << app::testing::Show(painted);

        look->ShowLocked(locked);
        Paint(std::string(id) + "_locked");
        const Rgba grey = canvas->AtUp(static_cast<int>(floor.x), static_cast<int>(floor.y));
        EXPECT_TRUE(Greyish(grey)) << app::testing::Show(grey);
        // Without this the room would still stand in the scene when the next one is instantiated
        // and painted.
        Object::DestroyImmediate(room.get());
    }
}

}  // namespace

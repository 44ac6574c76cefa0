/*
 * Checks how a raw image presents a texture, judged from the draw commands recorded for the last
 * frame. The fixture places a picture, a red box and a camera that renders into a shared render
 * texture, but leaves the texture unassigned. A test assigns it, runs one frame and then looks
 * commands up by the name of the object they came from. With the camera on, the box's mesh is
 * expected inside the picture's rectangle; with it off, a single plain rectangle in the image's
 * own colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UIFixture.h"

namespace uitest {
namespace {

using namespace engine;
using render::DrawCommand;
using render::DrawKind;

// A raw image on a one-unit-per-pixel canvas, showing a render texture that a
// camera far from the main scene draws a red box into.
class RawImageTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        auto canvas = MakeCanvas("Canvas");
        // Anchors and pivot at the lower-left corner make position and size plain pixels: the
        // picture covers x 100..300 and y 200..300, so its centre is (200, 250).
        auto rect = MakeRect("Picture", canvas->transform(), {0, 0}, {0, 0}, {100, 200}, {200, 100}, {0, 0});
        image = rect->gameObject()->AddComponent<UI::RawImage>();

        auto box = GameObject::Create("Box");
        box->transform()->SetPosition({3000, 3000, 3000});
        box->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({1, 1, 1}));
        box->AddComponent<MeshRenderer>()->material()->SetColor({1, 0, 0, 1});

        // 64 x 32 has the same 2:1 shape as the 200 x 100 picture, so scaling does not distort the
        // view.
        texture = std::make_shared<RenderTexture>(64, 32);
        auto eye = GameObject::Create("Eye");
        eye->transform()->SetPosition({3000, 3000, 2995});
        camera = eye->AddComponent<Camera>();
        camera->SetTargetTexture(texture);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 1, 1});
    }

    // Gives pointers into the display list, in drawing order; read them before running another
    // frame.
    static std::vector<const DrawCommand*> From(const std::string& source) {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : render::LastDisplayList().commands)
            if (c.source == source) out.push_back(&c);
        return out;
    }

    Handle<UI::RawImage> image;
    Handle<Camera> camera;
    std::shared_ptr<RenderTexture> texture;
};

TEST_F(RawImageTest, ARenderTextureShowsWhatItsCameraSeesScaledAndClippedIntoTheImage) {
    image->SetTexture(texture);
    Frames(1);
    const auto boxes = From("Box");
    ASSERT_EQ(boxes.size(), 1u) << "drawn once: by the image, not by the screen's pass";
    const DrawCommand& box = *boxes[0];
    EXPECT_EQ(box.kind, DrawKind::Mesh);
    // The camera's viewport becomes the image's box.
    EXPECT_FLOAT_EQ(box.viewX, 100.0f);
    EXPECT_FLOAT_EQ(box.viewY, 200.0f);
    EXPECT_FLOAT_EQ(box.viewWidth, 200.0f);
    EXPECT_FLOAT_EQ(box.viewHeight, 100.0f);
    EXPECT_FLOAT_EQ(box.clipX, 100.0f);
    EXPECT_FLOAT_EQ(box.clipY, 200.0f);
    EXPECT_FLOAT_EQ(box.clipWidth, 200.0f);
    EXPECT_FLOAT_EQ(box.clipHeight, 100.0f);
    // The camera looks straight at the box: it sits in the middle of the image.
    EXPECT_NEAR(box.x + box.width / 2, 200.0f, 1.0f);
    EXPECT_NEAR(box.y + box.height / 2, 250.0f, 1.0f);
    ASSERT_FALSE(box.slots.empty());
    // Comparing channels instead of an exact colour leaves room for shading to darken the red.
    EXPECT_GT(box.slots[0].color.r, box.slots[0].color.b);
    // The camera's clear colour fills the image first.
    const auto picture = From("Picture");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture[0]->kind, DrawKind::Rect);
    EXPECT_TRUE(picture[0]->color == Color(0, 0, 1, 1));
}

TEST_F(RawImageTest, WithoutACameraDrawingIntoItTheImageIsItsColour) {
    image->SetTexture(texture);
    // The texture stays assigned; only its source of content goes away before the frame runs.
    camera->SetEnabled(false);
    image->SetColor({0.5f, 0.5f, 0.5f, 1});
    Frames(1);
    EXPECT_TRUE(From("Box").empty());
    const auto picture = From("Picture");
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_TRUE(picture[0]->color == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(picture[0]->width, 200.0f);
}

}  // namespace
}  // namespace uitest

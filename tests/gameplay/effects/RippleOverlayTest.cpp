/*
 * Checks two camera effects by running frames: a full-screen ripple and a camera that tracks
 * another. The ripple feature is registered with the renderer data, adds its pass for the main
 * camera only, and draws one overlay command using its material and the global _MainTex.
 * OverlayCamera looks for a main camera among its parents when it is added, then copies that
 * camera's field of view and pose after the updates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/pipeline/BuiltinShaders.h"
#include "engine/render/pipeline/ScriptableRenderContext.h"
#include "engine/render/pipeline/ScriptableRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/effects/OverlayCamera.h"
#include "gameplay/effects/RippleBlitRendererFeature.h"
#include "../../engine/runtime/EngineFixture.h"

namespace {

using namespace engine;
using namespace engine::render;

class RippleOverlayTest : public enginetest::EngineTest {
protected:
    static Handle<Camera> MakeCamera(const std::string& name, bool main, float depth = 0.0f) {
        auto go = GameObject::Create(name);
        if (main) go->SetTag(Camera::kMainCameraTag);
        auto c = go->AddComponent<Camera>();
        c->SetDepth(depth);
        return c;
    }

    // The pointers refer to the last display list, so call this again after each Frames.
    static std::vector<const DrawCommand*> Overlays() {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : LastDisplayList().commands)
            if (c.kind == DrawKind::Overlay) out.push_back(&c);
        return out;
    }
};

TEST_F(RippleOverlayTest, TheMainCameraAloneGetsTheOverlayWithTheSettingsInTheMaterial) {
    auto main = MakeCamera("Main Camera", true);
    auto second = MakeCamera("Second", false, 1.0f);
    // An empty culling mask keeps the second camera from drawing any scene objects of its own.
    second->SetCullingMask(0);
    RippleBlitRendererFeature::RippleOverlaySettings settings;
    settings.arcStart = 90.0f;
    auto feature = std::make_shared<RippleBlitRendererFeature>(settings);
    ScriptableRendererData::AddRendererFeature(feature);
    ASSERT_TRUE(feature->overlayMaterial());
    EXPECT_EQ(feature->overlayMaterial()->shader(), shaders::kRippleOverlay);

    // The feature is called directly for the second camera, which shows that it refuses the camera
    // itself and that the pass is not merely dropped later.
    ScriptableRenderer forSecond(second.get());
    RenderingData data{second.get()};
    feature->AddRenderPasses(forSecond, data);
    EXPECT_TRUE(forSecond.activePasses().empty());

    Frames(1);
    auto overlays = Overlays();
    // Two cameras render in this frame, but only one overlay comes out.
    ASSERT_EQ(overlays.size(), 1u);
    const DrawCommand& o = *overlays[0];
    EXPECT_EQ(o.source, RippleBlitRendererFeature::COMMAND_BUFFER_NAME);
    EXPECT_EQ(o.width, static_cast<float>(main->pixelWidth()));
    const Material& m = *o.material;
    EXPECT_NEAR(m.GetFloat("_ArcWidth"), 0.083333f, 1e-6f);
    // The start angle reaches the shader as a fraction of a full turn: 90 / 360 = 0.25.
    EXPECT_FLOAT_EQ(m.GetFloat("_ArcStart"), 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Size"), 0.1f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Magnification"), 0.02f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Speed"), 1.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.5f);
    EXPECT_FLOAT_EQ(m.GetVector("_AspectRatio").y, 1.777f);
    EXPECT_FLOAT_EQ(m.GetVector("_AspectRatio").z, 0.0f);
    auto mainTex = ScriptableRenderContext::GlobalTexture("_MainTex");
    ASSERT_TRUE(mainTex);
    // The texture remembers the camera it came from, which shows that the ripple distorts the main
    // camera's picture.
    EXPECT_EQ(mainTex->camera.get(), main.get());

    // The cached main camera is looked up again once it is gone.
    Object::DestroyImmediate(main->gameObject());
    // A different object with the same tag; the feature has to find it without being registered
    // again.
    auto next = MakeCamera("Next Main", true);
    Frames(1);
    ASSERT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(ScriptableRenderContext::GlobalTexture("_MainTex")->camera.get(), next.get());

    // Without its material the pass draws nothing.
    feature->pass()->overlayMaterial = nullptr;
    Frames(1);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(RippleOverlayTest, TheOverlayCameraFollowsTheMainCameraAfterTheUpdates) {
    auto main = MakeCamera("Main Camera", true);
    // Set on the main camera only, so the overlay camera can have 35 only by copying it.
    main->SetFieldOfView(35.0f);
    auto overlayObject = GameObject::Create("Overlay Camera");
    // The parent is set before OverlayCamera is added, because the main camera is looked up among
    // the parents at that moment.
    overlayObject->transform()->SetParent(main->transform());
    auto own = overlayObject->AddComponent<Camera>();
    auto overlay = overlayObject->AddComponent<OverlayCamera>();
    EXPECT_EQ(overlay->Camera(), own.get());
    EXPECT_EQ(overlay->mainCamera(), main.get());

    // Moved away by hand, and the main camera moved and turned.
    overlayObject->transform()->SetLocalPosition({3, 0, 0});
    main->transform()->SetPosition({1, 8, -4});
    main->transform()->SetEulerAngles({60, 10, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(own->fieldOfView(), 35.0f);
    // A child left alone would still sit 3 units to the main camera's side. Matching its position
    // exactly shows that the offset was overwritten.
    Vector3 p = overlayObject->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 8.0f, 1e-4f);
    EXPECT_NEAR(p.z, -4.0f, 1e-4f);
    // The angle between the rotations is compared, not their components, because q and -q are the
    // same rotation.
    EXPECT_NEAR(Quaternion::Angle(overlayObject->transform()->rotation(), main->transform()->rotation()), 0.0f, 0.01f);
}

TEST_F(RippleOverlayTest, WithoutAMainCameraAboveItTheOverlayCameraStaysPut) {
    auto holder = GameObject::Create("Rig");
    auto overlayObject = GameObject::Create("Overlay Camera");
    overlayObject->transform()->SetParent(holder->transform());
    overlayObject->AddComponent<Camera>();
    auto overlay = overlayObject->AddComponent<OverlayCamera>();
    // A tagged main camera does exist, but outside the overlay camera's parents, so it must not be
    // picked up.
    MakeCamera("Main Camera elsewhere", true)->transform()->SetPosition({5, 5, 5});
    overlayObject->transform()->SetPosition({1, 2, 3});
    // Following would have moved the camera to (5, 5, 5) by now; it has to keep its own (1, 2, 3).
    Frames(2);
    EXPECT_EQ(overlay->mainCamera(), nullptr);
    Vector3 p = overlayObject->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

}  // namespace

/*
 * Checks the camera's conversions between world, viewport and screen space, its choice of main
 * camera, rendering into a texture, and frustum culling. Tests set the screen size before they
 * convert anything, because aspect and pixel coordinates come from it unless the camera has a
 * target texture. Most expected points are worked out by hand from a camera looking along +z; the
 * round-trip test instead turns the camera and checks that the conversions undo one another and
 * agree with the matrices. The screen of zero size covers the divisions.
 */
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/GeometryUtility.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/math/Vector4.h"
#include "tests/engine/runtime/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

// Compares each axis separately, so a failure shows which one is off along with both full vectors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraTest : public EngineTest {
protected:
    // By default the camera stands at z = -10 and looks along +z, which puts the world origin 10
    // units in front of it.
    Handle<Camera> MakeCamera(const std::string& name, bool orthographic, Vector3 position = {0, 0, -10},
                              Quaternion rotation = Quaternion::identity()) {
        auto go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
        auto cam = go->AddComponent<Camera>();
        cam->SetOrthographic(orthographic);
        return cam;
    }
};

TEST_F(CameraTest, OrthographicViewMapsItsBoxOntoTheViewport) {
    Screen::SetSize(720, 1280);  // aspect 0.5625
    auto cam = MakeCamera("Cam", true);
    // The size is half the view's height, so half the width is 5 × 0.5625 = 2.8125. The points
    // below use these edges.
    cam->SetOrthographicSize(5.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10.0f});
    // The third component is the distance in front of the camera: 3 - (-10) = 13.
    ExpectNear(cam->WorldToViewportPoint({2.8125f, 5.0f, 3.0f}), {1.0f, 1.0f, 13.0f});
    ExpectNear(cam->WorldToScreenPoint({-2.8125f, -5.0f, 0.0f}), {0.0f, 0.0f, 10.0f});
    ExpectNear(cam->ScreenToWorldPoint({360, 640, 10}), {0, 0, 0});
    Ray ray = cam->ScreenPointToRay({720, 1280, 0});
    ExpectNear(ray.direction, {0, 0, 1});
    // Rays start on the near plane, 0.3 in front of the camera, and not at the camera itself.
    ExpectNear(ray.origin, {2.8125f, 5.0f, -10.0f + 0.3f});
}

TEST_F(CameraTest, PerspectiveViewSeesAlongItsFieldOfView) {
    Screen::SetSize(400, 400);
    auto cam = MakeCamera("Cam", false, {0, 0, 0});
    // At 90 degrees on a square screen the view reaches as far sideways as it is deep, so (1, 1,
    // 1) lies on the top right corner and x = -2 at depth 2 on the left edge.
    cam->SetFieldOfView(90.0f);
    ExpectNear(cam->WorldToViewportPoint({1, 1, 1}), {1, 1, 1});
    ExpectNear(cam->WorldToViewportPoint({-2, 0, 2}), {0, 0.5f, 2});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 7}), {200, 200, 7});
    Ray corner = cam->ScreenPointToRay({400, 400, 0});
    ExpectNear(corner.direction, Vector3(1, 1, 1).normalized());
    // The corner ray meets the near plane at depth 0.3, where x and y are 0.3 as well.
    ExpectNear(corner.origin, {0.3f, 0.3f, 0.3f});
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, {0, 0, 1});
}

TEST_F(CameraTest, ConversionsRoundTripForTurnedCamerasOfBothKinds) {
    Screen::SetSize(1080, 1920);
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 1.5f, 8}, {3, -3, 20}};
    for (bool ortho : {true, false}) {
        auto cam = MakeCamera(ortho ? "Ortho" : "Persp", ortho, {2, 3, -12}, Quaternion::Euler(10, -20, 5));
        cam->SetOrthographicSize(7.0f);
        cam->SetFieldOfView(50.0f);
        // With a view that fills only part of the screen, a conversion that left out the rect
        // would no longer pass by luck.
        cam->SetRect({0.1f, 0.2f, 0.5f, 0.6f});
        for (Vector3 p : points) {
            Vector3 vp = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(vp), p);
            Vector3 sp = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(sp), p);
            ExpectNear(cam->ScreenToViewportPoint(sp), vp);
            // Pixel values run into the hundreds or more, where float rounding is coarser, hence
            // the wider tolerance.
            ExpectNear(cam->ViewportToScreenPoint(vp), sp, 1e-2f);
            // The ray through the point's screen position passes through the point.
            Ray ray = cam->ScreenPointToRay(sp);
            Vector3 toPoint = p - ray.origin;
            // The cross product of parallel vectors is zero. Dividing by the distance keeps the
            // tolerance the same for near and far points.
            ExpectNear(Vector3::Cross(ray.direction, toPoint) / toPoint.magnitude(), {0, 0, 0});
            // The matrices agree with the direct conversion.
            Vector4 clip = cam->projectionMatrix() * (cam->worldToCameraMatrix() * Vector4(p, 1.0f));
            // Dividing by w gives a range of -1 to 1 across the view, and × 0.5 + 0.5 moves it to
            // the viewport's 0 to 1.
            EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-3f);
            EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-3f);
        }
    }
}

TEST_F(CameraTest, AZeroSizedScreenNeverDividesByZero) {
    Screen::SetSize(0, 0);
    for (bool ortho : {true, false}) {
        auto cam = MakeCamera("Cam", ortho);
        // Width over height would be 0/0 here, so the aspect falls back to 1.
        EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
        EXPECT_EQ(cam->pixelWidth(), 0);
        // With no pixels to divide by, the result is the middle of the viewport, and the depth
        // passes through unchanged.
        ExpectNear(cam->ScreenToViewportPoint({10, 20, 5}), {0.5f, 0.5f, 5});
        EXPECT_TRUE(Finite(cam->WorldToScreenPoint({1, 2, 3})));
        EXPECT_TRUE(Finite(cam->ScreenToWorldPoint({1, 2, 3})));
        Ray ray = cam->ScreenPointToRay({5, 5, 0});
        EXPECT_TRUE(Finite(ray.origin) && Finite(ray.direction));
        // A size of zero flattens the orthographic box, which is another divisor that must not
        // reach the result.
        cam->SetOrthographicSize(0.0f);
        EXPECT_TRUE(Finite(cam->WorldToViewportPoint({1, 2, 3})));
        // A point on the camera's own plane has no perspective projection.
        EXPECT_TRUE(Finite(cam->WorldToViewportPoint({1, 0, -10})));
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_FALSE(Camera::main());
    auto plain = MakeCamera("Plain", true);
    EXPECT_FALSE(Camera::main());
    auto first = MakeCamera("First", true);
    first->gameObject()->SetTag("MainCamera");
    auto second = MakeCamera("Second", true);
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main().get(), first.get());
    // Disabling the component and deactivating its object both take a camera out of the choice.
    // Nothing is remembered: once enabled again, the first camera wins again.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main().get(), second.get());
    second->gameObject()->SetActive(false);
    EXPECT_FALSE(Camera::main());
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main().get(), first.get());

    plain->SetDepth(5.0f);
    first->SetDepth(-1.0f);
    auto all = Camera::allCameras();
    // The list is ordered by depth, lowest first, and needs no tag. The second camera is missing
    // because its object is still inactive.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].get(), first.get());
    EXPECT_EQ(all[1].get(), plain.get());
}

TEST_F(CameraTest, RenderingIntoATargetTextureClearsItAndCallsThePostRenderHook) {
    Screen::SetSize(720, 1280);
    auto cam = MakeCamera("Snapshot", true);
    auto target = RenderTexture::GetTemporary(64, 32);
    ASSERT_TRUE(target);
    cam->SetTargetTexture(target);
    EXPECT_EQ(cam->pixelWidth(), 64);
    // The target's 64 × 32 pixels replace the screen's size, so the aspect is 2 and not 0.5625.
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor({1, 0, 0, 1});
    int hooked = 0;
    // The hook has to run after the clear, or the white pixel it draws would be wiped out by red.
    Camera::onPostRender().Subscribe([&](Camera* c) {
        ++hooked;
        c->targetTexture()->SetPixel(0, 0, Color::white());
    });
    cam->Render();
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(cam->renderCount(), 1);
    EXPECT_EQ(target->GetPixel(5, 5), Color(1, 0, 0, 1));
    EXPECT_EQ(target->GetPixel(0, 0), Color::white());

    cam->SetClearFlags(CameraClearFlags::Depth);  // keeps what was drawn
    cam->SetBackgroundColor({0, 0, 1, 1});
    cam->Render();
    // Still red: a depth-only clear leaves colours alone, so the blue background is not used.
    EXPECT_EQ(target->GetPixel(5, 5), Color(1, 0, 0, 1));
    RenderTexture::ReleaseTemporary(target);
}

TEST_F(CameraTest, FrustumPlanesKeepWhatTheCameraSees) {
    Screen::SetSize(500, 500);
    for (bool ortho : {true, false}) {
        auto cam = MakeCamera("Cam", ortho, {0, 0, -10});
        // From z = -10 the far plane lies at z = 90. The last box is centred beyond it at 95 but
        // reaches back across it, and a partly visible box must count as seen.
        cam->SetFarClipPlane(100.0f);
        auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
        // Every plane holds the centre of the view on its inner side.
        for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 0}), 0.0f);
        struct Case {
            Bounds box;
            bool seen;
        } cases[] = {
            {Bounds({0, 0, 0}, {1, 1, 1}), true},
            {Bounds({0, 0, -20}, {1, 1, 1}), false},   // behind
            {Bounds({0, 0, 200}, {1, 1, 1}), false},   // beyond the far plane
            {Bounds({60, 0, 0}, {1, 1, 1}), false},    // off to the side
            {Bounds({0, 0, 95}, {1, 1, 20}), true},    // straddles the far plane
        };
        for (const auto& c : cases)
            EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.seen) << (ortho ? "ortho " : "persp ") << c.box.center;
    }
}

}  // namespace

/*
 * Checks how a CanvasScaler turns screen size and dpi into the scale factor of its canvas, and
 * whose scaler counts when canvases are nested. The first test walks a table of settings and
 * builds and destroys a canvas for each row; the second keeps one canvas and feeds its scaler
 * unusable values. Both read the canvas without running a frame, so a factor must be current once
 * the setters have returned.
 */
#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace engine::UI;
using namespace uitest;

namespace {

class CanvasScalerTest : public UITest {};

TEST_F(CanvasScalerTest, ScaleFactorPerModeAndScreen) {
    using Mode = CanvasScaler::ScaleMode;
    using Match = CanvasScaler::ScreenMatchMode;
    struct Case {
        const char* name;
        Mode mode;
        Match match;
        float weight;
        int width, height;
        float dpi;
        float factor;
    };
    // The reference is 1080 x 1920, so a 1280 x 720 screen has ratios 1.185 across and 0.375 down.
    // Expand takes the smaller, Shrink the larger, and weight 0.5 the geometric mean, sqrt(1.185 *
    // 0.375) = 0.667.
    const Case cases[] = {
        {"portrait, width", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.0f, 720, 1280, 0, 720.0f / 1080.0f},
        {"portrait, height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, 720, 1280, 0, 720.0f / 1080.0f},
        {"landscape, width", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.0f, 1280, 720, 0, 1280.0f / 1080.0f},
        {"landscape, height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, 1280, 720, 0, 720.0f / 1920.0f},
        {"landscape, half way (log blend)", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 1280, 720, 0,
         std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f))},
        {"expand", Mode::ScaleWithScreenSize, Match::Expand, 0.0f, 1280, 720, 0, 720.0f / 1920.0f},
        {"shrink", Mode::ScaleWithScreenSize, Match::Shrink, 0.0f, 1280, 720, 0, 1280.0f / 1080.0f},
        {"empty screen", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 0, 0, 0, 1.0f},
        {"constant pixels", Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0.0f, 720, 1280, 0, 2.0f},
        {"physical, 192 dpi", Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0.0f, 720, 1280, 192, 2.0f},
        {"physical, dpi unknown", Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0.0f, 720, 1280, 0, 1.0f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        auto canvas = MakeCanvas(c.name);
        auto scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(c.mode);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(c.weight);
        // Set in every row, but the screen-size rows and the row with unknown dpi expect other
        // factors, which shows that their modes ignore it.
        scaler->SetScaleFactor(2.0f);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << c.name;
        // Canvas units are pixels divided by the factor: 1280 pixels at 0.375 make 3413 units.
        if (c.width > 0) {
            EXPECT_NEAR(canvas->canvasSize().x, static_cast<float>(c.width) / c.factor, 1e-2f) << c.name;
            EXPECT_NEAR(canvas->canvasSize().y, static_cast<float>(c.height) / c.factor, 1e-2f) << c.name;
        }
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(CanvasScalerTest, NestedCanvasUsesTheRootScaleAndBadValuesAreRefused) {
    auto root = MakeCanvas("Root");
    auto scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    auto nestedRect = MakeRect("Nested", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto nested = nestedRect->gameObject()->AddComponent<Canvas>();
    // The nested scaler asks for 5, yet the nested canvas must report the root's 720 / 1080.
    nested->gameObject()->AddComponent<CanvasScaler>()->SetScaleFactor(5.0f);
    EXPECT_NEAR(nested->scaleFactor(), 720.0f / 1080.0f, 1e-4f);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas().get(), root.get());

    // One NaN component refuses the whole pair, so the 10 is not taken either. The weight is
    // clamped to 1 instead of being refused.
    scaler->SetReferenceResolution({NAN, 10});
    scaler->SetMatchWidthOrHeight(3.0f);
    EXPECT_TRUE(scaler->referenceResolution() == Vector2(1080, 1920));
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f);
    // Zero is raised to 1 on each axis, which keeps the screen / reference division defined.
    scaler->SetReferenceResolution({0, 0});
    EXPECT_TRUE(scaler->referenceResolution() == Vector2(1, 1));
    // A disabled scaler leaves the canvas's own factor.
    scaler->SetEnabled(false);
    root->SetScaleFactor(-3.0f);
    EXPECT_EQ(root->scaleFactor(), 1.0f);
}

}  // namespace

// The mediation stand-in's ads as the window shows them, painted offscreen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ads/mediation/MediationAdOverlay.h"
#include "ads/mediation/MediationSdkHost.h"
#include "app/window/Painter.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "platform/mediation/MediationSdk.h"
#include "tests/app/window/PaintCanvas.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace {

using app::testing::Near;
using app::testing::PaintCanvas;
using app::testing::Rgba;
using app::testing::Show;
using platform::mediation::MediationSdk;

// The screen, the canvas and the Paint call share this size, so a screen position is also a pixel
// position.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Each test drives the SDK, steps the engine so the overlay can react, then paints the resulting
// display list and checks single pixels. State is checked through the overlay and looks through
// the canvas.
class MediationOverlayPixelsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VLAds::Ads::MediationSdkHost::ResetForTests();
        engine::Screen::SetSize(kWidth, kHeight);
        canvas = std::make_unique<PaintCanvas>(kWidth, kHeight);
        ASSERT_TRUE(canvas->ready()) << canvas->error();
        // The canvas comes first because its constructor makes the OpenGL context current, and the
        // painter needs one to set itself up.
        painter = std::make_unique<app::Painter>();
        ASSERT_TRUE(painter->ready());
        VLAds::Ads::MediationSdkHost::Install();
        overlay = VLAds::Ads::MediationAdOverlay::Install();
        Sdk().SetSdkKey("key");
        Sdk().Initialize();
        Frames(2);
    }
    void TearDown() override {
        // The painter goes before the canvas, whose destructor destroys the context that the
        // painter's OpenGL objects belong to.
        painter.reset();
        canvas.reset();
        VLAds::Ads::MediationSdkHost::ResetForTests();
        EngineTest::TearDown();
    }
    static MediationSdk& Sdk() { return MediationSdk::Instance(); }
    static void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }
    // Draws the display list of the last stepped frame, so a change shows only after Frames has
    // run. The read-back is part of it, so At sees this picture until the next Paint.
    void Paint(const std::string& shot) {
        painter->Paint(engine::render::LastDisplayList(), kWidth, kHeight);
        canvas->Read();
        // TT_AD_SHOTS=folder keeps the pictures for a look.
        if (const char* folder = std::getenv("TT_AD_SHOTS")) canvas->SavePpm(std::string(folder) + "/" + shot + ".ppm");
    }

    std::unique_ptr<PaintCanvas> canvas;
    std::unique_ptr<app::Painter> painter;
    engine::Handle<VLAds::Ads::MediationAdOverlay> overlay;
};

}  // namespace

TEST_F(MediationOverlayPixelsTest, AFullScreenAdCoversTheScreenWithItsCountdownAndCloseButton) {
    Sdk().LoadRewardedAd("rv-a");
    Frames(2);
    ASSERT_TRUE(Sdk().IsRewardedAdReady("rv-a"));
    Sdk().ShowRewardedAd("rv-a", "revive");
    Frames(3);
    ASSERT_TRUE(overlay->IsShowingFullscreen());
    // rfind from position 0 can match only at the start, which makes this a prefix check that
    // leaves the number of seconds open.
    EXPECT_EQ(overlay->CountdownText().rfind("Reward in ", 0), 0u) << overlay->CountdownText();
    Paint("rewarded");
    // The dark veil reaches the corners; the yellow ad mark sits at the top left.
    EXPECT_LT(canvas->At(2, kHeight - 3).r, 60) << Show(canvas->At(2, kHeight - 3));
    bool badge = false;
    // Searching an area for one matching pixel lets the mark shift a little without failing the
    // test.
    for (int y = 10; y < 90 && !badge; ++y)
        for (int x = 10; x < 160 && !badge; ++x) badge = Near(canvas->At(x, y), Rgba{252, 204, 56, 255}, 12);
    EXPECT_TRUE(badge);

    // One step as long as the whole reward time ends the countdown at once, without running its
    // frames one by one.
    engine::Engine::Step(Sdk().GetTiming().rewardedSeconds);
    Frames(2);
    EXPECT_EQ(overlay->CountdownText(), "Reward earned! Close the ad");
    Paint("rewarded-end");
    ASSERT_TRUE(Sdk().CloseFullscreen());
    Frames(3);
    EXPECT_FALSE(overlay->IsShowingFullscreen());
}

TEST_F(MediationOverlayPixelsTest, ABannerIsAStripAlongTheBottomOverItsBackground) {
    Sdk().CreateBanner("ban-a", platform::mediation::BannerPosition::BottomCenter);
    Sdk().SetBannerBackgroundColor("ban-a", {0.2f, 0.6f, 0.9f, 1.0f});
    Frames(2);
    EXPECT_FALSE(overlay->IsShowingBanner());  // created hidden
    Sdk().ShowBanner("ban-a");
    Frames(2);
    ASSERT_TRUE(overlay->IsShowingBanner());
    Paint("banner");
    // The expected pixel is the background colour scaled by 255: 0.2 gives 51, 0.6 gives 153 and
    // 0.9 gives 229.5, about 230. Sampling at x = 3 keeps to the strip's edge, clear of the
    // banner's content.
    EXPECT_TRUE(Near(canvas->At(3, kHeight - 10), Rgba{51, 153, 230, 255}, 10)) << Show(canvas->At(3, kHeight - 10));
    // 120 pixels above the bottom the colour must be gone, so the strip has not spread up the
    // screen.
    EXPECT_FALSE(Near(canvas->At(3, kHeight - 120), Rgba{51, 153, 230, 255}, 10));
    Sdk().HideBanner("ban-a");
    Frames(2);
    EXPECT_FALSE(overlay->IsShowingBanner());
}

TEST_F(MediationOverlayPixelsTest, AnInterstitialOffersItsCloseButtonOnlyAfterItsWait) {
    Sdk().LoadInterstitial("int-a");
    Frames(2);
    Sdk().ShowInterstitial("int-a", "level_end");
    Frames(3);
    ASSERT_TRUE(overlay->IsShowingFullscreen());
    EXPECT_EQ(overlay->CountdownText().rfind("Ad ends in ", 0), 0u) << overlay->CountdownText();
    Paint("interstitial");
    // The close button's place (top right) holds the grey wait, not the red button.
    auto redAt = [&] {
        for (int y = 10; y < 90; ++y)
            for (int x = kWidth - 110; x < kWidth - 10; ++x) {
                const Rgba c = canvas->At(x, y);
                if (c.r > 180 && c.g < 110 && c.b < 90) return true;
            }
        return false;
    };
    EXPECT_FALSE(redAt());
    // A close request during the wait must be refused, so the button's look and the SDK's answer
    // agree.
    EXPECT_FALSE(Sdk().CloseFullscreen());
    // Steps by the SDK's own wait time, so the test still holds if that timing changes.
    engine::Engine::Step(Sdk().GetTiming().closableAfterSeconds);
    Frames(2);
    Paint("interstitial-closable");
    EXPECT_TRUE(redAt());
}

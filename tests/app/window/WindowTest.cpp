#include <gtest/gtest.h>

#include "app/window/Window.h"

namespace {

using app::DefaultWindowSize;
using app::WindowSize;
using app::WindowToScreen;

TEST(WindowSize, IsPhoneShapedAndFitsTheDesktop) {
    struct Case {
        int usableW, usableH;
        int wantW, wantH;
    };
    const Case cases[] = {
        {1920, 1080, 540, 960},  // fits as it is
        {0, 0, 540, 960},        // desktop unknown
        {1366, 728, 373, 664},   // a laptop: shorter, same shape
        {1280, 400, 225, 400},   // never below the smallest height
        {400, 1400, 336, 597},   // a narrow desktop: width limits
    };
    for (const Case& c : cases) {
        WindowSize size = DefaultWindowSize(c.usableW, c.usableH);
        EXPECT_EQ(size.width, c.wantW) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(size.height, c.wantH) << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowPointer, MapsWindowPointsToDrawablePixelsWithYUp) {
    // Same size: the top-left pixel is near the top of a y-up screen.
    engine::Vector2 p = WindowToScreen(0, 0, {540, 960}, {540, 960});
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 959.5f);
    p = WindowToScreen(539, 959, {540, 960}, {540, 960});
    EXPECT_FLOAT_EQ(p.x, 539.5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // High density: two drawable pixels per window point.
    p = WindowToScreen(100, 200, {540, 960}, {1080, 1920});
    EXPECT_FLOAT_EQ(p.x, 201.0f);
    EXPECT_FLOAT_EQ(p.y, 1920.0f - 401.0f);
}

}  // namespace

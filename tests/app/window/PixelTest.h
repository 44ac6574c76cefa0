#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/window/Painter.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Screen.h"
#include "tests/app/window/PaintCanvas.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace app::testing {

// An engine stepped on the test clock whose frames the painter draws into an
// offscreen canvas of the given size, read back after each paint.
class PixelTest : public enginetest::EngineTest {
protected:
    PixelTest(int width, int height) : kWidth(width), kHeight(height) {}

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(kWidth, kHeight);
        canvas = std::make_unique<PaintCanvas>(kWidth, kHeight);
        ASSERT_TRUE(canvas->ready()) << canvas->error();
        painter = std::make_unique<app::Painter>();
        ASSERT_TRUE(painter->ready());
    }
    void TearDown() override {
        painter.reset();
        canvas.reset();
        EngineTest::TearDown();
    }
    // Paints the last frame's display list and reads the pixels back.
    void Paint() {
        painter->Paint(engine::render::LastDisplayList(), kWidth, kHeight);
        canvas->Read();
    }

    const int kWidth;
    const int kHeight;
    std::unique_ptr<PaintCanvas> canvas;
    std::unique_ptr<app::Painter> painter;
};

}  // namespace app::testing

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/window/Painter.h"
#include "tests/app/window/PaintCanvas.h"
#include "tests/app/window/ShowcaseList.h"

namespace {

using app::testing::PaintCanvas;
using app::testing::Rgba;

// Paints the showcase screen; with TT_PAINT_SHOWCASE=prefix it also writes
// prefix-WxH.ppm to look at.
TEST(PainterShowcase, PaintsAWholeScreenAtPhoneAndHighDensitySizes) {
    for (auto [w, h] : {std::pair{540, 960}, {1080, 1920}}) {
        PaintCanvas canvas(w, h);
        app::Painter painter;
        ASSERT_TRUE(canvas.ready()) << canvas.error();
        painter.Paint(app::testing::ShowcaseList(), w, h);
        canvas.Read();
        if (const char* prefix = std::getenv("TT_PAINT_SHOWCASE"); prefix && *prefix) {
            std::string path = std::string(prefix) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".ppm";
            EXPECT_TRUE(canvas.SavePpm(path));
        }
        float s = static_cast<float>(w) / 540.0f;
        auto at = [&](float x, float yUp) {
            return canvas.At(static_cast<int>(x * s), static_cast<int>((960.0f - yUp) * s));
        };
        // Inside the panel: its cream fill; just off its rounded corner: the wooden backdrop.
        Rgba cream = at(270, 330);
        EXPECT_GT(cream.r, 200);
        EXPECT_GT(cream.g, 170);
        Rgba corner = at(52, 718);
        EXPECT_LT(corner.g, 150);
        // The fill of the progress bar stops at 65%.
        EXPECT_GT(at(150, 410).g, at(150, 410).r);
        EXPECT_LT(at(400, 410).g, 200);
        if (!painter.HasFont()) continue;
        // The "Next" label: white ink in the middle of its green button.
        int white = 0;
        for (float x = 200; x < 340; x += 1.0f / s)
            for (float y = 310; y < 355; y += 1.0f / s) {
                Rgba c = at(x, y);
                if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
            }
        EXPECT_GT(white, 40 * s * s);
    }
}

}  // namespace

/*
 * Builds one fixed display list, a complete 540x960 game screen, and returns it by value. Small
 * lambdas append rectangles, texts and buttons to the list, and the star and the line are filled
 * in by hand and pushed. Commands are listed from back to front, so the backdrop comes first and a
 * label comes after the shape it sits on. Coordinates have y pointing up, with a shape's x and y
 * at its lower left corner. The size is a design size: ShowcaseTest paints the same list at
 * 1080x1920 and scales its probe points by two.
 */
#pragma once

#include <cmath>
#include <string>

#include "engine/render/DisplayList.h"

namespace app::testing {

// A representative game screen (wooden backdrop, panel, title, buttons, coin
// pill, progress bar, a star) at 540x960, to look at what the painter makes of it.
inline engine::render::DisplayList ShowcaseList() {
    using engine::Color;
    using engine::render::DrawCommand;
    using engine::render::DrawKind;
    using engine::render::FontStyle;
    using engine::render::TextAlign;

    engine::render::DisplayList list;
    list.screenWidth = 540;
    list.screenHeight = 960;
    list.clearColor = Color(0.169f, 0.114f, 0.078f, 1.0f);

    // Returns a reference into the list so the caller can add gradient, outline or shadow. Finish
    // that before the next command is pushed, because growing the list may move its elements; the
    // code below keeps to this order.
    auto rect = [&](float x, float y, float w, float h, Color color) -> DrawCommand& {
        DrawCommand c;
        c.kind = DrawKind::Rect;
        c.x = x;
        c.y = y;
        c.width = w;
        c.height = h;
        c.color = color;
        list.commands.push_back(c);
        return list.commands.back();
    };
    auto text = [&](const std::string& s, float x, float y, float w, float h, float size, Color color,
                    FontStyle style = FontStyle::Bold, TextAlign align = TextAlign::MiddleCenter) -> DrawCommand& {
        DrawCommand c;
        c.kind = DrawKind::Text;
        c.text = s;
        c.x = x;
        c.y = y;
        c.width = w;
        c.height = h;
        c.fontSize = size;
        c.fontStyle = style;
        c.color = color;
        c.align = align;
        list.commands.push_back(c);
        return list.commands.back();
    };
    // The shade goes in first and lower, so the ink covers most of it. At size 54 the drop is 54 *
    // 0.08 = 4.32 units.
    auto shadowedText = [&](const std::string& s, float x, float y, float w, float h, float size, Color color,
                            Color shade) {
        text(s, x, y - size * 0.08f, w, h, size, shade);
        text(s, x, y, w, h, size, color);
    };

    // Wooden planks behind everything, each with its own grain tone.
    DrawCommand& back = rect(0, 0, 540, 960, Color(0.60f, 0.39f, 0.21f));
    back.gradient = true;
    back.bottomColor = Color(0.38f, 0.23f, 0.12f);
    for (int i = 0; i < 8; ++i) {
        // Planks run from the top down: i = 0 starts at 840, i = 7 at 0, and eight strips of 120
        // fill the 960.
        float y = 960.0f - 120.0f * static_cast<float>(i + 1);
        // Added to the 0.06 alpha below this gives 0.11 for even planks and 0.02 for odd ones, so
        // neighbours differ.
        float tone = (i % 2 == 0) ? 0.05f : -0.04f;
        DrawCommand& plank = rect(0, y, 540, 120, Color(1, 0.9f, 0.7f, 0.06f + tone));
        plank.gradient = true;
        plank.bottomColor = Color(0.2f, 0.1f, 0.0f, 0.10f);
        rect(0, y, 540, 3, Color(0.18f, 0.09f, 0.04f, 0.45f));
    }

    // Top bar: level and coin pills.
    DrawCommand& level = rect(20, 888, 150, 52, Color(0.16f, 0.08f, 0.03f, 0.55f));
    // Half the height of 52, which makes the ends full half circles.
    level.cornerRadius = 26;
    level.outlineWidth = 2;
    level.outlineColor = Color(1, 0.9f, 0.7f, 0.25f);
    text("Level 12", 20, 888, 150, 52, 24, Color(1, 0.96f, 0.86f));

    DrawCommand& pill = rect(340, 888, 180, 52, Color(0.16f, 0.08f, 0.03f, 0.55f));
    pill.cornerRadius = 26;
    pill.outlineWidth = 2;
    pill.outlineColor = Color(1, 0.9f, 0.7f, 0.25f);
    DrawCommand& coin = rect(334, 882, 64, 64, Color(1.0f, 0.86f, 0.32f));
    // Half of the 64 unit side turns the square into a disc. Its centre is (366, 914), the same as
    // that of the 24 unit mark drawn on it.
    coin.cornerRadius = 32;
    coin.gradient = true;
    coin.bottomColor = Color(0.93f, 0.58f, 0.10f);
    coin.outlineWidth = 4;
    coin.outlineColor = Color(0.62f, 0.34f, 0.05f);
    coin.shadowSize = 8;
    coin.shadowColor = Color(0, 0, 0, 0.4f);
    DrawCommand& coinMark = rect(354, 902, 24, 24, Color(1.0f, 0.95f, 0.7f, 0.9f));
    coinMark.cornerRadius = 12;
    text("1,250", 400, 888, 110, 52, 26, Color(1, 1, 1), FontStyle::Bold, TextAlign::MiddleLeft);

    // Title.
    shadowedText("Timber Tumble", 0, 770, 540, 90, 54, Color(1.0f, 0.93f, 0.74f), Color(0.25f, 0.12f, 0.04f, 0.8f));

    // The panel.
    DrawCommand& panel = rect(50, 250, 440, 470, Color(0.99f, 0.94f, 0.82f));
    panel.gradient = true;
    panel.bottomColor = Color(0.93f, 0.82f, 0.62f);
    panel.cornerRadius = 32;
    panel.outlineWidth = 6;
    panel.outlineColor = Color(0.47f, 0.28f, 0.13f);
    panel.shadowSize = 28;
    panel.shadowColor = Color(0.08f, 0.03f, 0.0f, 0.55f);
    // The panel's top edge is at 250 + 470 = 720 and the ribbon spans 680 to 750, so it overlaps
    // the panel by 40 and stands 30 above it. It has to follow the panel to lie over that edge.
    DrawCommand& ribbon = rect(110, 680, 320, 70, Color(0.91f, 0.36f, 0.23f));
    ribbon.gradient = true;
    ribbon.bottomColor = Color(0.74f, 0.22f, 0.14f);
    ribbon.cornerRadius = 18;
    ribbon.outlineWidth = 4;
    ribbon.outlineColor = Color(0.45f, 0.12f, 0.07f);
    ribbon.shadowSize = 10;
    ribbon.shadowColor = Color(0, 0, 0, 0.35f);
    shadowedText("Level Complete!", 110, 680, 320, 70, 32, Color(1, 1, 1), Color(0.4f, 0.08f, 0.04f, 0.8f));

    // A star, as raw triangles.
    {
        DrawCommand star;
        star.kind = DrawKind::Triangles;
        star.color = Color(1.0f, 0.80f, 0.20f);
        const float cx = 270, cy = 575, outer = 58, inner = 24;
        // Ten triangles fan out from the centre. Corner 0 points straight up at (270, 633), even
        // corners lie at radius 58 and odd ones at 24, 36 degrees apart. The last triangle uses
        // corner 10, a full turn on from corner 0, which closes the outline.
        for (int i = 0; i < 10; ++i) {
            auto at = [&](int k) {
                float a = 1.5707963f + 3.14159265f * static_cast<float>(k) / 5.0f;
                float r = (k % 2 == 0) ? outer : inner;
                return engine::render::DrawVertex{cx + r * std::cos(a), cy + r * std::sin(a), {}};
            };
            star.vertices.push_back({cx, cy, Color(1.0f, 0.95f, 0.55f)});
            star.vertices.push_back(at(i));
            star.vertices.push_back(at(i + 1));
        }
        list.commands.push_back(star);
    }

    text("Every plank found its place. Keep the streak going for a bigger chest!", 90, 440, 360, 80, 22,
         Color(0.36f, 0.21f, 0.10f), FontStyle::Normal, TextAlign::MiddleCenter)
        .wrap = true;

    // Progress bar.
    DrawCommand& track = rect(100, 395, 340, 30, Color(0.45f, 0.30f, 0.17f, 0.45f));
    track.cornerRadius = 15;
    DrawCommand& fill = rect(100, 395, 340, 30, Color(0.55f, 0.86f, 0.33f));
    fill.cornerRadius = 15;
    fill.gradient = true;
    fill.bottomColor = Color(0.30f, 0.64f, 0.18f);
    // Matches the label: 13 / 20 = 0.65, so the fill ends at 100 + 0.65 * 340 = 321. ShowcaseTest
    // probes either side of that, at x = 150 and x = 400.
    fill.fillAmount = 0.65f;
    text("13 / 20", 100, 395, 340, 30, 18, Color(1, 1, 1));

    // Buttons.
    auto button = [&](float y, const char* label, Color top, Color bottom, Color edge) {
        DrawCommand& b = rect(100, y, 340, 84, top);
        b.gradient = true;
        b.bottomColor = bottom;
        b.cornerRadius = 26;
        b.outlineWidth = 4;
        b.outlineColor = edge;
        b.shadowSize = 14;
        b.shadowColor = Color(0.1f, 0.05f, 0.0f, 0.45f);
        // The shine is inset by 12 on both sides and spans y + 48 to y + 76 of the 84 unit height.
        // It is pushed before the label so that it doesn't veil the text.
        DrawCommand& shine = rect(112, y + 48, 316, 28, Color(1, 1, 1, 0.22f));
        shine.cornerRadius = 14;
        shine.gradient = true;
        shine.bottomColor = Color(1, 1, 1, 0.04f);
        shadowedText(label, 100, y, 340, 84, 36, Color(1, 1, 1), Color(edge.r, edge.g, edge.b, 0.8f));
    };
    button(290, "Next", Color(0.56f, 0.86f, 0.30f), Color(0.30f, 0.64f, 0.16f), Color(0.16f, 0.38f, 0.08f));
    button(130, "Home", Color(0.36f, 0.70f, 0.95f), Color(0.18f, 0.45f, 0.80f), Color(0.09f, 0.24f, 0.50f));

    // A thin decorative line under the title.
    DrawCommand line;
    line.kind = DrawKind::Line;
    line.color = Color(1.0f, 0.9f, 0.7f, 0.7f);
    line.thickness = 3;
    // The middle point is 8 units lower than the ends, so the line sags in the gap between the
    // title box, which starts at 770, and the ribbon's top at 750.
    line.vertices = {{150, 760, {}}, {270, 752, {}}, {390, 760, {}}};
    list.commands.push_back(line);
    return list;
}

}  // namespace app::testing

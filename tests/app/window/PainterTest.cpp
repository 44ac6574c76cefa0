/*
 * Paints small display lists with app::Painter and checks single pixels of the result. A list is
 * built from draw commands whose y runs upwards, Paint() turns it into pixels on a PaintCanvas,
 * Read() fetches them, and At() looks them up with y running downwards, so list row y is pixel row
 * height - y. The fixtures keep one canvas and one painter for the length of a test, which lets
 * the multi-frame tests compare a painter that has drawn before with a new one given the same
 * list. The last tests also call GlyphAtlas directly, for packing, growing and measuring glyphs.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>

#include "app/window/GlyphAtlas.h"
#include "app/window/Painter.h"
#include "engine/render/Material.h"
#include "engine/render/pipeline/BuiltinShaders.h"
#include "tests/app/window/PaintCanvas.h"

namespace {

using app::Painter;
using app::testing::Near;
using app::testing::PaintCanvas;
using app::testing::RectCommand;
using app::testing::Rgba;
using app::testing::Show;
using engine::Color;
using engine::render::DisplayList;
using engine::render::DrawCommand;
using engine::render::DrawKind;
using engine::render::TextAlign;

// The same colour as ListOf's default background, so a pixel near kBlack also means that nothing
// visible was drawn there.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};

// An empty list with a size. Tests that look for faint or dark shapes, such as shadows, pass a
// white background instead of the black default.
DisplayList ListOf(int w, int h, Color clear = Color::black()) {
    DisplayList list;
    list.screenWidth = w;
    list.screenHeight = h;
    list.clearColor = clear;
    return list;
}

// Bounding box of the pixels brighter than the black background, in SDL's orientation.
struct Ink {
    // The box starts inside out, so the first pixel found sets all four sides through min and max.
    // With no pixel found, right stays at -1 and any() is false; the other sides mean nothing
    // then.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

// Scans the whole canvas and takes a pixel's strongest channel as its brightness, so pure red
// counts as much as white. The threshold leaves out the faint rim of smoothed glyphs, which would
// widen the box by a pixel or so. It needs a background darker than the threshold, or the box is
// simply the canvas.
Ink FindInk(PaintCanvas& canvas, int threshold = 60) {
    Ink ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            Rgba c = canvas.At(x, y);
            if (std::max({c.r, c.g, c.b}) < threshold) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// Gives each test a canvas of 100 x 100, the size most lists here use as well, so one list unit is
// one pixel and expected positions can be read straight off the commands.
class PainterTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and keeps the test body from running, so the bodies may use
    // both pointers without checking them.
    void SetUp() override {
        canvas = std::make_unique<PaintCanvas>(100, 100);
        ASSERT_TRUE(canvas->ready()) << canvas->error();
        painter = std::make_unique<Painter>();
        ASSERT_TRUE(painter->ready());
    }
    // Read() has to follow the painting: the pixel checks are about the frame just drawn, not the
    // one before. Tests that use a painter of their own call Read() themselves.
    void Paint(const DisplayList& list) {
        painter->Paint(list, canvas->width(), canvas->height());
        canvas->Read();
    }

    // Declared before the painter on purpose to be kept: members are destroyed in reverse order,
    // so the painter goes while its canvas still exists.
    std::unique_ptr<PaintCanvas> canvas;
    std::unique_ptr<Painter> painter;
};

TEST_F(PainterTest, RectLandsWithYUpTurnedToYDown) {
    DisplayList list = ListOf(100, 100);
    list.commands.push_back(RectCommand(10, 10, 30, 20, Color::red()));  // bottom-left area
    Paint(list);
    // List rows 10..30 from the bottom are SDL rows 70..90 from the top.
    EXPECT_TRUE(Near(canvas->At(11, 71), kRed)) << Show(canvas->At(11, 71));
    // The far corner: x runs to 40 and the rows to 90, so this pixel is just inside.
    EXPECT_TRUE(Near(canvas->At(38, 88), kRed));
    // The first probe, row 20, is where the rectangle would be if y were not turned over. The
    // other four sit two pixels outside its top, bottom, left and right sides.
    for (auto [x, y] : {std::pair{25, 20}, {25, 68}, {25, 92}, {8, 80}, {42, 80}})
        EXPECT_TRUE(Near(canvas->At(x, y), kBlack)) << x << "," << y << " " << Show(canvas->At(x, y));
}

TEST_F(PainterTest, ClearsToTheListColour) {
    Paint(ListOf(100, 100, Color(0.2f, 0.4f, 0.6f, 1.0f)));
    // Channels are scaled by 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    EXPECT_TRUE(Near(canvas->At(50, 50), {51, 102, 153, 255}, 1)) << Show(canvas->At(50, 50));
}

TEST_F(PainterTest, RoundedCornersLeaveTheCornerEmptyAndTheEdgesFull) {
    DisplayList list = ListOf(100, 100);
    DrawCommand rect = RectCommand(20, 20, 60, 60, Color::red());
    // The top-left arc has its centre at 35,35. Pixel 22,22 is about 18 away from it, more than
    // the radius of 15, and must stay black; pixel 27,27 is about 11 away and must be red.
    rect.cornerRadius = 15;
    list.commands.push_back(rect);
    Paint(list);
    // SDL box: 20..80 both ways. The software renderer puts vertices on whole pixels,
    // so the rim may sit half a pixel off: edges are checked one pixel in.
    for (auto [x, y] : {std::pair{20, 20}, {79, 20}, {20, 79}, {79, 79}, {22, 22}})
        EXPECT_TRUE(Near(canvas->At(x, y), kBlack)) << x << "," << y << " " << Show(canvas->At(x, y));
    // Four pixels one in from the middle of each side, then the centre, then one just within the
    // top-left curve.
    for (auto [x, y] : {std::pair{50, 21}, {50, 78}, {21, 50}, {78, 50}, {50, 50}, {27, 27}})
        EXPECT_GT(canvas->At(x, y).r, 200) << x << "," << y << " " << Show(canvas->At(x, y));
    // The curve's rim is blended, not stepped: some corner pixels are partly covered.
    int partial = 0;
    // The 15 x 15 square that holds the whole top-left arc. A red value between 20 and 235 is
    // neither background nor full colour, so it can only come from blending at the rim.
    for (int y = 20; y < 35; ++y)
        for (int x = 20; x < 35; ++x) {
            int r = canvas->At(x, y).r;
            if (r > 20 && r < 235) ++partial;
        }
    EXPECT_GT(partial, 5);
}

TEST_F(PainterTest, GradientRunsFromTopColourToBottomColour) {
    DisplayList list = ListOf(100, 100);
    DrawCommand rect = RectCommand(0, 0, 100, 100, Color::red());
    rect.gradient = true;
    rect.bottomColor = Color::blue();
    list.commands.push_back(rect);
    Paint(list);
    // The colour at pixel row 2 is 2.5 percent of the way down, which leaves red at about 249 and
    // blue at about 6. Row 97 mirrors that, hence limits of 240 and 15 rather than exact colours.
    Rgba top = canvas->At(50, 2), middle = canvas->At(50, 50), bottom = canvas->At(50, 97);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
}

TEST_F(PainterTest, TranslucentShapesBlendOverWhatIsBelow) {
    DisplayList list = ListOf(100, 100, Color::white());
    // The left half in red, then the lower half in blue, which makes four quarters: red alone,
    // blue alone, both, and none.
    list.commands.push_back(RectCommand(0, 0, 50, 100, Color(1, 0, 0, 0.5f)));
    list.commands.push_back(RectCommand(0, 0, 100, 50, Color(0, 0, 1, 0.5f)));
    Paint(list);
    EXPECT_TRUE(Near(canvas->At(25, 25), {255, 128, 128, 255})) << Show(canvas->At(25, 25));  // red over white
    EXPECT_TRUE(Near(canvas->At(75, 75), {128, 128, 255, 255})) << Show(canvas->At(75, 75));  // blue over white
    // Red over white gives 255,128,128; half blue over that gives 128,64,191. Drawn in the
    // opposite order it would be 191,64,128, so this pixel also checks that commands are painted
    // in list order.
    EXPECT_TRUE(Near(canvas->At(25, 75), {128, 64, 191, 255})) << Show(canvas->At(25, 75));   // blue over both
    // The quarter that neither shape touches keeps the background.
    EXPECT_TRUE(Near(canvas->At(75, 25), {255, 255, 255, 255}));
}

TEST_F(PainterTest, FillAmountCutsTheShapeFromTheRight) {
    DisplayList list = ListOf(100, 100);
    // Both bars are 80 wide from x 10. A quarter of 80 is 20, so the filled part ends at x 30,
    // between the probes at 28 and 32.
    DrawCommand bar = RectCommand(10, 40, 80, 20, Color::red());
    bar.cornerRadius = 10;
    bar.fillAmount = 0.25f;  // 10..30
    list.commands.push_back(bar);
    DrawCommand empty = RectCommand(10, 10, 80, 20, Color::red());
    // Zero is the lower end of the range: the shape must vanish altogether, without a sliver at
    // its left side.
    empty.fillAmount = 0.0f;
    list.commands.push_back(empty);
    Paint(list);
    EXPECT_GT(canvas->At(22, 50).r, 200);
    EXPECT_GT(canvas->At(28, 50).r, 200);
    EXPECT_TRUE(Near(canvas->At(32, 50), kBlack)) << Show(canvas->At(32, 50));
    EXPECT_TRUE(Near(canvas->At(60, 50), kBlack));
    EXPECT_TRUE(Near(canvas->At(50, 80), kBlack));  // nothing of the empty bar
}

TEST_F(PainterTest, ClipRectangleKeepsDrawingInside) {
    DisplayList list = ListOf(100, 100);
    // Covers the whole picture, so whatever stays black was held back by the clip and not by the
    // shape's own edges.
    DrawCommand rect = RectCommand(0, 0, 100, 100, Color::red());
    rect.clipX = 20;
    rect.clipY = 60;  // list rows 60..90 = SDL rows 10..40
    rect.clipWidth = 30;
    rect.clipHeight = 30;
    list.commands.push_back(rect);
    list.commands.push_back(RectCommand(0, 0, 10, 10, Color::green()));  // after it: unclipped again
    Paint(list);
    EXPECT_TRUE(Near(canvas->At(21, 11), kRed));
    EXPECT_TRUE(Near(canvas->At(48, 38), kRed));
    // Two pixels outside each side of the clip, which spans x 20..50 and rows 10..40, and one far
    // from it.
    for (auto [x, y] : {std::pair{18, 20}, {52, 20}, {30, 8}, {30, 42}, {80, 80}})
        EXPECT_TRUE(Near(canvas->At(x, y), kBlack)) << x << "," << y;
    // The green square would lie wholly outside the red one's clip. Seeing it shows that the clip
    // belongs to its command and does not carry over to the next.
    EXPECT_TRUE(Near(canvas->At(5, 95), {0, 255, 0, 255}));
}

TEST_F(PainterTest, OutlineIsABandInsideTheEdge) {
    DisplayList list = ListOf(100, 100);
    DrawCommand rect = RectCommand(20, 20, 60, 60, Color::red());
    // The box spans 20..80, so the band takes rows 20..26 at the top and x 74..80 at the right.
    // Row 30 is past the band and shows the fill; row 17 is outside the box and shows that the
    // band does not grow outwards.
    rect.outlineWidth = 6;
    rect.outlineColor = Color::white();
    list.commands.push_back(rect);
    Paint(list);
    EXPECT_TRUE(Near(canvas->At(50, 22), {255, 255, 255, 255})) << Show(canvas->At(50, 22));
    EXPECT_TRUE(Near(canvas->At(77, 50), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(canvas->At(50, 30), kRed));
    EXPECT_TRUE(Near(canvas->At(50, 17), kBlack));
}

TEST_F(PainterTest, ShadowFallsSoftlyBelowTheShape) {
    DisplayList list = ListOf(100, 100, Color::white());
    // White on white: the shape itself cannot be told from the background, so any darker pixel is
    // shadow.
    DrawCommand rect = RectCommand(30, 40, 40, 30, Color::white());
    rect.cornerRadius = 6;
    rect.shadowSize = 10;
    rect.shadowColor = Color(0, 0, 0, 0.6f);
    list.commands.push_back(rect);
    Paint(list);
    // SDL box: x 30..70, y 30..60; the shadow sits a few pixels lower.
    Rgba justBelow = canvas->At(50, 62), furtherBelow = canvas->At(50, 68), above = canvas->At(50, 28);
    // Rows 62 and 28 are both two pixels from the box, one below and one above. An unshifted
    // shadow would be equally dark at both, so the comparison of the two shows the downward
    // offset.
    EXPECT_LT(justBelow.r, 200) << Show(justBelow);
    EXPECT_LT(justBelow.r, furtherBelow.r);                  // fades out
    EXPECT_LT(justBelow.r, above.r);                         // heavier below than above
    EXPECT_TRUE(Near(canvas->At(50, 45), {255, 255, 255, 255}));  // the shape covers its own shadow
    EXPECT_TRUE(Near(canvas->At(50, 90), {255, 255, 255, 255}));  // and it ends
}

TEST_F(PainterTest, TrianglesTakeTheirVertexColoursOrTheCommandColour) {
    DisplayList list = ListOf(100, 100);
    DrawCommand tri;
    tri.kind = DrawKind::Triangles;
    tri.color = Color::green();
    // The first three vertices carry blue. The last three leave their colour empty and so take the
    // command's green.
    tri.vertices = {{0, 0, Color::blue()}, {100, 0, Color::blue()}, {0, 100, Color::blue()},
                    {100, 100, {}},        {100, 60, {}},           {60, 100, {}}};
    list.commands.push_back(tri);
    Paint(list);
    EXPECT_TRUE(Near(canvas->At(10, 80), {0, 0, 255, 255}));  // lower-left half
    EXPECT_TRUE(Near(canvas->At(95, 5), {0, 255, 0, 255}));   // upper-right corner
    // Between the two triangles: in list units x + y is about 120 here, while the first triangle
    // ends at 100 and the second begins at 160.
    EXPECT_TRUE(Near(canvas->At(70, 50), kBlack));
}

TEST_F(PainterTest, LinesAreThickPolylines) {
    DisplayList list = ListOf(100, 100);
    DrawCommand line;
    line.kind = DrawKind::Line;
    line.color = Color::red();
    // Three units to each side of the path: the level part covers rows 47..53, so 48 is red and 54
    // is black. The upright part covers x 47..53 in the same way.
    line.thickness = 6;
    line.vertices = {{10, 50, {}}, {50, 50, {}}, {50, 90, {}}};  // right, then up
    list.commands.push_back(line);
    Paint(list);
    EXPECT_TRUE(Near(canvas->At(30, 50), kRed)) << Show(canvas->At(30, 50));
    EXPECT_TRUE(Near(canvas->At(30, 48), kRed));
    EXPECT_TRUE(Near(canvas->At(30, 54), kBlack));
    EXPECT_TRUE(Near(canvas->At(50, 25), kRed));  // list y 75
    EXPECT_TRUE(Near(canvas->At(55, 25), kBlack));
    EXPECT_TRUE(Near(canvas->At(50, 50), kRed));  // the joint is filled
}

// The picture outlives the frame: a frame draws again only where commands
// changed, came or went, and shows what a painter without a past draws.
TEST_F(PainterTest, OnlyWhatChangedIsDrawnAgainAndThePictureIsTheSame) {
    // One material shared by all the frames below, so two frames with the same arguments differ in
    // nothing, and the overlay changes through its time alone.
    auto ripple = std::make_shared<engine::Material>("ripple");
    ripple->SetShader(engine::render::shaders::kRippleOverlay);
    ripple->SetFloat("_Size", 0.1f);
    ripple->SetFloat("_Progress", 0.3f);
    ripple->SetFloat("_ArcWidth", 0.1f);
    ripple->SetFloat("_Speed", 1.0f);
    ripple->SetFloat("_Magnification", 0.4f);
    // Equal arguments build equal lists, which the checks for zero redrawn pixels depend on. The
    // moving rectangle comes first, under an overlay that spans the picture, and ten translucent
    // shapes follow, so an error in the order or in the redrawn area changes the blended colours.
    auto frameWith = [&](float moving, Color last, bool extra, float time) {
        DisplayList list = ListOf(100, 100, Color(0.2f, 0.3f, 0.4f, 1.0f));
        list.commands.push_back(RectCommand(moving, 30, 20, 40, Color(1, 1, 0, 1)));
        DrawCommand overlay;
        overlay.kind = DrawKind::Overlay;
        overlay.width = 100;
        overlay.height = 100;
        overlay.material = ripple;
        overlay.time = time;
        list.commands.push_back(overlay);
        for (int i = 0; i < 10; ++i) {
            DrawCommand c = RectCommand(5.0f * i, 10.0f + 3.0f * i, 40, 30, Color(0.1f * i, 0.5f, 1.0f - 0.1f * i, 0.35f));
            // Rounded corners, a shadow and a clip are spread over the ten shapes, so a partly
            // redrawn frame has to get each of them right next to plain rectangles.
            c.cornerRadius = i % 3 == 0 ? 8.0f : 0.0f;
            c.shadowSize = i == 4 ? 6.0f : 0.0f;
            c.shadowColor = Color(0, 0, 0, 0.5f);
            if (i == 7) {
                c.clipX = 40;
                c.clipY = 0;
                c.clipWidth = 30;
                c.clipHeight = 100;
            }
            list.commands.push_back(c);
        }
        // Goes into the middle, not at the end: the commands behind it keep their content but move
        // up one place in the list.
        if (extra) list.commands.insert(list.commands.begin() + 5, RectCommand(70, 70, 20, 20, Color(1, 0, 1, 0.8f)));
        // The last of the ten shapes, also when the extra one is there, since that is inserted
        // before it.
        list.commands.back().color = last;
        return list;
    };
    // A copy of the canvas, row by row. The comparison needs one because the second painter draws
    // onto the same canvas.
    auto pixels = [&] {
        std::vector<Rgba> all;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) all.push_back(canvas->At(x, y));
        return all;
    };
    // What the painter showed against what a painter without a past draws.
    auto expectSame = [&](const DisplayList& list, const char* what) {
        // Has to be taken before the fresh painter runs, as its picture replaces this one on the
        // canvas.
        std::vector<Rgba> got = pixels();
        Painter fresh;
        fresh.Paint(list, canvas->width(), canvas->height());
        canvas->Read();
        std::vector<Rgba> want = pixels();
        int off = 0;
        // Counts the pixels that differ by more than the tolerance of 2, so a failure tells how
        // much of the picture is wrong in one number.
        for (size_t i = 0; i < got.size(); ++i)
            if (!Near(got[i], want[i], 2)) ++off;
        EXPECT_EQ(off, 0) << what;
    };
    const Color teal(0, 0.6f, 0.6f, 0.5f);
    Paint(frameWith(0.0f, teal, false, 0.0f));
    EXPECT_EQ(painter->stats().redrawnPixels, 100u * 100u);  // the first frame is drawn whole
    Paint(frameWith(0.0f, teal, false, 0.0f));
    // An equal list costs no pixels at all, yet expectSame still has to find the full picture on
    // the canvas.
    EXPECT_EQ(painter->stats().redrawnPixels, 0u);
    expectSame(frameWith(0.0f, teal, false, 0.0f), "unchanged");

    // One row of the table: the arguments for frameWith, a label for failures, and ringStill,
    // which keeps the overlay's time fixed so that the moved shape is the one thing that changes
    // in the last frame.
    struct Step {
        float moving;
        Color last;
        bool extra;
        float time;
        const char* what;
        bool ringStill = false;
    };
    for (const Step& step : {Step{10.0f, teal, false, 0.0f, "a shape moved"},
                             Step{10.0f, Color(1, 0, 0, 0.5f), false, 0.0f, "the last shape changed colour"},
                             Step{10.0f, Color(1, 0, 0, 0.5f), true, 0.0f, "a shape came"},
                             Step{10.0f, Color(1, 0, 0, 0.5f), false, 0.0f, "a shape went"},
                             Step{10.0f, Color(1, 0, 0, 0.5f), false, 2.0f, "the ring turned"},
                             Step{40.0f, Color(1, 0, 0, 0.5f), false, 2.0f, "the shape under the ring moved", true}}) {
        // Without ringStill the last frame changes twice: the rectangle moves by 1 and the time
        // goes on by 0.5. In the first row that is x 10 to 11 and time 0 to 0.5.
        const float later = step.ringStill ? step.time : step.time + 0.5f;
        // Puts the rectangle at x 100, past the right edge, and sets another time, so the step's
        // own frame starts from a picture that differs from it.
        Paint(frameWith(100.0f, teal, false, 9.0f));  // something else in between
        Paint(frameWith(step.moving, step.last, step.extra, step.time));
        // The same frame a second time: the first one brings the painter to this state, and this
        // one must find nothing to do.
        Paint(frameWith(step.moving, step.last, step.extra, step.time));
        EXPECT_EQ(painter->stats().redrawnPixels, 0u) << step.what;
        Paint(frameWith(step.moving + 1.0f, step.last, step.extra, later));
        EXPECT_GT(painter->stats().redrawnPixels, 0u) << step.what;
        // Some pixels but fewer than all 10,000: the frame was neither skipped nor drawn whole.
        EXPECT_LT(painter->stats().redrawnPixels, 100u * 100u) << step.what;
        expectSame(frameWith(step.moving + 1.0f, step.last, step.extra, later), step.what);
    }

    // Straight into a target that keeps its picture: the same frames, one
    // after another, end in the picture a painter without a past draws.
    Painter direct;
    // Drives the time, so the overlay changes in each of the 20 frames even where position and
    // extra shape stay the same.
    int frame = 0;
    for (float moving : {0.0f, 0.0f, 10.0f, 11.0f, 40.0f}) {
        // The extra shape comes, stays for a frame and goes again, for each position in turn.
        for (bool extra : {false, true, true, false}) {
            direct.Paint(frameWith(moving, teal, extra, 0.25f * static_cast<float>(frame)), canvas->width(),
                         canvas->height(), true);
            ++frame;
        }
    }
    // The stats are those of the last frame, in which the extra shape was absent, as in the frame
    // compared below.
    EXPECT_LT(direct.stats().redrawnPixels, 100u * 100u);
    canvas->Read();
    // frame was counted up after the last painting, so it stands at 20 while the last frame had
    // 19: a time of 4.75.
    expectSame(frameWith(40.0f, teal, false, 0.25f * static_cast<float>(frame - 1)), "straight into the target");
}

// Two small changes far apart are drawn again as two small boxes, not as the
// rectangle between them, and the picture is the same as a fresh painter's.
TEST_F(PainterTest, ChangesFarApartAreDrawnAgainApart) {
    // The two small squares sit in opposite corners and change colour together. The large
    // translucent one between them never changes and touches neither.
    auto frameWith = [](Color corner) {
        DisplayList list = ListOf(100, 100, Color(0.2f, 0.3f, 0.4f, 1.0f));
        list.commands.push_back(RectCommand(20, 20, 60, 60, Color(0.9f, 0.8f, 0.5f, 0.6f)));
        list.commands.push_back(RectCommand(2, 2, 8, 8, corner));
        list.commands.push_back(RectCommand(90, 90, 8, 8, corner));
        return list;
    };
    Paint(frameWith(Color(1, 0, 0, 1)));
    Paint(frameWith(Color(0, 1, 0, 1)));
    EXPECT_GT(painter->stats().redrawnPixels, 0u);
    // One box around both squares would span about 96 x 96, over 9,000 pixels. Two boxes of 12 x
    // 12 are 288, so the limit leaves room for margins and still tells the two cases apart.
    EXPECT_LT(painter->stats().redrawnPixels, 1000u) << "two boxes of about 12 x 12, not 100 x 100";
    std::vector<Rgba> got;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) got.push_back(canvas->At(x, y));
    // Draws over the canvas, which is why the picture was copied to got first.
    Painter fresh;
    fresh.Paint(frameWith(Color(0, 1, 0, 1)), canvas->width(), canvas->height());
    canvas->Read();
    int off = 0;
    for (int y = 0, k = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x, ++k)
            if (!Near(got[static_cast<size_t>(k)], canvas->At(x, y), 2)) ++off;
    EXPECT_EQ(off, 0);
}

// Under an opaque panel, what changed below it is not drawn again at all.
TEST_F(PainterTest, WhatAnOpaquePanelCoversIsNotDrawnAgainBelowIt) {
    // Nine commands: six translucent squares, the moving one, the opaque panel over x and y
    // 20..80, and a small translucent square on top of the panel.
    auto frameWith = [](float moving) {
        DisplayList list = ListOf(100, 100, Color(0.2f, 0.3f, 0.4f, 1.0f));
        for (int i = 0; i < 6; ++i) list.commands.push_back(RectCommand(10.0f + i, 10.0f + i, 30, 30, Color(1, 0, 0, 0.5f)));
        list.commands.push_back(RectCommand(moving, 40, 10, 10, Color(1, 1, 0, 1)));
        DrawCommand panel = RectCommand(20, 20, 60, 60, Color(0.9f, 0.85f, 0.7f, 1));
        panel.cornerRadius = 6;
        list.commands.push_back(panel);
        list.commands.push_back(RectCommand(45, 45, 10, 10, Color(0, 0, 1, 0.5f)));
        return list;
    };
    Paint(frameWith(40));
    // From x 40 to 42, the square stays wholly beneath the panel, so what the change touches is
    // hidden before and after.
    Paint(frameWith(42));
    EXPECT_GT(painter->stats().redrawnPixels, 0u);
    // Seven of the nine commands are left out. The small square must still be drawn again, because
    // it blends over the panel and lies in the changed area.
    EXPECT_EQ(painter->stats().drawnCommands, 2u);  // the panel and what lies on it
    // This pixel is over the hidden yellow square and one row below the blue one, so it must show
    // the plain panel: 0.9, 0.85 and 0.7 times 255.
    EXPECT_TRUE(Near(canvas->At(45, 55), {230, 217, 179, 255}, 3)) << Show(canvas->At(45, 55));
    // Out from under the panel it shows again.
    Paint(frameWith(5));
    // The square now spans x 5..15, clear of the panel, which begins at 20. A painter that had
    // lost track of it while it was covered would leave the background here.
    EXPECT_TRUE(Near(canvas->At(8, 55), {255, 255, 0, 255}, 3)) << Show(canvas->At(8, 55));
}

// Shapes that reach past the picture's edges land where they would inside it.
TEST_F(PainterTest, ShapesReachingPastTheEdgesLandWhereTheyShould) {
    DisplayList list = ListOf(100, 100);
    list.commands.push_back(RectCommand(-60, 40, 90, 20, Color::red()));       // x -60..30
    list.commands.push_back(RectCommand(70, 40, 500, 20, Color::green()));      // x 70..570
    DrawCommand huge;  // a triangle far larger than the picture: it covers the top rows
    huge.kind = DrawKind::Triangles;
    huge.color = Color::blue();
    // All three corners lie outside the picture. Its base is at list y 80, so it fills pixel rows
    // 0..20 across the full width: row 18 is blue and row 22 is not.
    huge.vertices = {{-5000, 80, {}}, {5000, 80, {}}, {0, 5000, {}}};
    list.commands.push_back(huge);
    DrawCommand line;
    line.kind = DrawKind::Line;
    line.color = Color::white();
    line.thickness = 4;
    // Both ends are outside as well. With a thickness of 4 around list y 10, the line covers pixel
    // rows 88..92.
    line.vertices = {{-300, 10, {}}, {400, 10, {}}};
    list.commands.push_back(line);
    Paint(list);
    // Row 50 runs through the middle of both bars. The left one is checked at the picture's edge
    // and on both sides of its end at x 30, the right one likewise around x 70.
    EXPECT_TRUE(Near(canvas->At(0, 50), kRed)) << Show(canvas->At(0, 50));
    EXPECT_TRUE(Near(canvas->At(28, 50), kRed));
    EXPECT_TRUE(Near(canvas->At(32, 50), kBlack));
    EXPECT_TRUE(Near(canvas->At(68, 50), kBlack));
    EXPECT_TRUE(Near(canvas->At(72, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(canvas->At(99, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(canvas->At(0, 0), {0, 0, 255, 255})) << Show(canvas->At(0, 0));
    EXPECT_TRUE(Near(canvas->At(99, 18), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(canvas->At(50, 22), kBlack));
    EXPECT_TRUE(Near(canvas->At(0, 90), {255, 255, 255, 255})) << Show(canvas->At(0, 90));
    EXPECT_TRUE(Near(canvas->At(99, 90), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(canvas->At(50, 85), kBlack));
}

// Feathered triangles and lines are worked out once and kept while their
// command stays the same: a painter with that history, drawing them again in
// several parts, for a changed colour and at another size, shows what a
// painter without a past draws.
TEST_F(PainterTest, FeatheredShapesKeptAcrossFramesDrawLikeAFreshPainter) {
    // The size changes the list's dimensions only; the shapes keep their coordinates, so the same
    // commands can be asked for at another scale.
    auto frameWith = [](int size, float moving, Color fan) {
        DisplayList list = ListOf(size, size, Color(0.1f, 0.1f, 0.2f, 1.0f));
        DrawCommand tri;
        tri.kind = DrawKind::Triangles;
        tri.color = fan;
        for (int i = 0; i < 12; ++i) {
            // 0.5236 is about a twelfth of a full turn in radians, so the twelve triangles close
            // into a disc of radius 45. Neighbours share an edge, where a wrongly feathered seam
            // would show through the translucent colour.
            const float a0 = 0.5236f * static_cast<float>(i), a1 = 0.5236f * static_cast<float>(i + 1);
            tri.vertices.push_back({50, 50, {}});
            tri.vertices.push_back({(50 + 45 * std::cos(a0)), (50 + 45 * std::sin(a0)), {}});
            tri.vertices.push_back({(50 + 45 * std::cos(a1)), (50 + 45 * std::sin(a1)), {}});
        }
        list.commands.push_back(tri);
        DrawCommand line;
        line.kind = DrawKind::Line;
        line.color = Color(1, 1, 1, 0.7f);
        line.thickness = 3;
        line.vertices = {{5, 5, {}}, {95, 20, {}}, {95, 95, {}}, {5, 80, {}}};
        list.commands.push_back(line);
        // Two small changes far apart, so the same shapes are drawn in two parts.
        list.commands.push_back(RectCommand(moving, 8, 10, 10, Color(1, 1, 0, 0.6f)));
        // Runs against the other square: as moving goes from 10 to 14, this one goes from x 70 to
        // 66. Both changes stay small and at opposite ends of the picture.
        list.commands.push_back(RectCommand((80 - moving), 82, 10, 10, Color(0, 1, 1, 0.6f)));
        return list;
    };
    auto expectFresh = [&](const DisplayList& list, const char* what) {
        // Copied first, since the fresh painter below draws over the same canvas.
        std::vector<Rgba> got;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) got.push_back(canvas->At(x, y));
        Painter fresh;
        fresh.Paint(list, canvas->width(), canvas->height());
        canvas->Read();
        int off = 0;
        for (int y = 0, k = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x, ++k)
                if (!Near(got[static_cast<size_t>(k)], canvas->At(x, y), 2)) ++off;
        EXPECT_EQ(off, 0) << what;
    };
    const Color orange(1, 0.5f, 0, 0.8f);
    // Three frames, so the disc and the line are met again twice while only the small squares
    // move. The stats checked next belong to the last of them.
    for (float moving : {10.0f, 12.0f, 14.0f}) Paint(frameWith(100, moving, orange));
    EXPECT_GT(painter->stats().redrawnPixels, 0u);
    EXPECT_LT(painter->stats().redrawnPixels, 2000u) << "two small parts";
    expectFresh(frameWith(100, 14.0f, orange), "moved twice");
    Paint(frameWith(100, 14.0f, orange));
    // The disc changes colour but not shape, so a result kept under its geometry alone would come
    // out orange here.
    Paint(frameWith(100, 16.0f, Color(0.3f, 0.9f, 0.3f, 0.8f)));
    expectFresh(frameWith(100, 16.0f, Color(0.3f, 0.9f, 0.3f, 0.8f)), "the fan changed colour");
    // Brings the fixture's painter back to this frame unchanged, right before the list takes its
    // new size.
    Paint(frameWith(100, 16.0f, Color(0.3f, 0.9f, 0.3f, 0.8f)));
    // The same commands in a list twice the size: drawn at half the size.
    Paint(frameWith(200, 16.0f, Color(0.3f, 0.9f, 0.3f, 0.8f)));
    // On the 100-pixel canvas the disc now has a radius of 22.5. Anything kept from the earlier
    // size would show up as a mismatch with the fresh painter.
    expectFresh(frameWith(200, 16.0f, Color(0.3f, 0.9f, 0.3f, 0.8f)), "the list took another size");
}

TEST(PainterScaling, StretchesTheListToTheTargetSize) {
    // Twice the list's width and three times its height: unequal factors, so mixing up the axes or
    // using one factor for both fails.
    PaintCanvas canvas(200, 300);
    Painter painter;
    DisplayList list = ListOf(100, 100);
    list.commands.push_back(RectCommand(10, 10, 30, 20, Color::red()));
    painter.Paint(list, canvas.width(), canvas.height());
    canvas.Read();
    // x 20..80; list y 10..30 -> SDL y (100-30)*3 .. (100-10)*3 = 210..270.
    EXPECT_TRUE(Near(canvas.At(21, 211), kRed));
    EXPECT_TRUE(Near(canvas.At(78, 268), kRed));
    // Three pixels outside each side of the stretched rectangle, in the order top, bottom, left,
    // right.
    for (auto [x, y] : {std::pair{50, 207}, {50, 273}, {17, 240}, {83, 240}})
        EXPECT_TRUE(Near(canvas.At(x, y), kBlack)) << x << "," << y;
}

TEST(PainterScaling, ListWithoutASizeIsTakenAtTheTargetSize) {
    PaintCanvas canvas(64, 64);
    Painter painter;
    // Neither size nor background is set. Taken at 64 x 64, the square fills the lower-left
    // quarter, pixel rows 32..64, and the rest shows the default background, which is black.
    DisplayList list;
    list.commands.push_back(RectCommand(0, 0, 32, 32, Color::red()));
    painter.Paint(list, canvas.width(), canvas.height());
    canvas.Read();
    EXPECT_TRUE(Near(canvas.At(10, 50), kRed));
    EXPECT_TRUE(Near(canvas.At(10, 10), kBlack));
}

// All the commands go into one list, so one that breaks the painting of those after it would be
// noticed too. Each is visible in colour or would be if it were well formed.
TEST(PainterRobustness, OddCommandsDrawNothingAndDoNotCrash) {
    PaintCanvas canvas(50, 50);
    Painter painter(app::FontFiles{});  // no fonts at all
    DisplayList list = ListOf(50, 50);
    list.commands.push_back(RectCommand(10, 10, -5, 20, Color::red()));
    list.commands.push_back(RectCommand(std::numeric_limits<float>::quiet_NaN(), 0, 20, 20, Color::red()));
    // Absurd radius and outline together with an empty clip: the sizes must do no harm and the
    // clip must still win.
    DrawCommand huge = RectCommand(0, 0, 50, 50, Color::red());
    huge.cornerRadius = 1e9f;
    huge.outlineWidth = 1e9f;
    huge.shadowSize = 1e-3f;
    huge.clipWidth = 5;
    huge.clipHeight = 0;  // empty clip: nothing
    list.commands.push_back(huge);
    DrawCommand text;
    text.kind = DrawKind::Text;
    text.text = "hello";
    text.width = 50;
    text.height = 50;
    text.color = Color::white();
    list.commands.push_back(text);
    DrawCommand partial;
    partial.kind = DrawKind::Triangles;
    partial.vertices = {{0, 0, Color::red()}, {10, 0, Color::red()}};  // not a whole triangle
    list.commands.push_back(partial);
    DrawCommand dot;
    dot.kind = DrawKind::Line;
    // A single point makes no segment, so there is nothing to give a thickness to.
    dot.vertices = {{5, 5, Color::red()}};
    list.commands.push_back(dot);
    painter.Paint(list, canvas.width(), canvas.height());
    canvas.Read();
    // A threshold of 10 instead of 60, so that even a faint trace of any of the commands fails the
    // test.
    EXPECT_FALSE(FindInk(canvas, 10).any());
}

TEST(PainterRobustness, AFontFileThatIsNoFontDrawsNoText) {
    // The stream below is a temporary that closes at the end of its statement, so the text is on
    // disk before the atlas opens the file.
    std::string path = ::testing::TempDir() + "not-a-font.ttf";
    { std::ofstream(path) << "not a font"; }
    PaintCanvas canvas(50, 50);
    // The same bad file stands in both places, so the bold style asked for below has no usable
    // font to fall back on.
    app::GlyphAtlas atlas(app::FontFiles{path, path});
    app::GlyphAtlas::Block block;
    EXPECT_EQ(atlas.Layout("hello", 16, engine::render::FontStyle::Bold, 0, app::GlyphAtlas::LineAlign::Left, block),
              app::GlyphAtlas::Result::NoFont);
    EXPECT_TRUE(block.quads.empty());
    // The checks above are EXPECTs, which do not leave the function, so the file is removed even
    // when one fails.
    std::remove(path.c_str());
}

// Text: needs the DejaVu fonts (fonts-dejavu-core); skipped when the machine has none.
class PainterTextTest : public PainterTest {
protected:
    // Replaces the base SetUp rather than adding to it, for a larger canvas. Without a font the
    // test is skipped and its body does not run, so the tests below may count on text being drawn.
    void SetUp() override {
        canvas = std::make_unique<PaintCanvas>(240, 160);
        ASSERT_TRUE(canvas->ready()) << canvas->error();
        painter = std::make_unique<Painter>();
        if (!painter->HasFont()) GTEST_SKIP() << "no font installed";
    }
    // White text in a box with 20 units of margin on every side. As the margins are equal, the box
    // has the same rows in list and pixel terms.
    DrawCommand Text(const char* text, TextAlign align) {
        DrawCommand c;
        c.kind = DrawKind::Text;
        c.text = text;
        c.x = 20;
        c.y = 20;  // SDL box: x 20..220, y 20..140
        c.width = 200;
        c.height = 120;
        c.fontSize = 20;
        c.color = Color::white();
        c.align = align;
        return c;
    }
};

TEST_F(PainterTextTest, TextDrawsInsideItsBoxAtEachOfTheNineAlignments) {
    struct Case {
        TextAlign align;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, 0, 0},   {TextAlign::UpperCenter, 1, 0},   {TextAlign::UpperRight, 2, 0},
        {TextAlign::MiddleLeft, 0, 1},  {TextAlign::MiddleCenter, 1, 1},  {TextAlign::MiddleRight, 2, 1},
        {TextAlign::LowerLeft, 0, 2},   {TextAlign::LowerCenter, 1, 2},   {TextAlign::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        // Names the alignment by its number in any failure inside the loop, as all nine cases
        // share the same checks.
        SCOPED_TRACE(static_cast<int>(c.align));
        DisplayList list = ListOf(240, 160);
        list.commands.push_back(Text("Wood", c.align));
        Paint(list);
        Ink ink = FindInk(*canvas);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.left, 20);
        EXPECT_LE(ink.right, 219);
        EXPECT_GE(ink.top, 20);
        EXPECT_LE(ink.bottom, 139);
        // The centre of the ink decides the third of the box it lies in: a centre at x 120 gives
        // 100 * 3 / 200 = 1, the middle column, and one at x 40 gives 0. The clamp keeps a centre
        // on the far edge in the last third.
        int cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
        EXPECT_EQ(std::clamp((cx - 20) * 3 / 200, 0, 2), c.column) << "ink x " << ink.left << ".." << ink.right;
        EXPECT_EQ(std::clamp((cy - 20) * 3 / 120, 0, 2), c.row) << "ink y " << ink.top << ".." << ink.bottom;
    }
}

TEST_F(PainterTextTest, TextTakesItsColourAndAlpha) {
    DisplayList list = ListOf(240, 160);
    DrawCommand text = Text("MMMM", TextAlign::MiddleCenter);
    // Large and bold, so the strokes are wide enough to have fully covered pixels. Thin strokes
    // would be partly covered all over and never reach the text's real colour.
    text.fontSize = 40;
    text.fontStyle = engine::render::FontStyle::Bold;
    text.color = Color(1, 0, 0, 0.5f);
    list.commands.push_back(text);
    Paint(list);
    int brightest = 0, green = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) {
            Rgba c = canvas->At(x, y);
            brightest = std::max(brightest, c.r);
            green = std::max(green, c.g);
        }
    // Half-transparent red over black is 0.5 * 255, about 128. Green must stay at zero, which it
    // would not if the glyphs were drawn in white.
    EXPECT_NEAR(brightest, 128, 6);
    EXPECT_EQ(green, 0);
}

TEST_F(PainterTextTest, WrappedTextBreaksIntoLinesWithinTheBoxWidth) {
    DisplayList list = ListOf(240, 160);
    DrawCommand text = Text("a plank slides along the grain of the board", TextAlign::UpperLeft);
    text.width = 120;
    text.wrap = true;
    list.commands.push_back(text);
    Paint(list);
    Ink wrapped = FindInk(*canvas);
    ASSERT_TRUE(wrapped.any());
    EXPECT_LE(wrapped.right, 20 + 120);
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * 20);  // at least three lines

    // The same text without wrapping, painted by the same painter. The height check therefore also
    // shows that the earlier lines were cleared away, since leftovers would keep the box tall.
    text.wrap = false;
    list.commands = {text};
    Paint(list);
    Ink single = FindInk(*canvas);
    EXPECT_LT(single.bottom - single.top, 25);  // one line, running past the box
    EXPECT_GT(single.right, 20 + 120);
}

TEST_F(PainterTextTest, Utf8TextAndLineBreaksAreDrawn) {
    DisplayList list = ListOf(240, 160);
    // Both lines contain a letter of two bytes in UTF-8. A break that was ignored would leave a
    // single line, which at this size is under 25 pixels high.
    list.commands.push_back(Text("Bühne\nÉtoile", TextAlign::UpperLeft));
    Paint(list);
    Ink ink = FindInk(*canvas);
    ASSERT_TRUE(ink.any());
    EXPECT_GT(ink.bottom - ink.top, 30);  // two lines
}

TEST_F(PainterTextTest, TheGlyphAtlasKeepsEachGlyphOnceAndStartsAfreshWhenFull) {
    // A small texture of 128, so that a handful of large glyphs is enough to fill it.
    app::GlyphAtlas atlas(app::LocateFonts(), 128);
    app::GlyphAtlas::Block block;
    using app::GlyphAtlas;
    ASSERT_EQ(atlas.Layout("plank plank", 16, engine::render::FontStyle::Normal, 0, GlyphAtlas::LineAlign::Left, block),
              GlyphAtlas::Result::Done);
    EXPECT_EQ(atlas.glyphCount(), 5u);  // p, l, a, n, k once each; the space has no ink
    // One quad for each visible letter, though the five letters of the second word reuse the
    // glyphs of the first.
    EXPECT_EQ(block.quads.size(), 10u);
    // Ever larger glyphs fill the small texture; once full it starts again.
    bool full = false;
    for (int size = 20; size <= 120 && !full; size += 10)
        full = atlas.Layout("WMQ@", size, engine::render::FontStyle::Bold, 0, GlyphAtlas::LineAlign::Left, block) ==
               GlyphAtlas::Result::Full;
    ASSERT_TRUE(full);
    // After Full the caller empties the atlas and lays the text out again. The count of zero and
    // the Done below show that the space can really be used anew.
    atlas.Clear();
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_EQ(atlas.Layout("WMQ@", 20, engine::render::FontStyle::Bold, 0, GlyphAtlas::LineAlign::Left, block),
              GlyphAtlas::Result::Done);
}

TEST_F(PainterTextTest, TheGlyphAtlasGrowsAsGlyphsComeAndKeepsTheOnesItHolds) {
    app::GlyphAtlas atlas(app::LocateFonts(), 512);
    app::GlyphAtlas::Block first, block;
    using app::GlyphAtlas;
    // Kept to notice growth: the texture starts with fewer rows than its limit of 512.
    const int startRows = atlas.textureHeight();
    EXPECT_LT(startRows, 512);
    ASSERT_EQ(atlas.Layout("Plank", 18, engine::render::FontStyle::Normal, 0, GlyphAtlas::LineAlign::Left, first),
              GlyphAtlas::Result::Done);
    ASSERT_FALSE(first.quads.empty());
    // Sums the coverage stored for one glyph by reading the texture back. The buffer is sized from
    // the current height and the texture asked for on each call, because both may change as the
    // atlas grows, and glGetTexImage writes the whole level.
    auto inkOf = [&](const GlyphAtlas::Quad& q) {
        std::vector<uint8_t> pixels(static_cast<size_t>(512) * static_cast<size_t>(atlas.textureHeight()));
        glBindTexture(GL_TEXTURE_2D, atlas.texture());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        int sum = 0;
        // The quad's u and v are used as texel positions, not as fractions of the texture, so they
        // still point at the same glyph when the height has changed.
        for (int y = static_cast<int>(q.v0); y < static_cast<int>(q.v1); ++y)
            for (int x = static_cast<int>(q.u0); x < static_cast<int>(q.u1); ++x) sum += pixels[static_cast<size_t>(y) * 512 + x];
        return sum;
    };
    const int before = inkOf(first.quads[0]);
    // Guards the comparison further down, which would hold for an empty glyph too.
    EXPECT_GT(before, 0);
    // Stops at the first growth. Until then each layout must succeed: running out of rows has to
    // enlarge the texture, not report it as full.
    for (int size = 30; size <= 90 && atlas.textureHeight() == startRows; size += 6)
        ASSERT_EQ(atlas.Layout("WMQ@#", size, engine::render::FontStyle::Bold, 0, GlyphAtlas::LineAlign::Left, block),
                  GlyphAtlas::Result::Done);
    EXPECT_GT(atlas.textureHeight(), startRows);
    EXPECT_EQ(inkOf(first.quads[0]), before);
    // The same text again finds its glyphs where they were.
    ASSERT_EQ(atlas.Layout("Plank", 18, engine::render::FontStyle::Normal, 0, GlyphAtlas::LineAlign::Left, block),
              GlyphAtlas::Result::Done);
    ASSERT_EQ(block.quads.size(), first.quads.size());
    // An equal v0 means the glyph was found in its old row and not stored a second time; an equal
    // x1 means the layout itself came out the same.
    EXPECT_EQ(block.quads[0].v0, first.quads[0].v0);
    EXPECT_EQ(block.quads[0].x1, first.quads[0].x1);
}

TEST_F(PainterTextTest, SizesTakenInTurnLayOutAsEachAlone) {
    using app::GlyphAtlas;
    // Lays the text out in the given atlas, which keeps its glyphs and its font's state between
    // calls, and returns the block's width. The block is new each time, so that state is all that
    // carries over.
    auto width = [](GlyphAtlas& atlas, const char* text, int size) {
        GlyphAtlas::Block block;
        EXPECT_EQ(atlas.Layout(text, size, engine::render::FontStyle::Normal, 0, GlyphAtlas::LineAlign::Left, block),
                  GlyphAtlas::Result::Done);
        return block.width;
    };
    // Used at 18, then 44, then 18 again. The letters A, V and Y are new at the last of these, so
    // they must be loaded and measured at 18 although the font was last set to 44.
    GlyphAtlas mixed(app::LocateFonts());
    width(mixed, "Tower", 18);
    width(mixed, "WAVE Tower", 44);
    // New glyphs and kerning pairs at the first size after the font was set to another.
    const float small = width(mixed, "AVAWAY To", 18);
    const float large = width(mixed, "AVAWAY To", 44);
    GlyphAtlas alone(app::LocateFonts());
    // Compared exactly: the same text at the same size goes through the same sums, so any
    // difference comes from the atlas's history.
    EXPECT_EQ(small, width(alone, "AVAWAY To", 18));
    GlyphAtlas aloneLarge(app::LocateFonts());
    EXPECT_EQ(large, width(aloneLarge, "AVAWAY To", 44));
    // 44 is about 2.4 times 18. This rules out both widths being measured at one size, which the
    // two equalities above might not show.
    EXPECT_GT(large, small * 2.0f);
}

}  // namespace

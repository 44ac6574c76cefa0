/*
 * Builds small UI trees, runs frames and compares the display list the renderer leaves behind:
 * which commands it holds, in what order, and with what pixel geometry, colours and clips. Most
 * checks go through the source name of a command, which is the name of the object that drew it.
 * The list is global and is rebuilt by frames, so a change to the tree has to be followed by a
 * frame before it can be seen. Other tests cover render callbacks, the shared vertex storage of
 * copied commands, the factory's ready-made pieces and what a reset of the engine must clear.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/FrameRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/factory/UIFactory.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace engine::UI;
using namespace enginetest;
using namespace uitest;
using render::DrawCommand;
using render::DrawKind;

namespace {

class DisplayListTest : public UITest {
protected:
    // Hands out a reference to the renderer's list, not a copy. Pointers from Find lead into the
    // same list, so read them before the next frame is built.
    static const std::vector<DrawCommand>& Commands() { return render::LastDisplayList().commands; }
    static std::vector<std::string> Sources() {
        std::vector<std::string> out;
        for (const DrawCommand& c : Commands()) out.push_back(c.source);
        return out;
    }
    // Returns the first match in drawing order, or null if nothing with that name was drawn.
    // Several commands can share one source, as the last test shows.
    static const DrawCommand* Find(const std::string& source) {
        for (const DrawCommand& c : Commands())
            if (c.source == source) return &c;
        return nullptr;
    }
};

TEST_F(DisplayListTest, CanvasContentInPixelsWithLookAndGroupAlpha) {
    auto canvas = MakeCanvas("Canvas", 0, 2.0f);
    // At factor 2 the 720 x 1280 screen is 360 x 640 units. Stretched anchors with a size delta of
    // -100, -200 leave 260 x 440 units in the middle, which is 520 x 880 pixels at 100, 200.
    auto panelRect = MakeRect("Panel", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {-100, -200});
    auto panel = panelRect->gameObject()->AddComponent<Image>(Color{0.2f, 0.4f, 0.6f, 1.0f});
    panel->SetCornerRadius(10);
    panel->SetGradient({0.1f, 0.2f, 0.3f, 1.0f});
    panel->SetOutline(2, Color::black());
    panel->SetShadow(4, {0, 0, 0, 0.5f});
    // The group sits on the panel itself and still fades it, along with the label below. It
    // multiplies each alpha: the shadow goes from 0.5 to 0.25 and the label from 0.8 to 0.4.
    panelRect->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Anchored to the panel's bottom edge with the pivot at its own bottom, so it starts 20 units,
    // or 40 pixels, above the panel's y of 200. That gives the 240 expected below.
    auto labelRect = MakeRect("Label", panelRect->transform(), {0, 0}, {1, 0}, {0, 20}, {0, 40}, {0.5f, 0});
    auto label = labelRect->gameObject()->AddComponent<Text>("Play");
    label->SetFontSize(30);
    label->SetBold(true);
    label->SetColor({1, 1, 1, 0.8f});
    Frames(1);

    const render::DisplayList& list = render::LastDisplayList();
    EXPECT_EQ(list.screenWidth, 720);
    EXPECT_EQ(list.screenHeight, 1280);
    ASSERT_EQ(Sources(), (std::vector<std::string>{"Panel", "Label"}));
    const DrawCommand& p = Commands()[0];
    EXPECT_EQ(p.kind, DrawKind::Rect);
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, 200, 1e-3f);
    EXPECT_NEAR(p.width, 520, 1e-3f);
    EXPECT_NEAR(p.height, 880, 1e-3f);
    EXPECT_TRUE(p.color == Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_TRUE(p.gradient);
    EXPECT_TRUE(p.bottomColor == Color(0.1f, 0.2f, 0.3f, 0.5f));
    // Look sizes are set in canvas units and scaled like the geometry: radius 10 becomes 20,
    // outline 2 becomes 4, shadow 4 becomes 8.
    EXPECT_NEAR(p.cornerRadius, 20, 1e-3f);
    EXPECT_NEAR(p.outlineWidth, 4, 1e-3f);
    EXPECT_TRUE(p.outlineColor == Color(0, 0, 0, 0.5f));
    EXPECT_NEAR(p.shadowSize, 8, 1e-3f);
    EXPECT_TRUE(p.shadowColor == Color(0, 0, 0, 0.25f));
    // A clip width of zero or less means that the command is not clipped.
    EXPECT_LE(p.clipWidth, 0.0f);

    const DrawCommand& t = Commands()[1];
    EXPECT_EQ(t.kind, DrawKind::Text);
    EXPECT_EQ(t.text, "Play");
    EXPECT_NEAR(t.fontSize, 60, 1e-3f);
    EXPECT_EQ(t.fontStyle, render::FontStyle::Bold);
    // No alignment was set on the label, so this is the default.
    EXPECT_EQ(t.align, render::TextAlign::MiddleCenter);
    EXPECT_TRUE(t.color == Color(1, 1, 1, 0.4f));
    EXPECT_NEAR(t.x, 100, 1e-3f);
    EXPECT_NEAR(t.y, 240, 1e-3f);
    EXPECT_NEAR(t.height, 80, 1e-3f);

    // Hidden, disabled, faded out: nothing drawn.
    label->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Panel"}));
    panelRect->GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    Frames(1);
    EXPECT_TRUE(Commands().empty());
    // Alpha goes back to 1 first, so that the empty list can only come from the inactive object.
    panelRect->GetComponent<CanvasGroup>()->SetAlpha(1.0f);
    panelRect->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DisplayListTest, DrawingOrderFollowsSortOrderAndHierarchy) {
    // Top is made first but drawn last because of its order 10. Base and SameOrderLater tie at 0,
    // and there the canvas made first draws first.
    auto top = MakeCanvas("Top", 10);
    auto base = MakeCanvas("Base", 0);
    auto same = MakeCanvas("SameOrderLater", 0);
    MakeBox("TopBox", top->transform(), 0, 0, 10, 10);
    auto parent = MakeBox("Parent", base->transform(), 0, 0, 10, 10);
    MakeBox("Child", parent->transform(), 0, 0, 5, 5);
    MakeBox("Sibling", base->transform(), 0, 0, 10, 10);
    MakeBox("SameBox", same->transform(), 0, 0, 10, 10);
    // A nested canvas draws in place unless it overrides the sorting.
    auto nestedRect = MakeRect("Nested", base->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto nested = nestedRect->gameObject()->AddComponent<Canvas>();
    MakeBox("NestedBox", nestedRect->transform(), 0, 0, 10, 10);
    // A plain object without a rectangle takes its parent's.
    auto plain = GameObject::Create("Plain");
    plain->transform()->SetParent(parent->transform(), false);
    plain->AddComponent<Image>();
    Frames(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Parent", "Child", "Plain", "Sibling", "NestedBox", "SameBox",
                                                   "TopBox"}));
    const DrawCommand* p = Find("Plain");
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->width, 10, 1e-3f);

    // With the override on, the nested canvas leaves its place under Base and is sorted against
    // the root canvases, where 20 beats Top's 10. Moving Parent to the end takes Child and Plain
    // along, since a subtree is drawn as one run.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(20);
    parent->transform()->SetAsLastSibling();
    Frames(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Sibling", "Parent", "Child", "Plain", "SameBox", "TopBox",
                                                   "NestedBox"}));
    // Hit tests agree with the drawing order: the override canvas is on top.
    EXPECT_EQ(EventSystem::RaycastTopmost({2, 2})->name(), "NestedBox");
    // The box itself stays enabled; disabling the canvas above it is enough to stop it being
    // drawn.
    nested->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Find("NestedBox"), nullptr);
}

TEST_F(DisplayListTest, MasksClipAndFillsCut) {
    auto canvas = MakeCanvas("Canvas");
    auto window = MakeBox("Window", canvas->transform(), 100, 100, 100, 100);
    window->gameObject()->AddComponent<RectMask2D>();
    // Children are placed from the window's lower left corner, so this box spans 150 to 250 on
    // screen and half of each side lies beyond the window's edge at 200.
    MakeBox("Inside", window->transform(), 50, 50, 100, 100);
    // Starts at x 300, wholly outside the window, so it must produce no command at all instead of
    // a fully clipped one.
    MakeBox("Outside", window->transform(), 200, 0, 50, 50);
    auto bar = MakeBox("Bar", canvas->transform(), 300, 300, 200, 20);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    auto column = MakeBox("Column", canvas->transform(), 300, 400, 20, 200);
    column->SetType(Image::Type::Filled);
    column->SetFillMethod(Image::FillMethod::Vertical);
    column->SetFillAmount(0.5f);
    auto timer = MakeBox("Timer", canvas->transform(), 500, 500, 100, 100);
    // No fill method is set here, so the timer uses the default, a radial fill.
    timer->SetType(Image::Type::Filled);
    timer->SetFillAmount(0.5f);
    Frames(1);

    EXPECT_EQ(Sources(), (std::vector<std::string>{"Window", "Inside", "Bar", "Column", "Timer"}));
    const DrawCommand* inside = Find("Inside");
    EXPECT_NEAR(inside->clipX, 100, 1e-3f);
    EXPECT_NEAR(inside->clipWidth, 100, 1e-3f);
    EXPECT_NEAR(inside->width, 100, 1e-3f);  // the box itself is whole; the window clips it
    // The mask clips what is below its object, not the image on the object itself.
    EXPECT_NEAR(Find("Window")->clipWidth, 0, 1e-3f);
    // The fill methods reach the list in different ways. The horizontal bar carries its fraction,
    // the column is cut by a clip rectangle (from y 400, half of 200 high), and the radial timer
    // becomes triangles.
    EXPECT_NEAR(Find("Bar")->fillAmount, 0.25f, 1e-5f);
    const DrawCommand* col = Find("Column");
    EXPECT_NEAR(col->clipY, 400, 1e-3f);
    EXPECT_NEAR(col->clipHeight, 100, 1e-3f);
    const DrawCommand* pie = Find("Timer");
    EXPECT_EQ(pie->kind, DrawKind::Triangles);
    // Without this check an empty list of vertices would pass both the remainder test and the loop
    // below.
    ASSERT_FALSE(pie->vertices.empty());
    EXPECT_EQ(pie->vertices.size() % 3, 0u);
    for (const auto& v : pie->vertices) EXPECT_LE(v.x, 550.0f + 1e-3f);  // half a turn clockwise from the bottom: the left half
}

TEST_F(DisplayListTest, ComponentsAddedOrRemovedLaterShowInTheNextFrame) {
    auto canvas = MakeCanvas("Canvas");
    auto window = MakeBox("Window", canvas->transform(), 100, 100, 100, 100);
    auto inside = MakeBox("Inside", window->transform(), 50, 50, 100, 100);
    auto plain = GameObject::Create("Plain");
    plain->transform()->SetParent(canvas->transform(), false);
    // This frame has to run before the components are added: anything the renderer keeps from it
    // would show up as a stale result in the next one.
    Frames(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Window", "Inside"}));
    EXPECT_NEAR(Find("Inside")->clipWidth, 0, 1e-3f);

    window->gameObject()->AddComponent<RectMask2D>();
    window->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    plain->AddComponent<Image>(Color::red());
    Frames(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Window", "Inside", "Plain"}));
    EXPECT_NEAR(Find("Inside")->clipWidth, 100, 1e-3f);
    EXPECT_NEAR(Find("Inside")->color.a, 0.5f, 1e-5f);

    // The handle refers to the Image component, so this asks for the graphic to be removed, not
    // its object.
    Object::Destroy(inside.get());
    Frames(2);  // gone at the end of the first
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Window", "Plain"}));
}

TEST_F(DisplayListTest, CopiedVerticesStayAsTheyWereWhenTheCopyChanges) {
    render::DrawCommand original;
    original.vertices = {{1, 2, Color::red()}, {3, 4, Color::red()}};
    render::DrawCommand copy = original;
    // Read through std::as_const, because non-const access counts as a possible write and may give
    // a copy its own storage first.
    EXPECT_EQ(std::as_const(copy).vertices.data(), std::as_const(original).vertices.data());  // shared, not copied
    // Growing the copy and then writing to an element are two ways to change it; neither may reach
    // the original, which keeps its two vertices and its x of 1.
    copy.vertices.push_back({5, 6, Color::blue()});
    copy.vertices[0].x = 9.0f;
    ASSERT_EQ(original.vertices.size(), 2u);
    EXPECT_EQ(original.vertices[0].x, 1.0f);
    ASSERT_EQ(copy.vertices.size(), 3u);
    EXPECT_EQ(copy.vertices[0].x, 9.0f);
    copy.vertices.clear();
    EXPECT_TRUE(copy.vertices.empty());
    EXPECT_EQ(std::as_const(original).vertices[1].y, 4.0f);
}

TEST_F(DisplayListTest, RenderCallbacksDrawByDepthAroundTheCanvases) {
    auto hud = MakeCanvas("Hud", 0);
    auto popups = MakeCanvas("Popups", 20);
    MakeBox("HudBox", hud->transform(), 0, 0, 10, 10);
    MakeBox("PopupBox", popups->transform(), 0, 0, 10, 10);
    auto add = [](int32_t depth, const std::string& name) {
        // The name is captured by value because the callback runs in a later frame, when the
        // argument is gone.
        return render::FrameRenderer::AddRenderCallback(depth, [name](render::DisplayList& list) {
            DrawCommand c;
            c.source = name;
            list.commands.push_back(c);
        });
    };
    // Added out of order on purpose, so the result must come from the depths. Between (10) falls
    // between Hud (0) and Popups (20), and BeforeHud ties with Hud at 0, where the callback goes
    // before the canvas.
    add(10, "Between");
    add(render::kWorldDepth, "Board");
    add(0, "BeforeHud");
    // Throws in the middle of the sequence. The error has to be logged, and the callbacks and
    // canvases after it must still draw.
    auto failing = render::FrameRenderer::AddRenderCallback(5, [](render::DisplayList&) { throw std::runtime_error("bad"); });
    auto late = add(100, "Overlay");
    // A null callback is refused, and 0 is the id that says so.
    EXPECT_EQ(render::FrameRenderer::AddRenderCallback(0, nullptr), 0u);
    render::FrameRenderer::SetClearColor({0.5f, 0.7f, 0.9f, 1.0f});
    Frames(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Board", "BeforeHud", "HudBox", "Between", "PopupBox", "Overlay"}));
    EXPECT_TRUE(Logged(LogLevel::Error, "bad"));
    EXPECT_TRUE(render::LastDisplayList().clearColor == Color(0.5f, 0.7f, 0.9f, 1.0f));

    EXPECT_TRUE(render::FrameRenderer::RemoveRenderCallback(late));
    EXPECT_TRUE(render::FrameRenderer::RemoveRenderCallback(failing));
    // The id was used up by the first removal, so a second one reports false.
    EXPECT_FALSE(render::FrameRenderer::RemoveRenderCallback(late));
    Frames(1);
    EXPECT_EQ(Sources().back(), "PopupBox");
    // The list stays readable between frames.
    EXPECT_EQ(render::LastDisplayList().commands.size(), 5u);
}

TEST_F(DisplayListTest, FactoryPiecesDrawAFinishedLook) {
    auto canvas = UIFactory::CreateCanvas("Main");
    EXPECT_TRUE(EventSystem::current());
    auto panel = UIFactory::CreatePanel("Dimmer", canvas->transform(), {0, 0, 0, 0.6f});
    auto popup = UIFactory::CreateImage("Popup", canvas->transform(), {1, 0.97f, 0.9f, 1}, {900, 1100}, 48);
    auto button = UIFactory::CreateButton("Close", popup->transform(), "Close");
    button->rectTransform()->SetAnchoredPosition({0, -400});
    int clicks = 0;
    button->onClick().AddListener([&clicks] { ++clicks; });
    auto toggle = UIFactory::CreateToggle("Music", popup->transform(), true);
    toggle->rectTransform()->SetAnchoredPosition({0, 200});
    auto list = UIFactory::CreateScrollView("List", popup->transform(), {800, 300});
    for (int i = 0; i < 4; ++i) {
        auto row = UIFactory::CreateImage("Row" + std::to_string(i), list->content()->transform(), {0.9f, 0.9f, 1, 1},
                                          {0, 120}, 20);
        (void)row;
    }
    auto rich = UIFactory::CreateText("Title", popup->transform(), "", 60, Color::black(), {800, 100});
    rich->gameObject()->AddComponent<RichText>();
    rich->SetText("Settings");
    Frames(2);

    // 720 x 1280 screen for a 1080 x 1920 layout: two thirds of a unit per pixel.
    const DrawCommand* close = Find("Close");
    ASSERT_NE(close, nullptr);
    // No size is passed for the button, so the 420 units are the factory's own width, drawn as 280
    // pixels.
    EXPECT_NEAR(close->width, 420.0f * 2 / 3, 1e-2f);
    EXPECT_TRUE(close->gradient);
    EXPECT_GT(close->shadowSize, 0.0f);
    EXPECT_GT(close->cornerRadius, 0.0f);
    const DrawCommand* label = Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Close");
    EXPECT_EQ(label->fontStyle, render::FontStyle::Bold);
    EXPECT_NEAR(Find("Title")->fontSize, 40.0f, 1e-3f);
    // The content grew to hold four rows; the window shows the first ones only.
    EXPECT_NEAR(list->content()->rect().height, 4 * 120 + 3 * 20, 1e-3f);
    // Rows begin every 140 units, at 0, 140, 280 and 420. In the 300 unit window Row2 still shows
    // its top 20 units, while Row3 lies fully outside and gets no command.
    EXPECT_NE(Find("Row2"), nullptr);
    EXPECT_EQ(Find("Row3"), nullptr);
    EXPECT_GT(Find("Row2")->clipHeight, 0.0f);

    // The button is where it is drawn.
    Tap(close->x + close->width / 2, close->y + close->height / 2);
    EXPECT_EQ(clicks, 1);
    // Switching the toggle off hides its lit track and knob.
    Rect track = toggle->rectTransform()->screenRect();
    Tap(track.center().x, track.center().y);
    EXPECT_FALSE(toggle->isOn());
    // Kept in a variable because Sources returns a new vector on each call, and begin and end must
    // belong to the same one.
    std::vector<std::string> sources = Sources();
    EXPECT_EQ(std::count(sources.begin(), sources.end(), "Knob"), 1);
    EXPECT_EQ(Find("Fill"), nullptr);
    (void)panel;
}

TEST_F(DisplayListTest, ResetForgetsCanvasesCallbacksPressesAndTheList) {
    auto canvas = MakeCanvas("Canvas");
    auto box = MakeBox("Box", canvas->transform(), 0, 0, 100, 100);
    auto button = box->gameObject()->AddComponent<Button>();
    // Adds a command with an empty source in every frame, so it would be noticed in the exact list
    // compared after the reset.
    render::FrameRenderer::AddRenderCallback(0, [](render::DisplayList& l) { l.commands.emplace_back(); });
    // The finger is left down across the reset. Down also runs a frame, which is why the list is
    // filled without a call to Frames.
    Down(50, 50);
    EXPECT_FALSE(Commands().empty());
    EXPECT_TRUE(button->isPressed());

    Engine::Reset();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(render::FrameRenderer::builtFrames(), 0);
    auto again = MakeCanvas("Again");
    auto other = MakeBox("Other", again->transform(), 0, 0, 100, 100);
    // The probe covers the spot of the old press, so a release left over from before the reset
    // would end up in its trace.
    other->gameObject()->AddComponent<PointerProbe>("Other");
    Up(50, 50);  // the old press is gone: no release reaches anyone
    EXPECT_TRUE(TakeTrace().empty());
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Other"}));
    // A raw image draws as its colour until textures are drawn.
    other->gameObject()->AddComponent<RawImage>()->SetColor(Color::red());
    Frames(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Other", "Other"}));
}

}  // namespace

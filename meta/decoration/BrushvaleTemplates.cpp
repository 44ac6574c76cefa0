/*
 * Builds the decoration view's rooms page and its three pop-ups out of UI parts, and runs the
 * rooms page's paint button. BuildWidget makes the framed picture that the rooms page and the
 * build pop-up share, with arrows only in preview. The builders place the visible parts first and
 * add the page's or pop-up's own component near the end. RegisterAll ties the pop-up builders to
 * their prefab paths. The rooms panel polls the bank and refreshes itself when the points differ
 * from those shown.
 */
#include "meta/decoration/BrushvaleTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/progress/BaseBank.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "meta/bank/GameBank.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvalePopUps.h"
#include "meta/decoration/BrushvaleWidget.h"
#include "meta/shop/ItemIcons.h"
#include "presentation/look/Kit.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/look/Theme.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/templates/TemplateWiring.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::UI::Button;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::UIFactory;
using Look::GameTemplates;
using Look::Kit;
using Look::Pin;
using Look::Place;
using Look::ShapeGraphic;
using Look::Theme;

namespace {

// Gives zero when there is no bank and never less than zero, so m_shown's starting value of -1
// can't equal it.
int64_t PaintPoints() {
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    return bank ? std::max<int64_t>(0, bank->FetchCurrentMoney(BrushvaleManager::BRUSHVALE_CURRENCY_ID)) : 0;
}

// Raycasts are off because these drawings lie on top of controls: a press must reach the button or
// disc beneath.
Handle<ShapeGraphic> Shapes(const std::string& name, Transform* parent, Vector2 size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    Handle<ShapeGraphic> shapes = rect->gameObject()->AddComponent<ShapeGraphic>();
    shapes->SetRaycastTarget(false);
    return shapes;
}

// A round wooden arrow button, pointing left or right.
Handle<Button> Arrow(Transform* parent, const std::string& name, bool right) {
    Handle<Button> button = Kit::GlossyButton(parent, name, "", Look::ButtonStyle::Orange, {130.0f, 130.0f});
    Handle<ShapeGraphic> mark = Shapes("Arrow", button->transform(), {130.0f, 130.0f});
    // Multiplying each x by s mirrors the triangle: its tip is at x = 26 for the right arrow and
    // at x = -26 for the left.
    const float s = right ? 1.0f : -1.0f;
    mark->AddShape({{-18.0f * s, 34.0f}, {26.0f * s, 0.0f}, {-18.0f * s, -34.0f}}, Color::white());
    return button;
}

// A dark pill with a paint pot and a number: the points held, or still needed.
Handle<Text> PaintPill(Transform* parent, const std::string& name, Vector2 size, Handle<RectTransform>* rect = nullptr) {
    // The proportions follow from the height: a 300 x 96 pill gets a corner radius of 48, a pot
    // cell 96 wide centred at x = 48, and a number of size 52 (0.55 x 96, cut to a whole number).
    Handle<Image> pill = UIFactory::CreateImage(name, parent, Theme::kPill, size, size.y * 0.5f);
    pill->SetOutline(4.0f, Theme::kPillEdge);
    pill->SetRaycastTarget(false);
    Handle<ShapeGraphic> pot = Shapes("Pot", pill->transform(), {size.y, size.y});
    Pin(pot->rectTransform(), {0.0f, 0.5f}, {size.y * 0.5f, 4.0f});
    ItemIcons::Draw(*pot, "paint_point", size.y * 0.9f);
    Handle<Look::EmbossedText> amount =
        Kit::Label(pill->transform(), "Amount", "0", static_cast<int>(size.y * 0.55f), Color::white(), {size.x - size.y, size.y});
    // The number takes the width right of the pot: at 300 x 96 that is 204, and its centre comes
    // to 96 + 102 - 10 = 188.
    Pin(amount->rectTransform(), {0.0f, 0.5f}, {size.y + (size.x - size.y) * 0.5f - 10.0f, 0.0f});
    if (rect) *rect = pill->rectTransform();
    return Handle<Text>(amount);
}

struct WidgetBuild {
    Handle<BrushvaleWidget> widget;
    Handle<RectTransform> picture;
};

// The framed picture of the decoration camera, the room's name under it, and
// in preview mode the arrows either side; the floating points display.
WidgetBuild BuildWidget(Transform* parent, Vector2 size, bool preview) {
    // The root is 140 taller than the picture. The frame takes 28 of that and starts at the top,
    // so 112 remains below it for the title, which is 110 high, and the arrows.
    Handle<RectTransform> root = UIFactory::CreateRect("BrushvaleWidget", parent, {size.x, size.y + 140.0f});
    Handle<Image> frame = UIFactory::CreateImage("Frame", root->transform(), Theme::kPanelEdge, {size.x + 28.0f, size.y + 28.0f}, 40.0f);
    frame->SetShadow(30.0f, Theme::kPanelShadow);
    frame->SetRaycastTarget(false);
    Pin(frame->rectTransform(), {0.5f, 1.0f}, {0.0f, -(size.y + 28.0f) * 0.5f});
    Handle<RectTransform> pictureRect = UIFactory::CreateRect("Picture", frame->transform(), size);
    Handle<engine::UI::RawImage> picture = pictureRect->gameObject()->AddComponent<engine::UI::RawImage>();
    picture->SetRaycastTarget(false);

    BrushvaleWidget::Parts parts;
    parts.picture = picture;

    // The 300 taken off the width leaves 150 on each side for an arrow 130 wide, centred 75 from
    // the edge.
    Handle<Look::EmbossedText> title = Kit::Label(root->transform(), "Title", "", 64, Theme::kBodyText, {size.x - 300.0f, 110.0f},
                                                        {1.0f, 1.0f, 1.0f, 0.35f});
    Pin(title->rectTransform(), {0.5f, 0.0f}, {0.0f, 55.0f});
    parts.title = Handle<GameObject>(title->gameObject());
    parts.titleText = Handle<Text>(title);
    // Without preview both arrow handles stay empty, and the widget skips empty parts.
    if (preview) {
        parts.previous = Arrow(root->transform(), "Previous", false);
        Pin(parts.previous->gameObject()->GetComponent<RectTransform>(), {0.0f, 0.0f}, {75.0f, 60.0f});
        parts.next = Arrow(root->transform(), "Next", true);
        Pin(parts.next->gameObject()->GetComponent<RectTransform>(), {1.0f, 0.0f}, {-75.0f, 60.0f});
    }

    // What is left to paint on the object, over it.
    Handle<RectTransform> display;
    parts.displayText = PaintPill(pictureRect->transform(), "PointsDisplay", {200.0f, 84.0f}, &display);
    parts.display = display;
    // Hidden until PlaceDisplay finds an object to show it over.
    display->gameObject()->SetActive(false);

    // The mode and the parts must be set before the widget's Start, which reads both to set up its
    // visuals and to choose the state it requests the scene in.
    Handle<BrushvaleWidget> widget = root->gameObject()->AddComponent<BrushvaleWidget>();
    widget->SetPreview(preview);
    widget->SetParts(parts);
    return {widget, pictureRect};
}

// Draws twelve wedges from the centre, 30 degrees apart. Each reaches 0.2 of a step either side of
// its middle, so it is 12 degrees wide with a gap of 18; ray 1 runs from 24 to 36 degrees. Only
// the width sets their length.
Handle<ShapeGraphic> Sparkles(Transform* parent, Vector2 size) {
    Handle<ShapeGraphic> rays = Shapes("Sparkles", parent, size);
    const int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        const float a0 = (static_cast<float>(i) - 0.2f) * 6.2832f / kRays;
        const float a1 = (static_cast<float>(i) + 0.2f) * 6.2832f / kRays;
        const float r = size.x * 0.5f;
        rays->AddShape({{0.0f, 0.0f}, {r * std::cos(a0), r * std::sin(a0)}, {r * std::cos(a1), r * std::sin(a1)}},
                       {1.0f, 0.9f, 0.5f, 0.35f}, {1.0f, 0.8f, 0.3f, 0.0f});
    }
    return rays;
}

}  // namespace

void BrushvaleRoomsPanel::Update() {
    const int64_t points = PaintPoints();
    if (points != m_shown) Refresh();
}

// Works out m_canPaint afresh: it takes at least one point, a manager and an unfinished room. The
// button and the hint stand in the same place on the panel, so they are switched as opposites.
void BrushvaleRoomsPanel::Refresh() {
    const int64_t points = PaintPoints();
    m_shown = points;
    if (Text* text = m_points.get()) text->SetText(std::to_string(points));
    BrushvaleManager* manager = BrushvaleManager::Instance();
    m_canPaint = points > 0 && manager && !manager->AllBrushvalesComplete();
    if (Button* paint = m_paint.get()) paint->gameObject()->SetActive(m_canPaint);
    if (GameObject* hint = m_hint.get()) hint->SetActive(!m_canPaint);
}

// Refreshes before testing m_canPaint because Update watches only the points: rooms finished since
// the last refresh would leave the flag out of date. If painting is no longer possible, the press
// just swaps the button for the hint.
void BrushvaleRoomsPanel::OnPaintPressed() {
    Refresh();
    if (!m_canPaint) return;
    if (BrushvaleManager* manager = BrushvaleManager::Instance()) manager->TryShowBrushvaleBuildFlow({});
}

// Stacks the parts down a panel 1380 high. Measured from its top, the points pill covers 102 to
// 198, the widget (780 + 140 high) 210 to 1130, and the paint button 1185 to 1335, so a change to
// one height means moving its neighbours.
Handle<RectTransform> BrushvaleTemplates::BuildRoomsPage(Transform* row) {
    Handle<RectTransform> page = UIFactory::CreateStretched("RoomsPage", row);
    Handle<Image> panel = Kit::Panel(page->transform(), {960.0f, 1380.0f});
    Pin(panel->rectTransform(), {0.5f, 0.5f}, {0.0f, 20.0f});
    GameTemplates::Localise(Kit::Ribbon(panel->transform(), "", 640.0f), "HomeScreen.RoomsTitle");

    Handle<Text> points = PaintPill(panel->transform(), "PaintPoints", {300.0f, 96.0f});
    // PaintPill returns the number, so it is the number's parent, the pill, that gets placed.
    Pin(points->transform()->parent()->GetComponent<RectTransform>(), {0.5f, 1.0f}, {0.0f, -150.0f});

    WidgetBuild built = BuildWidget(panel->transform(), {860.0f, 780.0f}, true);
    Pin(built.widget->gameObject()->GetComponent<RectTransform>(), {0.5f, 1.0f}, {0.0f, -670.0f});

    Handle<Button> paint = Kit::GlossyButton(panel->transform(), "PaintButton", "", Look::ButtonStyle::Green, {560.0f, 150.0f});
    Pin(paint->gameObject()->GetComponent<RectTransform>(), {0.5f, 0.0f}, {0.0f, 120.0f});
    GameTemplates::Localise(paint->GetComponentInChildren<Text>(), "Brushvale.Paint");
    Handle<Text> hint = Kit::BodyText(panel->transform(), "Hint", "", {820.0f, 150.0f});
    Pin(hint->rectTransform(), {0.5f, 0.0f}, {0.0f, 120.0f});
    GameTemplates::Localise(hint, "HomeScreen.RoomsOpen");

    Handle<BrushvaleRoomsPanel> component = page->gameObject()->AddComponent<BrushvaleRoomsPanel>();
    component->SetParts(points, paint, Handle<GameObject>(hint->gameObject()));
    Look::OnClick(paint, component, &BrushvaleRoomsPanel::OnPaintPressed);
    return page;
}

// Puts the paint disc and the continue button in nearly the same spot, 290 and 260 above the
// panel's bottom edge: the widget shows the first in BUILD and the second in NEXT, so they don't
// appear together.
Handle<GameObject> BrushvaleTemplates::BuildBuildPopUp() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("Popup-Brushvale", {1000.0f, 1560.0f});
    Transform* panel = shell.panel->transform();
    GameTemplates::Localise(Kit::Ribbon(panel, "", 700.0f), "Brushvale.BuildTitle");

    WidgetBuild built = BuildWidget(panel, {880.0f, 860.0f}, false);
    Pin(built.widget->gameObject()->GetComponent<RectTransform>(), {0.5f, 1.0f}, {0.0f, -600.0f});

    // Hold to paint: a big round button with the points still to paint.
    Handle<Image> paintDisc = UIFactory::CreateImage("PaintButton", panel, Theme::kPlankGreen, {300.0f, 300.0f}, 150.0f);
    paintDisc->SetGradient({0.30f, 0.60f, 0.20f, 1.0f});
    paintDisc->SetOutline(10.0f, {0.20f, 0.40f, 0.12f, 1.0f});
    paintDisc->SetShadow(26.0f, Theme::kPanelShadow);
    Pin(paintDisc->rectTransform(), {0.5f, 0.0f}, {0.0f, 290.0f});
    Handle<ShapeGraphic> brush = Shapes("Brush", paintDisc->transform(), {300.0f, 300.0f});
    ItemIcons::Draw(*brush, "paint_point", 150.0f);
    Pin(brush->rectTransform(), {0.5f, 0.5f}, {0.0f, 40.0f});
    Handle<Look::EmbossedText> amount = Kit::Label(paintDisc->transform(), "Amount", "0", 70, Color::white(), {260.0f, 90.0f});
    Pin(amount->rectTransform(), {0.5f, 0.5f}, {0.0f, -70.0f});
    Handle<BrushvalePaintButton> paintButton = paintDisc->gameObject()->AddComponent<BrushvalePaintButton>();
    paintButton->SetText(Handle<Text>(amount));
    // The hint goes with the paint button.
    Handle<Text> hold = Kit::BodyText(paintDisc->transform(), "HoldHint", "", {800.0f, 70.0f});
    // The disc's bottom edge is 290 - 150 = 140 above the panel's, so the hint is centred 80 above
    // the panel's edge.
    Pin(hold->rectTransform(), {0.5f, 0.0f}, {0.0f, -60.0f});
    GameTemplates::Localise(hold, "Brushvale.HoldToPaint");

    Handle<Button> next = Kit::GlossyButton(panel, "NextFlow", "", Look::ButtonStyle::Green, {560.0f, 160.0f});
    Pin(next->gameObject()->GetComponent<RectTransform>(), {0.5f, 0.0f}, {0.0f, 260.0f});
    GameTemplates::Localise(next->GetComponentInChildren<Text>(), "Brushvale.Continue");

    // BuildWidget has already set the parts it made, so they are copied, completed and set again.
    // The second SetParts adds no click listeners, because a build widget has no previous or next
    // button.
    BrushvaleWidget::Parts parts = built.widget->GetParts();
    parts.paintButton = paintButton;
    parts.nextFlow = next;
    built.widget->SetParts(parts);

    Handle<PopUpBrushvale> popUp = shell.root->AddComponent<PopUpBrushvale>();
    popUp->SetNextFlowButton(next);
    popUp->SetUseNextButton(true);
    Look::OnClick(next, popUp, &PopUpBrushvale::NextFlowButton);
    return shell.root;
}

Handle<GameObject> BrushvaleTemplates::BuildCompletePopUp() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("Popup-BrushvaleComplete", {820.0f, 360.0f});
    // The finished room celebrates in the view above: no veil over it, the
    // message below it, where the paint button was.
    if (Transform* dimmer = shell.root->transform()->Find("Dimmer")) dimmer->gameObject()->SetActive(false);
    shell.panel->rectTransform()->SetAnchoredPosition({0.0f, -560.0f});
    Transform* panel = shell.panel->transform();
    // The rays are 900 square, larger than the 820 x 360 panel, so they spill over its edges. As
    // first sibling they come before the shell's own content and the ribbon and body added next,
    // and so lie behind them.
    Sparkles(panel, {900.0f, 900.0f})->transform()->SetAsFirstSibling();
    GameTemplates::Localise(Kit::Ribbon(panel, "", 620.0f), "Brushvale.CompleteTitle");
    Handle<Text> body = Kit::BodyText(panel, "Body", "", {740.0f, 200.0f});
    Place(body, {0.0f, -30.0f});
    GameTemplates::Localise(body, "Brushvale.CompleteBody");
    shell.root->AddComponent<PopUpBrushvaleComplete>();
    return shell.root;
}

Handle<GameObject> BrushvaleTemplates::BuildUnlockedPopUp() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("Popup-BrushvaleUnlocked", {900.0f, 1000.0f});
    Transform* panel = shell.panel->transform();
    GameTemplates::Localise(Kit::Ribbon(panel, "", 660.0f), "Brushvale.UnlockedTitle");
    Handle<ShapeGraphic> art = Shapes("Art", panel, {360.0f, 360.0f});
    Place(art, {0.0f, 170.0f});
    art->AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 170.0f, 48), Theme::kInset);
    // A little room: a wall, a floor and a window.
    art->AddShape(ShapeGraphic::RoundedRect({0.0f, 30.0f}, {240.0f, 170.0f}, 10.0f), {0.96f, 0.88f, 0.72f, 1.0f}, {0.86f, 0.76f, 0.58f, 1.0f});
    // The floor meets the wall exactly: the wall reaches down to 30 - 85 = -55, and the floor
    // reaches up to -80 + 25 = -55.
    art->AddShape(ShapeGraphic::RoundedRect({0.0f, -80.0f}, {280.0f, 50.0f}, 8.0f), {0.72f, 0.50f, 0.30f, 1.0f}, {0.55f, 0.36f, 0.21f, 1.0f});
    art->AddShape(ShapeGraphic::RoundedRect({-50.0f, 45.0f}, {70.0f, 70.0f}, 6.0f), {0.70f, 0.86f, 0.96f, 1.0f});
    art->AddShape(ShapeGraphic::RoundedRect({55.0f, -25.0f}, {90.0f, 60.0f}, 6.0f), {0.86f, 0.62f, 0.32f, 1.0f});
    // Sits 120 right of the art's centre and 110 below it, so it overlaps the picture's lower
    // right; being created later, it lies on top.
    Handle<ShapeGraphic> pot = Shapes("Pot", panel, {150.0f, 150.0f});
    Place(pot, {120.0f, 60.0f});
    ItemIcons::Draw(*pot, "paint_point", 140.0f);
    Handle<Text> body = Kit::BodyText(panel, "Body", "", {780.0f, 220.0f});
    Place(body, {0.0f, -150.0f});
    GameTemplates::Localise(body, "Brushvale.UnlockedBody");
    Handle<Button> next = Kit::GlossyButton(panel, "Next", "", Look::ButtonStyle::Green, {520.0f, 150.0f});
    Place(next->gameObject()->GetComponent<RectTransform>(), {0.0f, -360.0f});
    GameTemplates::Localise(next->GetComponentInChildren<Text>(), "Brushvale.UnlockedNext");
    Handle<PopUpBrushvaleUnlocked> popUp = shell.root->AddComponent<PopUpBrushvaleUnlocked>();
    Look::OnClick(next, popUp, &PopUpBrushvaleUnlocked::OnNextPressed);
    return shell.root;
}

// Has to run before a pop-up is created by its path, as it links each path to its builder. The
// rooms page has no entry: its builder needs a parent row, while these take no arguments.
void BrushvaleTemplates::RegisterAll() {
    engine::Templates::Register(PopUpBrushvale::PREFAB_PATH, &BrushvaleTemplates::BuildBuildPopUp);
    engine::Templates::Register(PopUpBrushvaleComplete::PREFAB_PATH, &BrushvaleTemplates::BuildCompletePopUp);
    engine::Templates::Register(PopUpBrushvaleUnlocked::PREFAB_PATH, &BrushvaleTemplates::BuildUnlockedPopUp);
}

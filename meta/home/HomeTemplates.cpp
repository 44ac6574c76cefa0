/*
 * Builds the home screen in code: three pages, a toolbar that selects between them, and the
 * analytics that follow the player's choices. The home page is the start screen's own content with
 * its board replaced by a map, moved under a common parent together with the shop and the rooms.
 * Page order, tab order, label keys and analytics names are matched by position, so a change to
 * one needs the same change in the others. The icon helpers work in shares of a size, which lets
 * an icon be redrawn larger or smaller.
 */
#include "meta/home/HomeTemplates.h"

#include "meta/decoration/BrushvaleTemplates.h"
#include "meta/home/BrushvaleTabToolbarButton.h"

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/analytics/HomeScreenAnalytics.h"
#include "gameplay/analytics/HomeScreenDataPacket.h"
#include "gameplay/hud/HudTemplates.h"
#include "gameplay/hud/StartScreen.h"
#include "gameplay/hud/StartScreenLayout.h"
#include "meta/home/GiftProgress.h"
#include "meta/home/HomeScreenWiring.h"
#include "meta/home/SagaMap.h"
#include "meta/home/SubScreenManager.h"
#include "meta/home/TabSwipeDetector.h"
#include "meta/home/TabToolbar.h"
#include "meta/home/TabToolbarWidgets.h"
#include "meta/levelcomplete/PrizeProgressWidget.h"
#include "meta/shop/ShopTemplates.h"
#include "presentation/look/EmbossedText.h"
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
using Look::EmbossedText;
using Look::GameTemplates;
using Look::Kit;
using Look::Pin;
using Look::ShapeGraphic;
using Look::Theme;

namespace {

constexpr Color kActive{0.45f, 0.78f, 0.26f, 1.0f};
constexpr Color kActiveEdge{0.18f, 0.40f, 0.08f, 1.0f};
constexpr Color kLater{0.80f, 0.66f, 0.46f, 1.0f};
constexpr Color kLaterEdge{0.42f, 0.26f, 0.12f, 1.0f};
constexpr Color kLocked{0.55f, 0.50f, 0.46f, 1.0f};

// Scales the colour channels and keeps alpha. A factor above 1 lightens, as with the 1.1 on the
// present's lid.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Handle<ShapeGraphic> Shapes(const std::string& name, Transform* parent, Vector2 size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    return rect->gameObject()->AddComponent<ShapeGraphic>();
}

// Lengths are shares of size. The body's top edge lies at 0.12 of size above c (-0.14 plus half of
// 0.52), which is also the arc's centre, so the shackle stands right on the body; move one and the
// other must follow.
void DrawPadlock(ShapeGraphic& shapes, Vector2 c, float size, Color body) {
    shapes.AddArc({c.x, c.y + size * 0.12f}, size * 0.26f, size * 0.09f, 0.0f, 180.0f, Darker(body, 0.7f));
    shapes.AddShape(ShapeGraphic::RoundedRect({c.x, c.y - size * 0.14f}, {size * 0.72f, size * 0.52f}, size * 0.1f),
                    body, Darker(body, 0.8f));
    shapes.AddShape(ShapeGraphic::Circle({c.x, c.y - size * 0.12f}, size * 0.07f, 16), Darker(body, 0.45f));
}

// The tab icons: a shopping bag, a house, a paint roller.
void DrawTabIcon(ShapeGraphic& shapes, int tab, float s, Color colour) {
    const Color shade = Darker(colour, 0.78f);
    if (tab == HomeTemplates::kShopTab) {
        // A market stall: a counter under a striped awning with a scalloped edge.
        shapes.AddShape(ShapeGraphic::RoundedRect({0.0f, -s * 0.2f}, {s * 0.62f, s * 0.34f}, s * 0.05f), colour, shade);
        shapes.AddShape(ShapeGraphic::RoundedRect({0.0f, -s * 0.16f}, {s * 0.3f, s * 0.14f}, s * 0.03f),
                        Darker(colour, 0.55f));
        const Color stripes[2] = {Theme::kRibbonTop, Color(1.0f, 0.96f, 0.88f, 1.0f)};
        // Five stripes of 0.15 s sit edge to edge, their centres running from -0.30 s to 0.30 s.
        // Their lower edge is at 0.1 s, where the circles are centred with a radius of half a
        // stripe, and that gives the scallops. At s = 132 a stripe is 19.8 wide.
        for (int i = 0; i < 5; ++i) {
            const float x = (static_cast<float>(i) - 2.0f) * s * 0.15f;
            const Color c = stripes[i % 2];
            shapes.AddShape(ShapeGraphic::RoundedRect({x, s * 0.2f}, {s * 0.15f, s * 0.2f}, s * 0.01f), c,
                            Darker(c, 0.9f));
            shapes.AddShape(ShapeGraphic::Circle({x, s * 0.1f}, s * 0.075f, 16), c, Darker(c, 0.85f));
        }
    } else if (tab == HomeTemplates::kHomeTab) {
        const float h = s * 0.42f;
        // The roof's base and the body's top edge both lie at 0.02 s (-0.2 plus half of 0.44), so
        // the two meet without a gap. The roof is 0.84 s wide against 0.6 s, leaving eaves of 0.12
        // s on each side.
        shapes.AddShape({{-h, s * 0.02f}, {0.0f, h}, {h, s * 0.02f}}, colour);
        shapes.AddShape(ShapeGraphic::RoundedRect({0.0f, -s * 0.2f}, {s * 0.6f, s * 0.44f}, s * 0.05f), colour, shade);
        shapes.AddShape(ShapeGraphic::RoundedRect({0.0f, -s * 0.28f}, {s * 0.16f, s * 0.26f}, s * 0.03f),
                        Darker(colour, 0.55f));
    } else {
        // Any other index is drawn as the roller. From top to bottom the pieces overlap a little:
        // roller, side arm, crossbar and handle, with the arm on the right and the handle left of
        // the middle.
        shapes.AddShape(ShapeGraphic::RoundedRect({0.0f, s * 0.22f}, {s * 0.72f, s * 0.24f}, s * 0.08f),
                        Color(0.36f, 0.62f, 0.92f, 1.0f), Color(0.22f, 0.44f, 0.78f, 1.0f));
        shapes.AddShape(ShapeGraphic::RoundedRect({s * 0.30f, s * 0.02f}, {s * 0.06f, s * 0.2f}, s * 0.02f), shade);
        shapes.AddShape(ShapeGraphic::RoundedRect({0.1f * s, -s * 0.06f}, {s * 0.46f, s * 0.05f}, s * 0.02f), shade);
        shapes.AddShape(ShapeGraphic::RoundedRect({-s * 0.12f, -s * 0.26f}, {s * 0.1f, s * 0.36f}, s * 0.04f), colour,
                        shade);
    }
}

// A tab: its icon and name, brighter and raised while selected, grey with a
// padlock while locked.
Handle<TabToolbarButton> BuildTab(Transform* bar, int index, int count, const std::string& key) {
    Handle<RectTransform> slot = UIFactory::CreateRect("Tab" + std::to_string(index), bar);
    // The slot spans its share of the bar through its anchors: index 1 of 3 runs from one third to
    // two thirds. With a size delta of 0 it follows the bar's width by itself.
    slot->SetAnchors({static_cast<float>(index) / count, 0.0f}, {static_cast<float>(index + 1) / count, 1.0f});
    slot->SetSizeDelta({0.0f, 0.0f});
    slot->SetAnchoredPosition({0.0f, 0.0f});
    // Fully transparent: it gives the button a target over the whole slot without showing
    // anything.
    Handle<Image> hit = slot->gameObject()->AddComponent<Image>(Color(1.0f, 1.0f, 1.0f, 0.0f));
    Handle<Button> button = slot->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(hit);

    Handle<ShapeGraphic> icon = Shapes("Icon", slot->transform(), {150.0f, 150.0f});
    Pin(icon->rectTransform(), {0.5f, 0.5f}, {0.0f, 24.0f});
    Handle<ShapeGraphic> lock = Shapes("Lock", slot->transform(), {90.0f, 90.0f});
    Pin(lock->rectTransform(), {0.5f, 0.5f}, {46.0f, 0.0f});
    // Drawn once and then switched on or off with its object, unlike the icon, whose size and
    // colour change with the tab's state.
    DrawPadlock(*lock, {0.0f, 0.0f}, 90.0f, Theme::kCoinTop);
    Handle<EmbossedText> label =
        Kit::Label(slot->transform(), "Label", "", 42, Theme::kTitle, {320.0f, 60.0f});
    Pin(label->rectTransform(), {0.5f, 0.0f}, {0.0f, 40.0f});
    GameTemplates::Localise(label, key);

    Handle<TabToolbarButton> tab = slot->gameObject()->AddComponent<TabToolbarButton>();
    tab->SetButton(button);
    // The look holds handles rather than pointers and tests each one, so a part that has been
    // destroyed is skipped.
    tab->SetLook([icon, lock, label, index](bool highlighted, bool locked, bool) {
        if (ShapeGraphic* art = icon.get()) {
            // Cleared first, since the shapes would otherwise pile up on those of the former
            // state.
            art->Clear();
            // Locked wins over highlighted for the colour, while the size follows the highlight
            // alone.
            const Color colour = locked ? kLocked : highlighted ? Color::white() : Theme::kCoinTop;
            DrawTabIcon(*art, index, highlighted ? 132.0f : 112.0f, colour);
        }
        if (ShapeGraphic* padlock = lock.get()) padlock->gameObject()->SetActive(locked);
        if (EmbossedText* text = label.get())
            text->SetColor(locked ? kLocked : highlighted ? Color::white() : Theme::kTitle);
    });
    return tab;
}

// The "locked" message that rises over a locked tab.
void BuildLockedMessage(Transform* slot, int tab) {
    Handle<RectTransform> host = UIFactory::CreateStretched("LockedMessage", slot);
    Handle<Image> pill = UIFactory::CreateImage("Message", host->transform(), Theme::kPill, {300.0f, 84.0f}, 42.0f);
    pill->SetColor({0.16f, 0.08f, 0.03f, 0.88f});
    pill->SetOutline(4.0f, Theme::kPillEdge);
    pill->SetRaycastTarget(false);
    pill->gameObject()->AddComponent<engine::UI::CanvasGroup>();
    Handle<EmbossedText> text = Kit::Label(pill->transform(), "Text", "", 40, Theme::kTitle, {300.0f, 84.0f});
    text->rectTransform()->SetFullStretch();
    GameTemplates::Localise(text, "HomeScreen.Locked");
    Handle<LockedPopUp> popUp = host->gameObject()->AddComponent<LockedPopUp>();
    popUp->SetTab(tab);
    popUp->SetMessage(pill->rectTransform());
    popUp->SetPositions({0.0f, 120.0f}, {0.0f, 220.0f});
}

// One stop of the map: a disc per state, the number in it.
Handle<SagaMapNode> BuildNode(Transform* parent, int index, Vector2 at) {
    Handle<RectTransform> node = UIFactory::CreateRect("Node" + std::to_string(index), parent, {150.0f, 150.0f});
    Pin(node, {0.5f, 0.5f}, at);
    // Within this function the name Look means this struct and hides the Look namespace.
    struct Look {
        Color fill, edge;
        float size;
    };
    // One row per state, in the order of the state numbers. If the count grows without a new row,
    // the missing one gets size 0 and its disc cannot be seen.
    const Look looks[SagaMapNode::kStateCount] = {
        {kActive, kActiveEdge, 150.0f},
        {kLater, kLaterEdge, 112.0f},
        {Theme::kSuperHardTop, Theme::kSuperHardEdge, 150.0f},
        {Theme::kSuperHardTop, Theme::kSuperHardEdge, 112.0f},
        {Theme::kHardTop, Theme::kHardEdge, 150.0f},
        {Theme::kHardTop, Theme::kHardEdge, 112.0f},
        {kLocked, Darker(kLocked, 0.5f), 100.0f}};
    std::vector<Handle<GameObject>> states;
    // The discs are stacked in the same place, and SagaMapNode receives them as a list in which
    // the position is the state.
    for (int s = 0; s < SagaMapNode::kStateCount; ++s) {
        const Look& look = looks[s];
        Handle<Image> disc = UIFactory::CreateImage("State" + std::to_string(s), node->transform(), look.fill,
                                                    {look.size, look.size}, look.size * 0.5f);
        disc->SetGradient(Darker(look.fill, 0.8f));
        // Hard and extra-hard stops wear a thick frame.
        const bool framed = s >= 2 && s <= 5;
        // States 2 to 5 take the coin colour for their frame, so their own edge colour is used
        // just for the number below.
        disc->SetOutline(framed ? 14.0f : 7.0f, framed ? Theme::kCoinTop : look.edge);
        disc->SetShadow(14.0f, {0.0f, 0.0f, 0.0f, 0.35f});
        disc->SetRaycastTarget(false);
        // The text size follows the disc: 150 gives 60, and 112 gives 44 after the cast drops the
        // fraction.
        Handle<EmbossedText> number = Kit::Label(disc->transform(), "Number", "", static_cast<int>(look.size * 0.4f),
                                                 Color::white(), {look.size, look.size}, Darker(look.edge, 0.8f));
        number->rectTransform()->SetFullStretch();
        states.push_back(Handle<GameObject>(disc->gameObject()));
    }
    Handle<SagaMapNode> component = node->gameObject()->AddComponent<SagaMapNode>();
    component->SetStates(std::move(states));
    return component;
}

// The wooden board of the home view: the gift-box bar over the map of the
// coming levels (the furthest at the top, the next one at the bottom).
Handle<RectTransform> BuildMapBoard(Transform* view) {
    // The gift row of 110 and the map of 600 stand one above the other in these 760, which leaves
    // 50 for gaps and margins.
    const Vector2 size{640.0f, 760.0f};
    Handle<Image> board = UIFactory::CreateImage("MapBoard", view, {0.55f, 0.34f, 0.17f, 1.0f}, size, 56.0f);
    board->SetGradient({0.42f, 0.25f, 0.12f, 1.0f});
    board->SetOutline(8.0f, {0.24f, 0.13f, 0.05f, 1.0f});
    board->SetShadow(44.0f, Theme::kPanelShadow);
    board->SetRaycastTarget(false);

    // Gift box: a present and a bar with the count.
    Handle<RectTransform> gift = UIFactory::CreateRect("GiftProgress", board->transform(), {560.0f, 110.0f});
    Pin(gift, {0.5f, 1.0f}, {0.0f, -80.0f});
    Handle<ShapeGraphic> present = Shapes("Present", gift->transform(), {110.0f, 110.0f});
    Pin(present->rectTransform(), {0.0f, 0.5f}, {55.0f, 0.0f});
    present->AddShape(ShapeGraphic::RoundedRect({0.0f, -12.0f}, {84.0f, 64.0f}, 8.0f), Theme::kHardTop,
                      Darker(Theme::kHardTop, 0.8f));
    present->AddShape(ShapeGraphic::RoundedRect({0.0f, 26.0f}, {96.0f, 22.0f}, 6.0f), Darker(Theme::kHardTop, 1.1f), Theme::kHardTop);
    present->AddShape(ShapeGraphic::RoundedRect({0.0f, -2.0f}, {18.0f, 96.0f}, 3.0f), Theme::kCoinTop);
    present->AddShape(ShapeGraphic::Circle({-14.0f, 44.0f}, 14.0f, 16), Theme::kCoinTop);
    present->AddShape(ShapeGraphic::Circle({14.0f, 44.0f}, 14.0f, 16), Theme::kCoinTop);
    Handle<Image> track = UIFactory::CreateImage("Track", gift->transform(), Theme::kPill, {400.0f, 56.0f}, 28.0f);
    Pin(track->rectTransform(), {0.0f, 0.5f}, {330.0f, 0.0f});
    track->SetOutline(4.0f, Theme::kPillEdge);
    track->SetRaycastTarget(false);
    // Smaller than the track by 8 both ways, which leaves a rim of 4 around a centred bar.
    Handle<Image> fill = UIFactory::CreateImage("Fill", track->transform(), kActive, {392.0f, 48.0f}, 24.0f);
    fill->SetGradient(Darker(kActive, 0.8f));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    Handle<EmbossedText> count = Kit::Label(track->transform(), "Count", "", 36, Color::white(), {400.0f, 56.0f});
    count->rectTransform()->SetFullStretch();
    Handle<PrizeProgressWidget> widget = gift->gameObject()->AddComponent<PrizeProgressWidget>();
    widget->SetParts(fill, Handle<Text>(count));
    widget->SetReadsHomeSource(true);
    widget->SetConfigureOnEnable(true);

    // The path and its stops.
    Handle<RectTransform> map = UIFactory::CreateRect("LevelMap", board->transform(), {560.0f, 600.0f});
    Pin(map, {0.5f, 0.0f}, {0.0f, 320.0f});
    std::vector<Vector2> stops;
    for (int i = 0; i < HomeTemplates::kMapNodes; ++i) {
        // Needs at least two nodes, since one would divide zero by zero. With five, say, t runs 0,
        // 0.25, 0.5, 0.75, 1 and the heights 250, 125, 0, -125, -250.
        const float t = static_cast<float>(i) / (HomeTemplates::kMapNodes - 1);
        // Even stops lean left and odd ones right, except for the last, which stands in the
        // middle.
        stops.push_back({(i % 2 == 0 ? -1.0f : 1.0f) * 120.0f * (i == HomeTemplates::kMapNodes - 1 ? 0.0f : 1.0f),
                         250.0f - t * 500.0f});
    }
    Handle<ShapeGraphic> path = Shapes("Path", map->transform(), {560.0f, 600.0f});
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        // Five dots at sixths of the way; the ends are left out because the stops stand there.
        // Between (-120, 250) and (120, 125) the third dot lands on (0, 187.5).
        for (int d = 1; d < 6; ++d) {
            const float t = static_cast<float>(d) / 6.0f;
            const Vector2 p{stops[i].x + (stops[i + 1].x - stops[i].x) * t, stops[i].y + (stops[i + 1].y - stops[i].y) * t};
            path->AddShape(ShapeGraphic::Circle(p, 9.0f, 12), {1.0f, 0.92f, 0.74f, 0.55f});
        }
    }
    // Made after the path, so that the discs come later in the sibling order.
    Handle<RectTransform> nodes = UIFactory::CreateStretched("Nodes", map->transform());
    for (int i = 0; i < HomeTemplates::kMapNodes; ++i) BuildNode(nodes->transform(), i, stops[static_cast<size_t>(i)]);
    Handle<SagaMapWidget> widgetMap = map->gameObject()->AddComponent<SagaMapWidget>();
    widgetMap->SetPipsParent(Handle<GameObject>(nodes->gameObject()));
    return board->rectTransform();
}

}  // namespace

Handle<GameObject> HomeTemplates::BuildHomeScreen() {
    Handle<GameObject> root = HudTemplates::BuildStartScreen();
    if (!root) return root;
    Transform* rootTransform = root->transform();
    Transform* content = rootTransform->Find("Content");
    if (!content) return root;

    // The map board takes the preview board's place in the home view's layout.
    Handle<RectTransform> mapBoard = BuildMapBoard(content);
    if (Handle<StartScreenLayout> layout = content->gameObject()->GetComponent<StartScreenLayout>()) {
        StartScreenLayout::Parts parts = layout->GetParts();
        // The old board goes, and the parts are written back with the new one so the layout does
        // not keep a handle to a destroyed object.
        if (parts.board) engine::Object::Destroy(parts.board->gameObject());
        parts.board = mapBoard;
        layout->SetParts(parts);
    }

    // The row of pages over the toolbar.
    Handle<RectTransform> pages = UIFactory::CreateStretched("Pages", rootTransform);
    // Keeps the pages clear of the toolbar, which takes this height at the bottom.
    pages->SetOffsetMin({0.0f, kToolbarHeight});
    Handle<RectTransform> shop = ShopTemplates::BuildShopPage(pages->transform());
    // The start screen's content is moved, not copied, so its components and the pointer to it
    // stay in use below.
    content->SetParent(pages->transform(), false);
    Handle<RectTransform> home = content->gameObject()->GetComponent<RectTransform>();
    Handle<RectTransform> rooms = BrushvaleTemplates::BuildRoomsPage(pages->transform());
    Handle<SubScreenManager> slider = pages->gameObject()->AddComponent<SubScreenManager>();
    // The position in this list is the tab index, and the start index must agree with the
    // toolbar's default further down.
    slider->SetSubScreens({shop, home, rooms});
    slider->SetSelectedIndex(kHomeTab);

    // The toolbar along the bottom.
    Handle<Image> bar = UIFactory::CreateImage("Toolbar", rootTransform, Theme::kWoodBottom, {0.0f, kToolbarHeight}, 0.0f);
    bar->SetGradient(Theme::kWoodDeep);
    bar->SetOutline(6.0f, Theme::kWoodSeam);
    Handle<RectTransform> barRect = bar->rectTransform();
    // Anchored to the bottom edge over the full width with the pivot at the bottom, so the bar
    // grows upward from the screen's edge.
    barRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    barRect->SetPivot({0.5f, 0.0f});
    barRect->SetSizeDelta({0.0f, kToolbarHeight});
    barRect->SetAnchoredPosition({0.0f, 0.0f});

    // Made before the tabs, so it comes ahead of them in the sibling order. The height leaves 12
    // above and below when centred.
    Handle<Image> selection =
        UIFactory::CreateImage("Selection", bar->transform(), {1.0f, 0.9f, 0.7f, 0.16f}, {360.0f, kToolbarHeight - 24.0f}, 36.0f);
    selection->SetOutline(5.0f, {1.0f, 0.86f, 0.32f, 0.8f});
    selection->SetRaycastTarget(false);
    Handle<RectTransform> selectionRect = selection->rectTransform();
    selectionRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    selectionRect->SetPivot({0.0f, 0.5f});
    Handle<SelectionRect> mover = selection->gameObject()->AddComponent<SelectionRect>();
    // Must match the number of tabs built below.
    mover->SetTabCount(3);

    const char* keys[3] = {"HomeScreen.TabShop", "HomeScreen.TabHome", "HomeScreen.TabRooms"};
    std::vector<Handle<TabToolbarButton>> tabs;
    for (int i = 0; i < 3; ++i) tabs.push_back(BuildTab(bar->transform(), i, 3, keys[i]));
    // The rooms wait for their level.
    tabs[kRoomsTab]->gameObject()->AddComponent<BrushvaleTabToolbarButton>();
    BuildLockedMessage(tabs[kRoomsTab]->transform(), kRoomsTab);
    Handle<TabToolbar> toolbar = bar->gameObject()->AddComponent<TabToolbar>();
    toolbar->SetButtons(tabs);
    toolbar->SetDefaultSelected(kHomeTab);
    rootTransform->gameObject()->AddComponent<TabSwipeDetector>();

    // The home view's analytics: tab changes, the play button and the taps.
    Handle<HomeScreenAnalytics> analytics = root->AddComponent<HomeScreenAnalytics>();
    analytics->SetTabNames({"shop", "home", "brushvale"});
    HomeScreenAnalytics::Toolbar readers;
    // Read through the toolbar when asked, so the answer is current; -1 stands for a toolbar that
    // is gone.
    readers.selectedTabIndex = [toolbar] { return toolbar ? toolbar->SelectedTabIndex() : -1; };
    readers.lastSelectedTabIndex = [toolbar] { return toolbar ? toolbar->LastSelectedTabIndex() : -1; };
    analytics->SetToolbar(readers);
    // Goes on the same object as the analytics, because it looks for them with GetComponent on
    // itself.
    root->AddComponent<HomeScreenWiring>();
    // Searched from content, which now hangs under Pages rather than directly under the root.
    if (Transform* play = content->Find("PlayButton")) {
        if (Handle<Button> button = play->gameObject()->GetComponent<Button>())
            button->onClick().AddListener([analytics] {
                if (HomeScreenAnalytics* sender = analytics.get()) sender->OnStartGamePressed();
            });
    }
    return root;
}

// Takes the start screen's path, so a request for that prefab builds this whole screen.
void HomeTemplates::RegisterAll() { engine::Templates::Register(StartScreen::PREFAB_PATH, &HomeTemplates::BuildHomeScreen); }

/*
 * Assembles the booster views as trees of UI objects. RegisterAll hooks the builders up to
 * template paths; building the game screen then runs AddBoosterBar, which reads the definitions
 * from BoostersConfig and calls BuildBoosterButton for each one. A builder creates its visuals
 * first, gathers handles to the parts that change later in a Parts struct, and passes that to the
 * component that drives the view (UIBoosterWidget, BoosterInfoWigdet or PopUpBuyBoosters). Empty
 * or "0" texts are therefore starting values for those components. Click listeners capture handles
 * and test them on each click, so they never rely on a raw pointer kept from build time.
 */
#include <string>

#include "gameplay/boosters/BoosterTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/boosters/BoosterBarController.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoosterIcon.h"
#include "gameplay/boosters/BoosterInfoWigdet.h"
#include "gameplay/boosters/BoosterLooks.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/PopUpBuyBoosters.h"
#include "gameplay/boosters/UIBoosterWidget.h"
#include "gameplay/hud/GameScreen.h"
#include "gameplay/hud/HudTemplates.h"
#include "presentation/animation/AnimatorHelper.h"
#include "presentation/look/Kit.h"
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
using Look::ButtonStyle;
using Look::EmbossedText;
using Look::GameTemplates;
using Look::Kit;
using Look::ShapeGraphic;
using Look::Theme;
using Look::Pin;
using Look::Place;

namespace {

// Diameter of a button's disc. Icon, shine, badge offset and bar spacing are derived from it, but
// the uses badge (84) and the pills (190 wide) have fixed sizes and need adjusting by hand when
// this changes.
constexpr float kButton = 210.0f;
constexpr float kBarHeight = 330.0f;

// The size goes both to the rect and to SetIcon, so the drawn picture and its layout box agree.
Handle<BoosterIcon> Icon(Transform* parent, const std::string& name, float size) {
    Handle<RectTransform> rect = UIFactory::CreateRect("Icon", parent, {size, size});
    Handle<BoosterIcon> icon = rect->gameObject()->AddComponent<BoosterIcon>();
    icon->SetIcon(name, size);
    return icon;
}

// A round glossy disc, the face of a booster button.
Handle<Image> Disc(Transform* parent, const std::string& name, Look::ButtonColours c, float diameter) {
    // The last argument is the corner radius: half the side length turns the square into a circle,
    // 105 for a 210 disc.
    Handle<Image> body = UIFactory::CreateImage(name, parent, c.top, {diameter, diameter}, diameter * 0.5f);
    body->SetGradient(c.bottom);
    body->SetOutline(9.0f, c.edge);
    body->SetShadow(18.0f, {0.1f, 0.05f, 0.0f, 0.5f});
    return body;
}

// A small padlock drawn into a shape graphic.
void DrawPadlock(ShapeGraphic& shapes, Vector2 centre, float size, Color body, Color shackle) {
    // The half ring from 0 to 180 degrees is the upper half. With size 90 it is centred 10.8 above
    // the middle, and the body below it is centred at -16.2 with a height of 50.4, so its top edge
    // is at 9, right under the ends of the shackle.
    shapes.AddArc({centre.x, centre.y + size * 0.12f}, size * 0.26f, size * 0.1f, 0.0f, 180.0f, shackle);
    shapes.AddShape(ShapeGraphic::RoundedRect({centre.x, centre.y - size * 0.18f}, {size * 0.72f, size * 0.56f},
                                              size * 0.1f),
                    body, Color(body.r * 0.8f, body.g * 0.8f, body.b * 0.8f, 1.0f));
    // The keyhole, drawn after the body so that it shows on top, in the shackle's colour.
    shapes.AddShape(ShapeGraphic::Circle({centre.x, centre.y - size * 0.14f}, size * 0.07f, 12), shackle);
}

}  // namespace

// Builds the usable and the locked look as two stretched groups under one root and gives both to
// the widget, so changing state means toggling groups and not rebuilding. The caller gets the root
// and still has to position it.
Handle<GameObject> BoosterTemplates::BuildBoosterButton(Transform* parent, const std::string& clientId) {
    BoosterData* data = BoostersConfig::Get().Find(clientId);
    // An id without a definition still gives a complete button, with the axe picture.
    const std::string icon = data ? data->Icon() : "axe";
    Handle<RectTransform> root = UIFactory::CreateRect("Booster-" + clientId, parent, {kButton + 40.0f, kButton + 60.0f});
    Transform* r = root->transform();
    UIBoosterWidget::Parts parts;

    // Usable: the booster on a blue disc, its uses in a green badge, its price under it.
    Handle<RectTransform> unlocked = UIFactory::CreateStretched("Unlocked", r);
    Handle<Image> face = Disc(unlocked->transform(), "Button", Look::ColoursOf(ButtonStyle::Blue), kButton);
    Place(face, {0.0f, 20.0f});
    // The button sits on the disc itself, not on the larger 250 x 270 root, so the disc is what
    // reacts to a press.
    Handle<Button> button = face->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(face);
    Handle<Image> shine = UIFactory::CreateImage("Shine", face->transform(), Color(1.0f, 1.0f, 1.0f, 0.22f),
                                                 {kButton * 0.7f, kButton * 0.3f}, kButton * 0.15f);
    shine->SetRaycastTarget(false);
    Place(shine, {0.0f, kButton * 0.26f});
    Handle<BoosterIcon> art = Icon(face->transform(), icon, kButton * 0.72f);
    art->SetRaycastTarget(false);

    const Look::ButtonColours green = Look::ColoursOf(ButtonStyle::Green);
    Handle<Image> uses = UIFactory::CreateImage("Uses", unlocked->transform(), green.top, {84.0f, 84.0f}, 42.0f);
    uses->SetGradient(green.bottom);
    uses->SetOutline(6.0f, green.edge);
    uses->SetShadow(10.0f, {0.0f, 0.0f, 0.0f, 0.4f});
    uses->SetRaycastTarget(false);
    // Both offsets from the disc's centre are 0.36 * 210 = 75.6 (the extra 20 is the disc's own
    // lift). That is about 107 along the diagonal against a radius of 105, so the badge is centred
    // on the disc's upper right rim.
    Place(uses, {kButton * 0.36f, kButton * 0.36f + 20.0f});
    Handle<EmbossedText> usesText =
        Kit::Label(uses->transform(), "UsesText", "0", 48, Color::white(), {84.0f, 84.0f}, {0.05f, 0.25f, 0.0f, 0.7f});
    usesText->rectTransform()->SetFullStretch();

    Handle<Image> cost = UIFactory::CreateImage("Cost", unlocked->transform(), Theme::kPill, {190.0f, 70.0f}, 35.0f);
    cost->SetOutline(4.0f, Theme::kPillEdge);
    // The pill is a sibling of the disc and overlaps it; kept out of raycasts, it does not take
    // presses meant for the disc.
    cost->SetRaycastTarget(false);
    // -105 + 5 = -100, so the 70 high pill runs from -135 to -65. The disc, lifted by 20, ends at
    // -85, which gives an overlap of 20, and the pill's lower edge meets the root's.
    Place(cost, {0.0f, -kButton * 0.5f + 5.0f});
    Handle<Image> coin = Kit::Coin(cost->transform(), 54.0f);
    Place(coin, {-60.0f, 0.0f});
    Handle<EmbossedText> costText = Kit::Label(cost->transform(), "CostText", "0", 42, Theme::kCoinTop,
                                               {120.0f, 70.0f}, {0.1f, 0.05f, 0.0f, 0.8f});
    Place(costText, {24.0f, 0.0f});

    // Locked: a grey disc with a padlock and the level that opens it.
    Handle<RectTransform> locked = UIFactory::CreateStretched("Locked", r);
    const Look::ButtonColours grey{{0.70f, 0.68f, 0.66f, 1.0f}, {0.52f, 0.50f, 0.49f, 1.0f}, {0.33f, 0.31f, 0.30f, 1.0f}};
    Handle<Image> lockedFace = Disc(locked->transform(), "LockedButton", grey, kButton);
    Place(lockedFace, {0.0f, 20.0f});
    Handle<Button> lockedButton = lockedFace->gameObject()->AddComponent<Button>();
    lockedButton->SetTargetGraphic(lockedFace);
    Handle<BoosterIcon> faded = Icon(lockedFace->transform(), icon, kButton * 0.62f);
    // Grey at 55% opacity, so the booster can still be recognised behind the padlock.
    faded->SetColor(Color(0.45f, 0.45f, 0.45f, 0.55f));
    Handle<RectTransform> lockRect = UIFactory::CreateRect("Padlock", lockedFace->transform(), {90.0f, 90.0f});
    Place(Handle<ShapeGraphic>(lockRect->gameObject()->AddComponent<ShapeGraphic>()), {0.0f, 0.0f});
    Handle<ShapeGraphic> padlock = lockRect->gameObject()->GetComponent<ShapeGraphic>();
    // The shape is drawn around the origin of its own rect; moving the padlock to the lower right
    // of the disc is left to the Place call that follows, so the two offsets do not add up.
    DrawPadlock(*padlock, {0.0f, 0.0f}, 90.0f, Theme::kCoinTop, Theme::kCoinEdge);
    Place(padlock, {kButton * 0.3f, -kButton * 0.28f});
    Handle<Image> levelPill = UIFactory::CreateImage("LevelPill", locked->transform(), Theme::kPill, {190.0f, 64.0f}, 32.0f);
    levelPill->SetRaycastTarget(false);
    Place(levelPill, {0.0f, -kButton * 0.5f + 5.0f});
    Handle<EmbossedText> levelText = Kit::Label(levelPill->transform(), "LevelText", "", 36, Theme::kTitle,
                                                {190.0f, 64.0f}, {0.1f, 0.05f, 0.0f, 0.8f});
    levelText->rectTransform()->SetFullStretch();
    // A new button shows its usable look until the locked group is switched on.
    locked->gameObject()->SetActive(false);

    // The parts are plain GameObject and Text handles, so the widget does not depend on the
    // concrete classes used here. The press target is the disc, not the root, so it leaves out the
    // badge and the price pill.
    parts.cost = Handle<GameObject>(cost->gameObject());
    parts.costText = Handle<Text>(costText);
    parts.uses = Handle<GameObject>(uses->gameObject());
    parts.usesText = Handle<Text>(usesText);
    parts.locked = Handle<GameObject>(locked->gameObject());
    parts.unlocked = Handle<GameObject>(unlocked->gameObject());
    parts.lockedText = Handle<Text>(levelText);
    parts.pressTarget = Handle<GameObject>(face->gameObject());
    Handle<UIBoosterWidget> widget = root->gameObject()->AddComponent<UIBoosterWidget>();
    widget->SetBoosterId(clientId);
    widget->SetParts(parts);
    // The handle is resolved on each press; if it yields null the press does nothing.
    button->onClick().AddListener([widget] {
        if (UIBoosterWidget* w = widget.get()) w->OnBoosterPressed();
    });
    return Handle<GameObject>(root->gameObject());
}

// Builds from back to front: shelf, buttons, info panel. The number of buttons follows the config
// at the moment of the call, so definitions loaded afterwards do not change a bar that is already
// built.
Handle<GameObject> BoosterTemplates::AddBoosterBar(Transform* parent) {
    Handle<RectTransform> bar = UIFactory::CreateRect("BoosterBar", parent, {0.0f, kBarHeight});
    // Anchored across the parent's full bottom edge; with a size delta of 0 in x the width equals
    // the parent's, whatever the screen size.
    bar->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bar->SetPivot({0.5f, 0.0f});
    bar->SetSizeDelta({0.0f, kBarHeight});
    bar->SetAnchoredPosition({0.0f, 0.0f});

    // A wooden shelf the buttons stand on.
    Handle<Image> shelf = UIFactory::CreateImage("Shelf", bar->transform(), Theme::kWoodTop, {0.0f, 150.0f}, 0.0f);
    shelf->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    shelf->rectTransform()->SetPivot({0.5f, 0.0f});
    shelf->rectTransform()->SetSizeDelta({0.0f, 150.0f});
    // 40 of the shelf's 150 units hang below the bar, so its top edge is at 110, behind the lower
    // part of the buttons.
    shelf->rectTransform()->SetAnchoredPosition({0.0f, -40.0f});
    shelf->SetGradient(Theme::kWoodBottom);
    shelf->SetShadow(26.0f, {0.05f, 0.02f, 0.0f, 0.45f});
    shelf->SetRaycastTarget(false);
    Handle<Image> seam = UIFactory::CreateImage("Edge", shelf->transform(), Theme::kPanelEdge, {0.0f, 10.0f}, 0.0f);
    // The seam is attached to the shelf's top edge and stretches with it; its pivot at the top
    // keeps the 10 units inside the shelf.
    seam->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    seam->rectTransform()->SetPivot({0.5f, 1.0f});
    seam->rectTransform()->SetSizeDelta({0.0f, 10.0f});
    seam->SetRaycastTarget(false);

    const auto& datas = BoostersConfig::Get().BoosterDatas();
    const float gap = kButton + 110.0f;
    // Centres the row: two boosters with a gap of 320 start at -160 and put the second at 160, and
    // a single one is at 0. The size is unsigned, so subtracting 1 from an empty list would wrap
    // to a huge number; the check prevents that.
    const float first = -gap * 0.5f * static_cast<float>(datas.size() > 0 ? datas.size() - 1 : 0);
    for (size_t i = 0; i < datas.size(); ++i) {
        // A null entry is skipped but its index still counts, so its place in the row stays empty.
        if (!datas[i]) continue;
        Handle<GameObject> button = BuildBoosterButton(bar->transform(), datas[i]->ClientId());
        // Measured from the bar's bottom centre: y is 105 + 40 = 145, which puts the 270 high root
        // between 10 and 280.
        Pin(button->GetComponent<RectTransform>(), {0.5f, 0.0f},
            {first + gap * static_cast<float>(i), kButton * 0.5f + 40.0f});
    }

    // The info panel over the bar while a booster is armed.
    // Its animation moves the panel about its holder's place over the buttons; it reaches down
    // over their price and level pills, which would otherwise peek out below it.
    Handle<RectTransform> holder = UIFactory::CreateRect("BoosterInfoHolder", bar->transform(), {940.0f, 316.0f});
    // The 316 high holder centred at 160 spans 2 to 318 and so covers the buttons' 10 to 280. Keep
    // this in step with the button height and the pin above.
    Pin(holder, {0.5f, 0.0f}, {0.0f, 160.0f});
    Handle<Image> info = Kit::Panel(holder->transform(), {940.0f, 316.0f}, "BoosterInfo");
    Handle<Image> badge = UIFactory::CreateImage("IconBadge", info->transform(), Look::ColoursOf(ButtonStyle::Blue).top,
                                                 {190.0f, 190.0f}, 95.0f);
    badge->SetGradient(Look::ColoursOf(ButtonStyle::Blue).bottom);
    badge->SetOutline(8.0f, Look::ColoursOf(ButtonStyle::Blue).edge);
    badge->SetRaycastTarget(false);
    Place(badge, {-330.0f, 0.0f});
    Handle<BoosterIcon> infoIcon = Icon(badge->transform(), "axe", 140.0f);
    Handle<EmbossedText> title = Kit::Label(info->transform(), "Title", "", 56, Theme::kRibbonBottom, {600.0f, 80.0f},
                                            {1.0f, 1.0f, 1.0f, 0.6f});
    title->SetAlignment(engine::UI::TextAnchor::MiddleLeft);
    // The 600 wide text box centred at 90 begins at -210, just right of the badge, which ends at
    // -330 + 95 = -235. The description uses the same x, so both left aligned texts start on one
    // line.
    Place(title, {90.0f, 70.0f});
    Handle<Text> description = Kit::BodyText(info->transform(), "Description", "", {600.0f, 140.0f}, 38);
    description->SetAlignment(engine::UI::TextAnchor::UpperLeft);
    Place(description, {90.0f, -40.0f});
    Handle<Button> close = Kit::CloseButton(info->transform(), 100.0f);
    Pin(close->rectTransform(), {1.0f, 1.0f}, {-20.0f, -20.0f});
    Handle<engine::Animator> animator =
        info->gameObject()->AddComponent<engine::Animator>(std::string(BoosterInfoWigdet::ANIMATOR_PATH));
    Handle<AnimatorHelper> helper = info->gameObject()->AddComponent<AnimatorHelper>();
    // The wiring goes in a chain: the helper needs the animator and its state names, and the panel
    // then receives the finished helper among its parts.
    helper->SetAnimator(animator);
    helper->SetStates({"Idle", BoosterInfoWigdet::ANIM_ANIM_ENABLE, BoosterInfoWigdet::ANIM_ANIM_DISABLE});
    Handle<BoosterInfoWigdet> panel = info->gameObject()->AddComponent<BoosterInfoWigdet>();
    panel->SetParts({infoIcon, Handle<Text>(title), description, helper});
    close->onClick().AddListener([panel] {
        if (BoosterInfoWigdet* p = panel.get()) p->OnPressedClose();
    });
    // Hidden only after its parts and close listener are set, so the panel is ready the first time
    // it is activated.
    info->gameObject()->SetActive(false);

    // The controller lives on the bar, not on the info panel, so it stays active while the panel
    // is hidden.
    Handle<BoosterBarController> controller = bar->gameObject()->AddComponent<BoosterBarController>();
    controller->SetInfoWidget(panel);
    return Handle<GameObject>(bar->gameObject());
}

// Builds the offer and, on top of it, a hidden note for too few coins. The purchase and close
// buttons get no listener here; they go to PopUpBuyBoosters with the parts, and only the note's
// own button is wired in place.
Handle<GameObject> BoosterTemplates::BuildBuyBoostersPopUp() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("PopUpBuyBoosters", {880.0f, 1020.0f});
    Transform* panel = shell.panel->transform();
    PopUpBuyBoosters::Parts parts;
    Handle<EmbossedText> title = Kit::Ribbon(panel, "");
    Handle<Button> close = Kit::CloseButton(panel);
    Pin(close->rectTransform(), {1.0f, 1.0f}, {-30.0f, -30.0f});

    // Three of the booster fanned out on a glowing badge.
    const Look::ButtonColours blue = Look::ColoursOf(ButtonStyle::Blue);
    Handle<Image> badge = UIFactory::CreateImage("Badge", panel, blue.top, {300.0f, 300.0f}, 150.0f);
    badge->SetGradient(blue.bottom);
    badge->SetOutline(10.0f, blue.edge);
    badge->SetShadow(24.0f, {0.1f, 0.05f, 0.0f, 0.4f});
    badge->SetRaycastTarget(false);
    Place(badge, {0.0f, 190.0f});
    Handle<BoosterIcon> icon = Icon(badge->transform(), "axe", 230.0f);
    Handle<Image> countPill =
        UIFactory::CreateImage("CountPill", badge->transform(), Theme::kCoinTop, {130.0f, 80.0f}, 40.0f);
    countPill->SetGradient(Theme::kCoinBottom);
    countPill->SetOutline(6.0f, Theme::kCoinEdge);
    countPill->SetRaycastTarget(false);
    // About 156 from the badge's centre along the diagonal, against a radius of 150: the count
    // sits on the lower right rim.
    Place(countPill, {110.0f, -110.0f});
    Handle<EmbossedText> count = Kit::Label(countPill->transform(), "Count", "x3", 50, Color::white(), {130.0f, 80.0f},
                                            {0.45f, 0.25f, 0.0f, 0.8f});
    count->rectTransform()->SetFullStretch();

    Handle<Text> body = Kit::BodyText(panel, "Body", "", {720.0f, 90.0f}, 50);
    Place(body, {0.0f, -40.0f});

    Handle<Button> buy = Kit::GlossyButton(panel, "PurchaseButton", "", ButtonStyle::Green, {560.0f, 170.0f});
    Place(buy, {0.0f, -250.0f});
    // Looked up before the price label is added, so the search finds the button's built-in label.
    // Done later, it could find and hide the price instead.
    Handle<Text> buyLabel = buy->GetComponentInChildren<Text>();
    if (buyLabel) buyLabel->gameObject()->SetActive(false);
    Handle<Image> coin = Kit::Coin(buy->transform(), 90.0f);
    Place(coin, {-90.0f, 6.0f});
    coin->SetRaycastTarget(false);
    Handle<EmbossedText> price = Kit::Label(buy->transform(), "Price", "0", 76, Color::white(), {260.0f, 120.0f},
                                            {0.05f, 0.3f, 0.0f, 0.7f});
    Place(price, {60.0f, 6.0f});

    // Too few coins: a note over the offer.
    Handle<Image> shop = UIFactory::CreateImage("Shop", panel, Theme::kCream, {780.0f, 420.0f}, 44.0f);
    shop->SetGradient(Theme::kCreamBottom);
    shop->SetOutline(10.0f, Theme::kPanelEdge);
    shop->SetShadow(40.0f, Theme::kPanelShadow);
    // The note spans -320 to 100 in height, which hides the body text and most of the purchase
    // button while it is shown.
    Place(shop, {0.0f, -110.0f});
    Handle<EmbossedText> shopTitle = Kit::Label(shop->transform(), "Title", "", 58, Theme::kRibbonBottom,
                                                {720.0f, 90.0f}, {1.0f, 1.0f, 1.0f, 0.6f});
    Place(shopTitle, {0.0f, 120.0f});
    // The note's title and body are bound to text keys here, so they are not among the parts given
    // to the pop-up.
    GameTemplates::Localise(shopTitle, "Boosters.NotEnoughCoins");
    Handle<Text> shopBody = Kit::BodyText(shop->transform(), "Body", "", {660.0f, 150.0f});
    Place(shopBody, {0.0f, 0.0f});
    GameTemplates::Localise(shopBody, "Boosters.NotEnoughCoinsBody");
    Handle<Button> okay = Kit::GlossyButton(shop->transform(), "Okay", "OK", ButtonStyle::Orange, {380.0f, 130.0f});
    Place(okay, {0.0f, -130.0f});
    Handle<GameObject> shopObject(shop->gameObject());
    // Closes only the note; the offer under it stays open.
    okay->onClick().AddListener([shopObject] {
        if (GameObject* go = shopObject.get()) go->SetActive(false);
    });
    shop->gameObject()->SetActive(false);

    parts.boosterIcon = icon;
    parts.boosterText = Handle<Text>(count);
    parts.titleText = Handle<Text>(title);
    parts.bodyText = body;
    parts.purchaseButton = buy;
    parts.priceText = Handle<Text>(price);
    parts.shop = shopObject;
    parts.closeButton = close;
    Handle<PopUpBuyBoosters> popUp = shell.root->AddComponent<PopUpBuyBoosters>();
    popUp->SetParts(parts);
    return shell.root;
}

// Registers builders by path. The game screen's entry calls HudTemplates directly instead of
// asking for the template by path, since that path now leads back to this very function.
void BoosterTemplates::RegisterAll() {
    BoosterLooks::Register();
    engine::Templates::Register(PopUpBuyBoosters::PREFAB_PATH, &BoosterTemplates::BuildBuyBoostersPopUp);
    // The game screen with the bar along its bottom.
    engine::Templates::Register(GameScreen::PREFAB_PATH, [] {
        Handle<GameObject> screen = HudTemplates::BuildGameScreen();
        // When the screen could not be built, the empty handle is passed on and no bar is added.
        if (!screen) return screen;
        Transform* content = screen->transform()->Find("Content");
        // Without a "Content" child the bar is attached to the screen's root, so it is still
        // created.
        AddBoosterBar(content ? content : screen->transform());
        return screen;
    });
}

/*
 * Builds the level flow's screens and pop-ups in code and registers each builder under its prefab
 * path. A builder makes the root, lays out the pieces from back to front, adds the component that
 * drives the view and hands it the parts it will change, then binds the buttons to that
 * component's methods. Fixed captions get their text from localisation keys, while level numbers
 * and counts are left to the components. The helpers at the top draw the shared pieces, such as
 * badges, pills, tags and icons.
 */
#include "gameplay/hud/HudTemplates.h"

#include <string>
#include <utility>
#include <vector>

#include "core/survey/SurveyButton.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/hud/GameOverScreen.h"
#include "gameplay/hud/GameScreen.h"
#include "gameplay/hud/MovesRemainingWidget.h"
#include "gameplay/hud/PopUpGameOver.h"
#include "gameplay/hud/PopUpLevelComplete.h"
#include "gameplay/hud/ScreenAnimator.h"
#include "gameplay/hud/SettingsExitButton.h"
#include "gameplay/hud/StartScreen.h"
#include "gameplay/hud/StartScreenLayout.h"
#include "presentation/animation/AnimatorHelper.h"
#include "presentation/look/Kit.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/widgets/CoinWidget.h"
#include "presentation/widgets/SettingsButton.h"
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
using engine::UI::TextAnchor;
using engine::UI::UIFactory;
using Look::ButtonStyle;
using Look::EmbossedText;
using Look::GameTemplates;
using Look::Kit;
using Look::ShapeGraphic;
using Look::Theme;
using Look::OnClick;
using Look::Pin;
using Look::Place;

namespace {

constexpr const char* kTopBarAnimator = "Animators/GameTopBar";
constexpr const char* kPanelAnimator = "Animators/HudPanel";
// The same text as GameOverScreen::PREFAB_PATH. The screen is registered under this copy, so the
// two must stay equal or a lookup by the class's path finds nothing.
constexpr const char* kScreenGameOver = "Prefabs/Screens/Screen-GameOver";


// Finds the first Text under the button, and gives an empty handle for an empty button or one
// without text. Callers that style the label test the result first.
Handle<Text> LabelOf(const Handle<Button>& button) { return button ? button->GetComponentInChildren<Text>() : Handle<Text>(); }

// Makes an empty drawing surface of the given size. Callers add shapes from back to front, since a
// later shape covers an earlier one.
Handle<ShapeGraphic> Shapes(const std::string& name, Transform* parent, Vector2 size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    return rect->gameObject()->AddComponent<ShapeGraphic>();
}

// The survey's way in, under the settings cog: a clipboard on a blue button,
// shown only while the survey may be shown.
void SurveyOpener(Transform* view) {
    Handle<Button> button = Kit::GlossyButton(view, "SurveyButton", "", ButtonStyle::Blue, {130.0f, 130.0f});
    // Shares the settings cog's x of 120 so the two stand in one column. Measured between centres
    // they are 180 apart, and the half sizes of 75 and 65 leave a gap of 40.
    Pin(button->rectTransform(), {0.0f, 1.0f}, {120.0f, -290.0f});
    Handle<ShapeGraphic> clipboard = Shapes("Clipboard", button->transform(), {100.0f, 100.0f});
    clipboard->AddShape(ShapeGraphic::RoundedRect({0.0f, -4.0f}, {60.0f, 76.0f}, 8.0f), Color::white(),
                        {0.90f, 0.92f, 0.96f, 1.0f});
    // The clip straddles the sheet's top edge: the sheet reaches from -42 to 34, the clip from 27
    // to 41.
    clipboard->AddShape(ShapeGraphic::RoundedRect({0.0f, 34.0f}, {30.0f, 14.0f}, 5.0f), {0.25f, 0.35f, 0.55f, 1.0f});
    // Three lines of writing at heights 12, -6 and -24, all inside the sheet.
    for (int line = 0; line < 3; ++line)
        clipboard->AddShape(ShapeGraphic::RoundedRect({4.0f, 12.0f - 18.0f * line}, {34.0f, 6.0f}, 3.0f),
                            {0.40f, 0.52f, 0.75f, 1.0f});
    Handle<VLGameCore::Survey::SurveyButton> survey =
        button->gameObject()->AddComponent<VLGameCore::Survey::SurveyButton>();
    OnClick(button, survey, &VLGameCore::Survey::SurveyButton::OnPressed);
}

// A round badge with a gradient and an edge, for the top of a message.
Handle<Image> Badge(Transform* parent, Color top, Color bottom, Color edge, float diameter) {
    // A corner radius of half the diameter turns the square image into a disc: 210 across gets a
    // radius of 105.
    Handle<Image> badge = UIFactory::CreateImage("Badge", parent, top, {diameter, diameter}, diameter * 0.5f);
    badge->SetGradient(bottom);
    badge->SetOutline(10.0f, edge);
    badge->SetShadow(20.0f, {0.1f, 0.05f, 0.0f, 0.4f});
    // The badge is decoration, so it must not catch touches meant for what lies around or under
    // it.
    badge->SetRaycastTarget(false);
    return badge;
}

// A dark pill on the wood with a light title in it.
Handle<EmbossedText> Pill(Transform* parent, const std::string& name, Vector2 size, int font, Handle<Image>& pill) {
    // Gives back two handles: the pill through the reference, for the caller to place, and the
    // text as the result, for the caller to hand to the component that fills it in. Half the
    // height as corner radius makes the ends fully round.
    pill = UIFactory::CreateImage(name, parent, Theme::kPill, size, size.y * 0.5f);
    pill->SetOutline(4.0f, Theme::kPillEdge);
    pill->SetRaycastTarget(false);
    Handle<EmbossedText> text = Kit::Label(pill->transform(), "Text", "", font, Theme::kTitle, size,
                                           {0.1f, 0.05f, 0.0f, 0.7f});
    // The text follows the pill's real size from here on, not the fixed size it was created with.
    text->rectTransform()->SetFullStretch();
    return text;
}

// A small tag ("Hard") in the level's colour.
Handle<Image> Tag(Transform* parent, const std::string& name, const std::string& key, Color top, Color edge,
                  Vector2 size) {
    Handle<Image> tag = UIFactory::CreateImage(name, parent, top, size, size.y * 0.5f);
    // The lower colour is the top one at 82 percent brightness, so a tag needs just one fill
    // colour from its caller. Alpha is fixed at 1 whatever the caller's colour has.
    tag->SetGradient(Color(top.r * 0.82f, top.g * 0.82f, top.b * 0.82f, 1.0f));
    tag->SetOutline(5.0f, edge);
    tag->SetShadow(10.0f, {0.0f, 0.0f, 0.0f, 0.35f});
    tag->SetRaycastTarget(false);
    // The font size follows the tag's height and is cut to a whole number: a height of 76 gives
    // 39, a height of 64 gives 33.
    Handle<EmbossedText> text = Kit::Label(tag->transform(), "Text", "", static_cast<int>(size.y * 0.52f),
                                           Color::white(), size, Color(edge.r, edge.g, edge.b, 0.85f));
    text->rectTransform()->SetFullStretch();
    GameTemplates::Localise(text, key);
    return tag;
}

// A play triangle (the rewarded video) inside a white disc.
void DrawVideoMark(ShapeGraphic& shapes, Vector2 centre, float radius, Color tint) {
    shapes.AddShape(ShapeGraphic::Circle(centre, radius, 32), Color::white(), {0.9f, 0.93f, 1.0f, 1.0f});
    // The triangle is sized from half the disc's radius. For a radius of 50 its corners lie at
    // (-15, -25), (25, 0) and (-15, 25) from the centre; the back edge is closer to the centre
    // than the tip, which keeps the mark looking centred.
    const float r = radius * 0.5f;
    shapes.AddShape({{centre.x - r * 0.6f, centre.y - r}, {centre.x + r, centre.y}, {centre.x - r * 0.6f, centre.y + r}},
                    tint);
}

// A little house (the way home).
void DrawHouse(ShapeGraphic& shapes, Vector2 centre, float size, Color colour) {
    // The roof is a triangle as wide as the given size. For 80 it runs from -40 to 40, with its
    // base at 1.6 and its peak at 40 above the centre.
    const float h = size * 0.5f;
    shapes.AddShape({{centre.x - h, centre.y + size * 0.02f},
                     {centre.x, centre.y + h},
                     {centre.x + h, centre.y + size * 0.02f}},
                    colour);
    // The walls end a little above the roof's base, so no gap shows between the two: for size 80
    // they reach 2.4 and the roof begins at 1.6. They are 72 percent as wide as the roof, which
    // leaves eaves of 11.2 on each side.
    shapes.AddShape(ShapeGraphic::RoundedRect({centre.x, centre.y - size * 0.22f}, {size * 0.72f, size * 0.5f},
                                              size * 0.06f),
                    colour);
}

// The panel's own animator, whose "Out" drops the window off the screen.
Handle<engine::Animator> PanelAnimator(const Handle<Image>& panel) {
    Handle<engine::Animator> animator =
        panel->gameObject()->AddComponent<engine::Animator>(std::string(kPanelAnimator));
    // Unscaled time keeps the window moving even while the game's time scale is slowed or zero.
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    return animator;
}

// The settings cog that opens the settings pop-up.
Handle<Button> SettingsCog(Transform* parent, float diameter) {
    Handle<Button> settings = Kit::CogButton(parent, "SettingsButton", diameter);
    Handle<VLUserInterface::SettingsButton> opener =
        settings->gameObject()->AddComponent<VLUserInterface::SettingsButton>();
    // The listener keeps a handle and looks the component up at each press, so a press after the
    // component is gone does nothing.
    settings->onClick().AddListener([opener] {
        if (VLUserInterface::SettingsButton* button = opener.get()) button->OnPress();
    });
    return settings;
}

// Creates the top object of a screen, stretched over its parent. The caller adds the screen
// component itself once the pieces it needs exist.
Handle<RectTransform> ScreenRoot(const std::string& name) {
    Handle<GameObject> root = GameObject::Create(name);
    Handle<RectTransform> rect = root->AddComponent<RectTransform>();
    rect->SetFullStretch();
    return rect;
}

// What the screen shows over its backdrop.
Handle<RectTransform> SafeContent(Transform* root) { return UIFactory::CreateStretched("Content", root); }

}  // namespace

// --- Start screen ---

Handle<GameObject> HudTemplates::BuildStartScreen() {
    Handle<RectTransform> root = ScreenRoot("Screen-StartScreen");
    // Created before the content, so it lies behind it. It hangs on the root, which leaves it at
    // full size whatever happens to the content's rect.
    Kit::Backdrop(root->transform());
    Handle<RectTransform> content = SafeContent(root->transform());
    Transform* view = content->transform();

    Handle<RectTransform> logo = Kit::Logo(view, "Timber Tumble");
    // The logo, board, level pill, tags and Play button get starting places here;
    // StartScreenLayout, which receives them below, moves them afterwards.
    Pin(logo, {0.5f, 0.72f}, {0.0f, 0.0f});

    Handle<RectTransform> board = Kit::BoardPicture(view, 620.0f);
    Pin(board, {0.5f, 0.42f}, {0.0f, 0.0f});

    Kit::CoinPillParts coins = Kit::CoinPill(view, 380.0f);
    Pin(coins.pill->rectTransform(), {1.0f, 1.0f}, {-240.0f, -110.0f});
    Handle<VLUserInterface::CoinWidget> widget = coins.pill->gameObject()->AddComponent<VLUserInterface::CoinWidget>();
    widget->SetCurrencyID("coin");
    // The widget gets the object that shows the amount, not the whole pill, as the place to write
    // the coins.
    widget->SetCurrentMoney(Handle<GameObject>(coins.amount->gameObject()));

    Handle<Button> settings = SettingsCog(view, 150.0f);
    Pin(settings->rectTransform(), {0.0f, 1.0f}, {120.0f, -110.0f});
    SurveyOpener(view);

    // The next level over the Play button, tagged when it is hard.
    Handle<Image> levelPill;
    Handle<EmbossedText> level = Pill(view, "LevelPill", {420.0f, 110.0f}, 56, levelPill);
    Pin(levelPill->rectTransform(), {0.5f, 0.215f}, {0.0f, 0.0f});
    Handle<Image> hard = Tag(view, "HardTag", "StartScreen.Hard", Theme::kHardTop, Theme::kHardEdge, {360.0f, 76.0f});
    // Both tags share one spot, so at most one should show at a time; the screen receives the pair
    // through SetHardBadge. The tag clears the level pill by 3 units: the centres are 96 apart,
    // and the half heights are 38 and 55.
    Pin(hard->rectTransform(), {0.5f, 0.215f}, {0.0f, 96.0f});
    Handle<Image> superHard = Tag(view, "SuperHardTag", "StartScreen.SuperHard", Theme::kSuperHardTop,
                                  Theme::kSuperHardEdge, {460.0f, 76.0f});
    Pin(superHard->rectTransform(), {0.5f, 0.215f}, {0.0f, 96.0f});

    Handle<Button> play = Kit::GlossyButton(view, "PlayButton", "", ButtonStyle::Green, {660.0f, 200.0f});
    Pin(play->rectTransform(), {0.5f, 0.12f}, {0.0f, 0.0f});
    if (Handle<Text> label = LabelOf(play)) {
        label->SetFontSize(84);
        GameTemplates::Localise(label, "StartScreen.Play");
    }

    // The pieces move to fit the canvas, whatever its shape.
    Handle<StartScreenLayout> layout = content->gameObject()->AddComponent<StartScreenLayout>();
    // Only the pieces that follow the canvas shape go in. The coin pill, the cog and the survey
    // button are left out and stay pinned to their corners.
    StartScreenLayout::Parts placed;
    placed.logo = logo;
    placed.board = board;
    placed.levelPill = levelPill->rectTransform();
    placed.hardTag = hard->rectTransform();
    placed.superHardTag = superHard->rectTransform();
    placed.play = play->rectTransform();
    layout->SetParts(placed);

    // The animator component goes on the root, the same object as the screen, and is added before
    // it so the screen can find it there.
    root->gameObject()->AddComponent<ScreenAnimator>();
    Handle<StartScreen> screen = root->gameObject()->AddComponent<StartScreen>();
    screen->SetPlayLevelText(Handle<Text>(level));
    screen->SetHardBadge(Handle<GameObject>(hard->gameObject()), Handle<GameObject>(superHard->gameObject()));
    // Bound after the screen component exists, since the click calls its StartGame.
    OnClick(play, screen, &StartScreen::StartGame);
    return Handle<GameObject>(root->gameObject());
}

// --- Game screen ---

Handle<GameObject> HudTemplates::BuildGameScreen() {
    Handle<RectTransform> root = ScreenRoot("Screen-GameScreen");
    // GameScreen finds this object by the name "Content" to lift its bottom edge above a banner,
    // and looks for the booster bar under it. With another name both lookups would quietly find
    // nothing. There is no backdrop on this screen, as the board shows behind it.
    Handle<RectTransform> content = SafeContent(root->transform());

    // The top bar: it leaves the screen while a booster is aimed.
    Handle<RectTransform> top = UIFactory::CreateStretched("TopUI", content->transform());
    Handle<engine::Animator> topAnimator =
        top->gameObject()->AddComponent<engine::Animator>(std::string(kTopBarAnimator));
    // Must sit on the TopUI object itself: GameScreen::FreeViewport takes the bar from this helper
    // and compares its top edge with its parent's to see how far it has slid. TopUI fills its
    // parent, so the difference is 0 at rest.
    Handle<AnimatorHelper> topHelper = top->gameObject()->AddComponent<AnimatorHelper>();
    topHelper->SetAnimator(topAnimator);
    // The names come from GameScreen, which plays the exit state when a booster is pressed and the
    // enter state when it is cancelled or used. A state it plays has to be in this list.
    topHelper->SetStates({GameScreen::ANIM_IDLE, GameScreen::ANIM_ANIM_TOPUI_ENTER01, GameScreen::ANIM_ANIM_TOPUI_EXIT01});

    // A wooden strip across the top that the board sits under.
    Handle<Image> bar = UIFactory::CreateImage("TopBar", top->transform(), Theme::kWoodTop, {0.0f, 300.0f}, 0.0f);
    // Anchored along the whole top edge, so a width of 0 in the size delta means as wide as the
    // parent.
    bar->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar->rectTransform()->SetPivot({0.5f, 1.0f});
    // With its pivot on the top edge the strip starts 60 above the screen's top and, being 330
    // tall, ends 270 below it. That lower edge matters beyond looks: FreeViewport starts the board
    // area under the lowest graphic of the top bar.
    bar->rectTransform()->SetAnchoredPosition({0.0f, 60.0f});
    // Replaces the height of 300 given at creation.
    bar->rectTransform()->SetSizeDelta({0.0f, 330.0f});
    bar->SetGradient(Theme::kWoodBottom);
    bar->SetShadow(30.0f, {0.05f, 0.02f, 0.0f, 0.5f});
    bar->SetRaycastTarget(false);
    Handle<Image> seam = UIFactory::CreateImage("Edge", bar->transform(), Theme::kPanelEdge, {0.0f, 12.0f}, 0.0f);
    seam->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // The pivot at the bottom keeps the seam inside the strip, on its last 12 units, so it does
    // not push the board's area further down.
    seam->rectTransform()->SetPivot({0.5f, 0.0f});
    seam->rectTransform()->SetSizeDelta({0.0f, 12.0f});
    seam->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
    seam->SetRaycastTarget(false);

    Handle<Button> settings = SettingsCog(top->transform(), 140.0f);
    Pin(settings->rectTransform(), {0.0f, 1.0f}, {115.0f, -125.0f});

    // The level number in the middle.
    Handle<EmbossedText> level = Kit::Label(top->transform(), "LevelText", "", 76, Theme::kTitle, {520.0f, 110.0f},
                                            {0.1f, 0.05f, 0.0f, 0.75f});
    Pin(level->rectTransform(), {0.5f, 1.0f}, {0.0f, -105.0f});
    Handle<Image> hard =
        Tag(top->transform(), "HardFrame", "GameScreen.Hard", Theme::kHardTop, Theme::kHardEdge, {260.0f, 64.0f});
    Pin(hard->rectTransform(), {0.5f, 1.0f}, {0.0f, -195.0f});
    Handle<Image> superHard =
        Tag(top->transform(), "ExtraHardFrame", "GameScreen.SuperHard", Theme::kSuperHardTop, Theme::kSuperHardEdge, {340.0f, 64.0f});
    // The same place as the other tag: the level shows one of them or neither, and both are
    // switched off below until the widget decides.
    Pin(superHard->rectTransform(), {0.5f, 1.0f}, {0.0f, -195.0f});

    // The moves counter: a cream medallion in a ring of the level's colour.
    Handle<RectTransform> moves = UIFactory::CreateRect("MovesCounter", top->transform(), {250.0f, 250.0f});
    Pin(moves, {1.0f, 1.0f}, {-150.0f, -150.0f});
    // Makes one of three equal discs stacked on the same spot, one for each difficulty. The radius
    // of 115 is half of 230, which makes them round.
    auto ring = [&](const std::string& name, Color top_, Color edge) {
        Handle<Image> r = UIFactory::CreateImage(name, moves->transform(), top_, {230.0f, 230.0f}, 115.0f);
        r->SetGradient(Color(top_.r * 0.8f, top_.g * 0.8f, top_.b * 0.8f, 1.0f));
        r->SetOutline(8.0f, edge);
        r->SetShadow(22.0f, {0.05f, 0.02f, 0.0f, 0.5f});
        r->SetRaycastTarget(false);
        return r;
    };
    // An ordinary level borrows the wooden button's colours for its ring.
    const Look::ButtonColours wood = Look::ColoursOf(ButtonStyle::Wood);
    Handle<Image> normalFrame = ring("NormalFrame", wood.top, wood.edge);
    Handle<Image> hardFrame = ring("HardRing", Theme::kHardTop, Theme::kHardEdge);
    Handle<Image> superFrame = ring("ExtraHardRing", Theme::kSuperHardTop, Theme::kSuperHardEdge);
    // Laid over the discs made above, so only their rim shows: 180 inside 230 leaves a band of 25
    // all round.
    Handle<Image> disc = UIFactory::CreateImage("MovesIcon", moves->transform(), Theme::kCream, {180.0f, 180.0f}, 90.0f);
    disc->SetGradient(Theme::kCreamBottom);
    disc->SetOutline(5.0f, Theme::kPanelEdge);
    disc->SetRaycastTarget(false);
    Handle<Text> caption = UIFactory::CreateText("Caption", disc->transform(), "", 34, Theme::kBodyText, {170.0f, 50.0f});
    caption->SetBold(true);
    caption->SetWrap(false);
    Place(caption, {0.0f, 54.0f});
    GameTemplates::Localise(caption, "GameScreen.Moves");
    // A child of the counter and not of the disc, so hiding or scaling the disc's object does not
    // touch the number. It is created after the disc and is therefore drawn over it.
    Handle<EmbossedText> count = Kit::Label(moves->transform(), "MovesText", "0", 92, Theme::kBodyText,
                                            {180.0f, 110.0f}, {1.0f, 1.0f, 1.0f, 0.6f});
    count->SetShadeDepth(-0.04f);
    Place(count, {0.0f, -24.0f});

    Handle<MovesRemainingWidget> widget = moves->gameObject()->AddComponent<MovesRemainingWidget>();
    MovesRemainingWidget::Parts parts;
    parts.remainingLivesText = Handle<Text>(count);
    parts.remainingLivesIcon = Handle<GameObject>(disc->gameObject());
    // The level number sits in the middle of the top bar, outside the counter, yet the same widget
    // receives it along with the tags.
    parts.currentLevel = Handle<Text>(level);
    parts.normalFrame = Handle<GameObject>(normalFrame->gameObject());
    parts.hardFrame = Handle<GameObject>(hardFrame->gameObject());
    parts.extraHardFrame = Handle<GameObject>(superFrame->gameObject());
    parts.hardTag = Handle<GameObject>(hard->gameObject());
    parts.extraHardTag = Handle<GameObject>(superHard->gameObject());
    // The loop below still reads these handles, so they are not moved away here.
    widget->SetParts(parts);
    // The coloured rings and tags start hidden and the normal ring stays on, so the counter looks
    // like an ordinary level's until the widget changes it.
    for (const Handle<GameObject>& off : {parts.hardFrame, parts.extraHardFrame, parts.hardTag, parts.extraHardTag})
        off->SetActive(false);

    Handle<GameScreen> screen = root->gameObject()->AddComponent<GameScreen>();
    screen->SetTopUIAnimatorHelper(topHelper);
    return Handle<GameObject>(root->gameObject());
}

// --- Game-over pop-up ---

Handle<GameObject> HudTemplates::BuildGameOverPopUp() {
    // Builds three views in one pop-up: the revive offers, the question after giving up, and the
    // note about missing coins. The first two fill the same panel and take turns; the note lies
    // over everything. Only the offers start active, and PopUpGameOver receives the three objects
    // to switch between them.
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("PopUp-GameOver", {920.0f, 1240.0f});
    Transform* panel = shell.panel->transform();
    Handle<ScreenAnimator> screenAnimator = shell.root->AddComponent<ScreenAnimator>();
    // Registers the panel's animator with the pop-up's ScreenAnimator, so the window takes part in
    // its animations.
    screenAnimator->AddAnimator(PanelAnimator(shell.panel));
    Handle<PopUpGameOver> popUp = shell.root->AddComponent<PopUpGameOver>();
    PopUpGameOver::Controls controls;

    // The revive offers.
    Handle<RectTransform> offers = UIFactory::CreateStretched("OutOfLivesPanel", panel);
    Transform* o = offers->transform();
    GameTemplates::Localise(Kit::Ribbon(o, ""), "GameOver.Title");
    Handle<Button> giveUp = Kit::CloseButton(o);
    Pin(giveUp->rectTransform(), {1.0f, 1.0f}, {-30.0f, -30.0f});

    // How much of the board is clear, as a bar.
    Handle<Image> track = Kit::Inset(o, {700.0f, 64.0f}, "ProgressTrack");
    Place(track, {0.0f, 370.0f});
    Handle<Image> fill = UIFactory::CreateImage("ProgressFill", track->transform(), Theme::kPlankGreen,
                                                {700.0f, 64.0f}, 32.0f);
    fill->SetGradient(Look::ColoursOf(ButtonStyle::Green).bottom);
    // A filled image keeps its full width and shows a share of it from the left, so the round left
    // end is not squeezed at small values: an amount of 0.25 shows 175 of the 700 units.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(Image::kOriginLeft);
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    // Dark on a light edge: it reads on the pale track and on the green fill alike.
    Handle<EmbossedText> progress = Kit::Label(track->transform(), "ProgressText", "0%", 44, Theme::kBodyText,
                                               {700.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 0.75f});
    // The number spans the whole track, so it stays in the middle however far the fill has come.
    progress->rectTransform()->SetFullStretch();
    Handle<Text> progressCaption = Kit::BodyText(o, "ProgressCaption", "", {700.0f, 60.0f}, 40);
    Place(progressCaption, {0.0f, 445.0f});
    GameTemplates::Localise(progressCaption, "GameOver.ProgressCaption");

    // The offer: extra moves.
    Handle<Image> badge = Badge(o, Theme::kCoinTop, Theme::kCoinBottom, Theme::kCoinEdge, 210.0f);
    Place(badge, {0.0f, 170.0f});
    // Two planks and a plus: more moves.
    Handle<ShapeGraphic> planks = Shapes("Planks", badge->transform(), {210.0f, 210.0f});
    Kit::AddPlank(*planks, {-8.0f, 22.0f}, {120.0f, 40.0f}, 12.0f, Theme::kPlankBlue);
    Kit::AddPlank(*planks, {-14.0f, -26.0f}, {120.0f, 40.0f}, -8.0f, Theme::kPlankRed);
    // The darker disc lies 3 units lower and is 2 larger, so a dark rim of 5 shows under the green
    // face and none above it, which makes the button look raised.
    planks->AddShape(ShapeGraphic::Circle({52.0f, -48.0f}, 34.0f), Look::ColoursOf(ButtonStyle::Green).edge);
    planks->AddShape(ShapeGraphic::Circle({52.0f, -45.0f}, 32.0f), Look::ColoursOf(ButtonStyle::Green).top,
                     Look::ColoursOf(ButtonStyle::Green).bottom);
    // Two crossing bars form the plus. The radius of 5.5 is half their thickness, which rounds the
    // ends.
    planks->AddShape(ShapeGraphic::RoundedRect({52.0f, -45.0f}, {38.0f, 11.0f}, 5.5f), Color::white());
    planks->AddShape(ShapeGraphic::RoundedRect({52.0f, -45.0f}, {11.0f, 38.0f}, 5.5f), Color::white());
    Handle<EmbossedText> movesText = Kit::Label(o, "MovesText", "", 84, Look::ColoursOf(ButtonStyle::Green).bottom,
                                                {700.0f, 110.0f}, {1.0f, 1.0f, 1.0f, 0.7f});
    Place(movesText, {0.0f, -10.0f});
    Handle<Text> keepPlaying = Kit::BodyText(o, "KeepPlaying", "", {700.0f, 60.0f}, 44);
    Place(keepPlaying, {0.0f, -90.0f});
    GameTemplates::Localise(keepPlaying, "GameOver.KeepPlaying");

    // Coins: "Continue" with the price.
    Handle<Button> coins = Kit::GlossyButton(o, "ReviveCoins", "", ButtonStyle::Green, {700.0f, 170.0f});
    Place(coins, {0.0f, -240.0f});
    // Taken before the price is added, because the price brings a text of its own into the button
    // and LabelOf returns the first one it finds.
    if (Handle<Text> label = LabelOf(coins)) {
        label->SetAlignment(TextAnchor::MiddleLeft);
        // Starts the left-aligned text 70 units in and leaves the right side free for the price.
        label->rectTransform()->SetOffsetMin({70.0f, 0.0f});
        GameTemplates::Localise(label, "GameOver.Continue");
    }
    Handle<Image> price = UIFactory::CreateImage("Price", coins->transform(), Theme::kPill, {250.0f, 100.0f}, 50.0f);
    price->SetRaycastTarget(false);
    // Counted from its centre, the 250 wide pill covers the stretch from 35 to 285 units off the
    // button's right edge.
    Pin(price->rectTransform(), {1.0f, 0.5f}, {-160.0f, 0.0f});
    Handle<Image> coin = Kit::Coin(price->transform(), 76.0f);
    Place(coin, {-80.0f, 0.0f});
    Handle<EmbossedText> cost = Kit::Label(price->transform(), "CostText", "0", 56, Theme::kCoinTop, {150.0f, 100.0f},
                                           {0.1f, 0.05f, 0.0f, 0.8f});
    // The coin covers -118 to -42 across the pill and the number -39 to 111, so a long price has
    // 150 units before it leaves its box.
    Place(cost, {36.0f, 0.0f});

    // A video: the same revive for free, while the limit allows.
    Handle<Button> video = Kit::GlossyButton(o, "ReviveRv", "", ButtonStyle::Blue, {700.0f, 170.0f});
    Place(video, {0.0f, -440.0f});
    if (Handle<Text> label = LabelOf(video)) {
        label->SetAlignment(TextAnchor::MiddleLeft);
        label->rectTransform()->SetOffsetMin({70.0f, 0.0f});
        GameTemplates::Localise(label, "GameOver.FreeRevive");
    }
    Handle<ShapeGraphic> mark = Shapes("VideoMark", video->transform(), {120.0f, 120.0f});
    Pin(mark->rectTransform(), {1.0f, 0.5f}, {-110.0f, 0.0f});
    DrawVideoMark(*mark, {0.0f, 0.0f}, 50.0f, Look::ColoursOf(ButtonStyle::Blue).bottom);

    // Coins were short: a note over the offers, on a veil over the whole
    // screen so no touch on or around it reaches the offers under it.
    Handle<RectTransform> shopModal = UIFactory::CreateStretched("ShopModal", shell.root->transform());
    Handle<Image> shopVeil = Kit::Dimmer(shopModal->transform());
    // Recolours the dimmer to a light veil, from 35 percent opaque at the top to 45 percent at the
    // bottom, so the offers can still be made out behind the note.
    shopVeil->SetColor({0.06f, 0.03f, 0.01f, 0.35f});
    shopVeil->SetGradient({0.02f, 0.01f, 0.0f, 0.45f});
    // Created after the veil and so drawn over it; its own button stays within reach while the
    // veil covers the rest.
    Handle<Image> shop = UIFactory::CreateImage("ShopPanel", shopModal->transform(), Theme::kCream, {820.0f, 560.0f}, 48.0f);
    shop->SetGradient(Theme::kCreamBottom);
    shop->SetOutline(10.0f, Theme::kPanelEdge);
    shop->SetShadow(40.0f, Theme::kPanelShadow);
    Place(shop, {0.0f, -120.0f});
    Handle<EmbossedText> shopTitle = Kit::Label(shop->transform(), "Title", "", 60, Theme::kRibbonBottom,
                                                {760.0f, 90.0f}, {1.0f, 1.0f, 1.0f, 0.6f});
    Place(shopTitle, {0.0f, 180.0f});
    GameTemplates::Localise(shopTitle, "GameOver.NotEnoughCoins");
    Handle<Text> shopBody = Kit::BodyText(shop->transform(), "Body", "", {700.0f, 200.0f});
    Place(shopBody, {0.0f, 30.0f});
    GameTemplates::Localise(shopBody, "GameOver.NotEnoughCoinsBody");
    Handle<Button> shopOkay = Kit::GlossyButton(shop->transform(), "Okay", "", ButtonStyle::Orange, {440.0f, 140.0f});
    Place(shopOkay, {0.0f, -170.0f});
    GameTemplates::Localise(LabelOf(shopOkay), "GameOver.Okay");
    // Hidden until coins run short. The note hangs on the root, after the panel, so it also lies
    // over the failed view that is added to the panel below.
    shopModal->gameObject()->SetActive(false);

    // Giving up: are you sure?
    Handle<RectTransform> failed = UIFactory::CreateStretched("LevelFailedPanel", panel);
    Transform* f = failed->transform();
    GameTemplates::Localise(Kit::Ribbon(f, ""), "GameOver.FailedTitle");
    Handle<Button> back = Kit::CloseButton(f);
    Pin(back->rectTransform(), {1.0f, 1.0f}, {-30.0f, -30.0f});
    const Look::ButtonColours red = Look::ColoursOf(ButtonStyle::Red);
    Handle<Image> sad = Badge(f, red.top, red.bottom, red.edge, 230.0f);
    Place(sad, {0.0f, 250.0f});
    Handle<ShapeGraphic> face = Shapes("Face", sad->transform(), {230.0f, 230.0f});
    face->AddShape(ShapeGraphic::Circle({-38.0f, 22.0f}, 15.0f), Color::white());
    face->AddShape(ShapeGraphic::Circle({38.0f, 22.0f}, 15.0f), Color::white());
    // The mouth is the upper part of a circle centred below the face's middle, from 35 to 145
    // degrees. It peaks at -12 in the middle and drops to about -33 at both ends, which turns the
    // corners down.
    face->AddArc({0.0f, -62.0f}, 50.0f, 14.0f, 35.0f, 145.0f, Color::white());
    Handle<Text> failedBody = Kit::BodyText(f, "Body", "", {720.0f, 200.0f}, 48);
    Place(failedBody, {0.0f, 10.0f});
    GameTemplates::Localise(failedBody, "GameOver.FailedBody");
    Handle<Button> replay = Kit::GlossyButton(f, "Replay", "", ButtonStyle::Green, {640.0f, 170.0f});
    Place(replay, {0.0f, -210.0f});
    GameTemplates::Localise(LabelOf(replay), "GameOver.TryAgain");
    Handle<Button> home = Kit::GlossyButton(f, "BackHome", "", ButtonStyle::Orange, {640.0f, 170.0f});
    Place(home, {0.0f, -420.0f});
    if (Handle<Text> label = LabelOf(home)) {
        // Moving the left edge in by 90 shifts the middle of the text area 45 units to the right,
        // to make room for the house.
        label->rectTransform()->SetOffsetMin({90.0f, 0.0f});
        GameTemplates::Localise(label, "GameOver.Home");
    }
    Handle<ShapeGraphic> house = Shapes("House", home->transform(), {100.0f, 100.0f});
    Pin(house->rectTransform(), {0.0f, 0.5f}, {110.0f, 0.0f});
    DrawHouse(*house, {0.0f, 0.0f}, 80.0f, Color::white());
    // The offers come first; this view waits, fully built, until the pop-up switches to it.
    failed->gameObject()->SetActive(false);

    controls.outOfLivesPanel = Handle<GameObject>(offers->gameObject());
    controls.levelFailedPanel = Handle<GameObject>(failed->gameObject());
    // Passed as an object so the pop-up can hide the whole video offer, icon included. It is the
    // lowest button, so the rest of the layout needs no change without it.
    controls.reviveRvButton = Handle<GameObject>(video->gameObject());
    controls.costText = Handle<Text>(cost);
    controls.movesText = Handle<Text>(movesText);
    controls.progressText = Handle<Text>(progress);
    controls.progressFill = fill;
    controls.shop = Handle<GameObject>(shopModal->gameObject());
    // All seven buttons of the three views. One added to this pop-up has to join the list to be
    // handled along with the others.
    controls.buttons = {coins, video, giveUp, back, replay, home, shopOkay};
    // The struct is moved into the pop-up, so it must not be read after this line; the click
    // bindings below use the local handles.
    popUp->SetControls(std::move(controls));
    OnClick(coins, popUp, &PopUpGameOver::ReviveCoins);
    OnClick(video, popUp, &PopUpGameOver::ReviveRv);
    OnClick(giveUp, popUp, &PopUpGameOver::OutOfMovesClose);
    OnClick(back, popUp, &PopUpGameOver::AreYouSureClose);
    OnClick(replay, popUp, &PopUpGameOver::Replay);
    OnClick(home, popUp, &PopUpGameOver::BackHome);
    OnClick(shopOkay, popUp, &PopUpGameOver::CloseShop);
    return shell.root;
}

// --- Level-won pop-up ---

Handle<GameObject> HudTemplates::BuildLevelCompletePopUp() {
    // Builds the level-won window: title, stars, a ticked badge, the level line and one button.
    // The title key comes from PopUpLevelComplete, so the builder and the component use the same
    // one.
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("PopUp-LevelComplete", {880.0f, 940.0f});
    Transform* panel = shell.panel->transform();
    GameTemplates::Localise(Kit::Ribbon(panel, ""), PopUpLevelComplete::TITLE_KEY);

    // Three stars over a green badge with a tick.
    Handle<ShapeGraphic> stars = Shapes("Stars", panel, {700.0f, 200.0f});
    Place(stars, {0.0f, 262.0f});
    const Color starTop = Theme::kCoinTop, starBottom = Theme::kCoinBottom;
    // Centre and outer radius of each star; the middle one is larger and stands 30 units higher
    // than its neighbours.
    const std::pair<Vector2, float> placed[] = {{{-200.0f, -10.0f}, 70.0f}, {{0.0f, 20.0f}, 92.0f}, {{200.0f, -10.0f}, 70.0f}};
    for (const auto& [centre, size] : placed) {
        // A dark copy 7 units lower goes in first, so a rim shows under each star. The inner
        // radius is 48 percent of the outer: 92 gives about 44.
        stars->AddShape(ShapeGraphic::Star({centre.x, centre.y - 7.0f}, size, size * 0.48f), Theme::kCoinEdge);
        stars->AddShape(ShapeGraphic::Star(centre, size, size * 0.48f), starTop, starBottom);
    }
    const Look::ButtonColours green = Look::ColoursOf(ButtonStyle::Green);
    Handle<Image> badge = Badge(panel, green.top, green.bottom, green.edge, 200.0f);
    Place(badge, {0.0f, 70.0f});
    Handle<ShapeGraphic> tick = Shapes("Tick", badge->transform(), {200.0f, 200.0f});
    // A short bar turned by -45 degrees and a long one turned by 50 overlap at their lower ends
    // and read as a tick.
    tick->AddShape(ShapeGraphic::RoundedRect({-22.0f, -8.0f}, {70.0f, 26.0f}, 13.0f, -45.0f), Color::white());
    tick->AddShape(ShapeGraphic::RoundedRect({22.0f, 8.0f}, {120.0f, 26.0f}, 13.0f, 50.0f), Color::white());

    Handle<EmbossedText> level = Kit::Label(panel, "LevelText", "", 62, Theme::kBodyText, {760.0f, 100.0f},
                                            {1.0f, 1.0f, 1.0f, 0.6f});
    Place(level, {0.0f, -95.0f});
    Handle<Text> cheer = Kit::BodyText(panel, "Cheer", "", {700.0f, 70.0f});
    Place(cheer, {0.0f, -170.0f});
    GameTemplates::Localise(cheer, "LevelComplete.Cheer");

    Handle<Button> next = Kit::GlossyButton(panel, "Next", "", ButtonStyle::Green, {600.0f, 170.0f});
    Place(next, {0.0f, -330.0f});
    GameTemplates::Localise(LabelOf(next), "LevelComplete.Next");

    Handle<PopUpLevelComplete> popUp = shell.root->AddComponent<PopUpLevelComplete>();
    popUp->SetPopupDuration(2.5f);
    popUp->SetLevelText(Handle<Text>(level));
    // Next goes straight to the pop-up's closing method, so the player need not wait out the
    // duration set above.
    OnClick(next, popUp, &PopUpLevelComplete::CloseLevelCompletePopup);
    return shell.root;
}

// --- Game-over screen ---

Handle<GameObject> HudTemplates::BuildGameOverScreen() {
    Handle<RectTransform> root = ScreenRoot("Screen-GameOver");
    Kit::Backdrop(root->transform());
    Handle<RectTransform> content = SafeContent(root->transform());
    // The panel goes inside the content, over the backdrop, and carries the title ribbon and the
    // only button.
    Handle<Image> panel = Kit::Panel(content->transform(), {880.0f, 760.0f});
    GameTemplates::Localise(Kit::Ribbon(panel->transform(), ""), "GameOverScreen.Title");
    Handle<Button> home = Kit::GlossyButton(panel->transform(), "Home", "", ButtonStyle::Orange, {600.0f, 170.0f});
    Place(home, {0.0f, -180.0f});
    GameTemplates::Localise(LabelOf(home), "GameOverScreen.Home");
    // Has to be in place before the screen component, whose Awake looks it up on the same object.
    // Without it HomeScreen would still go home, but with no outro.
    Handle<ScreenAnimator> animator = root->gameObject()->AddComponent<ScreenAnimator>();
    animator->AddAnimator(PanelAnimator(panel));
    Handle<GameOverScreen> screen = root->gameObject()->AddComponent<GameOverScreen>();
    OnClick(home, screen, &GameOverScreen::HomeScreen);
    return Handle<GameObject>(root->gameObject());
}

// --- Settings with the way out of a level ---

namespace {

// Takes the common settings pop-up and adds a way out of the level to it, instead of building a
// second settings window.
Handle<GameObject> BuildSettingsWithExit() {
    Handle<GameObject> root = GameTemplates::BuildSettingsPopUp();
    // The panel is found by its name. If it is missing, or has no Image, the pop-up is returned as
    // it was, without the exit button.
    Transform* found = root->transform()->Find("Panel");
    Handle<Image> panel = found ? found->gameObject()->GetComponent<Image>() : Handle<Image>();
    if (!panel) return root;
    // Straddles the panel's bottom edge, under everything the pop-up shows.
    Handle<RectTransform> holder = UIFactory::CreateRect("ExitLevel", panel->transform(), {620.0f, 140.0f});
    Pin(holder, {0.5f, 0.0f}, {0.0f, 0.0f});
    Handle<Button> exit = Kit::GlossyButton(holder->transform(), "ExitButton", "", ButtonStyle::Orange, {620.0f, 140.0f});
    if (Handle<Text> label = LabelOf(exit)) {
        // The house is centred 100 units in and is 70 wide, so it ends at 135; the text area
        // begins 15 units after it.
        label->rectTransform()->SetOffsetMin({150.0f, 0.0f});
        GameTemplates::Localise(label, "PopUpSettings.ExitLevel");
    }
    Handle<ShapeGraphic> art = Shapes("House", exit->transform(), {100.0f, 100.0f});
    Pin(art->rectTransform(), {0.0f, 0.5f}, {100.0f, 0.0f});
    const Color edge = Look::ColoursOf(ButtonStyle::Orange).edge;
    // A first house, 4 units lower in the button's edge colour, serves as the shadow of the white
    // one drawn over it.
    DrawHouse(*art, {0.0f, -4.0f}, 70.0f, Color(edge.r, edge.g, edge.b, 0.7f));
    DrawHouse(*art, {0.0f, 0.0f}, 70.0f, Color::white());
    // Sits on the holder, above the button, its label and its icon, so switching the holder off or
    // on takes all of them along.
    holder->gameObject()->AddComponent<SettingsExitButton>();
    return root;
}

}  // namespace

// Ties each path to its builder without building anything yet, so this has to run before a view is
// asked for by its path. The settings path gets the version with the exit button.
void HudTemplates::RegisterAll() {
    engine::Templates::Register(StartScreen::PREFAB_PATH, &HudTemplates::BuildStartScreen);
    engine::Templates::Register(GameScreen::PREFAB_PATH, &HudTemplates::BuildGameScreen);
    engine::Templates::Register(PopUpGameOver::PREFAB_PATH, &HudTemplates::BuildGameOverPopUp);
    engine::Templates::Register(PopUpLevelComplete::PREFAB_PATH, &HudTemplates::BuildLevelCompletePopUp);
    engine::Templates::Register(kScreenGameOver, &HudTemplates::BuildGameOverScreen);
    engine::Templates::Register(Look::TemplatePaths::kSettings, &BuildSettingsWithExit);
}

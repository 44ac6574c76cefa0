/*
 * Builds the level-complete screen as an object tree in code and registers the builder under the
 * screen's prefab path. The builder creates each piece, gathers handles to those the screen will
 * drive in one Parts value, and hands that over once it is complete. Buttons are wired last
 * because they need both the sound script and the screen component. Panels that appear later are
 * built hidden, and LevelCompleteScreen switches them on. Registration also connects the home
 * screen's gift bar to the same reward progress.
 */
#include "meta/levelcomplete/LevelCompleteTemplates.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/analytics/BnfLevelCompleteScreenAnalytics.h"
#include "gameplay/hud/ScreenAnimator.h"
#include "meta/home/GiftProgress.h"
#include "meta/levelcomplete/BoxPrizeWidget.h"
#include "meta/levelcomplete/LevelCompleteScreen.h"
#include "meta/levelcomplete/LevelCompleteSfxScript.h"
#include "meta/levelcomplete/PrizeProgressWidget.h"
#include "meta/levelcomplete/RewardsManager.h"
#include "meta/rewards/StoredRewardsWidget.h"
#include "meta/shop/RewardWidget.h"
#include "presentation/audio/AudioAutoButton.h"
#include "presentation/look/Kit.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/templates/TemplateWiring.h"
#include "presentation/widgets/CoinWidget.h"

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
using Look::OnClick;
using Look::Pin;
using Look::Place;
using Look::ShapeGraphic;
using Look::Theme;

namespace {

// The size belongs to the rect used for layout; what is seen comes from the shapes the caller
// adds, in coordinates around the rect's centre.
Handle<ShapeGraphic> Shapes(const std::string& name, Transform* parent, Vector2 size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    return rect->gameObject()->AddComponent<ShapeGraphic>();
}

// An empty button gives an empty handle, so test the result before dereferencing it, as the video
// label below does.
Handle<Text> LabelOf(const Handle<Button>& button) { return button ? button->GetComponentInChildren<Text>() : Handle<Text>(); }

// The button's own sound plays; the generic tap must not play over it.
template <class Method>
void Sounds(const Handle<Button>& button, const Handle<LevelCompleteSfxScript>& sfx, Method method) {
    if (!button) return;
    button->gameObject()->SetTag(AudioAutoButton::DONT_TRIGGER_TAG);
    OnClick(button, sfx, method);
}

// A red gift box with a gold ribbon; the lid is its own piece so it can fly off.
void DrawBox(ShapeGraphic& body, ShapeGraphic& lid) {
    const Color red{0.86f, 0.22f, 0.20f, 1.0f}, redDark{0.62f, 0.10f, 0.10f, 1.0f};
    // The darker copy sits 8 units lower and is added first, so only a strip of it shows under the
    // red face, as a thick bottom edge. The lid does the same with 6 units.
    body.AddShape(ShapeGraphic::RoundedRect({0.0f, -8.0f}, {200.0f, 150.0f}, 16.0f), redDark);
    body.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, {200.0f, 150.0f}, 16.0f), red, redDark);
    body.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, {40.0f, 150.0f}, 6.0f), Theme::kCoinTop, Theme::kCoinBottom);
    lid.AddShape(ShapeGraphic::RoundedRect({0.0f, -6.0f}, {236.0f, 60.0f}, 14.0f), redDark);
    lid.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, {236.0f, 60.0f}, 14.0f), red, redDark);
    lid.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, {44.0f, 60.0f}, 6.0f), Theme::kCoinTop, Theme::kCoinBottom);
    // Two loops and a knot make the bow. The loops' inner edges stop at -4 and 4, and the knot, 18
    // in radius, covers the gap between them.
    lid.AddShape(ShapeGraphic::Circle({-34.0f, 46.0f}, 30.0f, 24), Theme::kCoinTop, Theme::kCoinBottom);
    lid.AddShape(ShapeGraphic::Circle({34.0f, 46.0f}, 30.0f, 24), Theme::kCoinTop, Theme::kCoinBottom);
    lid.AddShape(ShapeGraphic::Circle({0.0f, 36.0f}, 18.0f, 20), Theme::kCoinEdge);
}

void DrawCoin(ShapeGraphic& shapes, Vector2 centre, float radius) {
    // Everything scales with the radius: at 34 the darker rim is lowered by about 4 units and the
    // inner mark has a radius of 20.4.
    shapes.AddShape(ShapeGraphic::Circle({centre.x, centre.y - radius * 0.12f}, radius, 28), Theme::kCoinEdge);
    shapes.AddShape(ShapeGraphic::Circle(centre, radius, 28), Theme::kCoinTop, Theme::kCoinBottom);
    shapes.AddShape(ShapeGraphic::Circle(centre, radius * 0.6f, 24), Theme::kCoinMark);
}

}  // namespace

// Returns the finished root. Text that depends on the level or reward is left empty here, to be
// written when the screen starts; fixed text is bound to its localisation key.
Handle<GameObject> LevelCompleteTemplates::BuildLevelCompleteScreen() {
    Handle<GameObject> rootObject = GameObject::Create("Screen-LevelComplete");
    Handle<RectTransform> root = rootObject->AddComponent<RectTransform>();
    root->SetFullStretch();
    Kit::Backdrop(root->transform());
    Handle<RectTransform> content = UIFactory::CreateStretched("Content", root->transform());
    Transform* view = content->transform();
    Handle<LevelCompleteSfxScript> sfx = rootObject->AddComponent<LevelCompleteSfxScript>();
    LevelCompleteScreen::Parts parts;

    Kit::CoinPillParts coins = Kit::CoinPill(view, 380.0f);
    // Pinned to the view's top-right corner with an inward offset, so it keeps its distance from
    // that corner on any view size. Place, by contrast, only takes a position.
    Pin(coins.pill->rectTransform(), {1.0f, 1.0f}, {-240.0f, -110.0f});
    parts.coinWidget = coins.pill->gameObject()->AddComponent<VLUserInterface::CoinWidget>();
    // Must stay the same id as kCoin in LevelCompleteScreen.cpp, because the screen feeds this
    // widget the balance of that item.
    parts.coinWidget->SetCurrencyID("coin");
    parts.coinWidget->SetCurrentMoney(Handle<GameObject>(coins.amount->gameObject()));

    Handle<Image> panel = Kit::Panel(view, {900.0f, 1180.0f});
    Pin(panel->rectTransform(), {0.5f, 0.5f}, {0.0f, 40.0f});
    Transform* inside = panel->transform();
    GameTemplates::Localise(Kit::Ribbon(inside, ""), "LevelCompleteScreen.Title");

    Handle<EmbossedText> level = Kit::Label(inside, "LevelText", "", 58, Theme::kBodyText, {820.0f, 90.0f},
                                            {1.0f, 1.0f, 1.0f, 0.6f});
    Place(level, {0.0f, 400.0f});
    parts.levelText = Handle<Text>(level);
    Handle<Text> cheer = Kit::BodyText(inside, "Motivation", "", {780.0f, 64.0f});
    Place(cheer, {0.0f, 330.0f});
    GameTemplates::Localise(cheer, "LevelCompleteScreen.HardCheer");
    parts.motivationalText = Handle<GameObject>(cheer->gameObject());
    // Hidden by default; Start shows it when the won level is hard or extra hard.
    cheer->gameObject()->SetActive(false);

    // The level's coins: the pending reward in item cells.
    Handle<RectTransform> currency = UIFactory::CreateRect("CurrencyPanel", inside, {760.0f, 300.0f});
    Place(currency, {0.0f, 130.0f});
    Handle<Image> well = Kit::Inset(currency->transform(), {520.0f, 280.0f}, "Well");
    (void)well;
    // The cells live on the currency panel, so they hide along with it while the box opens.
    // StoredRewardsWidget receives this handle further down and is the link between the pending
    // rewards and the cells.
    Handle<RewardWidget> rewards = currency->gameObject()->AddComponent<RewardWidget>();
    rewards->SetLayout(Handle<Transform>(currency->transform()));
    parts.currencyPanel = Handle<GameObject>(currency->gameObject());

    // The gift box, shown while it opens.
    Handle<RectTransform> boxPanel = UIFactory::CreateRect("RewardBoxPanel", inside, {760.0f, 300.0f});
    // Same place and size as the currency panel, because the two take turns: the screen shows one
    // and hides the other.
    Place(boxPanel, {0.0f, 130.0f});
    Handle<ShapeGraphic> body = Shapes("Box", boxPanel->transform(), {260.0f, 200.0f});
    Place(body, {0.0f, -30.0f});
    // A child of the body, so it moves with the box and is placed relative to it. At 70 up, its
    // 60-high face runs from 40 to 100 and overlaps the body's top edge at 75.
    Handle<ShapeGraphic> lid = Shapes("Lid", body->transform(), {260.0f, 140.0f});
    Place(lid, {0.0f, 70.0f});
    DrawBox(*body, *lid);
    parts.box = boxPanel->gameObject()->AddComponent<BoxPrizeWidget>();
    parts.box->SetParts(body->rectTransform(), lid->rectTransform());
    parts.rewardBoxPanel = Handle<GameObject>(boxPanel->gameObject());
    // Starts hidden; WinSequence shows it when a box is due, and OnPrizeReceived hides it again.
    boxPanel->gameObject()->SetActive(false);

    // The gift-box bar: a gift at its left end, the count over it.
    Handle<Image> track = UIFactory::CreateImage("GiftBar", inside, Theme::kPill, {620.0f, 70.0f}, 35.0f);
    Place(track, {40.0f, -120.0f});
    track->SetOutline(5.0f, Theme::kPillEdge);
    track->SetRaycastTarget(false);
    // Leaves 10 units of track at each end and 9 above and below. The corner radius is half the
    // height, 26 of 52, which makes the ends fully round, as 35 of 70 does for the track.
    Handle<Image> filler = UIFactory::CreateImage("Filler", track->transform(), Theme::kPlankGreen, {600.0f, 52.0f}, 26.0f);
    filler->SetGradient({0.30f, 0.62f, 0.18f, 1.0f});
    // The Filled type makes the fill amount cut the image instead of leaving it whole.
    // PrizeProgressWidget drives that amount from 0 to 1, so 0.6 shows 360 of the 600 units.
    filler->SetType(Image::Type::Filled);
    filler->SetFillMethod(Image::FillMethod::Horizontal);
    filler->SetFillOrigin(0);
    filler->SetFillAmount(0.0f);
    filler->SetRaycastTarget(false);
    Handle<EmbossedText> count = Kit::Label(track->transform(), "Count", "", 44, Theme::kTitle, {600.0f, 70.0f},
                                            {0.1f, 0.05f, 0.0f, 0.7f});
    count->rectTransform()->SetFullStretch();
    Handle<ShapeGraphic> giftBody = Shapes("GiftIcon", inside, {120.0f, 120.0f});
    Place(giftBody, {-330.0f, -120.0f});
    Handle<ShapeGraphic> giftLid = Shapes("GiftLid", giftBody->transform(), {120.0f, 80.0f});
    Place(giftLid, {0.0f, 30.0f});
    DrawBox(*giftBody, *giftLid);
    // Set on the body so that the lid, its child, shrinks too: the 200 by 150 face from DrawBox
    // comes out as 90 by 67.5.
    giftBody->transform()->SetLocalScale({0.45f, 0.45f, 1.0f});
    parts.progress = track->gameObject()->AddComponent<PrizeProgressWidget>();
    parts.progress->SetParts(filler, Handle<Text>(count));

    // Claim with a video for a multiple, or claim plainly and go on.
    Handle<Button> video = Kit::GlossyButton(inside, "VideoButton", "", ButtonStyle::Blue, {660.0f, 170.0f});
    Place(video, {0.0f, -300.0f});
    if (Handle<Text> label = LabelOf(video)) {
        // Moves the label's left edge in by 120 units to make room for the video mark pinned at
        // that end.
        label->rectTransform()->SetOffsetMin({120.0f, 0.0f});
        // Start writes the offered amount and multiple into this text. If no label was found the
        // part stays empty and Start skips it.
        parts.videoCoinText = label;
    }
    Handle<ShapeGraphic> mark = Shapes("VideoMark", video->transform(), {110.0f, 110.0f});
    Pin(mark->rectTransform(), {0.0f, 0.5f}, {95.0f, 0.0f});
    mark->AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 42.0f, 32), Color::white(), {0.9f, 0.93f, 1.0f, 1.0f});
    // Three points form a play triangle. Its tip reaches 21 to the right and its flat side only 12
    // to the left, which puts its centre of mass close to the middle of the disc.
    mark->AddShape({{-12.0f, -21.0f}, {21.0f, 0.0f}, {-12.0f, 21.0f}}, Look::ColoursOf(ButtonStyle::Blue).edge);

    Handle<Button> claim = Kit::GlossyButton(inside, "ClaimButton", "", ButtonStyle::Green, {660.0f, 170.0f});
    Place(claim, {0.0f, -490.0f});
    GameTemplates::Localise(LabelOf(claim), "LevelCompleteScreen.Continue");

    Handle<Button> home = Kit::GlossyButton(view, "HomeButton", "", ButtonStyle::Orange, {440.0f, 140.0f});
    // Attached to the view's bottom edge rather than to the panel, so it follows the screen's
    // height.
    Pin(home->rectTransform(), {0.5f, 0.0f}, {0.0f, 130.0f});
    GameTemplates::Localise(LabelOf(home), "LevelCompleteScreen.Home");

    // Coins bursting toward the coin pill when the player goes on.
    Handle<ShapeGraphic> burst = Shapes("CoinParticles", view, {700.0f, 400.0f});
    Pin(burst->rectTransform(), {0.5f, 0.5f}, {120.0f, 500.0f});
    // Coin centres relative to the burst's middle. With a radius of 34 they reach 294 sideways and
    // 184 upwards, inside the 700 by 400 rect; keep new spots within it.
    const Vector2 spots[] = {{-260, -80}, {-150, 40}, {-40, -30}, {60, 90}, {170, 0}, {260, 120}, {-90, 150}, {120, -120}};
    for (const Vector2& spot : spots) DrawCoin(*burst, spot, 34.0f);
    burst->SetRaycastTarget(false);
    parts.coinParticles = Handle<GameObject>(burst->gameObject());
    // Hidden until ContinueSequence shows it.
    burst->gameObject()->SetActive(false);

    parts.storedRewards = rootObject->AddComponent<StoredRewardsWidget>();
    parts.storedRewards->SetRewardWidget(rewards);
    // Added before LevelCompleteScreen, whose Awake looks for this component on the same object.
    rootObject->AddComponent<BnfLevelCompleteScreenAnalytics>();
    rootObject->AddComponent<ScreenAnimator>();
    Handle<LevelCompleteScreen> screen = rootObject->AddComponent<LevelCompleteScreen>();
    // The parts are passed by value, so every field must be filled in before this line; a handle
    // assigned to the local afterwards would not reach the screen. They must also be in place
    // before Start runs, which skips any empty part without a word.
    screen->SetParts(parts);

    Sounds(video, sfx, &LevelCompleteSfxScript::PlayButtonPositive);
    Sounds(claim, sfx, &LevelCompleteSfxScript::PlayPosButtonSfx);
    Sounds(home, sfx, &LevelCompleteSfxScript::PlayButtonPositive);
    // Each button now has two handlers, its sound and its action, and the sound was bound first.
    OnClick(video, screen, &LevelCompleteScreen::OnClaimWithVideoPressed);
    OnClick(claim, screen, &LevelCompleteScreen::OnClaimPressed);
    OnClick(home, screen, &LevelCompleteScreen::OnHomePressed);
    return rootObject;
}

void LevelCompleteTemplates::RegisterAll() {
    // Passes the builder function itself, not a finished screen.
    engine::Templates::Register(LevelCompleteScreen::PREFAB_PATH, &LevelCompleteTemplates::BuildLevelCompleteScreen);
    // The home screen's gift-box bar shows the rewards' own progress.
    HomeGiftProgress::SetSource([] {
        // Reads the progress anew on each request and always returns a value, so a bar using this
        // source is not hidden for want of one. The order is filled, then needed: 3 and 5 give a
        // bar at 0.6.
        return std::optional<GiftBoxProgress>(
            GiftBoxProgress{RewardsManager::GetCurrentProgressLevel(), RewardsManager::GetLevelModifier()});
    });
}

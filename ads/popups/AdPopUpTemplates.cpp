/*
 * Assembles the ad pop-ups in code and registers a builder for each under its template path.
 * Install registers the paths first and then gives the ads manager a maker, which loads the ad
 * break and the blocker by path and attaches them to a new ads interface. The ad break builder
 * lays out the widgets for every variant, hides the three buttons, and passes handles to the
 * component, which shows and fills what its settings call for. Clicks are bound directly to
 * methods of the pop-up components.
 */
#include "ads/popups/AdPopUpTemplates.h"

#include <string>

#include "ads/manager/GameAdsManager.h"
#include "ads/popups/AdBreakPopup.h"
#include "ads/popups/RewardAdBlocker.h"
#include "core/ads/AdsInterface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/look/EmbossedText.h"
#include "presentation/look/Kit.h"
#include "presentation/look/Theme.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/templates/TemplateWiring.h"

namespace VLAds::UI {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::UI::Button;
using engine::UI::Image;
using engine::UI::Text;
using engine::UI::UIFactory;
using Look::ButtonStyle;
using Look::GameTemplates;
using Look::Kit;
using Look::Place;
using Look::Theme;
using TextWrapper = VLLocalisation::Localisation::TextWrapper;

namespace {

// An empty text gives an empty wrapper, which the pop-up's text setter skips, so a missing label
// does no harm there.
Handle<TextWrapper> Wrap(const Handle<Text>& text) {
    if (!text) return {};
    return text->gameObject()->AddComponent<VLLocalisation::Localisation::UITextWrapper>(text);
}

// A coin with an amount beside it, centred on its row.
Handle<Text> CoinAmount(Transform* parent, const std::string& name, Vector2 position, int fontSize) {
    Handle<engine::UI::RectTransform> row = UIFactory::CreateRect(name, parent, {420.0f, 110.0f});
    Place(row, position);
    Handle<Image> coin = Kit::Coin(row->transform(), 90.0f);
    Place(coin, {-110.0f, 0.0f});
    // The "0" stands only until the pop-up writes the real amount through a wrapper around this
    // label.
    Handle<Look::EmbossedText> amount =
        Kit::Label(row->transform(), "Amount", "0", fontSize, Theme::kLightText, {260.0f, 110.0f});
    Place(amount, {60.0f, 0.0f});
    return amount;
}

// The small "AD" mark that tells the player an ad comes next.
void AdMark(Transform* parent, Vector2 position) {
    Handle<Image> mark = UIFactory::CreateImage("AdMark", parent, {0.95f, 0.78f, 0.2f, 1.0f}, {120.0f, 64.0f}, 14.0f);
    mark->SetOutline(5.0f, {0.55f, 0.33f, 0.05f, 1.0f});
    // The mark is decoration, so it must not catch taps meant for what lies behind it.
    mark->SetRaycastTarget(false);
    Place(mark, position);
    Handle<Text> text = UIFactory::CreateText("Label", mark->transform(), "AD", 40, {0.35f, 0.2f, 0.02f, 1.0f},
                                              {120.0f, 64.0f});
    text->rectTransform()->SetFullStretch();
}

// The lambda copies the function pointer, so the registration does not depend on this call's
// locals.
void RegisterBuilder(const char* path, Handle<GameObject> (*builder)()) {
    engine::Templates::Register(path, [builder] { return builder(); });
}

}  // namespace

Handle<GameObject> AdPopUpTemplates::BuildAdBreakPopup() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("AdBreakPopup", {900.0f, 1000.0f});
    Transform* panel = shell.panel->transform();
    Kit::Ribbon(panel, "Ad Break");
    AdMark(panel, {330.0f, 380.0f});

    // Created empty, because the wording comes from the localisation key bound to it below.
    Handle<Text> body = Kit::BodyText(panel, "Body", "", {760.0f, 220.0f});
    Place(body, {0.0f, 210.0f});
    GameTemplates::Localise(body, "AdBreakPopup.PopupText");

    // Coin and amount share this container, so the pop-up hides the whole interstitial reward by
    // switching off one object.
    Handle<engine::UI::RectTransform> coinDisplay = UIFactory::CreateRect("CoinDisplay", panel, {600.0f, 140.0f});
    Place(coinDisplay, {0.0f, 20.0f});
    Handle<Text> interstitialReward = CoinAmount(coinDisplay->transform(), "Reward", {0.0f, 0.0f}, 76);

    Handle<Button> collect = Kit::GlossyButton(panel, "Collect", "", ButtonStyle::Green, {560.0f, 160.0f});
    Place(collect, {0.0f, -250.0f});
    // Kept because the pop-up sets the wording at run time, choosing between collect and continue
    // according to whether a reward is offered.
    Handle<Text> collectText = collect->GetComponentInChildren<Text>();

    Handle<Button> reward = Kit::GlossyButton(panel, "WatchVideo", "", ButtonStyle::Orange, {640.0f, 180.0f});
    Place(reward, {0.0f, -120.0f});
    // Looked up before CoinAmount puts another text under the button; afterwards the search could
    // return the amount instead of the button's own label.
    Handle<Text> rewardLabel = reward->GetComponentInChildren<Text>();
    if (rewardLabel) rewardLabel->SetText("");
    Handle<Text> rvReward = CoinAmount(reward->transform(), "Reward", {0.0f, 0.0f}, 64);
    // Stays hidden until the pop-up finds the video option on with a reward to offer.
    reward->gameObject()->SetActive(false);

    Handle<Button> noThanks = Kit::GlossyButton(panel, "NoThanks", "", ButtonStyle::Wood, {520.0f, 130.0f});
    Place(noThanks, {0.0f, -330.0f});
    // Blanked before the coin row is added, for the same reason as on the video button: here the
    // search cannot hit the amount.
    if (Handle<Text> label = noThanks->GetComponentInChildren<Text>()) label->SetText("");
    Handle<Text> noThanksReward = CoinAmount(noThanks->transform(), "Reward", {0.0f, 0.0f}, 52);
    // The pop-up's no-thanks timer shows this later, giving the video offer a head start.
    noThanks->gameObject()->SetActive(false);

    Handle<AdBreakPopup> popUp = shell.root->AddComponent<AdBreakPopup>();
    AdBreakPopup::Parts parts;
    // These handles are the component's only link to its widgets, so a part left out here is
    // silently skipped when the pop-up tries to show or fill it.
    parts.rewardButton = Handle<GameObject>(reward->gameObject());
    parts.noThanksButton = Handle<GameObject>(noThanks->gameObject());
    parts.interstitialRewardCoinDisplay = Handle<GameObject>(coinDisplay->gameObject());
    parts.collectButton = Handle<GameObject>(collect->gameObject());
    parts.interstitialRewardText = Wrap(interstitialReward);
    parts.rvRewardText = Wrap(rvReward);
    parts.noThanksRewardText = Wrap(noThanksReward);
    parts.collectButtonText = Wrap(collectText);
    // The dimmer is found by name. If the shell has none, the background handle stays empty and
    // the colour settings have no effect.
    if (Transform* dimmer = shell.root->transform()->Find("Dimmer"))
        parts.background = dimmer->gameObject()->GetComponent<Image>();
    // Must happen before Initialize, which writes texts, colour and visibility through these
    // handles.
    popUp->SetParts(parts);
    Look::OnClick(collect, popUp, &AdBreakPopup::OnCollectButtonPressed);
    Look::OnClick(reward, popUp, &AdBreakPopup::OnRewardAdButtonPressed);
    Look::OnClick(noThanks, popUp, &AdBreakPopup::OnNoThanksButtonPressed);
    // Initialize turns this on only when the collect setting is on and the video option is off.
    collect->gameObject()->SetActive(false);
    return shell.root;
}

Handle<GameObject> AdPopUpTemplates::BuildRewardAdBlocker() {
    Handle<GameObject> root = GameObject::Create("RewardAdBlocker");
    root->AddComponent<engine::UI::RectTransform>()->SetFullStretch();
    Kit::Dimmer(root->transform());
    Kit::Spinner(root->transform(), 160.0f);
    Handle<Text> text = Kit::BodyText(root->transform(), "Waiting", "Getting your video ready...", {800.0f, 120.0f});
    text->SetColor(Theme::kLightText);
    Place(text, {0.0f, -170.0f});
    // The component is idle at first: its timers do not advance until Initialise gives it a
    // delegate.
    root->AddComponent<RewardAdBlocker>();
    return root;
}

Handle<GameObject> AdPopUpTemplates::BuildClearInterstitialPopUp() {
    Handle<GameObject> root = GameObject::Create("ClearInterstitialPopUp");
    root->AddComponent<engine::UI::RectTransform>()->SetFullStretch();
    Kit::Dimmer(root->transform());
    Kit::Spinner(root->transform(), 140.0f);
    Handle<Button> close = Kit::CloseButton(root->transform(), 110.0f);
    Look::Pin(close->rectTransform(), {1.0f, 1.0f}, {-90.0f, -150.0f});
    Handle<ClearInterstitialPopUp> popUp = root->AddComponent<ClearInterstitialPopUp>();
    // The button and a newly woken pop-up of this kind both go through OnClosePressed, so the
    // static pointer is cleared either way.
    Look::OnClick(close, popUp, &ClearInterstitialPopUp::OnClosePressed);
    return root;
}

// Separate from Install, so the templates can be registered without replacing the ads manager's
// interface maker.
void AdPopUpTemplates::Register() {
    RegisterBuilder(AD_BREAK_POPUP, &BuildAdBreakPopup);
    RegisterBuilder(REWARD_AD_BLOCKER, &BuildRewardAdBlocker);
    RegisterBuilder(CLEAR_INTERSTITIAL, &BuildClearInterstitialPopUp);
}

void AdPopUpTemplates::Install() {
    // Comes first because the maker below loads by path, and those paths must be known by the time
    // it is called.
    Register();
    // The templates are loaded inside the maker, so that work waits until the maker is run for a
    // host object.
    Ads::GameAdsManager::SetInterfaceMaker([](GameObject& host) {
        Handle<Interface::AdsInterface> adsInterface = host.AddComponent<Interface::AdsInterface>();
        adsInterface->SetAdBreakPopup(engine::Templates::Load(AD_BREAK_POPUP));
        adsInterface->SetRewardAdBlocker(engine::Templates::Load(REWARD_AD_BLOCKER));
        // No clear pop-up in the game: over a request that found no ad it
        // would wait for the player to close it.
        return adsInterface;
    });
}

}  // namespace VLAds::UI

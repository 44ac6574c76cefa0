/*
 * Builds the game's pop-ups in code and registers the builders under their template paths. Each
 * pop-up builder starts from BuildPopUpShell, lays its badge, texts and buttons on the shell's
 * panel, then adds the pop-up's own component to the root, gives it the parts it drives and
 * returns the root. Text goes through Localise, or through LocaliseNow where the key should be
 * shown just once. Positions are offsets on the panel with y pointing up, so moving or resizing
 * one part means checking its neighbours by hand.
 */
#include "presentation/templates/GameTemplates.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/UITextLookup.h"
#include "presentation/look/Kit.h"
#include "presentation/look/PopUpMotion.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/consent/ConsentFormPopUp.h"
#include "presentation/consent/VLIDFAPopUp.h"
#include "presentation/popups/PopUpForceConnection.h"
#include "presentation/popups/PopUpInfo.h"
#include "presentation/popups/UIAnimator.h"
#include "presentation/widgets/SettingsPopUp.h"
#include "presentation/templates/TemplateWiring.h"

namespace Look {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::UI::Button;
using engine::UI::CanvasGroup;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::TextAnchor;
using engine::UI::UIFactory;

namespace {

// Both names choose the animator's set of states. The states given to AddUIAnimator have to belong
// to the same animator, so change the two together.
constexpr const char* kPopUpAnimator = "Animators/PopUpWindow";
constexpr const char* kSwitchAnimator = "Animators/Switch";

using ZUDiru::UI::UIAnimator;

// The UI animator a pop-up or switch is played through, over the engine animator.
Handle<UIAnimator> AddUIAnimator(GameObject* object, const Handle<engine::Animator>& animator,
                                 std::initializer_list<const char*> states) {
    // The UI animator may sit on a different object from the engine animator it plays: in the
    // settings rows it is on the row while the engine animator is on the knob. The animator is set
    // before the states are added.
    Handle<UIAnimator> uiAnimator = object->AddComponent<UIAnimator>();
    uiAnimator->SetAnimator(animator);
    for (const char* state : states) uiAnimator->AddState(state);
    return uiAnimator;
}

// Puts a wrapper on the text's own object and returns it as the general TextWrapper type, which is
// how the pop-up components receive the texts they may change. The text must not be null here,
// unlike in Localise.
Handle<VLLocalisation::Localisation::TextWrapper> WrapText(const Handle<Text>& text) {
    return text->gameObject()->AddComponent<VLLocalisation::Localisation::UITextWrapper>(text);
}

// A round badge with a mark on it, for the top of a message.
Handle<Image> Badge(Transform* parent, ButtonStyle style, float diameter) {
    // A corner radius of half the diameter turns the square image into a circle. The badge is
    // decoration, so it is taken out of touch handling and can't swallow a press meant for
    // something else.
    const ButtonColours c = ColoursOf(style);
    Handle<Image> badge = UIFactory::CreateImage("Badge", parent, c.top, {diameter, diameter}, diameter * 0.5f);
    badge->SetGradient(c.bottom);
    badge->SetOutline(10.0f, c.edge);
    badge->SetShadow(20.0f, {0.1f, 0.05f, 0.0f, 0.4f});
    badge->SetRaycastTarget(false);
    return badge;
}

// The art is a stretched child, so it covers the badge and is drawn on top of it. Shapes are given
// in units around the badge's centre.
Handle<ShapeGraphic> BadgeArt(const Handle<Image>& badge) {
    Handle<RectTransform> art = UIFactory::CreateStretched("Art", badge->transform());
    return art->gameObject()->AddComponent<ShapeGraphic>();
}

// The small brown text button of a pop-up ("No thanks").
Handle<Button> TextButton(Transform* parent, const std::string& name, Vector2 size, Handle<Text>& label) {
    // The label comes back through the reference parameter because the callers need it afterwards,
    // to localise it and in some cases to wrap it. The button itself is a fully transparent image
    // of the whole size, so the touch area is larger than the words. The underline is half the
    // button's width, 250 for a button 500 wide, and does not follow the length of the translated
    // text.
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    Handle<Image> hit = rect->gameObject()->AddComponent<Image>(Color(1.0f, 1.0f, 1.0f, 0.0f));
    Handle<Button> button = rect->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    label = UIFactory::CreateText("Label", rect->transform(), "", 44, {0.50f, 0.33f, 0.18f, 1.0f}, size);
    label->rectTransform()->SetFullStretch();
    label->SetWrap(false);
    Handle<Image> underline = UIFactory::CreateImage("Underline", rect->transform(), {0.50f, 0.33f, 0.18f, 0.5f},
                                                     {size.x * 0.5f, 4.0f}, 2.0f);
    underline->SetRaycastTarget(false);
    Place(underline, {0.0f, -30.0f});
    return button;
}

}  // namespace

// The lookup component stays on the text with its key and sets the text again later. Don't use
// this for a text that a pop-up component fills in itself, or the two will compete for it. A null
// text is ignored, so the result of a child search can be passed straight in.
void GameTemplates::Localise(const Handle<Text>& text, const std::string& key) {
    if (!text) return;
    LocaliseNow(text, key);
    text->gameObject()->AddComponent<UITextLookup>(key);
}

void GameTemplates::LocaliseNow(const Handle<Text>& text, const std::string& key) {
    if (!text) return;
    // Before localisation exists the text is left as it was, which for the texts built here is an
    // empty string, and nothing tries again later.
    if (ZUDiru::Umbrella::LocalisationAccess* localisation = ZUDiru::Umbrella::Localisation())
        text->SetText(localisation->GetLocalisedString(key));
}

// Order matters twice here. Children are drawn in the order they are added, so the dimmer comes
// before the panel to lie behind it. The animator, the canvas group and the panel must all exist
// before the motion is set up, because Setup takes their handles. The UI animator then gets the
// intro and outro states, the two that opening and closing play.
GameTemplates::PopUpShell GameTemplates::BuildPopUpShell(const std::string& name, Vector2 panelSize) {
    PopUpShell shell;
    shell.root = GameObject::Create(name);
    shell.root->AddComponent<RectTransform>()->SetFullStretch();
    shell.group = shell.root->AddComponent<CanvasGroup>();
    Kit::Dimmer(shell.root->transform());
    shell.panel = Kit::Panel(shell.root->transform(), panelSize);
    shell.animator = shell.root->AddComponent<engine::Animator>(std::string(kPopUpAnimator));
    // A pop-up that pauses the game must still open and close.
    shell.animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    Handle<PopUpMotion> motion = shell.root->AddComponent<PopUpMotion>();
    motion->Setup(shell.animator, shell.group, shell.panel->rectTransform());
    AddUIAnimator(shell.root.get(), shell.animator, {ZUDiru::UI::PopUpBase::ANIM_INTRO, ZUDiru::UI::PopUpBase::ANIM_OUTRO});
    return shell;
}

Handle<GameObject> GameTemplates::BuildInfoPopUp() {
    PopUpShell shell = BuildPopUpShell("PopUp-Info", {880.0f, 760.0f});
    Transform* panel = shell.panel->transform();
    Localise(Kit::Ribbon(panel, ""), "PopUpInfo.Title");

    Handle<Image> badge = Badge(panel, ButtonStyle::Orange, 150.0f);
    Place(badge, {0.0f, 170.0f});
    Handle<ShapeGraphic> mark = BadgeArt(badge);
    // An exclamation mark in two pieces: the bar is 64 high around y = 14, so it runs from -18 to
    // 46, and the dot of radius 15 around y = -40 runs from -55 to -25. That leaves a gap of 7
    // between them. The radius of 13 is half the bar's width, which rounds its ends fully.
    mark->AddShape(ShapeGraphic::RoundedRect({0.0f, 14.0f}, {26.0f, 64.0f}, 13.0f), Color::white());
    mark->AddShape(ShapeGraphic::Circle({0.0f, -40.0f}, 15.0f), Color::white());

    Handle<Text> body = Kit::BodyText(panel, "Body", "", {720.0f, 220.0f});
    Place(body, {0.0f, -30.0f});
    // The no-connection message is only the starting text. The pop-up receives the body as a
    // wrapper below and can replace it, so no lookup component may stay on it.
    LocaliseNow(body, "PopupNoConnection.NoConnection");

    Handle<Button> okay = Kit::GlossyButton(panel, "Okay", "", ButtonStyle::Green, {520.0f, 150.0f});
    Place(okay, {0.0f, -250.0f});
    Localise(okay->GetComponentInChildren<Text>(), "PopupNoConnection.Okay");

    Handle<Button> close = Kit::CloseButton(panel);
    Pin(close->rectTransform(), {1.0f, 1.0f}, {-30.0f, -30.0f});

    Handle<ZUDiru::UI::PopUpInfo> popUp = shell.root->AddComponent<ZUDiru::UI::PopUpInfo>();
    popUp->SetBodyText(WrapText(body));
    // Okay and close do the same thing. The handler belongs to the pop-up base class, so the
    // handle is converted to that type to match it.
    OnClick(okay, Handle<ZUDiru::UI::PopUpBase>(popUp), &ZUDiru::UI::PopUpBase::OnClosedPopUpPressed);
    OnClick(close, Handle<ZUDiru::UI::PopUpBase>(popUp), &ZUDiru::UI::PopUpBase::OnClosedPopUpPressed);
    return shell.root;
}

Handle<GameObject> GameTemplates::BuildForceConnectionPopUp() {
    PopUpShell shell = BuildPopUpShell("PopUp-ForceConnection", {880.0f, 860.0f});
    Transform* panel = shell.panel->transform();
    Localise(Kit::Ribbon(panel, ""), "PopUpForceConnection.Header");

    // No signal: the arcs of a wireless sign, faded, with its dot.
    Handle<Image> badge = Badge(panel, ButtonStyle::Blue, 190.0f);
    Place(badge, {0.0f, 200.0f});
    Handle<ShapeGraphic> sign = BadgeArt(badge);
    // The arcs share this point as their centre, below the middle of the badge, so that the fan
    // spreading upwards looks centred. Each arc runs from 50 to 130 degrees, 40 to either side of
    // straight up. The outer two are fainter, at 0.35 and 0.6, against full white for the inner
    // one.
    const Vector2 base{0.0f, -46.0f};
    sign->AddArc(base, 104.0f, 20.0f, 50.0f, 130.0f, {1.0f, 1.0f, 1.0f, 0.35f});
    sign->AddArc(base, 68.0f, 20.0f, 50.0f, 130.0f, {1.0f, 1.0f, 1.0f, 0.6f});
    sign->AddArc(base, 34.0f, 20.0f, 50.0f, 130.0f, Color::white());
    sign->AddShape(ShapeGraphic::Circle(base, 13.0f), Color::white());

    Handle<Text> body = Kit::BodyText(panel, "Body", "", {740.0f, 240.0f});
    Place(body, {0.0f, -40.0f});
    Localise(body, "PopUpForceConnection.Title");

    Handle<Button> retry = Kit::GlossyButton(panel, "Retry", "", ButtonStyle::Blue, {520.0f, 150.0f});
    Place(retry, {0.0f, -280.0f});
    Localise(retry->GetComponentInChildren<Text>(), "PopUpForceConnection.Okay");

    Handle<ZUDiru::UI::PopUpForceConnection> popUp = shell.root->AddComponent<ZUDiru::UI::PopUpForceConnection>();
    popUp->SetAutoCloseWhenConnection(true);
    // Retry checks at once; the pop-up stays while the device is still offline.
    retry->onClick().AddListener([popUp] {
        // The handle is resolved at press time, since the listener can outlive the component. The
        // test is for airplane mode: while it is on, or when there is no core, the press changes
        // nothing.
        ZUDiru::UI::PopUpForceConnection* p = popUp.get();
        ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
        if (p && core && !core->IsAirplaneMode()) p->Close(true);
    });
    return shell.root;
}

// Besides the accept button there are two decline buttons with the same text and place, and the
// component receives both. The texts are localised just once because the component gets wrappers
// for them and may set them itself.
Handle<GameObject> GameTemplates::BuildVorlenIDFAPopUp() {
    PopUpShell shell = BuildPopUpShell("PopUp-VorlenIDFA", {900.0f, 1120.0f});
    Transform* panel = shell.panel->transform();
    Handle<EmbossedText> title = Kit::Ribbon(panel, "", 820.0f);
    title->SetFontSize(50);
    LocaliseNow(title, ZUDiru::VLIDFAPopUp::TITLE_KEY);

    Handle<Image> badge = Badge(panel, ButtonStyle::Orange, 200.0f);
    Place(badge, {0.0f, 300.0f});
    Handle<ShapeGraphic> star = BadgeArt(badge);
    // The dark star is drawn first and 6 units lower, so it shows as a shadow beneath the bright
    // one. Swapping the two calls would put the shadow on top.
    star->AddShape(ShapeGraphic::Star({0.0f, -6.0f}, 72.0f, 30.0f), {0.6f, 0.3f, 0.05f, 0.6f});
    star->AddShape(ShapeGraphic::Star({0.0f, 0.0f}, 72.0f, 30.0f), {1.0f, 0.98f, 0.85f, 1.0f},
                   {1.0f, 0.88f, 0.5f, 1.0f});

    Handle<Text> description = Kit::BodyText(panel, "Description", "", {760.0f, 300.0f});
    Place(description, {0.0f, 20.0f});
    LocaliseNow(description, ZUDiru::VLIDFAPopUp::DESCRIPTION_KEY);

    Handle<Button> accept = Kit::GlossyButton(panel, "Accept", "", ButtonStyle::Green, {600.0f, 160.0f});
    Place(accept, {0.0f, -250.0f});
    LocaliseNow(accept->GetComponentInChildren<Text>(), ZUDiru::VLIDFAPopUp::ACCEPT_KEY);

    Handle<Text> declineText, fakeDeclineText;
    Handle<Button> decline = TextButton(panel, "Decline", {500.0f, 90.0f}, declineText);
    Place(decline, {0.0f, -420.0f});
    LocaliseNow(declineText, ZUDiru::VLIDFAPopUp::DONT_ALLOW_KEY);
    Handle<Button> fakeDecline = TextButton(panel, "FakeDecline", {500.0f, 90.0f}, fakeDeclineText);
    Place(fakeDecline, {0.0f, -420.0f});
    LocaliseNow(fakeDeclineText, ZUDiru::VLIDFAPopUp::DONT_ALLOW_KEY);
    // Both decline buttons are centred at y = -420 and would cover each other, so the second
    // starts inactive. Activating it means deactivating the first.
    fakeDecline->gameObject()->SetActive(false);

    Handle<ZUDiru::VLIDFAPopUp> popUp = shell.root->AddComponent<ZUDiru::VLIDFAPopUp>();
    popUp->SetAcceptButton(accept);
    popUp->SetDeclineButton(decline);
    popUp->SetFakeDeclineButton(fakeDecline);
    popUp->SetTexts(WrapText(title), WrapText(description), WrapText(declineText), WrapText(fakeDeclineText),
                    WrapText(accept->GetComponentInChildren<Text>()));
    return shell.root;
}

Handle<GameObject> GameTemplates::BuildIDFAPopUp() {
    // The system's own style of asking: a plain white card with two choices.
    PopUpShell shell = BuildPopUpShell("PopUp-IDFA", {820.0f, 640.0f});
    Image* card = shell.panel.get();
    // The shell's panel comes in the game's own look. Colour, gradient, corners and outline are
    // all overridden here; leaving one out would let part of that look show through.
    card->SetColor({0.98f, 0.97f, 0.95f, 1.0f});
    card->SetGradient({0.93f, 0.92f, 0.90f, 1.0f});
    card->SetCornerRadius(44.0f);
    card->SetOutline(0.0f, Color::clear());
    Transform* panel = shell.panel->transform();

    Handle<Text> title = UIFactory::CreateText("Title", panel, "", 48, {0.12f, 0.10f, 0.09f, 1.0f}, {700.0f, 160.0f});
    title->SetBold(true);
    Place(title, {0.0f, 205.0f});
    LocaliseNow(title, ZUDiru::VLIDFAPopUp::TITLE_KEY);
    Handle<Text> description = UIFactory::CreateText("Description", panel, "", 38, {0.30f, 0.28f, 0.26f, 1.0f},
                                                     {700.0f, 180.0f});
    Place(description, {0.0f, 45.0f});
    LocaliseNow(description, ZUDiru::VLIDFAPopUp::DESCRIPTION_KEY);

    Handle<Image> rule = UIFactory::CreateImage("Rule", panel, {0.0f, 0.0f, 0.0f, 0.12f}, {820.0f, 3.0f});
    rule->SetRaycastTarget(false);
    Place(rule, {0.0f, -85.0f});
    // Builds one choice and returns its button with its label, since the component needs both. The
    // captures are by reference, which is fine only because the lambda is used within this
    // function.
    auto choice = [&](const std::string& name, const std::string& key, float y, bool bold) {
        // A clear touch area the width of the card, with its label.
        Handle<Image> area = UIFactory::CreateImage(name, panel, Color::clear(), {820.0f, 100.0f});
        Place(area, {0.0f, y});
        Handle<Button> button = area->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(area);
        Handle<RectTransform> rect = area->rectTransform();
        Handle<Text> label = UIFactory::CreateText("Label", rect->transform(), "", 42,
                                                   {0.13f, 0.45f, 0.90f, 1.0f}, {820.0f, 100.0f});
        label->SetBold(bold);
        label->rectTransform()->SetFullStretch();
        LocaliseNow(label, key);
        return std::pair{button, label};
    };
    auto [accept, acceptText] = choice("Accept", ZUDiru::VLIDFAPopUp::ACCEPT_KEY, -145.0f, true);
    // Sits in the gap between the choices. Accept is 100 high around -145 and ends at -195,
    // decline around -252 starts at -202, and this rule, 3 high around -197, fits between them.
    // Moving a choice means moving the rule too.
    Handle<Image> rule2 = UIFactory::CreateImage("Rule", panel, {0.0f, 0.0f, 0.0f, 0.12f}, {820.0f, 3.0f});
    rule2->SetRaycastTarget(false);
    Place(rule2, {0.0f, -197.0f});
    auto [decline, declineText] = choice("Decline", ZUDiru::VLIDFAPopUp::DONT_ALLOW_KEY, -252.0f, false);
    auto [fake, fakeText] = choice("FakeDecline", ZUDiru::VLIDFAPopUp::DONT_ALLOW_KEY, -252.0f, false);
    fake->gameObject()->SetActive(false);

    // The same component and the same setters as in BuildVorlenIDFAPopUp, so this pop-up differs
    // in looks and not in behaviour. A new part the component needs has to be added in both
    // builders.
    Handle<ZUDiru::VLIDFAPopUp> popUp = shell.root->AddComponent<ZUDiru::VLIDFAPopUp>();
    popUp->SetAcceptButton(accept);
    popUp->SetDeclineButton(decline);
    popUp->SetFakeDeclineButton(fake);
    popUp->SetTexts(WrapText(title), WrapText(description), WrapText(declineText), WrapText(fakeText),
                    WrapText(acceptText));
    return shell.root;
}

Handle<GameObject> GameTemplates::BuildSettingsPopUp() {
    PopUpShell shell = BuildPopUpShell("PopUp-Settings", {900.0f, 1130.0f});
    Transform* panel = shell.panel->transform();
    Localise(Kit::Ribbon(panel, ""), "PopUpSettings.Title");

    Handle<Button> close = Kit::CloseButton(panel);
    Pin(close->rectTransform(), {1.0f, 1.0f}, {-30.0f, -30.0f});

    // Three rows of switches.
    auto row = [&](const std::string& name, const std::string& key, float y) {
        Handle<Image> inset = Kit::Inset(panel, {760.0f, 150.0f}, name);
        Place(inset, {0.0f, y});
        Handle<Text> label = UIFactory::CreateText("Label", inset->transform(), "", 52, Theme::kBodyText,
                                                   {440.0f, 150.0f});
        label->SetBold(true);
        label->SetWrap(false);
        label->SetAlignment(TextAnchor::MiddleLeft);
        // The offset is to the label's middle: with a width of 440, an offset of 260 from the
        // row's left edge starts the text at 260 - 220 = 40. A wider label needs a larger offset
        // to keep that margin.
        Pin(label->rectTransform(), {0.0f, 0.5f}, {260.0f, 0.0f});
        Localise(label, key);
        Kit::SwitchParts parts = Kit::Switch(inset->transform(), "Switch");
        Pin(parts.track->rectTransform(), {1.0f, 0.5f}, {-130.0f, 0.0f});
        // The knob slides; the row is what the pop-up shows or hides.
        Handle<engine::Animator> knob = parts.knob->gameObject()->AddComponent<engine::Animator>(std::string(kSwitchAnimator));
        // Scaled time stands still while the game is paused, and the switches would then stop
        // sliding.
        knob->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        Handle<UIAnimator> toggle = AddUIAnimator(inset->gameObject(), knob,
                                                  {VLUserInterface::SettingsPopUp::ANIM_ON, VLUserInterface::SettingsPopUp::ANIM_OFF,
                                                   VLUserInterface::SettingsPopUp::ANIM_SLIDEON,
                                                   VLUserInterface::SettingsPopUp::ANIM_SLIDEOFF});
        return std::pair{parts.button, toggle};
    };
    auto [soundSwitch, soundToggle] = row("SoundRow", "PopUpSettings.Sound", 330.0f);
    auto [musicSwitch, musicToggle] = row("MusicRow", "PopUpSettings.Music", 160.0f);
    auto [hapticSwitch, hapticToggle] = row("HapticsRow", "PopUpSettings.Haptics", -10.0f);

    Handle<Button> privacy = Kit::GlossyButton(panel, "PrivacyPolicy", "", ButtonStyle::Blue, {640.0f, 140.0f});
    Place(privacy, {0.0f, -195.0f});
    LocaliseNow(privacy->GetComponentInChildren<Text>(), "PopUpSettings.PrivacyPolicy");

    Handle<Button> feedback = Kit::GlossyButton(panel, "Feedback", "", ButtonStyle::Green, {640.0f, 140.0f});
    Place(feedback, {0.0f, -360.0f});
    Localise(feedback->GetComponentInChildren<Text>(), "PopUpSettings.Feedback");

    Handle<Button> restore = Kit::GlossyButton(panel, "RestorePurchases", "", ButtonStyle::Orange, {640.0f, 140.0f});
    Place(restore, {0.0f, -485.0f});
    Localise(restore->GetComponentInChildren<Text>(), "Settings.RestorePurchases");

    Handle<Text> subscriptionText;
    Handle<Button> subscription = TextButton(panel, "SubscriptionLink", {560.0f, 90.0f}, subscriptionText);
    // The same place as the restore button. The pop-up gets both objects through its controls;
    // shown together they would overlap.
    Place(subscription, {0.0f, -485.0f});
    Localise(subscriptionText, "SubscriptionLink.ManageSubscription");

    using VLUserInterface::SettingsPopUp;
using Look::OnClick;
using Look::Pin;
using Look::Place;
    Handle<SettingsPopUp> popUp = shell.root->AddComponent<SettingsPopUp>();
    SettingsPopUp::Controls controls;
    controls.soundToggle = soundToggle;
    controls.musicToggle = musicToggle;
    controls.hapticToggle = hapticToggle;
    // The haptics UI animator was added to the row's inset, so its game object is the whole row,
    // with label and switch. Moving the UI animator to the knob would silently change what this
    // handle refers to.
    controls.hapticToggleGroup = Handle<GameObject>(hapticToggle->gameObject());
    controls.restorePurchasesButton = Handle<GameObject>(restore->gameObject());
    controls.feedbackButton = Handle<GameObject>(feedback->gameObject());
    controls.privacyPolicyButton = Handle<GameObject>(privacy->gameObject());
    controls.subscriptionLink = Handle<GameObject>(subscription->gameObject());
    popUp->SetControls(controls);
    // The presses come from the switch buttons, while the component answers through the toggles it
    // was given in the controls. Each button must therefore be paired with the handler for its own
    // row.
    OnClick(soundSwitch, popUp, &SettingsPopUp::OnSoundTogglePressed);
    OnClick(musicSwitch, popUp, &SettingsPopUp::OnMusicTogglePressed);
    OnClick(hapticSwitch, popUp, &SettingsPopUp::OnHapticTogglePressed);
    OnClick(privacy, popUp, &SettingsPopUp::OnPrivacyPolicyPressed);
    OnClick(feedback, popUp, &SettingsPopUp::OnEmailPressed);
    OnClick(restore, popUp, &SettingsPopUp::OnRestorePurchases);
    OnClick(close, popUp, &SettingsPopUp::OnClosePressed);
    return shell.root;
}

// All texts here use Localise, as none is handed to the component as a wrapper. The component gets
// the buttons themselves as well as their presses.
Handle<GameObject> GameTemplates::BuildConsentFormPopUp() {
    using ZUDiru::UI::ConsentFormPopUp;
    PopUpShell shell = BuildPopUpShell("PopUp-ConsentForm", {900.0f, 1180.0f});
    Transform* panel = shell.panel->transform();
    Localise(Kit::Ribbon(panel, ""), ConsentFormPopUp::TITLE_KEY);

    // A shield with a tick: the player's data is looked after.
    Handle<Image> badge = Badge(panel, ButtonStyle::Blue, 190.0f);
    Place(badge, {0.0f, 330.0f});
    Handle<ShapeGraphic> shield = BadgeArt(badge);
    // Eight points going round the edge, mirrored about x = 0: a wide top with a raised middle,
    // narrowing to a tip at y = -62. Keep the order when editing, as neighbouring points form the
    // edges.
    const std::vector<Vector2> outline = {{-50.0f, 52.0f}, {0.0f, 64.0f},   {50.0f, 52.0f},  {50.0f, 4.0f},
                                          {34.0f, -34.0f}, {0.0f, -62.0f}, {-34.0f, -34.0f}, {-50.0f, 4.0f}};
    shield->AddShape(outline, Color::white(), {0.88f, 0.93f, 1.0f, 1.0f});
    const Color tick{0.16f, 0.45f, 0.80f, 1.0f};
    // The tick is two strokes, each a four-cornered shape about 14 thick. The short one runs from
    // (-26, 6) to (-8, -14) along its middle, and the long one from (-8, -14) to (28, 24). They
    // join because both use the point (-8, -14), so moving the corner means changing both shapes.
    shield->AddShape({{-20.8f, 10.7f}, {-2.8f, -9.3f}, {-13.2f, -18.7f}, {-31.2f, 1.3f}}, tick);
    shield->AddShape({{-13.1f, -9.2f}, {22.9f, 28.8f}, {33.1f, 19.2f}, {-2.9f, -18.8f}}, tick);

    Handle<Text> body = Kit::BodyText(panel, "Body", "", {760.0f, 280.0f});
    Place(body, {0.0f, 105.0f});
    Localise(body, ConsentFormPopUp::BODY_KEY);
    Handle<Text> footer = Kit::BodyText(panel, "Footer", "", {760.0f, 100.0f});
    footer->SetFontSize(36);
    Place(footer, {0.0f, -105.0f});
    Localise(footer, ConsentFormPopUp::FOOTER_KEY);

    Handle<Button> consent = Kit::GlossyButton(panel, "Consent", "", ButtonStyle::Green, {600.0f, 150.0f});
    Place(consent, {0.0f, -245.0f});
    Localise(consent->GetComponentInChildren<Text>(), ConsentFormPopUp::CONSENT_KEY);
    Handle<Button> noConsent = Kit::GlossyButton(panel, "NoConsent", "", ButtonStyle::Wood, {600.0f, 120.0f});
    // Consent is 150 high around -245 and ends at -320; this one is 120 high around -395 and
    // starts at -335, leaving 15 between them. It ends at -455, and the link below starts at -465.
    Place(noConsent, {0.0f, -395.0f});
    Localise(noConsent->GetComponentInChildren<Text>(), ConsentFormPopUp::NO_CONSENT_KEY);
    Handle<Text> linkText;
    Handle<Button> link = TextButton(panel, "PrivacyLink", {500.0f, 80.0f}, linkText);
    Place(link, {0.0f, -505.0f});
    Localise(linkText, ConsentFormPopUp::LINK_KEY);

    Handle<ConsentFormPopUp> popUp = shell.root->AddComponent<ConsentFormPopUp>();
    popUp->SetButtons(consent, noConsent, link);
    OnClick(consent, popUp, &ConsentFormPopUp::OnConsentPressed);
    OnClick(noConsent, popUp, &ConsentFormPopUp::OnNoConsentPressed);
    OnClick(link, popUp, &ConsentFormPopUp::OnPrivacyLinkPressed);
    return shell.root;
}

// Only the builders' addresses are passed, so nothing is built here. A pop-up with a new path
// needs its own line, or its path will have no builder.
void GameTemplates::RegisterAll() {
    engine::Templates::Register(TemplatePaths::kSplash, &GameTemplates::BuildSplash);
    engine::Templates::Register(TemplatePaths::kLoadingScreen, &GameTemplates::BuildLoadingScreen);
    engine::Templates::Register(TemplatePaths::kInfo, &GameTemplates::BuildInfoPopUp);
    engine::Templates::Register(TemplatePaths::kForceConnection, &GameTemplates::BuildForceConnectionPopUp);
    engine::Templates::Register(TemplatePaths::kIDFA, &GameTemplates::BuildIDFAPopUp);
    engine::Templates::Register(TemplatePaths::kVorlenIDFA, &GameTemplates::BuildVorlenIDFAPopUp);
    engine::Templates::Register(TemplatePaths::kSettings, &GameTemplates::BuildSettingsPopUp);
    engine::Templates::Register(TemplatePaths::kConsentForm, &GameTemplates::BuildConsentFormPopUp);
}

}  // namespace Look

/*
 * Builds the tutorial's objects in code and wires them together. RegisterAll ties the pop-up's
 * path to its builder, while BuildTutorial makes a controller, gives it a fresh overlay panel and
 * then its stages. The two larger builders work alike: they create the visuals with empty texts,
 * collect handles to them in a Parts struct, and pass that to the component which later fills and
 * moves them. Positions are in canvas units, so a changed size usually means checking its
 * neighbours too.
 */
#include "gameplay/tutorial/TutorialTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/tutorial/FTUEController.h"
#include "gameplay/tutorial/FTUEPanel.h"
#include "gameplay/tutorial/HandMotion.h"
#include "gameplay/tutorial/PopUpFTUEGeneric.h"
#include "gameplay/tutorial/boosters/BoosterTutorialTemplates.h"
#include "presentation/canvas/NonDrawingGraphic.h"
#include "presentation/look/Kit.h"
#include "presentation/look/PopUpMotion.h"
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
using Look::GameTemplates;
using Look::Kit;
using Look::ShapeGraphic;
using Look::Theme;
using Look::Place;

namespace {

// The claim label is created empty, and its text comes through this localisation key.
constexpr const char* kClaimKey = "FTUE.Claim";

// Gives back an empty graphic; the picture is drawn into it later, once the icon's name is known.
Handle<ShapeGraphic> Art(Transform* parent, const std::string& name, Vector2 size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    return rect->gameObject()->AddComponent<ShapeGraphic>();
}

// A hand that loops its motion at a point; hidden until a stage shows it.
Handle<RectTransform> Hand(Transform* parent, const std::string& name, HandMotion::Kind kind) {
    // The small root only marks the point to show. The hand is its child and is handed to the
    // motion, so placing the root and animating the hand stay separate.
    Handle<RectTransform> root = UIFactory::CreateRect(name, parent, {10.0f, 10.0f});
    Handle<ShapeGraphic> hand = Kit::PointingHand(root->transform(), "Hand", 250.0f);
    Handle<HandMotion> motion = root->gameObject()->AddComponent<HandMotion>();
    motion->Setup(kind, hand);
    root->gameObject()->SetActive(false);
    return root;
}

}  // namespace

Handle<GameObject> TutorialTemplates::BuildGenericPopUp() {
    // The shell supplies the root, which carries the pop-up's component, and the panel, which
    // holds the visible content.
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("Popup-FTUEGeneric", {900.0f, 1080.0f});
    // Its lesson text keeps its lines while the window comes and goes.
    if (Handle<Look::PopUpMotion> motion = shell.root->GetComponent<Look::PopUpMotion>()) motion->SetSlides(true);
    Transform* panel = shell.panel->transform();
    Handle<Look::EmbossedText> header = Kit::Ribbon(panel, "");

    const Look::ButtonColours blue = Look::ColoursOf(ButtonStyle::Blue);
    // A corner radius of 165 is half of 330, which turns the square into a disc.
    Handle<Image> badge = UIFactory::CreateImage("Badge", panel, Theme::kCream, {330.0f, 330.0f}, 165.0f);
    badge->SetGradient(Theme::kCreamBottom);
    badge->SetOutline(10.0f, blue.edge);
    badge->SetShadow(18.0f, {0.1f, 0.05f, 0.0f, 0.35f});
    // Decoration only, so it must not take touches.
    badge->SetRaycastTarget(false);
    Place(badge->rectTransform(), {0.0f, 215.0f});
    // A child of the badge, so it moves along with it. The pop-up draws at size 230 in this 330
    // frame, leaving about 50 on each side.
    Handle<ShapeGraphic> icon = Art(badge->transform(), "Icon", {330.0f, 330.0f});

    Handle<Text> body = Kit::BodyText(panel, "Description", "", {760.0f, 260.0f}, 50);
    // The badge spans 50 to 380, the text -270 to -10 and the button -475 to -305, so there are
    // gaps of 60 and 35. A taller text box would soon run into the button.
    Place(body->rectTransform(), {0.0f, -140.0f});

    Handle<Button> claim = Kit::GlossyButton(panel, "Claim", "", ButtonStyle::Green, {560.0f, 170.0f});
    Place(claim->rectTransform(), {0.0f, -390.0f});
    GameTemplates::Localise(claim->GetComponentInChildren<Text>(), kClaimKey);

    Handle<PopUpFTUEGeneric> popUp = shell.root->AddComponent<PopUpFTUEGeneric>();
    PopUpFTUEGeneric::Parts parts;
    parts.descriptionText = body;
    // The ribbon's label is an EmbossedText, kept as a plain Text handle because the pop-up only
    // sets and reads its string.
    parts.headerText = Handle<Text>(header);
    parts.icon = icon;
    popUp->SetParts(parts);
    // The listener holds a handle and looks the pop-up up on each press, so it does not depend on
    // a raw pointer staying valid.
    claim->onClick().AddListener([popUp] {
        if (PopUpFTUEGeneric* p = popUp.get()) p->OnPressedClaim();
    });
    return shell.root;
}

Handle<FTUEPanel> TutorialTemplates::BuildPanel() {
    Handle<engine::UI::Canvas> canvas = UIFactory::CreateCanvas("FTUECanvas", Theme::kReferenceResolution, 0.5f, CANVAS_ORDER);
    // An empty handle tells the caller there is no overlay; BoosterFTUEStage::ButtonStage, for
    // one, ends its lesson when it gets no panel.
    if (!canvas) return {};
    Kit::FitWholeReference(canvas);
    Handle<RectTransform> root = UIFactory::CreateStretched("FTUEPanel", canvas->transform());
    Transform* t = root->transform();
    FTUEPanel::Parts parts;
    parts.group = root->gameObject()->AddComponent<engine::UI::CanvasGroup>();

    // The veil catches every touch outside the button.
    Handle<RectTransform> background = UIFactory::CreateStretched("Background", t);
    parts.veil = background->gameObject()->AddComponent<ShapeGraphic>();
    parts.veil->SetRaycastTarget(true);
    parts.background = Handle<GameObject>(background->gameObject());

    // The holes are bare rectangles with placeholder sizes; a stage positions and resizes one
    // before switching it on.
    parts.circularCutout = UIFactory::CreateRect("CircularCutout", t, {200.0f, 200.0f});
    parts.rectangleCutout = UIFactory::CreateRect("RectangleCutout", t, {400.0f, 200.0f});

    Handle<RectTransform> buttonRect = UIFactory::CreateRect("Button", t, {200.0f, 200.0f});
    // Gives the button a touch area with no picture, so the highlighted target stays visible
    // beneath it.
    buttonRect->gameObject()->AddComponent<ZUDiru::UI::NonDrawingGraphic>();
    parts.button = buttonRect->gameObject()->AddComponent<Button>();

    // The booster strip near the top: picture, name, what it does.
    Handle<Image> strip = UIFactory::CreateImage("BoostersPanel", t, Theme::kCream, {960.0f, 330.0f}, 48.0f);
    strip->SetGradient(Theme::kCreamBottom);
    strip->SetOutline(10.0f, Theme::kPanelEdge);
    strip->SetShadow(30.0f, Theme::kPanelShadow);
    // Anchored to the top centre, so the offset below is counted down from the screen's top edge
    // and holds on taller screens.
    strip->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Place(strip->rectTransform(), {0.0f, -520.0f});
    parts.boostersPanel = Handle<GameObject>(strip->gameObject());
    Handle<Image> disc = UIFactory::CreateImage("IconDisc", strip->transform(), Theme::kWoodTop, {220.0f, 220.0f}, 110.0f);
    disc->SetGradient(Theme::kWoodBottom);
    disc->SetOutline(8.0f, Theme::kPanelEdge);
    disc->SetRaycastTarget(false);
    Place(disc->rectTransform(), {-330.0f, 0.0f});
    parts.boosterIcon = Art(disc->transform(), "Icon", {220.0f, 220.0f});
    // Clear of the picture and of the strip's edges.
    Handle<Look::EmbossedText> name = Kit::Label(strip->transform(), "Header", "", 56, Theme::kRibbonBottom,
                                                 {580.0f, 90.0f}, {1.0f, 1.0f, 1.0f, 0.6f});
    // The disc ends at x = -220 and this label spans -180 to 400 within a strip reaching 480. Its
    // lower edge at 41 stays just above the description's top at 34.
    Place(name->rectTransform(), {110.0f, 86.0f});
    parts.boosterHeaderText = Handle<Text>(name);
    Handle<Text> what = Kit::BodyText(strip->transform(), "Description", "", {560.0f, 180.0f}, 38);
    Place(what->rectTransform(), {110.0f, -56.0f});
    parts.boosterDescriptionText = what;

    Handle<Text> description = Kit::BodyText(t, "DescriptionText", "", {900.0f, 200.0f}, 52);
    // This text lies directly on the veil instead of a cream panel, so it needs the light colour.
    description->SetColor(Theme::kLightText);
    Place(description->rectTransform(), {0.0f, -620.0f});
    parts.descriptionText = description;

    // Created last so the hands are above everything they may point at.
    parts.tapHandFtue = Hand(t, "TapHand", HandMotion::Kind::Tap);
    parts.swipeHandFtue = Hand(t, "SwipeHand", HandMotion::Kind::Swipe);

    Handle<FTUEPanel> panel = root->gameObject()->AddComponent<FTUEPanel>();
    panel->SetParts(parts);
    // Comes after SetParts, once the panel has its handles, so that a newly built overlay starts
    // switched off.
    panel->DisableFTUE();
    return panel;
}

Handle<FTUEController> TutorialTemplates::BuildTutorial() { return BuildTutorial(FTUEStageList::Load()); }

Handle<FTUEController> TutorialTemplates::BuildTutorial(const std::vector<FTUEStageSpec>& specs) {
    Handle<GameObject> object = GameObject::Create("FTUEController");
    Handle<FTUEController> controller = object->AddComponent<FTUEController>();
    // The panel lives on its own canvas, while the stages are built under the controller's object;
    // the controller is what joins them.
    controller->SetFTUEPanel(BuildPanel());
    controller->SetStages(FTUEStageList::Build(specs, object->transform()));
    return controller;
}

void TutorialTemplates::RegisterAll() {
    // Passes the builder's address, so no pop-up is built at registration.
    engine::Templates::Register(PopUpFTUEGeneric::PREFAB_PATH, &TutorialTemplates::BuildGenericPopUp);
    BoosterTutorialTemplates::RegisterAll();
}

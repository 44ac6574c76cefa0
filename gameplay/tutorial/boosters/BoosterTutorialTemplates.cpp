/*
 * Builds the new-booster pop-up piece by piece in code, and makes the axe and chainsaw lesson
 * stages from their specs. RegisterAll hands the builders over as function pointers: the pop-up's
 * to the template registry, the stage makers to the stage list under their kind names. The pop-up
 * is built with placeholder content, and PopUpBoosterUnlocked receives handles to the changing
 * parts so that its Configure can fill them in. Both stage makers go through one shared helper and
 * then add the setting that belongs to their own kind.
 */
#include "gameplay/tutorial/boosters/BoosterTutorialTemplates.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/boosters/BoosterIcon.h"
#include "gameplay/tutorial/FTUEStageList.h"
#include "gameplay/tutorial/boosters/AxeBoosterFTUEStage.h"
#include "gameplay/tutorial/boosters/ChainsawBoosterFTUEStage.h"
#include "gameplay/tutorial/boosters/PopUpBoosterUnlocked.h"
#include "presentation/look/Kit.h"
#include "presentation/look/PopUpMotion.h"
#include "presentation/look/ShapeGraphic.h"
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

constexpr const char* kClaimKey = "FTUE.Booster.Claim";

// Soft rays of light behind the new booster.
void DrawRays(ShapeGraphic& shapes, float radius) {
    // Twelve rays stand 30 degrees apart. The half-width w is 0.55 of half that step, 8.25
    // degrees, so each ray covers 16.5 degrees and leaves a gap of 13.5.
    constexpr int kRays = 12;
    constexpr float kPi = 3.14159265f;
    const Color ray{1.0f, 0.93f, 0.6f, 0.55f};
    // Same red, green and blue as the ray with zero alpha, so a blend between the two changes the
    // opacity and not the hue.
    const Color clear{1.0f, 0.93f, 0.6f, 0.0f};
    for (int i = 0; i < kRays; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kRays;
        const float w = kPi / kRays * 0.55f;
        shapes.AddShape({{0.0f, 0.0f},
                         {std::cos(a - w) * radius, std::sin(a - w) * radius},
                         {std::cos(a + w) * radius, std::sin(a + w) * radius}},
                        ray, clear);
    }
    // With the pop-up's radius of 260 this circle's radius is about 161, nearly that of the 160
    // badge disc at the same spot, so the rays reach well beyond both.
    shapes.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, radius * 0.62f, 48), {1.0f, 0.95f, 0.7f, 0.35f});
}

// Fills in what both kinds share. The new stage goes out twice: as the base handle the stage list
// expects, and through out with its own type, because the setters of a single kind cannot be
// reached from FTUEStage. A null parent leaves the object without one.
template <class T>
Handle<FTUEStage> MakeBoosterStage(const FTUEStageSpec& spec, Transform* parent, Handle<T>& out) {
    Handle<GameObject> object = GameObject::Create(spec.id);
    if (parent) object->transform()->SetParent(parent, false);
    out = object->AddComponent<T>();
    out->SetFtueId(spec.id);
    out->SetFtueLevel(spec.level);
    out->SetStopInput(spec.stopInput);
    out->SetDescriptions(spec.descriptions);
    out->SetBoosterId(spec.booster);
    out->SetHeaders(spec.popUpHeader, spec.tutorialHeader);
    return Handle<FTUEStage>(out.get());
}

// The axe kind's own setting is the brick to highlight; the remaining spec fields it needs are set
// by the shared helper.
Handle<FTUEStage> MakeAxeStage(const FTUEStageSpec& spec, Transform* parent) {
    Handle<AxeBoosterFTUEStage> stage;
    Handle<FTUEStage> made = MakeBoosterStage(spec, parent, stage);
    stage->SetCoordsOfHighlightedBrick(spec.highlightedBrick);
    return made;
}

// The height from the spec is a fallback: the stage measures the row on screen and uses this value
// when that fails.
Handle<FTUEStage> MakeChainsawStage(const FTUEStageSpec& spec, Transform* parent) {
    Handle<ChainsawBoosterFTUEStage> stage;
    Handle<FTUEStage> made = MakeBoosterStage(spec, parent, stage);
    stage->SetHeight(spec.highlightHeight);
    return made;
}

}  // namespace

Handle<GameObject> BoosterTutorialTemplates::BuildBoosterUnlockedPopUp() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("Popup-BoostersTutorial", {900.0f, 1120.0f});
    // Its lesson text keeps its lines while the window comes and goes.
    if (Handle<Look::PopUpMotion> motion = shell.root->GetComponent<Look::PopUpMotion>()) motion->SetSlides(true);
    Transform* panel = shell.panel->transform();
    Handle<Look::EmbossedText> header = Kit::Ribbon(panel, "");

    // The glow's side is twice the ray radius of 260. Its position is the same as the badge's
    // below, so moving one means moving the other.
    Handle<RectTransform> glowRect = UIFactory::CreateRect("Glow", panel, {520.0f, 520.0f});
    Place(glowRect, {0.0f, 230.0f});
    Handle<ShapeGraphic> glow = glowRect->gameObject()->AddComponent<ShapeGraphic>();
    glow->SetRaycastTarget(false);
    DrawRays(*glow, 260.0f);

    // The booster on a glossy disc, as on its bar button.
    const Look::ButtonColours blue = Look::ColoursOf(ButtonStyle::Blue);
    // The corner radius of 160 is half the side, which turns the square into a disc. The shine (45
    // of 90) and the uses bubble (48 of 96) get fully rounded ends in the same way.
    Handle<Image> disc = UIFactory::CreateImage("Badge", panel, blue.top, {320.0f, 320.0f}, 160.0f);
    disc->SetGradient(blue.bottom);
    disc->SetOutline(12.0f, blue.edge);
    disc->SetShadow(18.0f, {0.1f, 0.05f, 0.0f, 0.35f});
    disc->SetRaycastTarget(false);
    Place(disc->rectTransform(), {0.0f, 230.0f});
    Handle<Image> shine = UIFactory::CreateImage("Shine", disc->transform(), {1.0f, 1.0f, 1.0f, 0.22f},
                                                 {220.0f, 90.0f}, 45.0f);
    shine->SetRaycastTarget(false);
    Place(shine->rectTransform(), {0.0f, 90.0f});
    Handle<RectTransform> iconRect = UIFactory::CreateRect("Icon", disc->transform(), {240.0f, 240.0f});
    Handle<BoosterIcon> icon = iconRect->gameObject()->AddComponent<BoosterIcon>();
    icon->SetRaycastTarget(false);
    // Configure replaces this icon with the one of the booster being unlocked; the same goes for
    // the "x2" on the bubble.
    icon->SetIcon("axe", 240.0f);

    // The uses granted, on a red bubble at the disc's shoulder.
    Handle<Image> badge = UIFactory::CreateImage("Uses", disc->transform(), Theme::kRibbonTop, {130.0f, 96.0f}, 48.0f);
    badge->SetGradient(Theme::kRibbonBottom);
    badge->SetOutline(7.0f, Theme::kRibbonEdge);
    badge->SetRaycastTarget(false);
    // The offset is about 166 long against the disc's radius of 160, which puts the bubble's
    // centre on the rim.
    Place(badge->rectTransform(), {120.0f, -115.0f});
    Handle<Look::EmbossedText> uses = Kit::Label(badge->transform(), "Count", "x2", 56, Theme::kTitle, {130.0f, 90.0f});

    Handle<Text> body = Kit::BodyText(panel, "Description", "", {760.0f, 240.0f}, 48);
    Place(body->rectTransform(), {0.0f, -150.0f});

    // Created without a label; the Localise call finds the button's text among its children and
    // ties it to the claim key.
    Handle<Button> claim = Kit::GlossyButton(panel, "Claim", "", ButtonStyle::Green, {560.0f, 170.0f});
    Place(claim->rectTransform(), {0.0f, -410.0f});
    GameTemplates::Localise(claim->GetComponentInChildren<Text>(), kClaimKey);

    Handle<PopUpBoosterUnlocked> popUp = shell.root->AddComponent<PopUpBoosterUnlocked>();
    PopUpBoosterUnlocked::Parts parts;
    parts.descriptionText = body;
    parts.headerText = Handle<Text>(header);
    parts.icon = icon;
    // The whole bubble is handed over, not just its count, so that Configure can hide both
    // together when no uses are granted.
    parts.usesBadge = Handle<GameObject>(badge->gameObject());
    parts.usesText = Handle<Text>(uses);
    popUp->SetParts(parts);
    // The listener keeps a handle and looks the pop-up up at each press, so a press after the
    // pop-up is gone does nothing.
    claim->onClick().AddListener([popUp] {
        if (PopUpBoosterUnlocked* p = popUp.get()) p->OnPressedClaim();
    });
    return shell.root;
}

// Has to run before the pop-up is opened by its path or a stage of either kind is made from a
// spec. The two kind names must match the ones the stage specs use.
void BoosterTutorialTemplates::RegisterAll() {
    engine::Templates::Register(PopUpBoosterUnlocked::PREFAB_PATH, &BoosterTutorialTemplates::BuildBoosterUnlockedPopUp);
    FTUEStageList::RegisterKind("AxeBooster", &MakeAxeStage);
    FTUEStageList::RegisterKind("ChainsawBooster", &MakeChainsawStage);
}

/*
 * Builds the reward templates in code: the chest model, the reward card, the item cell, the plus
 * sign and the chest pop-up. Each builder makes a tree of objects, sets up its parts, passes
 * handles to the components that need them and returns the root. The chest's solids go through
 * Merge and Solid, which turn groups of coloured primitives into single meshes under one material;
 * the other templates are made of flat UI elements. RegisterAll ties every builder to the path it
 * is requested by.
 */
#include "meta/rewards/RewardTemplates.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/factory/UIFactory.h"
#include "meta/rewards/ChestModelPose.h"
#include "meta/rewards/ChestRewardVisualHandler.h"
#include "meta/rewards/ChestUnlockAnimation.h"
#include "meta/rewards/EventPropagator.h"
#include "meta/rewards/PopUpUnlockChest.h"
#include "meta/rewards/RewardCard.h"
#include "meta/shop/ItemWithAmountCell.h"
#include "meta/shop/RewardWidget.h"
#include "presentation/animation/AnimatorHelper.h"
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
using engine::Vector3;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::UIFactory;
using Look::GameTemplates;
using Look::Kit;
using Look::ShapeGraphic;
using Look::Theme;
using Look::Place;

namespace {

constexpr const char* kChestAnimator = "Animators/Chest";
constexpr const char* kCardsAnimator = "Animators/ChestCards";
// Sets both the number of spawn points and the range of pattern names, Cards-0 to Cards-6, so
// changing it also changes which states the cards animator is asked to have.
constexpr int kSpawnPoints = 6;

// Makes an empty shape graphic on a rect of its own. The plus and the rays draw into it, while the
// card and the cell leave it blank and hand it to their component as the icon.
Handle<ShapeGraphic> Shapes(const std::string& name, Transform* parent, Vector2 size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    return rect->gameObject()->AddComponent<ShapeGraphic>();
}

// --- The chest model: a wooden chest with gold bands, its lid on a hinge at the back. ---

std::shared_ptr<engine::Material> Mat(const std::string& name, Color color) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(color);
    return material;
}

// The parent is set without keeping the world pose, so the position given counts from the parent's
// origin.
Handle<GameObject> Child(Transform* parent, const std::string& name, Vector3 localPosition = Vector3::zero()) {
    Handle<GameObject> go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

// One mesh of several coloured parts (vertex tints under a white material), so
// the parts are depth-sorted triangle by triangle with each other.
struct Part {
    std::shared_ptr<engine::Mesh> mesh;
    // Multiplies the mesh's own vertex colours in red, green and blue, but replaces their alpha.
    Color colour;
};

// Appends the parts one after another into shared arrays and shifts each part's triangle indices
// to match. If the first part has 24 vertices, index 0 of the second becomes 24. A part without a
// mesh is skipped and adds nothing to the offset.
std::shared_ptr<engine::Mesh> Merge(const std::string& name, const std::vector<Part>& parts) {
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colours;
    std::vector<int32_t> triangles;
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        // Must be read before this part's vertices are appended; taken afterwards, it would point
        // the triangles past them.
        const auto offset = static_cast<int32_t>(vertices.size());
        const auto& v = part.mesh->vertices();
        const auto& n = part.mesh->normals();
        const auto& c = part.mesh->colors();
        for (size_t i = 0; i < v.size(); ++i) {
            vertices.push_back(v[i]);
            // Missing normals default to up and missing colours to white, so both arrays keep
            // exactly one entry per vertex.
            normals.push_back(i < n.size() ? n[i] : Vector3::up());
            const Color tint = i < c.size() ? c[i] : Color::white();
            colours.push_back({tint.r * part.colour.r, tint.g * part.colour.g, tint.b * part.colour.b, part.colour.a});
        }
        for (int32_t index : part.mesh->triangles()) triangles.push_back(index + offset);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colours));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// Adds a child at the parent's origin, so the placing of the geometry comes from the mesh's own
// coordinates. The material is set as shared, so the chest's solids refer to one instance.
void Solid(Transform* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
           const std::shared_ptr<engine::Material>& material) {
    Handle<GameObject> go = Child(parent, name);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

}  // namespace

// Nests the chest as root, Model, Turned, and below that Body, Glow and Lid. The animator and the
// scripts sit on the root. The pose component is given Model, Lid and Glow but not Turned, so the
// fixed turn is kept on a node of its own, apart from the parts handed over for posing.
Handle<GameObject> RewardTemplates::BuildChestModel() {
    // The parts carry their colours; the material only lights them.
    static const auto white = Mat("Chest", Color::white());

    Handle<GameObject> root = GameObject::Create("ChestModel");
    Handle<engine::Animator> animator = root->AddComponent<engine::Animator>(std::string(kChestAnimator));
    Handle<AnimatorHelper> helper = root->AddComponent<AnimatorHelper>();
    // The state names are ChestUnlockAnimation's own constants, so the helper's list and that
    // class can't drift apart in spelling.
    helper->SetStates({ChestUnlockAnimation::ANIM_ANIM_CHEST_IDLE, ChestUnlockAnimation::ANIM_ANIM_CHEST_INTRO,
                       ChestUnlockAnimation::ANIM_ANIM_CHEST_KNOCKING, ChestUnlockAnimation::ANIM_ANIM_CHEST_OPEN,
                       ChestUnlockAnimation::ANIM_ANIM_CHEST_SEQUENCE_2, ChestUnlockAnimation::ANIM_ANIM_CHEST_OUTRO});
    root->AddComponent<EventPropagator>();
    Handle<ChestUnlockAnimation> chest = root->AddComponent<ChestUnlockAnimation>();
    // The chest model is the root itself, not the child named Model.
    chest->SetChestModel(root);

    Handle<GameObject> model = Child(root->transform(), "Model");
    // Turned a little, so the camera in front sees a corner of it.
    Handle<GameObject> turned = Child(model->transform(), "Turned");
    turned->transform()->SetLocalEulerAngles({0.0f, -24.0f, 0.0f});
    Transform* body = turned->transform();
    // The body: a box 1.5 wide, 0.75 high, 1.0 deep, its front toward -z, with gold bands and a lock.
    const Color woodColour{0.62f, 0.36f, 0.18f, 1.0f}, darkColour{0.40f, 0.22f, 0.10f, 1.0f};
    const Color goldColour{1.0f, 0.78f, 0.26f, 1.0f};
    using engine::MeshBuilder;
    // The trim is slightly larger than the wood, so their faces don't share a plane and flicker.
    // The bands are 1.06 deep against 1.0, standing out 0.03 at front and back, and the dark base
    // at 1.08 stands out 0.04. The lock plate reaches from z -0.49 to -0.59, and the dark keyhole
    // starts there and ends at -0.61.
    Solid(body, "Body",
          Merge("ChestBody", {{MeshBuilder::Plank({1.5f, 0.75f, 1.0f}, 0.05f, 0.04f, 3, {0.0f, 0.375f, 0.0f}), woodColour},
                              {MeshBuilder::Box({1.58f, 0.1f, 1.08f}, {0.0f, 0.05f, 0.0f}), darkColour},
                              {MeshBuilder::Box({0.14f, 0.78f, 1.06f}, {-0.5f, 0.39f, 0.0f}), goldColour},
                              {MeshBuilder::Box({0.14f, 0.78f, 1.06f}, {0.5f, 0.39f, 0.0f}), goldColour},
                              {MeshBuilder::Box({1.56f, 0.08f, 1.06f}, {0.0f, 0.74f, 0.0f}), goldColour},
                              {MeshBuilder::Box({0.28f, 0.32f, 0.1f}, {0.0f, 0.6f, -0.54f}), goldColour},
                              {MeshBuilder::Box({0.07f, 0.13f, 0.02f}, {0.0f, 0.58f, -0.6f}), darkColour}}),
          white);

    Handle<GameObject> glow = Child(body, "Glow");
    // The slab lies just under the rim: centred at 0.72 and 0.06 high, it tops out at 0.75, the
    // height of the wooden body.
    std::vector<Part> treasure = {{MeshBuilder::Box({1.3f, 0.06f, 0.86f}, {0.0f, 0.72f, 0.0f}), {1.0f, 0.95f, 0.55f, 1.0f}}};
    for (int i = 0; i < 5; ++i) {
        // Spreads five coins evenly from x -0.48 to 0.48 in steps of 0.24. The i % 2 term lifts
        // every second one by 0.03, so their heights run 0.78, 0.81, 0.78, 0.81, 0.78.
        const float x = -0.48f + 0.24f * static_cast<float>(i);
        treasure.push_back({MeshBuilder::Cylinder(0.1f, 0.05f, 12, {x, 0.78f + 0.03f * static_cast<float>(i % 2), -0.1f}),
                            goldColour});
    }
    Solid(glow->transform(), "Treasure", Merge("ChestTreasure", treasure), white);
    // The treasure starts hidden. The pose component still gets its transform below, so the handle
    // must stay valid while the object is inactive.
    glow->SetActive(false);

    // The lid hinges on the body's top back edge.
    Handle<GameObject> lid = Child(body, "Lid", {0.0f, 0.75f, 0.5f});
    // The lid's mesh is built around the hinge, not around its own middle, so rotating the Lid
    // node swings it open. Its centre lies at z -0.5 from a hinge at z 0.5, which puts it over the
    // body's centre at 0. In the same way the clasp at -1.04 lands at -0.54, directly in line with
    // the lock plate.
    Solid(lid->transform(), "LidTop",
          Merge("ChestLid", {{MeshBuilder::Plank({1.5f, 0.32f, 1.0f}, 0.06f, 0.12f, 3, {0.0f, 0.16f, -0.5f}), woodColour},
                             {MeshBuilder::Box({0.14f, 0.35f, 1.06f}, {-0.5f, 0.17f, -0.5f}), goldColour},
                             {MeshBuilder::Box({0.14f, 0.35f, 1.06f}, {0.5f, 0.17f, -0.5f}), goldColour},
                             {MeshBuilder::Box({0.22f, 0.18f, 0.1f}, {0.0f, 0.08f, -1.04f}), goldColour}}),
          white);

    // Added once Model, Lid and Glow exist, because it is handed their transforms together with
    // the root's animator.
    Handle<ChestModelPose> pose = root->AddComponent<ChestModelPose>();
    pose->SetAnimator(animator);
    pose->SetParts({Handle<Transform>(model->transform()), Handle<Transform>(lid->transform()),
                    Handle<Transform>(glow->transform())});
    return root;
}

// --- Cards and cells ---

Handle<GameObject> RewardTemplates::BuildRewardCard() {
    // The layout is measured from the card's centre. The 320-high card reaches from -160 to 160,
    // the well from -57 to 133, and the amount label from -148 to -68, so well and label don't
    // overlap. Moving or resizing one means checking the others.
    Handle<engine::UI::Image> card = UIFactory::CreateImage("RewardCard", nullptr, Theme::kCream, {250.0f, 320.0f}, 36.0f);
    card->SetGradient(Theme::kCreamBottom);
    card->SetOutline(9.0f, Theme::kCoinEdge);
    card->SetShadow(26.0f, Theme::kPanelShadow);
    card->SetRaycastTarget(false);
    Handle<engine::UI::Image> well = UIFactory::CreateImage("Well", card->transform(), Theme::kInset, {200.0f, 190.0f}, 28.0f);
    well->SetRaycastTarget(false);
    Place(well, {0.0f, 38.0f});
    Handle<ShapeGraphic> icon = Shapes("Icon", card->transform(), {160.0f, 160.0f});
    // Same centre as the well, so the 160-square icon keeps a margin of 20 at the sides and 15
    // above and below.
    Place(icon, {0.0f, 38.0f});
    Handle<Look::EmbossedText> amount =
        Kit::Label(card->transform(), "Amount", "", 54, Theme::kBodyText, {240.0f, 80.0f}, {1.0f, 1.0f, 1.0f, 0.6f});
    Place(amount, {0.0f, -108.0f});
    Handle<RewardCard> component = card->gameObject()->AddComponent<RewardCard>();
    component->SetIcon(icon);
    component->SetAmountText(Handle<Text>(amount));
    // The card shows its amount with an x sign; the item cell below sets no sign.
    component->SetAmountSign("x");
    component->SetDisplayDigitSpace(true);
    return Handle<GameObject>(card->gameObject());
}

// A smaller, frameless relative of the card: an icon and an amount on a bare rect. The icon ends
// at -35 and the label begins at -38, which leaves a gap of 3 between them.
Handle<GameObject> RewardTemplates::BuildItemCell() {
    Handle<RectTransform> root = UIFactory::CreateRect("ItemWithAmountCell", nullptr, {170.0f, 210.0f});
    Handle<ShapeGraphic> icon = Shapes("Icon", root->transform(), {130.0f, 130.0f});
    Place(icon, {0.0f, 30.0f});
    Handle<Look::EmbossedText> amount =
        Kit::Label(root->transform(), "Amount", "", 46, Theme::kBodyText, {200.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 0.6f});
    Place(amount, {0.0f, -70.0f});
    Handle<ItemWithAmountCell> cell = root->gameObject()->AddComponent<ItemWithAmountCell>();
    cell->SetIcon(icon);
    cell->SetAmountText(Handle<Text>(amount));
    cell->SetDisplayDigitSpace(true);
    return Handle<GameObject>(root->gameObject());
}

Handle<GameObject> RewardTemplates::BuildPlus() {
    Handle<ShapeGraphic> plus = Shapes("RewardPlus", nullptr, {70.0f, 70.0f});
    // The plus is two crossed bars drawn twice. The edge-coloured pair comes first and sits 3
    // units lower, so a thin rim of it shows beneath the top pair; swapping the order would cover
    // the top colour.
    plus->AddShape(ShapeGraphic::RoundedRect({0.0f, -3.0f}, {56.0f, 18.0f}, 9.0f), Theme::kCoinEdge);
    plus->AddShape(ShapeGraphic::RoundedRect({0.0f, -3.0f}, {18.0f, 56.0f}, 9.0f), Theme::kCoinEdge);
    plus->AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, {56.0f, 18.0f}, 9.0f), Theme::kCoinTop);
    plus->AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, {18.0f, 56.0f}, 9.0f), Theme::kCoinTop);
    return Handle<GameObject>(plus->gameObject());
}

// --- The chest pop-up ---

Handle<GameObject> RewardTemplates::BuildChestPopUp() {
    GameTemplates::PopUpShell shell = GameTemplates::BuildPopUpShell("PopUp-UnlockChest", {1000.0f, 1500.0f});
    // No window: the chest stands on the dimmed game, in a burst of light.
    shell.panel->SetEnabled(false);
    // Only the panel's graphic is disabled. Its transform still serves as the parent of everything
    // the pop-up shows.
    Transform* panel = shell.panel->transform();

    Handle<RectTransform> backgroundRect = UIFactory::CreateRect("Background", panel, {1000.0f, 1500.0f});
    // Shade, rays and title hang under this group so that they can fade together. The chest image,
    // the tap label and the spawn points are children of the panel instead, so the group's alpha
    // does not touch them.
    Handle<engine::UI::CanvasGroup> background = backgroundRect->gameObject()->AddComponent<engine::UI::CanvasGroup>();
    // Far larger than the 1000 x 1500 panel, so the dimming reaches well past its edges. It isn't
    // a raycast target, so it doesn't catch taps itself.
    Handle<engine::UI::Image> shade =
        UIFactory::CreateImage("Shade", backgroundRect->transform(), {0.05f, 0.02f, 0.0f, 0.45f}, {4000.0f, 4000.0f});
    shade->SetRaycastTarget(false);
    Handle<ShapeGraphic> rays = Shapes("Rays", backgroundRect->transform(), {1400.0f, 1400.0f});
    Place(rays, {0.0f, 60.0f});
    const int kRays = 14;
    for (int i = 0; i < kRays; ++i) {
        // Each ray fills 0.44 of its slot and is centred on it. With 14 rays a slot is about 25.7
        // degrees, so a ray is about 11.3 degrees wide and the gap after it about 14.4. The first
        // ray runs from about -5.7 to 5.7 degrees.
        const float a0 = (static_cast<float>(i) - 0.22f) * 6.2832f / kRays;
        const float a1 = (static_cast<float>(i) + 0.22f) * 6.2832f / kRays;
        // A triangle from the centre to two points at radius 700, half the width of the 1400 rect,
        // so the rays end within it.
        rays->AddShape({{0.0f, 0.0f}, {700.0f * std::cos(a0), 700.0f * std::sin(a0)}, {700.0f * std::cos(a1), 700.0f * std::sin(a1)}},
                       {1.0f, 0.88f, 0.45f, 0.28f}, {1.0f, 0.80f, 0.30f, 0.06f});
    }
    rays->AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 360.0f, 48), {1.0f, 0.92f, 0.6f, 0.22f});
    rays->AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 220.0f, 48), {1.0f, 0.95f, 0.7f, 0.25f});
    Handle<Look::EmbossedText> title = Kit::Ribbon(backgroundRect->transform(), "", 760.0f);
    // Kit::Ribbon returns the text, not the ribbon, so the parent has to be moved for the ribbon
    // and its title to shift together.
    if (title) title->transform()->parent()->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -70.0f});
    GameTemplates::Localise(Handle<Text>(title), PopUpUnlockChest::TITLE_KEY);

    Handle<engine::UI::RawImage> chestImage =
        UIFactory::CreateRect("ChestRenderTexture", panel, {980.0f, 980.0f})->gameObject()->AddComponent<engine::UI::RawImage>();
    chestImage->SetRaycastTarget(false);
    // The same offset as the rays, so the chest picture is centred on the burst of light.
    Place(chestImage, {0.0f, 60.0f});

    Handle<Look::EmbossedText> tap =
        Kit::Label(panel, "TapToUnlock", "", 72, Theme::kTitle, {900.0f, 110.0f}, Theme::kTitleShade);
    Place(tap, {0.0f, -520.0f});
    GameTemplates::Localise(Handle<Text>(tap), PopUpUnlockChest::TAP_KEY);

    Handle<RectTransform> spawnRoot = UIFactory::CreateRect("CardSpawnPoints", panel, {1000.0f, 800.0f});
    spawnRoot->SetAnchoredPosition({0.0f, 20.0f});
    spawnRoot->gameObject()->AddComponent<engine::Animator>(std::string(kCardsAnimator));
    Handle<AnimatorHelper> spawnAnimator = spawnRoot->gameObject()->AddComponent<AnimatorHelper>();
    std::vector<std::string> patterns;
    // Runs to kSpawnPoints inclusive, giving seven names for six points. The extra one, Cards-0,
    // makes the index equal the card count: four cards find Cards-4 at index 4. Dropping it would
    // shift every count by one.
    for (int i = 0; i <= kSpawnPoints; ++i) patterns.push_back("Cards-" + std::to_string(i));
    spawnAnimator->SetStates(patterns);

    PopUpUnlockChest::Parts parts;
    parts.background = background;
    parts.chestImage = chestImage;
    parts.tapToUnlock = Handle<GameObject>(tap->gameObject());
    parts.spawnPointsAnimator = spawnAnimator;
    for (int i = 0; i < kSpawnPoints; ++i) {
        // The points are created without positions of their own; the pattern played on the spawn
        // root's animator lays them out.
        Handle<RectTransform> point = UIFactory::CreateRect("SpawnPoint" + std::to_string(i), spawnRoot->transform(), {10.0f, 10.0f});
        parts.cardSpawnPoints.push_back(Handle<Transform>(point->transform()));
    }
    Handle<RectTransform> coinPoint = UIFactory::CreateRect("CoinWidgetPoint", panel, {10.0f, 10.0f});
    // The two widget points mirror each other at x 330 and -330 and share one height. They are
    // empty rects that only mark a place for other views.
    coinPoint->SetAnchoredPosition({330.0f, 700.0f});
    parts.coinWidgetPoint = Handle<Transform>(coinPoint->transform());
    Handle<RectTransform> autoPoint = UIFactory::CreateRect("AutocorrectWidgetPoint", panel, {10.0f, 10.0f});
    autoPoint->SetAnchoredPosition({-330.0f, 700.0f});
    parts.autocorrectWidgetPoint = Handle<Transform>(autoPoint->transform());

    // The pop-up component goes on the shell's root and not on the panel. Its parts are complete
    // by now, which matters because SetParts takes the struct by value: a handle filled in later
    // would not reach the pop-up.
    Handle<PopUpUnlockChest> popUp = shell.root->AddComponent<PopUpUnlockChest>();
    popUp->SetParts(parts);
    // The same list was given to the spawn animator's helper above, so a name the pop-up looks up
    // is also one the helper knows.
    popUp->SetCardPatternAnimations(patterns);
    return shell.root;
}

// The paths come from the classes that own them, so a changed constant carries over to its
// registration. It has to run before the first of these templates is requested.
void RewardTemplates::RegisterAll() {
    engine::Templates::Register(PopUpUnlockChest::PREFAB_PATH, &RewardTemplates::BuildChestPopUp);
    engine::Templates::Register(PopUpUnlockChest::CHEST_TEMPLATE, &RewardTemplates::BuildChestModel);
    engine::Templates::Register(ChestRewardVisualHandler::CARD_TEMPLATE, &RewardTemplates::BuildRewardCard);
    engine::Templates::Register(RewardWidget::CELL_TEMPLATE, &RewardTemplates::BuildItemCell);
    engine::Templates::Register(RewardWidget::PLUS_TEMPLATE, &RewardTemplates::BuildPlus);
}

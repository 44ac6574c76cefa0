/*
 * Assembles the two board boosters from generated meshes, plain materials and particle systems.
 * Each Build function makes a root that carries the booster component, hangs the visible model and
 * the effects under it, and hands the pieces to the component through its Parts. Register ties the
 * builders to the prefab paths in BoostersConfig, the same paths BoosterManager spawns from, so it
 * has to run before the first spawn.
 */
#include "gameplay/boosters/BoosterLooks.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/ChainsawBooster.h"
#include "gameplay/boosters/HammerBooster.h"
#include "presentation/animation/AnimatorHelper.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

// One board cell along a plank (the board's cell plus its spacing).
constexpr float kCellStep = 1.08f;

std::shared_ptr<engine::Material> Mat(const std::string& name, Color color) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetColor(color);
    return m;
}

// The pose is local to the parent: the child is attached without keeping its world pose, then
// placed.
Handle<GameObject> Child(GameObject& parent, const std::string& name, Vector3 at = Vector3::zero(),
                         Vector3 euler = Vector3::zero()) {
    auto go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

// Adds a drawn mesh with no collider, so these pieces take no part in taps or triggers.
void Solid(GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
           std::shared_ptr<engine::Material> material, Vector3 at = Vector3::zero(), Vector3 euler = Vector3::zero()) {
    auto go = Child(parent, name, at, euler);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// The states listed must include each name the booster component will play, which is why the
// callers pass that component's own constants.
Handle<AnimatorHelper> Animated(GameObject& go, const char* controller, std::vector<std::string> states) {
    go.AddComponent<engine::Animator>(std::string(controller));
    auto helper = go.AddComponent<AnimatorHelper>();
    helper->SetStates(states);
    return helper;
}

// A burst of splinters over a plank of `cells` cells: its holder is placed on
// the plank's anchor, the burst sits over the plank's middle.
Handle<engine::ParticleSystem> Splinters(GameObject& parent, const std::string& name, int32_t cells) {
    auto holder = Child(parent, name);
    // The anchor is the centre of the plank's first cell, so the middle lies half of (cells - 1)
    // steps along x: 0 for one cell, 0.54 for two, 1.08 for three.
    auto go = Child(*holder, "Burst", {kCellStep * 0.5f * static_cast<float>(cells - 1), 0.35f, 0.0f});
    auto fx = go->AddComponent<engine::ParticleSystem>();
    fx->looping = false;
    fx->duration = 0.5f;
    fx->rateOverTime = 0.0f;
    // One burst at time 0 and no steady rate: 24, 34 or 44 splinters for one to three cells, all
    // below the cap of 80.
    fx->bursts = {{0.0f, 14 + 10 * cells}};
    fx->startSpeed = 4.2f;
    fx->startLifetime = 0.75f;
    fx->startSize = 0.16f;
    fx->gravityModifier = 1.6f;
    fx->spreadAngle = 70.0f;
    fx->radius = 0.35f * static_cast<float>(cells);
    fx->maxParticles = 80;
    // A puff of light dust with the splinters.
    auto dust = Child(*go, "Dust");
    // Only the splinter system is returned; the dust hangs below it as a child, so it moves with
    // the burst.
    auto puff = dust->AddComponent<engine::ParticleSystem>();
    puff->looping = false;
    puff->duration = 0.4f;
    puff->rateOverTime = 0.0f;
    puff->bursts = {{0.0f, 8 + 4 * cells}};
    puff->startSpeed = 1.4f;
    puff->startLifetime = 0.5f;
    puff->startSize = 0.26f;
    // Negative gravity lets the dust drift upwards while the splinters fall.
    puff->gravityModifier = -0.1f;
    puff->spreadAngle = 80.0f;
    puff->radius = 0.3f * static_cast<float>(cells);
    return fx;
}

}  // namespace

// The component goes on the root itself, because BoosterManager looks for it there after spawning.
Handle<GameObject> BoosterLooks::BuildHammer() {
    auto root = GameObject::Create("HammerBooster");
    auto hammer = root->AddComponent<HammerBooster>();
    HammerBooster::Parts parts;

    // The axe leans over its target: the blade comes down on the plank.
    auto model = Child(*root, "Model");
    // The lean is on the axe, while the animator is on the model above it, so the animation moves
    // the model without overwriting the lean.
    auto axe = Child(*model, "Axe", {0.0f, 0.9f, 0.0f}, {0.0f, 0.0f, 35.0f});
    auto wood = Mat("Axe-Handle", Color(0.62f, 0.38f, 0.19f));
    auto grip = Mat("Axe-Grip", Color(0.36f, 0.20f, 0.09f));
    auto steel = Mat("Axe-Steel", Color(0.78f, 0.81f, 0.86f));
    auto edge = Mat("Axe-Edge", Color(0.96f, 0.97f, 1.0f));
    Solid(*axe, "Handle", MeshBuilder::Cylinder(0.07f, 1.5f, 12, {0.0f, 0.0f, 0.0f}), wood);
    Solid(*axe, "Grip", MeshBuilder::Cylinder(0.085f, 0.35f, 12, {0.0f, 0.55f, 0.0f}), grip);
    // The axe is built head down: the head is at y -0.62 and the grip at 0.55 on a handle 1.5
    // long. The bright edge closes the head's front at x -0.61 and the poll sits on its back.
    Solid(*axe, "Head", MeshBuilder::Plank({0.62f, 0.34f, 0.14f}, 0.03f, 0.05f, 0, {-0.28f, -0.62f, 0.0f}), steel);
    Solid(*axe, "Edge", MeshBuilder::Box({0.06f, 0.40f, 0.12f}, {-0.61f, -0.62f, 0.0f}), edge);
    Solid(*axe, "Poll", MeshBuilder::Box({0.16f, 0.22f, 0.16f}, {0.08f, -0.62f, 0.0f}), steel);
    parts.animatorHelper = Animated(*model, HammerBooster::ANIMATOR_PATH, {"Idle", HammerBooster::ANIM_STRIKE});
    parts.model = model;
    // The model starts hidden. The bursts are children of the root, not of the model, so they can
    // play while the axe is not shown.
    model->SetActive(false);

    // One effect for each plank length, with the number of cells it covers; a new length needs its
    // own effect and part.
    parts.largeFx = Splinters(*root, "FX-Large", 3);
    parts.midFx = Splinters(*root, "FX-Mid", 2);
    parts.smallFx = Splinters(*root, "FX-Small", 1);
    hammer->SetParts(std::move(parts));
    return root;
}

Handle<GameObject> BoosterLooks::BuildChainsaw() {
    auto root = GameObject::Create("ChainsawBooster");
    auto saw = root->AddComponent<ChainsawBooster>();
    ChainsawBooster::Parts parts;

    // It meets the planks of its row only: narrow across the row.
    auto collider = root->AddComponent<engine::BoxCollider>();
    // A trigger reports the planks it meets without pushing them.
    collider->SetTrigger(true);
    collider->SetSize({0.5f, 0.8f, 0.5f});
    // Half the height of 0.8, which puts the bottom of the box level with the root.
    collider->SetCenter({0.0f, 0.4f, 0.0f});

    auto model = Child(*root, "Model");
    auto orange = Mat("Saw-Body", Color(1.0f, 0.56f, 0.12f));
    auto dark = Mat("Saw-Dark", Color(0.20f, 0.20f, 0.23f));
    auto steel = Mat("Saw-Steel", Color(0.80f, 0.83f, 0.88f));
    auto teeth = Mat("Saw-Teeth", Color(0.45f, 0.48f, 0.54f));
    // Local +z runs across the board: the motor trails, the blade leads.
    Solid(*model, "Body", MeshBuilder::Plank({0.50f, 0.40f, 0.62f}, 0.06f, 0.1f, 0, {0.0f, 0.95f, -0.42f}), orange);
    Solid(*model, "Handle", MeshBuilder::Box({0.12f, 0.10f, 0.52f}, {0.0f, 1.26f, -0.45f}), dark);
    Solid(*model, "Guard", MeshBuilder::Box({0.56f, 0.10f, 0.20f}, {0.0f, 0.78f, -0.08f}), dark);
    // The blade is an object of its own so that it can turn without the motor. Its centre is at
    // 0.62 and the teeth reach 0.525 out, so they clear the root's level by about 0.1.
    auto blade = Child(*model, "Blade", {0.0f, 0.62f, 0.12f});
    // A cylinder stands along y; a quarter turn about z lays its axis along x, so the disc stands
    // upright in the direction of the cut.
    Solid(*blade, "Disc", MeshBuilder::Cylinder(0.46f, 0.05f, 28), steel, Vector3::zero(), {0.0f, 0.0f, 90.0f});
    Solid(*blade, "Hub", MeshBuilder::Cylinder(0.12f, 0.09f, 16), dark, Vector3::zero(), {0.0f, 0.0f, 90.0f});
    // Twelve spokes 30 degrees apart fill the circle. Each turns about the blade's centre and
    // carries its tip at 0.48, from 0.435 to 0.525, so the tip is rooted in the rim of the 0.46
    // disc.
    for (int i = 0; i < 12; ++i) {
        const float angle = 30.0f * static_cast<float>(i);
        auto spoke = Child(*blade, "Tooth " + std::to_string(i), Vector3::zero(), {angle, 0.0f, 0.0f});
        Solid(*spoke, "Tip", MeshBuilder::Box({0.06f, 0.09f, 0.09f}, {0.0f, 0.48f, 0.0f}), teeth);
    }
    // The component gets the whole blade, so disc, hub and teeth turn as one.
    parts.blade = blade;
    parts.animatorHelper =
        Animated(*model, ChainsawBooster::ANIMATOR_PATH,
                 {"Idle", ChainsawBooster::ANIM_ANIM_SAWBLADE_ENTER01, ChainsawBooster::ANIM_ANIM_SAWBLADE_LOOP01,
                  ChainsawBooster::ANIM_ANIM_SAWBLADE_EXIT01});

    // Sawdust thrown back from under the blade.
    auto dustAt = Child(*root, "Sawdust", {0.0f, 0.25f, 0.2f});
    auto dust = dustAt->AddComponent<engine::ParticleSystem>();
    dust->looping = true;
    dust->duration = 0.5f;
    // At 60 a second and a lifetime of 0.5 seconds, about 30 grains are in the air at once.
    dust->rateOverTime = 60.0f;
    dust->startSpeed = 3.0f;
    dust->startLifetime = 0.5f;
    dust->startSize = 0.1f;
    dust->gravityModifier = 1.2f;
    dust->spreadAngle = 45.0f;
    dust->radius = 0.15f;
    // Up and towards -z, against the leading side of the saw.
    dust->direction = {0.0f, 1.0f, -0.8f};
    dust->SetSharedMaterial(Mat("Sawdust", Color(0.93f, 0.78f, 0.52f)));
    parts.pfx = dust;

    saw->SetParts(std::move(parts));
    return root;
}

// The paths are read once, here: a config that changes them later needs another Register.
void BoosterLooks::Register() {
    const BoostersConfig& config = BoostersConfig::Get();
    engine::Templates::Register(config.HammerBoosterPrefab(), &BoosterLooks::BuildHammer);
    engine::Templates::Register(config.ChainsawBoosterPrefab(), &BoosterLooks::BuildChainsaw);
}

/*
 * Builds the shredder, the guard robot, the key and the padlocks in code from simple meshes.
 * RegisterAll hands the first two to the template registry as builder functions, while AddKey and
 * AddLocks hang their objects on a plank they are given. Small helpers create a child, dress it
 * with a mesh and material, or attach particles or an animator. The builders gather the resulting
 * handles and pass them to the gameplay components, which later paint, show or play those parts.
 */
#include "gameplay/board/ShredTemplates.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/BoardLayers.h"
#include "gameplay/board/Key.h"
#include "gameplay/board/Lock.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/ShredderBlocker.h"
#include "presentation/animation/AnimatorHelper.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

// The shredder's gate and door carry this many colour slots: a shredder
// takes one or two colours, and two show as equal halves (a third slot would
// show one of them twice, and read as the neighbouring shredder's colour).
constexpr int kColourSlots = 2;
// Width shared by the colour slots: with two slots, each gets 0.4.
constexpr float kSlotWidth = 0.8f;
// Height of the key and padlocks: just above a plank's top face.
constexpr float kOnPlank = 0.5f;

// Makes a new material on each call, so a builder that wants several parts to share one keeps the
// pointer.
std::shared_ptr<engine::Material> Mat(const std::string& name, Color color) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetColor(color);
    return m;
}

// The static local is created on the first call and then reused, so shredders share one steel
// material and a colour set on it would show on them all. The four getters below work the same
// way.
const std::shared_ptr<engine::Material>& Steel() {
    static auto m = Mat("Shredder-Steel", Color(0.30f, 0.33f, 0.38f));
    return m;
}
const std::shared_ptr<engine::Material>& DarkSteel() {
    static auto m = Mat("Shredder-DarkSteel", Color(0.17f, 0.18f, 0.21f));
    return m;
}
const std::shared_ptr<engine::Material>& Mouth() {
    static auto m = Mat("Shredder-Mouth", Color(0.06f, 0.06f, 0.08f));
    return m;
}
const std::shared_ptr<engine::Material>& Blade() {
    static auto m = Mat("Shredder-Blade", Color(0.78f, 0.80f, 0.84f));
    return m;
}
// A shredder that accepts no colour keeps its slots plain steel.
const std::shared_ptr<engine::Material>& Unpainted() {
    static auto m = Mat("Shredder-Unpainted", Color(0.38f, 0.40f, 0.45f));
    return m;
}

Handle<GameObject> Child(GameObject& parent, const std::string& name, Vector3 localPosition = Vector3::zero()) {
    auto go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

// A solid child: a mesh with one material.
Handle<engine::MeshRenderer> Solid(GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                   std::shared_ptr<engine::Material> material, Vector3 localPosition = Vector3::zero(),
                                   float yawDegrees = 0.0f) {
    auto go = Child(parent, name, localPosition);
    // The yaw turns the child about its own origin. A mesh built with a sideways offset would
    // swing around that origin instead of turning in place; the marker bars avoid this by carrying
    // just a height in their mesh and their sideways shift in localPosition.
    if (yawDegrees != 0.0f) go->transform()->SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A looping chip spray that keeps emitting until it is stopped, which Shredder::StopShredding
// does. At 70 chips a second living 0.45 seconds, about 31 are in the air at once.
Handle<engine::ParticleSystem> Chips(GameObject& parent, const std::string& name, Vector3 at, Vector3 direction) {
    auto go = Child(parent, name, at);
    auto fx = go->AddComponent<engine::ParticleSystem>();
    fx->looping = true;
    fx->duration = 0.4f;
    fx->rateOverTime = 70.0f;
    fx->startSpeed = 2.6f;
    fx->startLifetime = 0.45f;
    fx->startSize = 0.09f;
    fx->gravityModifier = 0.9f;
    fx->spreadAngle = 40.0f;
    fx->radius = 0.25f;
    fx->direction = direction;
    return fx;
}

// Animator and helper on an object, knowing the given states.
Handle<AnimatorHelper> Animated(GameObject& go, const char* controller, std::vector<std::string> states) {
    go.AddComponent<engine::Animator>(std::string(controller));
    auto helper = go.AddComponent<AnimatorHelper>();
    helper->SetStates(states);
    return helper;
}

}  // namespace

void ShredTemplates::RegisterAll() {
    engine::Templates::Register(kShredder, [] { return BuildShredder(); });
    engine::Templates::Register(kShredderBlocker, [] { return BuildShredderBlocker(); });
}

// Local +z faces the board; the shredder stands in the rim cell beyond a row
// or column end: a steel housing whose door (on top) and gate (toward the
// board) carry the accepted colours, with a dark mouth and blades behind the gate.
Handle<GameObject> ShredTemplates::BuildShredder() {
    auto root = GameObject::Create("Shredder");
    auto shredder = root->AddComponent<Shredder>();
    // The chainsaw is aimed by tapping a side shredder.
    root->SetLayer(BoardLayers::SHREDDER);
    auto collider = root->AddComponent<engine::BoxCollider>();
    // The centre height is half the box height, so the collider stands on the local floor and
    // reaches up to 0.40.
    collider->SetSize({0.96f, 0.40f, 0.84f});
    collider->SetCenter({0.0f, 0.20f, 0.0f});
    Shredder::Parts parts;

    // The housing is 0.84 deep and centred at z = -0.04, so it runs from -0.46 to 0.38. The gate
    // panels below are centred on that front edge; moving one means moving the other.
    Solid(*root, "Housing", MeshBuilder::Plank({0.96f, 0.30f, 0.84f}, 0.05f, 0.08f, 0, {0.0f, 0.15f, -0.04f}),
          Steel());
    Solid(*root, "Rim", MeshBuilder::Box({0.96f, 0.06f, 0.10f}, {0.0f, 0.30f, -0.43f}), DarkSteel());
    Solid(*root, "Mouth", MeshBuilder::Box({0.84f, 0.05f, 0.26f}, {0.0f, 0.30f, 0.22f}), Mouth());
    for (int i = 0; i < 4; ++i) {
        // The blades stand at x = -0.3, -0.1, 0.1 and 0.3, inside the 0.84 wide mouth. Their tops
        // reach 0.355, slightly above the mouth's 0.325, so they show from above.
        const float x = -0.3f + 0.2f * static_cast<float>(i);
        Solid(*root, "Blade " + std::to_string(i), MeshBuilder::Box({0.05f, 0.05f, 0.18f}, {x, 0.33f, 0.22f}), Blade(),
              Vector3::zero(), 0.0f);
    }

    const float slot = kSlotWidth / kColourSlots;
    // Door and gate are empty parents for their panels, so each set can be moved as one.
    auto door = Child(*root, "Door");
    auto gate = Child(*root, "Gate");
    for (int i = 0; i < kColourSlots; ++i) {
        // Centre of slot i: with two slots of 0.4 this gives -0.2 and 0.2. The door panels are
        // 0.03 narrower than a slot and the gate panels 0.02, which leaves a thin gap between the
        // two colours.
        const float x = -kSlotWidth / 2.0f + slot * (static_cast<float>(i) + 0.5f);
        // The order of these lists matters: Shredder::SetMaterials gives entry i of both the door
        // and the gate the same colour. The panels start unpainted because that method returns
        // early when there are no colours.
        parts.doorSlots.push_back(Solid(*door, "Door " + std::to_string(i),
                                        MeshBuilder::Plank({slot - 0.03f, 0.06f, 0.40f}, 0.02f, 0.03f, 0,
                                                           {x, 0.33f, -0.17f}),
                                        Unpainted()));
        parts.gateSlots.push_back(Solid(*gate, "Gate " + std::to_string(i),
                                        MeshBuilder::Box({slot - 0.02f, 0.36f, 0.08f}, {x, 0.20f, 0.38f}),
                                        Unpainted()));
    }
    // The animator sits on the gate object, not on the root. Shredder::ReEnable relies on this
    // link when it stops the tweens on the helper's transform.
    parts.animatorHelper =
        Animated(*gate, Shredder::ANIMATOR_PATH,
                 {Shredder::ANIM_SHREDDER_IDLE, Shredder::ANIM_SHREDDER_OPENGATE, Shredder::ANIM_SHREDDER_CLOSEGATE,
                  Shredder::ANIM_SHREDDER_SHRED, Shredder::ANIM_SHREDDER_HIT});

    // Chainsaw markers: an arrow pointing into the row, a cross where it cannot be sawn.
    auto arrow = Child(*root, "Arrow");
    auto arrowMat = Mat("Marker-Arrow", Color(0.35f, 0.92f, 0.45f));
    // The bars lean 35 degrees in opposite directions. Half a bar is 0.21 long and 0.21 times sin
    // 35 is about 0.12, so from an offset of 0.1 the front ends just cross the middle and form the
    // tip.
    Solid(*arrow, "Left", MeshBuilder::Box({0.09f, 0.06f, 0.42f}, {0.0f, 0.62f, 0.0f}), arrowMat, {-0.1f, 0.0f, 0.0f},
          35.0f);
    Solid(*arrow, "Right", MeshBuilder::Box({0.09f, 0.06f, 0.42f}, {0.0f, 0.62f, 0.0f}), arrowMat, {0.1f, 0.0f, 0.0f},
          -35.0f);
    // Both markers stay hidden until Shredder::DisableForBooster switches one of them on.
    arrow->SetActive(false);
    parts.arrowModel = arrow;
    auto cross = Child(*root, "Cross", {0.0f, 0.0f, 0.05f});
    auto crossMat = Mat("Marker-Cross", Color(0.92f, 0.25f, 0.22f));
    Solid(*cross, "A", MeshBuilder::Box({0.1f, 0.06f, 0.55f}, {0.0f, 0.62f, 0.0f}), crossMat, Vector3::zero(), 45.0f);
    Solid(*cross, "B", MeshBuilder::Box({0.1f, 0.06f, 0.55f}, {0.0f, 0.62f, 0.0f}), crossMat, Vector3::zero(), -45.0f);
    cross->SetActive(false);
    parts.xModel = cross;

    // Two mirrored sprays serve the normal case. The third, in the middle, is kept apart in its
    // own field because Shredder::StartShredding falls back to it while either of these still has
    // live chips.
    parts.shredFXs.push_back(Chips(*root, "Chips Left", {-0.22f, 0.34f, 0.24f}, {-0.3f, 1.0f, -0.4f}));
    parts.shredFXs.push_back(Chips(*root, "Chips Right", {0.22f, 0.34f, 0.24f}, {0.3f, 1.0f, -0.4f}));
    parts.shredFXAlternative = Chips(*root, "Chips More", {0.0f, 0.34f, 0.2f}, {0.0f, 1.0f, -0.5f});

    // The struct is moved away here, so parts must be added to it before this call.
    shredder->SetParts(std::move(parts));
    return root;
}

// A little guard robot in front of the shredder it stands at, with the track
// of its patrol drawn along the rim and a post at each end.
Handle<GameObject> ShredTemplates::BuildShredderBlocker() {
    auto root = GameObject::Create("ShredderBlocker");
    root->SetLayer(BoardLayers::SHREDDER_BLOCKER);
    auto blocker = root->AddComponent<ShredderBlocker>();
    auto collider = root->AddComponent<engine::BoxCollider>();
    collider->SetSize({0.9f, 0.9f, 0.9f});
    // Half the height puts the bottom of the box on the local floor, and the shift of 0.3 along z
    // moves it toward the board, close to the model at 0.34.
    collider->SetCenter({0.0f, 0.45f, 0.3f});

    // These materials are made anew for each build, unlike the shredder's static ones, and shared
    // among the parts of this robot.
    auto body = Mat("Robot-Body", Color(0.98f, 0.62f, 0.16f));
    auto trim = Mat("Robot-Trim", Color(0.22f, 0.22f, 0.27f));
    auto eye = Mat("Robot-Eye", Color(0.45f, 0.95f, 1.0f));
    auto lamp = Mat("Robot-Lamp", Color(1.0f, 0.25f, 0.2f));
    auto model = Child(*root, "Model", {0.0f, 0.0f, 0.34f});
    // The treads are centred at 0.38 and 0.16 high, so their underside is at 0.30, level with the
    // top of the shredder's housing.
    Solid(*model, "Tread L", MeshBuilder::Box({0.12f, 0.16f, 0.46f}, {-0.27f, 0.38f, 0.0f}), trim);
    Solid(*model, "Tread R", MeshBuilder::Box({0.12f, 0.16f, 0.46f}, {0.27f, 0.38f, 0.0f}), trim);
    Solid(*model, "Body", MeshBuilder::Plank({0.46f, 0.30f, 0.40f}, 0.06f, 0.1f, 0, {0.0f, 0.55f, 0.0f}), body);
    Solid(*model, "Head", MeshBuilder::Cylinder(0.17f, 0.14f, 18, {0.0f, 0.77f, -0.02f}), body);
    Solid(*model, "Eye L", MeshBuilder::Box({0.08f, 0.04f, 0.07f}, {-0.07f, 0.85f, 0.08f}), eye);
    Solid(*model, "Eye R", MeshBuilder::Box({0.08f, 0.04f, 0.07f}, {0.07f, 0.85f, 0.08f}), eye);
    Solid(*model, "Antenna", MeshBuilder::Cylinder(0.02f, 0.16f, 8, {0.0f, 0.92f, -0.08f}), trim);
    Solid(*model, "Lamp", MeshBuilder::Box({0.07f, 0.07f, 0.07f}, {0.0f, 1.02f, -0.08f}), lamp);

    // The track: its offset from the robot (in front of the shredders, above
    // the floor) is kept while its points follow the rim.
    auto track = Child(*root, "Track", {0.0f, 0.34f, 0.62f});
    auto line = track->AddComponent<engine::LineRenderer>();
    // Points are read in the track's local space, so the child's offset applies to them. In world
    // space the line would ignore the track's transform.
    line->useWorldSpace = false;
    line->startWidth = line->endWidth = 0.09f;
    line->startColor = line->endColor = Color(0.98f, 0.80f, 0.30f, 0.85f);
    line->SetSharedMaterial(Mat("Robot-Track", Color::white()));
    auto postMat = Mat("Robot-Post", Color(0.98f, 0.80f, 0.30f));
    // Both posts are built at the same spot and differ by the name of their parent object, so the
    // names must stay distinct.
    for (const char* end : {"Start", "End"}) {
        auto post = Child(*track, end);
        Solid(*post, "Post", MeshBuilder::Cylinder(0.09f, 0.08f, 14, {0.0f, 0.34f, 0.62f}), postMat);
    }
    blocker->SetLineRenderer(line);
    return root;
}

Handle<Key> ShredTemplates::AddKey(GameObject& plank, int size, float cellStep) {
    // Centres the key between the first and last cell: 3 cells with a step of 1.1 put it at x =
    // 1.1, on the middle cell, while 2 cells with a step of 1.0 put it at 0.5, between the two.
    auto go = Child(plank, "Key", {cellStep * 0.5f * static_cast<float>(size - 1), 0.0f, 0.0f});
    auto key = go->AddComponent<Key>();
    // The animator moves the model; the key object itself is what flies.
    auto model = Child(*go, "KeyModel");
    auto gold = Mat("Key-Gold", Color(1.0f, 0.78f, 0.18f));
    auto shine = Mat("Key-Shine", Color(1.0f, 0.92f, 0.55f));
    const float y = kOnPlank;
    // Four bars form a square ring of 0.28 around x = -0.24 with a hole of 0.12 in it. North and
    // south run its full width, west and east its full depth, so they overlap at the corners.
    Solid(*model, "Bow N", MeshBuilder::Box({0.28f, 0.08f, 0.08f}, {-0.24f, y, 0.10f}), gold);
    Solid(*model, "Bow S", MeshBuilder::Box({0.28f, 0.08f, 0.08f}, {-0.24f, y, -0.10f}), gold);
    Solid(*model, "Bow W", MeshBuilder::Box({0.08f, 0.08f, 0.28f}, {-0.34f, y, 0.0f}), gold);
    Solid(*model, "Bow E", MeshBuilder::Box({0.08f, 0.08f, 0.28f}, {-0.14f, y, 0.0f}), gold);
    // The shaft runs from x = -0.11 to 0.31 and the ring ends at -0.10, so the small overlap
    // closes the joint.
    Solid(*model, "Shaft", MeshBuilder::Box({0.42f, 0.08f, 0.08f}, {0.1f, y, 0.0f}), shine);
    // Both bits start inside the shaft and stick out toward -z, the first one further than the
    // second.
    Solid(*model, "Bit 1", MeshBuilder::Box({0.07f, 0.08f, 0.14f}, {0.26f, y, -0.08f}), gold);
    Solid(*model, "Bit 2", MeshBuilder::Box({0.07f, 0.08f, 0.10f}, {0.14f, y, -0.06f}), gold);
    // The helper lives on the model, so the key's own transform stays free for the flight.
    key->SetAnimatorHelper(Animated(*model, Key::ANIMATOR_PATH,
                                    {Key::ANIM_IDLE, Key::ANIM_ANIM_KEY_ENTER01, Key::ANIM_ANIM_KEY_TRAVEL01,
                                     Key::ANIM_ANIM_KEY_EXIT01}));
    go->SetActive(false);
    return key;
}

std::vector<Handle<Lock>> ShredTemplates::AddLocks(GameObject& plank, int size, float cellStep) {
    std::vector<Handle<Lock>> locks;
    // One set of materials serves the three locks of this plank.
    auto bodyMat = Mat("Lock-Body", Color(0.20f, 0.22f, 0.28f));
    auto shackleMat = Mat("Lock-Shackle", Color(0.86f, 0.88f, 0.92f));
    auto holeMat = Mat("Lock-Hole", Color(1.0f, 0.80f, 0.25f));
    // Distance between the centres of the first and last cell, not the full length of the plank;
    // it is 0 for a single cell, hence the fixed spread below.
    const float length = cellStep * static_cast<float>(size - 1);
    // One lock sits in the middle; three spread along the plank (on a short
    // plank they close up).
    const float spread = size > 1 ? length / 3.0f : 0.3f;
    // The middle lock comes first, then the one nearer the anchor, then the far one, and the
    // returned list keeps that order. Four cells with a step of 1.0 give a length of 3, a spread
    // of 1 and positions 1.5, 0.5 and 2.5.
    const float xs[3] = {length / 2.0f, length / 2.0f - spread, length / 2.0f + spread};
    for (int i = 0; i < 3; ++i) {
        auto go = Child(plank, "Lock " + std::to_string(i), {xs[i], 0.0f, 0.0f});
        auto lock = go->AddComponent<Lock>();
        // The nesting matters. The animator goes on the shaker, so a hit can shake the model
        // without touching the lock's placement on the plank. Lock::Unlock switches off the model,
        // and the effect hangs on the lock's object beside the shaker so that it isn't hidden
        // along with it.
        auto shaker = Child(*go, "Shaker");
        auto model = Child(*shaker, "Model");
        const float y = kOnPlank;
        Solid(*model, "Body", MeshBuilder::Plank({0.32f, 0.12f, 0.26f}, 0.03f, 0.05f, 0, {0.0f, y, -0.05f}), bodyMat);
        // The plate is centred 0.07 above the body's centre and 0.02 thick, so it begins exactly
        // at the body's top face, 0.06 up.
        Solid(*model, "Hole", MeshBuilder::Box({0.06f, 0.02f, 0.10f}, {0.0f, y + 0.07f, -0.06f}), holeMat);
        // The two posts reach 0.02 into the body and the bar overlaps their far ends by 0.02,
        // which makes the shackle look like one piece.
        Solid(*model, "Post L", MeshBuilder::Box({0.06f, 0.08f, 0.14f}, {-0.1f, y + 0.02f, 0.13f}), shackleMat);
        Solid(*model, "Post R", MeshBuilder::Box({0.06f, 0.08f, 0.14f}, {0.1f, y + 0.02f, 0.13f}), shackleMat);
        Solid(*model, "Bar", MeshBuilder::Box({0.26f, 0.08f, 0.06f}, {0.0f, y + 0.02f, 0.21f}), shackleMat);
        auto fxGo = Child(*go, "Unlock FX", {0.0f, y, 0.0f});
        auto fx = fxGo->AddComponent<engine::ParticleSystem>();
        fx->looping = false;
        fx->duration = 0.3f;
        // With no steady rate, the burst of 16 at time zero is the sole source of particles. They
        // live 0.5 seconds, well within Lock::DESTROY_DELAY, so the puff finishes before the lock
        // is destroyed.
        fx->rateOverTime = 0.0f;
        fx->bursts = {{0.0f, 16}};
        fx->startSpeed = 2.2f;
        fx->startLifetime = 0.5f;
        fx->startSize = 0.08f;
        fx->gravityModifier = 0.6f;
        fx->spreadAngle = 70.0f;
        fx->startColor = Color(1.0f, 0.85f, 0.3f);
        Lock::Parts parts;
        parts.animatorHelper = Animated(*shaker, Lock::ANIMATOR_PATH, {Lock::ANIM_IDLE, Lock::ANIM_ANIM_LOCK_HIT01});
        parts.unlockFX = fx;
        parts.model = model;
        lock->SetParts(std::move(parts));
        go->SetActive(false);
        locks.push_back(lock);
    }
    return locks;
}

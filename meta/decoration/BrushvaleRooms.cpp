/*
 * Builds the shipped rooms, the placeholder, the completion effect and the decoration scene from
 * boxes, planks and cylinders. RegisterAll hands the builder functions to the template and scene
 * registries, and ShippedContainer describes the same rooms with the same path strings, both
 * reading the table in Shipped(). Each room builder opens with BeginRoom, adds pieces under
 * paintables or directly under the root, and closes with FinishRoom, which sets the pivots, then
 * adds the material switchers, the Brushvale component and the sway. Piece positions are written
 * in room space, before the room is turned.
 */
#include "meta/decoration/BrushvaleRooms.h"

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "meta/decoration/Brushvale.h"
#include "meta/decoration/BrushvaleContainer.h"
#include "meta/decoration/BrushvaleController.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleQueue.h"
#include "meta/decoration/BrushvaleRendererController.h"
#include "meta/decoration/BrushvaleRotator.h"
#include "meta/decoration/BrushvaleTemplates.h"
#include "meta/decoration/Paintable.h"
#include "meta/decoration/PaintObjectSpawner.h"
#include "engine/render/Renderer.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::MeshBuilder;
using engine::Transform;
using engine::Vector3;

namespace {

// Room sizes: a 4 x 4 floor, walls 2.4 high and 0.15 thick.
constexpr float kHalf = 2.0f;
constexpr float kWallHeight = 2.4f;
constexpr float kWall = 0.15f;

namespace colour {
constexpr Color kFloorOak{0.72f, 0.50f, 0.30f, 1.0f};
constexpr Color kFloorDark{0.55f, 0.36f, 0.21f, 1.0f};
constexpr Color kWallCream{0.96f, 0.88f, 0.72f, 1.0f};
constexpr Color kWallSage{0.66f, 0.76f, 0.60f, 1.0f};
constexpr Color kWallBlue{0.58f, 0.72f, 0.86f, 1.0f};
constexpr Color kTrim{0.93f, 0.93f, 0.90f, 1.0f};
constexpr Color kWoodRed{0.70f, 0.30f, 0.20f, 1.0f};
constexpr Color kWoodHoney{0.86f, 0.62f, 0.32f, 1.0f};
constexpr Color kWoodWalnut{0.42f, 0.26f, 0.15f, 1.0f};
constexpr Color kStone{0.62f, 0.58f, 0.55f, 1.0f};
constexpr Color kSoot{0.16f, 0.12f, 0.10f, 1.0f};
constexpr Color kFlame{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kGlass{0.70f, 0.86f, 0.96f, 1.0f};
constexpr Color kRug{0.80f, 0.36f, 0.34f, 1.0f};
constexpr Color kMetal{0.45f, 0.47f, 0.50f, 1.0f};
constexpr Color kBrass{0.92f, 0.74f, 0.30f, 1.0f};
constexpr Color kLampGlow{1.0f, 0.90f, 0.55f, 1.0f};
constexpr Color kGreen{0.36f, 0.62f, 0.32f, 1.0f};
// Used by LockedMaterial and also for the placeholder's floor and walls, so that shell has the
// locked colour even with its own materials on.
constexpr Color kLocked{0.64f, 0.67f, 0.73f, 1.0f};
}  // namespace colour

// Makes a new material on each call, so a value set on one piece's material, such as "_Complete",
// does not spread to other pieces of the same colour.
std::shared_ptr<engine::Material> Mat(const Color& c) {
    auto material = std::make_shared<engine::Material>("BrushvalePart");
    material->SetColor(c);
    return material;
}

Handle<GameObject> Child(Transform* parent, const std::string& name, Vector3 local = Vector3::zero()) {
    Handle<GameObject> go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    return go;
}

// One solid piece of a room.
void Piece(Transform* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh, const Color& c) {
    Handle<GameObject> go = Child(parent, name);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Mat(c));
}

// The centre goes into the mesh, not into the transform: the piece's object stays at its parent's
// origin, and centre is read in the parent's space.
void Box(Transform* parent, const std::string& name, Vector3 size, Vector3 centre, const Color& c) {
    Piece(parent, name, MeshBuilder::Box(size, centre), c);
}

// A room under construction while it is built: the root, its paintables.
struct RoomBuild {
    Handle<GameObject> root;
    std::vector<Handle<Paintable>> paintables;

    // The id becomes both the object's name and the paintable id, and has to match the string
    // listed for this room in Shipped(). The order of the calls is the order FinishRoom passes to
    // Brushvale.
    Transform* Add(const std::string& id) {
        Handle<GameObject> go = Child(root->transform(), id);
        Handle<Paintable> paintable = go->AddComponent<Paintable>();
        paintable->SetPaintableID(id);
        paintables.push_back(paintable);
        return go->transform();
    }
    // Pieces put here belong to no paintable, so only the room-wide material switcher reaches
    // them.
    Transform* Decor() { return root->transform(); }
};

RoomBuild BeginRoom(const std::string& id) {
    RoomBuild room;
    room.root = GameObject::Create("Brushvale_" + id);
    return room;
}

// Puts a paintable's origin at the middle of its base, so it swells, squashes
// and jumps on the spot.
void CentreOnBase(Transform* object) {
    engine::Bounds box;
    bool any = false;
    for (const auto& renderer : object->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        if (!renderer) continue;
        // The first renderer replaces the default box; encapsulating into that one would pull the
        // room's origin into the bounds.
        if (!any) box = renderer->bounds();
        else box.Encapsulate(renderer->bounds());
        any = true;
    }
    if (!any) return;
    // For the cabin fireplace the pieces span x from -0.15 to 1.35, z from 1.34 to 2.0 and start
    // at y 0, which gives the pivot (0.6, 0, 1.67). The bounds serve as local offsets, which fits
    // only while the room root is unturned and at the origin.
    const Vector3 pivot{box.center.x, box.min().y, box.center.z};
    object->SetLocalPosition(object->localPosition() + pivot);
    // The direct children go back by the amount the parent went forward, so nothing visibly moves.
    // Deeper objects, such as the parts of a stool, follow their parent.
    for (int32_t i = 0; i < object->childCount(); ++i) {
        Transform* child = object->GetChild(i);
        child->SetLocalPosition(child->localPosition() - pivot);
    }
}

Handle<GameObject> FinishRoom(RoomBuild& room, const std::string& id, const std::string& name) {
    // Must come before the root is turned below, because CentreOnBase uses the renderers' bounds
    // as if they were in the room's own axes.
    for (const auto& paintable : room.paintables) CentreOnBase(paintable->transform());
    // The material switchers learn the room's own colours once every piece exists.
    for (const auto& paintable : room.paintables) paintable->gameObject()->AddComponent<BrushvaleRendererController>();
    room.root->AddComponent<BrushvaleRendererController>();
    room.root->AddComponent<Brushvale>()->SetUp(id, name, room.paintables);
    Handle<BrushvaleRotator> sway = room.root->AddComponent<BrushvaleRotator>();
    sway->m_rotationAngle = 3.0f;
    sway->m_speed = 0.7f;
    // Turned round so the light falls on the inside of the walls.
    sway->m_baseYaw = 180.0f;
    // The same yaw as m_baseYaw; change the two together. The half turn takes the back wall from
    // +z to -z and the side wall from -x to +x, which leaves the open corner facing the camera set
    // in AimCamera.
    room.root->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
    return room.root;
}

// A planked floor: boards along x.
void Floor(Transform* parent, const Color& a, const Color& b) {
    constexpr int kBoards = 8;
    // Eight boards over 4 units are 0.5 wide each, with centres from -1.75 to 1.75. Drawing them
    // at 96 percent leaves a gap of 0.02, and the centre at -0.06 puts their top at y 0, the level
    // the other pieces stand on.
    const float width = 2.0f * kHalf / kBoards;
    for (int i = 0; i < kBoards; ++i) {
        const float z = -kHalf + width * (static_cast<float>(i) + 0.5f);
        Piece(parent, "Board" + std::to_string(i),
              MeshBuilder::Plank({2.0f * kHalf, 0.12f, width * 0.96f}, 0.02f, 0.0f, i, {0.0f, -0.06f, z}),
              i % 2 ? a : b);
    }
}

void BackWall(Transform* parent, const Color& c) {
    Box(parent, "BackWall", {2.0f * kHalf, kWallHeight, kWall}, {0.0f, kWallHeight * 0.5f, kHalf}, c);
    // The wall's inner face is at z 1.925 and the skirting reaches from 1.88 to 1.93, so it sinks
    // slightly into the wall and leaves no slit. SideWall does the same along x.
    Box(parent, "BackSkirting", {2.0f * kHalf, 0.12f, 0.05f}, {0.0f, 0.06f, kHalf - kWall * 0.5f - 0.02f}, colour::kTrim);
}

void SideWall(Transform* parent, const Color& c) {
    Box(parent, "SideWall", {kWall, kWallHeight, 2.0f * kHalf}, {-kHalf, kWallHeight * 0.5f, 0.0f}, c);
    Box(parent, "SideSkirting", {0.05f, 0.12f, 2.0f * kHalf}, {-kHalf + kWall * 0.5f + 0.02f, 0.06f, 0.0f}, colour::kTrim);
}

// A window in the side wall: frame, glass and a cross bar.
void SideWindow(Transform* parent, float z) {
    // Frame, glass and bars each reach further into the room, with front faces at x -1.865, -1.85
    // and -1.835. Faces lying in one plane would flicker against each other.
    const float x = -kHalf + kWall * 0.5f + 0.03f;
    Box(parent, "WindowFrame", {0.06f, 0.9f, 1.0f}, {x, 1.45f, z}, colour::kTrim);
    Box(parent, "WindowGlass", {0.07f, 0.76f, 0.86f}, {x + 0.01f, 1.45f, z}, colour::kGlass);
    Box(parent, "WindowBarV", {0.08f, 0.76f, 0.05f}, {x + 0.02f, 1.45f, z}, colour::kTrim);
    Box(parent, "WindowBarH", {0.08f, 0.05f, 0.86f}, {x + 0.02f, 1.45f, z}, colour::kTrim);
}

// Four legs under a top at height h.
void Legs(Transform* parent, Vector3 centre, float w, float d, float h, float leg, const Color& c) {
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side in x and the high bit the side in z, so 0 to 3 cover the
        // four corners. Each leg's outer face ends half a leg inside the edge: a width of 1.3 with
        // 0.08 legs puts it at 0.61 of 0.65. Legs start at y 0 whatever centre.y is.
        const float x = centre.x + (i % 2 ? 1.0f : -1.0f) * (w * 0.5f - leg);
        const float z = centre.z + (i / 2 ? 1.0f : -1.0f) * (d * 0.5f - leg);
        Box(parent, "Leg" + std::to_string(i), {leg, h, leg}, {x, h * 0.5f, z}, c);
    }
}

void Table(Transform* parent, Vector3 centre, float w, float d, float h, const Color& c) {
    // The top is centred on h, so the legs end inside it and the surface lies 0.04 higher: 0.79
    // for the cabin table's 0.75. Things standing on a table have to allow for that.
    Piece(parent, "Top", MeshBuilder::Plank({w, 0.08f, d}, 0.02f, 0.04f, 2, {centre.x, h, centre.z}), c);
    Legs(parent, centre, w, d, h, 0.08f, c);
}

void Stool(Transform* parent, const std::string& name, Vector3 at, const Color& c) {
    Handle<GameObject> stool = Child(parent, name);
    Piece(stool->transform(), "Seat", MeshBuilder::Cylinder(0.2f, 0.06f, 16, {at.x, 0.5f, at.z}), c);
    // The seat is 0.06 thick around y 0.5, so its underside is at 0.47, exactly the leg height
    // passed here. A change to one needs the other.
    Legs(stool->transform(), at, 0.3f, 0.3f, 0.47f, 0.05f, c);
}

Handle<GameObject> BuildCabin() {
    const std::string id = "room_cabin";
    RoomBuild room = BeginRoom(id);
    Floor(room.Add("cabin_floor"), colour::kFloorOak, colour::kFloorDark);
    Transform* walls = room.Add("cabin_walls");
    BackWall(walls, colour::kWallCream);
    SideWall(walls, colour::kWallCream);
    SideWindow(room.Decor(), -0.4f);
    Box(room.Decor(), "Rug", {1.8f, 0.02f, 1.2f}, {0.3f, 0.01f, -0.5f}, colour::kRug);

    Transform* table = room.Add("cabin_table");
    Table(table, {0.3f, 0.0f, -0.5f}, 1.3f, 0.8f, 0.75f, colour::kWoodHoney);
    // The stools hang under the table's transform and are therefore painted and animated as part
    // of it. With a radius of 0.2 their seats just touch the table's ends at x -0.35 and 0.95.
    Stool(table, "StoolLeft", {-0.55f, 0.0f, -0.5f}, colour::kWoodHoney);
    Stool(table, "StoolRight", {1.15f, 0.0f, -0.5f}, colour::kWoodHoney);

    Transform* fireplace = room.Add("cabin_fireplace");
    Box(fireplace, "Hearth", {1.3f, 1.1f, 0.5f}, {0.6f, 0.55f, kHalf - 0.3f}, colour::kStone);
    // The opening and the fire are layered in front of the hearth, whose face is at z 1.45; theirs
    // are at 1.37 and 1.34. Pushed back behind that face they would vanish inside the stone.
    Box(fireplace, "Opening", {0.7f, 0.6f, 0.1f}, {0.6f, 0.35f, kHalf - 0.58f}, colour::kSoot);
    Box(fireplace, "Fire", {0.4f, 0.22f, 0.08f}, {0.6f, 0.16f, kHalf - 0.62f}, colour::kFlame);
    Box(fireplace, "Mantel", {1.5f, 0.1f, 0.6f}, {0.6f, 1.15f, kHalf - 0.3f}, colour::kWoodWalnut);
    Box(fireplace, "Chimney", {0.7f, 1.3f, 0.4f}, {0.6f, 1.85f, kHalf - 0.25f}, colour::kStone);
    return FinishRoom(room, id, "Cosy Cabin");
}

Handle<GameObject> BuildWorkshop() {
    const std::string id = "room_workshop";
    RoomBuild room = BeginRoom(id);
    Floor(room.Add("workshop_floor"), colour::kFloorDark, colour::kWoodWalnut);
    // Here the walls are decor, unlike in the cabin, so this room has no paintable for them.
    BackWall(room.Decor(), colour::kWallSage);
    SideWall(room.Decor(), colour::kWallSage);
    SideWindow(room.Decor(), 0.6f);

    Transform* bench = room.Add("workshop_bench");
    Table(bench, {0.2f, 0.0f, -0.6f}, 1.8f, 0.7f, 0.85f, colour::kWoodHoney);
    Box(bench, "Shelf", {1.6f, 0.05f, 0.55f}, {0.2f, 0.25f, -0.6f}, colour::kWoodHoney);
    // Its underside is at 0.89, the surface of the 0.85 bench with its 0.04 of half thickness.
    Box(bench, "Vice", {0.2f, 0.16f, 0.2f}, {0.9f, 0.97f, -0.85f}, colour::kMetal);
    Piece(bench, "Mallet", MeshBuilder::Cylinder(0.06f, 0.5f, 10, {-0.3f, 0.95f, -0.6f}), colour::kWoodRed);

    Transform* shelves = room.Add("workshop_shelves");
    for (int side = 0; side < 2; ++side) {
        Box(shelves, "Upright" + std::to_string(side), {0.06f, 1.9f, 0.4f},
            {-kHalf + 0.2f, 0.95f, 0.1f + side * 1.2f}, colour::kWoodWalnut);
    }
    // The boards lie at 0.2, 0.75, 1.3 and 1.85. The crate and toolbox below have fixed heights
    // that rest them on the second and third board, so a new spacing means moving them too.
    for (int level = 0; level < 4; ++level) {
        Box(shelves, "Board" + std::to_string(level), {0.4f, 0.05f, 1.26f},
            {-kHalf + 0.4f, 0.2f + level * 0.55f, 0.7f}, colour::kWoodWalnut);
    }
    Box(shelves, "Crate", {0.3f, 0.3f, 0.35f}, {-kHalf + 0.4f, 0.92f, 0.4f}, colour::kWoodRed);
    Box(shelves, "Toolbox", {0.3f, 0.2f, 0.45f}, {-kHalf + 0.4f, 1.42f, 0.95f}, colour::kGreen);

    Transform* door = room.Add("workshop_door");
    // The frame's back touches the wall's inner face at z 1.925; panel and knob then step further
    // into the room, to 1.825 and 1.765, so each stays visible in front of the last.
    Box(door, "Frame", {1.1f, 2.05f, 0.06f}, {1.0f, 1.025f, kHalf - kWall * 0.5f - 0.03f}, colour::kTrim);
    Box(door, "Panel", {0.9f, 1.9f, 0.08f}, {1.0f, 0.95f, kHalf - kWall * 0.5f - 0.06f}, colour::kWoodRed);
    Box(door, "Knob", {0.08f, 0.08f, 0.08f}, {0.65f, 0.95f, kHalf - kWall * 0.5f - 0.12f}, colour::kBrass);
    return FinishRoom(room, id, "Busy Workshop");
}

Handle<GameObject> BuildPorch() {
    const std::string id = "room_porch";
    RoomBuild room = BeginRoom(id);
    Floor(room.Add("porch_deck"), colour::kWoodHoney, colour::kFloorOak);
    // The house front behind the porch, with a window.
    BackWall(room.Decor(), colour::kWallBlue);
    Box(room.Decor(), "HouseWindowFrame", {1.0f, 0.9f, 0.06f}, {-0.6f, 1.45f, kHalf - kWall * 0.5f - 0.03f}, colour::kTrim);
    Box(room.Decor(), "HouseWindowGlass", {0.86f, 0.76f, 0.07f}, {-0.6f, 1.45f, kHalf - kWall * 0.5f - 0.04f}, colour::kGlass);
    Box(room.Decor(), "Plant", {0.3f, 0.35f, 0.3f}, {1.55f, 0.18f, kHalf - 0.4f}, colour::kGreen);

    Transform* railing = room.Add("porch_railing");
    for (int i = 0; i < 5; ++i) {
        // Five posts spaced 0.975 apart, from -1.95 to 1.95. The same t serves as x for the front
        // row and as z for the side row, and both rows begin at the corner (-1.95, -1.95).
        const float t = -kHalf + 0.05f + i * (2.0f * kHalf - 0.1f) / 4.0f;
        Box(railing, "FrontPost" + std::to_string(i), {0.1f, 0.9f, 0.1f}, {t, 0.45f, -kHalf + 0.05f}, colour::kTrim);
        Box(railing, "SidePost" + std::to_string(i), {0.1f, 0.9f, 0.1f}, {-kHalf + 0.05f, 0.45f, t}, colour::kTrim);
    }
    Box(railing, "FrontRail", {2.0f * kHalf, 0.08f, 0.12f}, {0.0f, 0.9f, -kHalf + 0.05f}, colour::kTrim);
    Box(railing, "SideRail", {0.12f, 0.08f, 2.0f * kHalf}, {-kHalf + 0.05f, 0.9f, 0.0f}, colour::kTrim);

    Transform* bench = room.Add("porch_bench");
    Box(bench, "Seat", {1.4f, 0.08f, 0.45f}, {0.3f, 0.48f, kHalf - 0.45f}, colour::kWoodRed);
    Box(bench, "Back", {1.4f, 0.5f, 0.06f}, {0.3f, 0.8f, kHalf - 0.22f}, colour::kWoodRed);
    Legs(bench, {0.3f, 0.0f, kHalf - 0.45f}, 1.4f, 0.45f, 0.46f, 0.07f, colour::kWoodRed);

    Transform* lanterns = room.Add("porch_lanterns");
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.4f : 1.4f;
        // This is the line of the front rail, whose top is at 0.94; the glow starts at 0.92 and so
        // sits on it. The lanterns are a paintable of their own, so moving the railing does not
        // carry them along.
        const float z = -kHalf + 0.05f;
        Piece(lanterns, "Glow" + std::to_string(i), MeshBuilder::Cylinder(0.09f, 0.22f, 12, {x, 1.03f, z}), colour::kLampGlow);
        Box(lanterns, "Cap" + std::to_string(i), {0.22f, 0.05f, 0.22f}, {x, 1.16f, z}, colour::kMetal);
    }
    return FinishRoom(room, id, "Sunny Porch");
}

// The rooms still to come: bare walls, a ladder and paint pots waiting.
Handle<GameObject> BuildPlaceholder() {
    const std::string id = BrushvaleRooms::PLACEHOLDER_ID;
    RoomBuild room = BeginRoom(id);
    // Everything in this room is decor. FinishRoom therefore finds no paintables to centre, and
    // Brushvale gets an empty list, in line with the empty list in ShippedContainer.
    Floor(room.Decor(), colour::kLocked, colour::kLocked);
    BackWall(room.Decor(), colour::kLocked);
    SideWall(room.Decor(), colour::kLocked);
    for (int side = 0; side < 2; ++side) {
        Box(room.Decor(), "LadderRail" + std::to_string(side), {0.06f, 1.8f, 0.06f},
            {-0.2f + side * 0.5f, 0.9f, kHalf - 0.5f}, colour::kWoodHoney);
    }
    for (int rung = 0; rung < 5; ++rung) {
        // A rung is 0.5 long around x 0.05 and so runs from -0.2 to 0.3, the two rail centres. The
        // heights go from 0.3 to 1.58 in steps of 0.32.
        Box(room.Decor(), "Rung" + std::to_string(rung), {0.5f, 0.04f, 0.05f}, {0.05f, 0.3f + rung * 0.32f, kHalf - 0.5f},
            colour::kWoodHoney);
    }
    const Color pots[] = {colour::kRug, colour::kWallBlue, colour::kGreen};
    for (int i = 0; i < 3; ++i) {
        Piece(room.Decor(), "PaintPot" + std::to_string(i),
              MeshBuilder::Cylinder(0.16f, 0.3f, 14, {0.7f + i * 0.38f, 0.15f, -0.6f + (i % 2) * 0.3f}), pots[i]);
    }
    return FinishRoom(room, id, "Coming Soon");
}

// One row per finished room. The ids, names and paintable ids are repeated by hand in the builder,
// and nothing here checks that they agree, so edit both places together.
struct ShippedRoom {
    const char* id;
    const char* name;
    std::vector<std::string> paintables;
    Handle<GameObject> (*build)();
};

const std::vector<ShippedRoom>& Shipped() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The row order is also the order of the available rooms in ShippedContainer.
    static const std::vector<ShippedRoom> rooms = {
        {"room_cabin", "Cosy Cabin", {"cabin_floor", "cabin_walls", "cabin_table", "cabin_fireplace"}, &BuildCabin},
        {"room_workshop", "Busy Workshop", {"workshop_floor", "workshop_bench", "workshop_shelves", "workshop_door"},
         &BuildWorkshop},
        {"room_porch", "Sunny Porch", {"porch_deck", "porch_railing", "porch_bench", "porch_lanterns"}, &BuildPorch},
    };
    return rooms;
}

Handle<GameObject> BuildCompleteVFX() {
    Handle<GameObject> go = GameObject::Create("PaintableCompleteVFX");
    Handle<engine::ParticleSystem> effect = go->AddComponent<engine::ParticleSystem>();
    effect->duration = 1.0f;
    effect->startLifetime = 0.8f;
    effect->startSpeed = 2.5f;
    return go;
}

// The decoration scene: the rooms in a row along x, seven apart, the camera
// that films the visible one (switched on by the view that shows it), and the
// controller that spends the paint points.
void BuildScene() {
    Handle<GameObject> root = GameObject::Create("BrushvaleRoot");
    Handle<GameObject> spawn = Child(root->transform(), "BrushvaleSpawnPoint");
    Handle<GameObject> camera = Child(root->transform(), "BrushvaleCamera");
    Handle<engine::Camera> cam = camera->AddComponent<engine::Camera>();
    cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
    cam->SetBackgroundColor({0.98f, 0.90f, 0.76f, 1.0f});
    // Has to follow AddComponent, because AimCamera sets the field of view only when it finds a
    // camera component.
    BrushvaleRooms::AimCamera(camera.get());
    cam->SetEnabled(false);
    Handle<BrushvaleQueue> queue = root->AddComponent<BrushvaleQueue>();
    queue->SetStartingSpawnPoint(engine::Handle<Transform>(spawn->transform()));
    // Together with the direction below, the room after the visible one stands at x -7 from the
    // spawn point, and a step forward shifts the whole row by +7.
    queue->SetSpacing(BrushvaleRooms::ROOM_SPACING);
    // The camera looks along -x to the right: the next room stands there.
    queue->SetQueueDirection({-1.0f, 0.0f, 0.0f});
    root->AddComponent<PaintObjectSpawner>();
    root->AddComponent<BrushvaleController>()->SetBrushvaleRenderCamera(cam);
}

}  // namespace

void BrushvaleRooms::AimCamera(GameObject* camera) {
    camera->transform()->SetPosition({-5.2f, 4.6f, 5.6f});
    camera->transform()->SetEulerAngles({30.0f, 140.0f, 0.0f});
    // An object without a camera component still gets the position and angles; only the field of
    // view is skipped.
    if (Handle<engine::Camera> cam = camera->GetComponent<engine::Camera>()) cam->SetFieldOfView(40.0f);
}

void BrushvaleRooms::RegisterAll() {
    // Prefix and id join into a key such as "Brushvale/room_cabin". ShippedContainer must build
    // the identical string, or the room's path would name no registered template.
    for (const ShippedRoom& room : Shipped()) engine::Templates::Register(ROOM_PREFIX + std::string(room.id), room.build);
    engine::Templates::Register(ROOM_PREFIX + std::string(PLACEHOLDER_ID), &BuildPlaceholder);
    engine::Templates::Register(COMPLETE_VFX, &BuildCompleteVFX);
    engine::SceneManager::RegisterScene(BrushvaleManager::BRUSHVALE_SCENE, &BuildScene);
    BrushvaleTemplates::RegisterAll();
}

std::shared_ptr<BrushvaleContainer> BrushvaleRooms::ShippedContainer() {
    std::vector<BrushvaleTemplate> available;
    for (const ShippedRoom& room : Shipped()) {
        available.push_back({room.id, room.name, ROOM_PREFIX + std::string(room.id), room.paintables});
    }
    // Handed over separately and not as one of the available rooms, so the container can tell it
    // from the finished ones.
    BrushvaleTemplate placeholder{PLACEHOLDER_ID, "Coming Soon", ROOM_PREFIX + std::string(PLACEHOLDER_ID), {}};
    return std::make_shared<BrushvaleContainer>(std::move(available), std::move(placeholder));
}

std::shared_ptr<engine::Material> BrushvaleRooms::LockedMaterial() {
    // One material shared by every caller, created on first use. Changing its colour would change
    // everything that shows it, so make a copy for a variation.
    static const auto locked = Mat(colour::kLocked);
    return locked;
}

/*
 * Generates the meshes, materials and object trees of the board's pieces and registers their
 * builders as templates under the paths named in BoardLook.h. Register() reads the grid step from
 * the board configuration and hands it to the plank builders, so that wood, collider, ice, key and
 * locks of one plank share the same cell spacing. A builder makes a root object, hangs its visuals
 * below it and passes what must change later to the gameplay component on that root. Some meshes
 * and materials are function-local statics shared between pieces, others are new for each build,
 * so check which kind you hold before changing one.
 */
#include "gameplay/board/BoardLook.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardLayers.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/Key.h"
#include "gameplay/board/LightingPlane.h"
#include "gameplay/board/Lock.h"
#include "gameplay/board/ShredTemplates.h"
#include "gameplay/board/TileCell.h"
#include "gameplay/effects/SimpleOutline.h"

using engine::Vector3;

namespace {

// Adds the other mesh's faces to the mesh, tinted.
void Append(engine::Mesh& mesh, const engine::Mesh& other, engine::Color tint) {
    // Works on copies of the arrays and sets them back whole at the end, so the other mesh is read
    // unchanged throughout.
    std::vector<engine::Vector3> vertices = mesh.vertices();
    std::vector<engine::Vector3> normals = mesh.normals();
    std::vector<engine::Vector2> uv = mesh.uv();
    std::vector<engine::Color> colors = mesh.colors();
    std::vector<int32_t> triangles = mesh.triangles();
    // A mesh may come without normals, UVs or colours. Filling these arrays up to the vertex count
    // first keeps the entries pushed below in step with their vertices. White is the neutral
    // colour here, since multiplying by it changes nothing.
    colors.resize(vertices.size(), engine::Color::white());
    normals.resize(vertices.size(), engine::Vector3::up());
    uv.resize(vertices.size(), engine::Vector2{});
    // The other mesh's indices count from its own first vertex, so they are shifted by the
    // vertices already present: appended to a mesh of 100 vertices, index 3 becomes 103.
    const int32_t base = static_cast<int32_t>(vertices.size());
    for (size_t i = 0; i < other.vertices().size(); ++i) {
        vertices.push_back(other.vertices()[i]);
        normals.push_back(i < other.normals().size() ? other.normals()[i] : engine::Vector3::up());
        uv.push_back(i < other.uv().size() ? other.uv()[i] : engine::Vector2{});
        // The tint multiplies the vertex colour channel by channel; a part without colours of its
        // own counts as white and so takes exactly the tint.
        const engine::Color c = i < other.colors().size() ? other.colors()[i] : engine::Color::white();
        colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    for (int32_t index : other.triangles()) triangles.push_back(base + index);
    // Vertices go in before triangles, so the index list never points past the end of the vertex
    // array.
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uv));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(triangles));
    // A mesh without tangents stays without them. One that has them needs an entry for each new
    // vertex, and the appended part gets a plain +x tangent instead of the other mesh's own.
    if (!mesh.tangents().empty()) {
        std::vector<engine::Vector4> tangents = mesh.tangents();
        tangents.resize(mesh.vertices().size(), engine::Vector4{1.0f, 0.0f, 0.0f, 1.0f});
        mesh.SetTangents(std::move(tangents));
    }
}

// Mesh and material are held as shared pointers, so one of either can serve many objects. The
// object comes back without a parent; the caller places it.
engine::Handle<engine::GameObject> MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                              std::shared_ptr<engine::Material> material) {
    auto go = engine::GameObject::Create(name);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

// Makes a new material on each call. Callers that want one shared between objects keep the result
// in a static.
std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, engine::Color color) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(color);
    return material;
}

// The slab mesh is shared by the tiles, but the material is made anew for each build, because
// BoardManager recolours every tile by its cell. The colour of cell 0,0 is just a starting value.
engine::Handle<engine::GameObject> BuildTile() {
    static const std::shared_ptr<engine::Mesh> mesh = BoardLook::SlabMesh(0.96f, 0.14f, 0.96f, 0.05f);
    auto root = MeshObject("TileCell", mesh, MakeMaterial("Tile", BoardLook::TileColor(0, 0)));
    root->AddComponent<TileCell>();
    // Booster taps aim at floor cells too. The collider sits on a child of the
    // tile layer, so the slab itself stays on the default layer the camera fits.
    auto hit = engine::GameObject::Create("TileHit");
    hit->SetLayer(BoardLayers::TILE);
    hit->transform()->SetParent(root->transform(), false);
    auto collider = hit->AddComponent<engine::BoxCollider>();
    // SlabMesh puts the top at y = 0, so a box 0.14 high must be centred at -0.07 to fill the same
    // space, from -0.14 to 0.
    collider->SetCenter({0.0f, -0.07f, 0.0f});
    collider->SetSize({0.96f, 0.14f, 0.96f});
    return root;
}

engine::Handle<engine::GameObject> BuildLightingPlane() {
    // Scaled to the board by LightingPlane::Configure, which lays the floor
    // blocks; their tops lie just under the tiles.
    auto root = engine::GameObject::Create("LightingPlane");
    auto plane = root->AddComponent<LightingPlane>();
    plane->SetSizeOffset({1.2f, 0.0f, 1.2f});
    // With a height of 0.3 and its centre at -0.27, a block reaches from -0.42 to -0.12. A tile
    // slab at the same level ends at -0.14, so the two overlap by 0.02 and leave no gap between
    // them.
    static const auto blockMesh = engine::MeshBuilder::Plank({0.98f, 0.3f, 0.98f}, 0.03f, 0.02f, 2,
                                                             {0.0f, -0.27f, 0.0f}, "FloorBlock", 3);
    plane->SetLook(blockMesh, {MakeMaterial("Board", engine::Color(0.42f, 0.27f, 0.16f)),
                               MakeMaterial("Board-Dark", engine::Color(0.38f, 0.24f, 0.14f))});
    return root;
}

// The root stands on the anchor cell's centre and the plank runs along +x from it; BoardManager
// turns the root for vertical planks, so everything here is laid out for the horizontal case.
// Gold, ice and break effect are built into each plank but inactive, and Brick receives them
// through SetParts.
engine::Handle<engine::GameObject> BuildPlank(int32_t size, float step) {
    auto root = engine::GameObject::Create("Brick-" + std::to_string(size));
    root->SetLayer(BoardLayers::BRICK);
    auto brick = root->AddComponent<Brick>();
    brick->SetSize(size);
    // The distance from the first cell's centre to the last one's, not the length of the wood. At
    // step 1 it is 0 for size 1 and 2 for size 3, and half of it is the plank's middle.
    const float length = step * static_cast<float>(size - 1);

    auto visual = MeshObject("Plank", BoardLook::PlankMesh(size, step),
                             MakeMaterial("Plank", engine::Color(0.78f, 0.55f, 0.32f)));
    visual->transform()->SetParent(root->transform(), false);

    const float top = BoardLook::PLANK_HEIGHT;
    // A golden plank's sparkle: a four-pointed star over its middle.
    static const auto sparkleMaterial = MakeMaterial("Sparkle", engine::Color(1.0f, 0.98f, 0.82f));
    auto golden = engine::GameObject::Create("GoldenMark");
    golden->transform()->SetParent(root->transform(), false);
    // It floats a little above the wood, so a tilted camera still paints it over the plank.
    golden->transform()->SetLocalPosition({length * 0.5f, top + 0.16f, 0.0f});
    // Two thin bars at right angles give the star its four points; the small square below covers
    // their crossing.
    for (float angle : {45.0f, 135.0f}) {
        auto ray = MeshObject("Sparkle", engine::MeshBuilder::Box({0.42f, 0.02f, 0.07f}), sparkleMaterial);
        ray->transform()->SetParent(golden->transform(), false);
        ray->transform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
    auto glint = MeshObject("Glint", engine::MeshBuilder::Box({0.16f, 0.03f, 0.16f}), sparkleMaterial);
    glint->transform()->SetParent(golden->transform(), false);
    glint->transform()->SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    // A polished band along the bar, so gold never reads as yellow paint.
    static const auto shineMaterial = MakeMaterial("Shine", engine::Color(1.0f, 0.95f, 0.7f));
    auto shine = MeshObject("Shine", engine::MeshBuilder::Box({length + 0.62f, 0.01f, 0.09f}), shineMaterial);
    shine->transform()->SetParent(golden->transform(), false);
    // The position is relative to the golden mark, which stands at 0.42 + 0.16 = 0.58. Subtracting
    // 0.15 puts the band at 0.43, barely above the wood. As a child of the mark it appears and
    // disappears with the gold.
    shine->transform()->SetLocalPosition({0.0f, -0.15f, -0.17f});
    golden->SetActive(false);

    // Ice: a pale translucent shell a little larger than the plank.
    static const auto iceMaterial = MakeMaterial("Ice", engine::Color(0.74f, 0.91f, 1.0f, 0.5f));
    auto frozen = MeshObject("Frozen", BoardLook::SlabMesh(length + 0.94f, BoardLook::PLANK_HEIGHT + 0.1f,
                                                           BoardLook::PLANK_WIDTH + 0.14f, 0.12f),
                             iceMaterial);
    frozen->transform()->SetParent(root->transform(), false);
    // The slab hangs down from this point, so the shell reaches from -0.04 to 0.48 and closes over
    // the wood, which ends at 0.42.
    frozen->transform()->SetLocalPosition({length * 0.5f, BoardLook::PLANK_HEIGHT + 0.06f, 0.0f});
    // Frost streaks across the shell.
    static const auto frostMaterial = MakeMaterial("Frost", engine::Color(0.93f, 0.98f, 1.0f, 0.85f));
    for (int32_t i = 0; i < size * 2; ++i) {
        // Spreads two streaks per cell evenly from 0.3 before the anchor to 0.3 past the last
        // cell. For size 3 at step 1 that is six streaks from -0.3 to 2.3, 0.52 apart. The
        // conditional keeps the divisor at 1 or more.
        const float x = -0.3f + static_cast<float>(i) * (length + 0.6f) / static_cast<float>(size * 2 - 1 > 0 ? size * 2 - 1 : 1);
        auto streak = MeshObject("Frost", BoardLook::SlabMesh(0.07f, 0.02f, BoardLook::PLANK_WIDTH * 0.8f, 0.01f),
                                 frostMaterial);
        streak->transform()->SetParent(frozen->transform(), false);
        // x counts from the anchor cell, but the shell's origin is the plank's middle, hence the
        // half length taken off.
        streak->transform()->SetLocalPosition({x - length * 0.5f, 0.02f, 0.0f});
        streak->transform()->SetLocalEulerAngles({0.0f, 35.0f, 0.0f});
    }
    frozen->SetActive(false);

    auto breakFx = engine::GameObject::Create("FrozenBreakFX");
    breakFx->transform()->SetParent(root->transform(), false);
    for (int32_t i = 0; i < 6; ++i) {
        auto shard = MeshObject("Shard", BoardLook::SlabMesh(0.16f, 0.05f, 0.16f, 0.02f), iceMaterial);
        shard->transform()->SetParent(breakFx->transform(), false);
        // 1.047 radians is about 60 degrees, so the six shards go once around the plank's middle,
        // a little wider along the plank than across it.
        const float a = static_cast<float>(i) * 1.047f;
        shard->transform()->SetLocalPosition({length * 0.5f + std::cos(a) * 0.6f, 0.5f, std::sin(a) * 0.5f});
        shard->transform()->SetLocalEulerAngles({0.0f, static_cast<float>(i) * 25.0f, 0.0f});
    }
    breakFx->SetActive(false);

    auto collider = root->AddComponent<engine::BoxCollider>();
    collider->SetCenter({length * 0.5f, BoardLook::PLANK_HEIGHT * 0.5f, 0.0f});
    // 0.86 is one cell less the two gaps of 0.07 that PlankMesh leaves at the ends, so the
    // collider is as long as the wood. Change the gap there and this number has to follow.
    collider->SetSize({length + 0.86f, BoardLook::PLANK_HEIGHT, BoardLook::PLANK_WIDTH});

    Brick::Parts parts;
    parts.collider = collider;
    parts.meshRenderer = visual->GetComponent<engine::MeshRenderer>();
    // A dark rim around the wood, drawn by the outline manager.
    root->AddComponent<SimpleOutline>()->SetRenderer(parts.meshRenderer.get());
    parts.meshFilter = visual->GetComponent<engine::MeshFilter>();
    parts.visual = visual;
    parts.frozenVisual = frozen;
    parts.frozenBreakFX = breakFx;
    parts.goldenMark = golden;
    parts.key = ShredTemplates::AddKey(*root, size, step);
    parts.locks = ShredTemplates::AddLocks(*root, size, step);
    // Key and padlocks float a little above the wood, so a tilted camera
    // still paints them over the plank.
    const auto lift = [](engine::Transform* t) { t->SetLocalPosition(t->localPosition() + Vector3{0.0f, 0.16f, 0.0f}); };
    // Adds to whatever position ShredTemplates gave, so the parts keep their places along the
    // plank; a missing key or lock is passed over.
    if (parts.key) lift(parts.key->transform());
    for (const auto& lock : parts.locks)
        if (lock) lift(lock->transform());
    // The hand-over comes last, because the move takes the key and locks out of parts while the
    // lift above still needs them.
    brick->SetParts(std::move(parts));
    return root;
}

}  // namespace

// Builds the path without a range check; Register provides templates for sizes 1 to 3.
std::string BoardLook::PlankTemplatePath(int32_t size) { return "Prefabs/Board/Brick-" + std::to_string(size); }

std::shared_ptr<engine::Mesh> BoardLook::SlabMesh(float sizeX, float height, float sizeZ, float bevel) {
    // Limiting the bevel to 45% of each side keeps bevels on opposite edges from meeting, and it
    // can't exceed the slab's height. A slab 0.04 wide asked for a 0.05 bevel gets 0.018.
    bevel = std::min({bevel, sizeX * 0.45f, sizeZ * 0.45f, height});
    return engine::MeshBuilder::Plank({sizeX, height, sizeZ}, bevel, bevel, 0, {0.0f, -height * 0.5f, 0.0f}, "Slab");
}

std::shared_ptr<engine::Mesh> BoardLook::PlankMesh(int32_t size, float cellStep) {
    static std::map<std::pair<int32_t, int32_t>, std::shared_ptr<engine::Mesh>> cache;
    size = std::clamp(size, 1, 3);
    // The key uses the clamped size and the step in whole thousandths, so size 5 shares the mesh
    // of size 3, and steps of 1.0 and 1.0002 count as equal. Callers get the cached mesh itself:
    // changing it changes every plank that uses it.
    const auto key = std::make_pair(size, static_cast<int32_t>(std::lround(cellStep * 1000.0f)));
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    // From half a cell before the anchor to half a cell past the last cell,
    // less a small gap, so neighbouring planks read as separate boards.
    const float gap = 0.07f;
    const float span = cellStep * static_cast<float>(size - 1);
    // The end cells count as one unit long whatever the step. Size 2 at step 1 gives 1 + 1 - 0.14
    // = 1.86, from -0.43 to 1.43.
    const float length = span + 1.0f - 2.0f * gap;
    auto mesh = engine::MeshBuilder::Plank({length, PLANK_HEIGHT, PLANK_WIDTH}, 0.09f, 0.12f, 3 + size,
                                           {span * 0.5f, PLANK_HEIGHT * 0.5f, 0.0f}, "Plank-" + std::to_string(size),
                                           static_cast<uint32_t>(7 + size));
    // Grain lines and nails are part of the same mesh: they take the plank's
    // colour (darkened by their tints), are eaten by the same fill amounts,
    // and are painted with the plank whatever the camera's tilt.
    const float x0 = -0.5f + gap;
    struct Line {
        float from, to, across;
    };
    // from and to are fractions of the plank's length, across is the sideways offset. On a plank
    // of size 1, 0.86 long, the first line runs from -0.43 + 0.086 = -0.344 to about 0.103. Each
    // line sinks 0.002 into the wood, so it doesn't float above it.
    for (const Line& line : {Line{0.10f, 0.62f, -0.13f}, Line{0.35f, 0.92f, 0.12f}}) {
        const float a = x0 + length * line.from;
        const float b = x0 + length * line.to;
        Append(*mesh, *engine::MeshBuilder::Box({b - a, 0.012f, 0.035f}, {(a + b) * 0.5f, PLANK_HEIGHT + 0.004f, line.across}),
               engine::Color(0.72f, 0.72f, 0.72f));
    }
    for (float x : {x0 + 0.16f, x0 + length - 0.16f})
        Append(*mesh, *engine::MeshBuilder::Cylinder(0.05f, 0.016f, 10, {x, PLANK_HEIGHT + 0.008f, 0.0f}),
               engine::Color(0.38f, 0.34f, 0.32f));
    // Stored after the grain and nails are in, so a later call returns the finished mesh and never
    // appends them twice.
    cache[key] = mesh;
    return mesh;
}

// One material serves all golden planks and is made on the first call, so a change through the
// returned pointer shows on each of them.
std::shared_ptr<engine::Material> BoardLook::GoldenMaterial() {
    static const std::shared_ptr<engine::Material> golden = [] {
        auto material = MakeMaterial("Golden", engine::Color(0.96f, 0.62f, 0.06f));
        material->SetFloat(Brick::FILL_DIRECTION_LEFT, 1.0f);
        material->SetFloat(Brick::FILL_DIRECTION_RIGHT, 1.0f);
        material->SetFloat("_Glossiness", 1.0f);
        return material;
    }();
    return golden;
}

engine::Color BoardLook::TileColor(int32_t column, int32_t row) {
    // An even sum gives the lighter shade: 0,0 is light, 1,0 and 0,1 are darker. Comparing with 0
    // also works for negative sums.
    return ((column + row) % 2 == 0) ? engine::Color(0.95f, 0.88f, 0.74f) : engine::Color(0.89f, 0.81f, 0.66f);
}

void BoardLook::Register(float cellStep) {
    engine::Templates::Register(TILE_TEMPLATE, [] { return BuildTile(); });
    engine::Templates::Register(LIGHTING_PLANE_TEMPLATE, [] { return BuildLightingPlane(); });
    // Each builder keeps its own copy of size and cellStep, so a later change of the grid step
    // reaches new planks only after registering again.
    for (int32_t size = 1; size <= 3; ++size)
        engine::Templates::Register(PlankTemplatePath(size), [size, cellStep] { return BuildPlank(size, cellStep); });
    ShredTemplates::RegisterAll();
}

void BoardLook::Register() {
    const VLGrid::GridData& grid = BoardConfig::Get().GridSettings();
    // The same step as StepX in BoardManager. A vertical plank is the same template turned, so its
    // cells meet the grid when slotSize has equal x and y.
    Register(grid.slotSpacing + static_cast<float>(grid.slotSize.x));
}

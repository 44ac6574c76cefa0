/*
 * Draws an outline for one object from a list of its renderers. Unless Initialise ran earlier, the
 * first begin-frame event prepares a static table of material pairs shared by the instances,
 * property blocks of the instance's own, and a channel in the meshes. Setters only raise a flag,
 * which the next frame turns into property values and a material pair before drawing. The list has
 * to be filled through PopulateRendererList, SetRenderDatas or a copy, since drawing does not
 * search the hierarchy. Skinned meshes are baked into a static pool whose counter goes back to 0
 * at the end of the frame.
 */
#include "gameplay/effects/MeshOutline.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/pipeline/Graphics.h"
#include "engine/render/pipeline/RenderPipelineManager.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::render::Graphics;
using engine::render::RenderPipelineManager;

namespace VLGameCore {

namespace {

// LoadMaterials makes one table entry per mode listed here. A mode left out would find no entry,
// and switching to it would keep the previous materials.
constexpr MeshOutline::Mode kModes[] = {MeshOutline::Mode::OutlineAll, MeshOutline::Mode::OutlineVisible,
                                        MeshOutline::Mode::OutlineHidden, MeshOutline::Mode::OutlineAndSilhouette,
                                        MeshOutline::Mode::SilhouetteOnly};

// Whether the mesh is newly registered (and so needs its channel written).
template <class Set>
bool Register(Set& set, const std::shared_ptr<engine::Mesh>& mesh) {
    // The second member of the insert result is true only when the mesh was not in the set yet.
    // The weak entry does not keep the mesh alive.
    return set.insert(std::weak_ptr<engine::Mesh>(mesh)).second;
}

}  // namespace

// Copies the settings and the renderer list only. Tokens stay 0 and the property blocks empty, so
// the copy subscribes for itself and initialises on its own first frame, without touching the
// source's hooks.
MeshOutline::MeshOutline(const MeshOutline& other)
    : Behaviour(other),
      m_outlineMode(other.m_outlineMode),
      m_outlineColor(other.m_outlineColor),
      m_outlineWidth(other.m_outlineWidth),
      m_recalculateNormals(other.m_recalculateNormals),
      m_renderDatas(other.m_renderDatas) {}

void MeshOutline::SetOutlineMode(Mode mode) {
    m_outlineMode = mode;
    // The mode decides both the material pair and whether the width counts, so both are refreshed.
    // Several setter calls between two frames cost one refresh.
    m_updateMaterialsFlag = true;
}

void MeshOutline::SetOutlineColor(engine::Color color) {
    m_outlineColor = color;
    m_updateMaterialsFlag = true;
}

void MeshOutline::SetOutlineWidth(float width) {
    m_outlineWidth = width;
    m_updateMaterialsFlag = true;
}

// LoadMaterials writes the pair into the _ZTest property of the two materials: OutlineHidden gives
// {8, 5}, so its mask gets 8.0 and its fill 5.0.
std::pair<int32_t, int32_t> MeshOutline::DepthTests(Mode mode) {
    switch (mode) {
        case Mode::OutlineAll: return {8, 8};
        case Mode::OutlineVisible: return {8, 4};
        case Mode::OutlineHidden: return {8, 5};
        case Mode::OutlineAndSilhouette: return {4, 8};
        case Mode::SilhouetteOnly: return {4, 5};
    }
    // Reached only by a value outside the enum, such as a cast integer, which is treated as
    // OutlineAll. ModeName falls back the same way.
    return {8, 8};
}

const char* MeshOutline::ModeName(Mode mode) {
    switch (mode) {
        case Mode::OutlineAll: return "OutlineAll";
        case Mode::OutlineVisible: return "OutlineVisible";
        case Mode::OutlineHidden: return "OutlineHidden";
        case Mode::OutlineAndSilhouette: return "OutlineAndSilhouette";
        case Mode::SilhouetteOnly: return "SilhouetteOnly";
    }
    return "OutlineAll";
}

bool MeshOutline::LoadMaterials() {
    std::shared_ptr<engine::Material> mask = engine::Material::Load(std::string(MATERIALS_PATH) + "OutlineMask");
    std::shared_ptr<engine::Material> fill = engine::Material::Load(std::string(MATERIALS_PATH) + "OutlineFill");
    // Both materials are checked before the table is touched, so a failed load leaves it empty and
    // a later Initialise tries again.
    if (!mask || !fill) {
        engine::Log::Error("Shaders were not found in the resources path MeshOutline/Materials/");
        return false;
    }
    for (Mode mode : kModes) {
        auto [maskTest, fillTest] = DepthTests(mode);
        MaterialModeData data;
        // Each mode gets copies of its own. With one shared material, the depth test of the last
        // mode would overwrite those of the others.
        data.outlineMaskMaterial = std::make_shared<engine::Material>(*mask);
        data.outlineMaskMaterial->SetName(std::string("OutlineMask_") + ModeName(mode));
        data.outlineMaskMaterial->SetFloat(Z_TEST, static_cast<float>(maskTest));
        data.outlineFillMaterial = std::make_shared<engine::Material>(*fill);
        data.outlineFillMaterial->SetName(std::string("OutlineFill_") + ModeName(mode));
        data.outlineFillMaterial->SetFloat(Z_TEST, static_cast<float>(fillTest));
        s_materials[mode] = std::move(data);
    }
    return true;
}

bool MeshOutline::Initialise() {
    // The table is loaded by whichever outline comes first, and later ones reuse it.
    if (s_materials.empty() && !LoadMaterials()) return false;
    m_propertyBlockFill = std::make_unique<engine::MaterialPropertyBlock>();
    m_propertyBlockMask = std::make_unique<engine::MaterialPropertyBlock>();
    LoadSmoothNormals();
    // New blocks hold no values yet. The flag makes the next frame fill them and pick the
    // materials before the first draw.
    m_updateMaterialsFlag = true;
    m_isInitialised = true;
    return true;
}

// Replaces the old list, so it can be called again after children change. A mesh renderer is
// stored with the mesh its filter has now; a mesh swapped in later is not picked up until the next
// call.
void MeshOutline::PopulateRendererList() {
    m_renderDatas.clear();
    engine::GameObject* go = gameObject();
    if (!go) return;
    for (const auto& renderer : go->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::Handle<engine::MeshFilter> filter = renderer->gameObject()->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        m_renderDatas.push_back({engine::Handle<engine::Renderer>(renderer.get()), filter->sharedMesh()});
    }
    // Skinned renderers are listed even without a mesh; the draw loop skips them.
    for (const auto& skinned : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        m_renderDatas.push_back({engine::Handle<engine::Renderer>(skinned.get()), skinned->sharedMesh()});
}

void MeshOutline::UpdateMaterialProperties() {
    // Before Initialise there is no block to write to. Nothing is lost, since Initialise raises
    // the flag and the values are written later.
    if (!m_propertyBlockFill) return;
    m_propertyBlockFill->SetColor(OUTLINE_COLOR, m_outlineColor);
    // SilhouetteOnly draws with width 0 but leaves m_outlineWidth alone: a width of 2 becomes 0 in
    // that mode and is 2 again after switching back.
    m_propertyBlockFill->SetFloat(OUTLINE_WIDTH, m_outlineMode == Mode::SilhouetteOnly ? 0.0f : m_outlineWidth);
}

std::vector<engine::Vector3> MeshOutline::SmoothNormals(const engine::Mesh& mesh) { return mesh.SmoothedNormals(); }

void MeshOutline::LoadSmoothNormals() {
    engine::GameObject* go = gameObject();
    if (!go) return;
    for (const auto& filter : go->GetComponentsInChildren<engine::MeshFilter>(false)) {
        const std::shared_ptr<engine::Mesh>& mesh = filter->sharedMesh();
        // Register comes last because it marks the mesh as done. An unreadable mesh stays
        // unregistered and is looked at again by the next outline that initialises.
        if (!mesh || !mesh->isReadable() || !Register(s_registeredMeshes, mesh)) continue;
        // Has to precede the smoothing, which reads the mesh afterwards. As a mesh is processed
        // once, the setting of the first outline to register it decides for the others.
        if (m_recalculateNormals) mesh->RecalculateNormals();
        mesh->SetUVs(SMOOTH_NORMALS_CHANNEL, SmoothNormals(*mesh));
    }
    for (const auto& skinned : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        const std::shared_ptr<engine::Mesh>& mesh = skinned->sharedMesh();
        if (!mesh || !mesh->isReadable() || !Register(s_registeredMeshes, mesh)) continue;
        // Skinned meshes get one default Vector2 per vertex here, not smoothed normals.
        mesh->SetUVs(SMOOTH_NORMALS_CHANNEL, std::vector<engine::Vector2>(mesh->vertices().size()));
    }
}

// Hands out a different mesh on each call until the counter is reset, so a later bake in the frame
// cannot overwrite an earlier one. With 2 meshes in the pool and the counter at 2, a third is
// made, named with number 2, and the counter becomes 3.
std::shared_ptr<engine::Mesh> MeshOutline::GetTempBakeMesh() {
    if (s_nextBakedMeshAvailable >= static_cast<int32_t>(s_bakedMeshList.size())) {
        auto mesh = std::make_shared<engine::Mesh>("MeshOutline Baked Mesh " + std::to_string(s_bakedMeshList.size()));
        mesh->MarkDynamic();
        s_bakedMeshList.push_back(std::move(mesh));
    }
    return s_bakedMeshList[static_cast<size_t>(s_nextBakedMeshAvailable++)];
}

void MeshOutline::OnEnable() {
    m_beginToken = RenderPipelineManager::beginFrameRendering().Subscribe(
        [this](const RenderPipelineManager::CameraList& cameras) { RenderMeshOutline(cameras); });
    // The counter is static, so this handler needs no instance. With several outlines enabled it
    // runs once for each, and setting 0 again changes nothing.
    m_endToken = RenderPipelineManager::endFrameRendering().Subscribe(
        [](const RenderPipelineManager::CameraList&) { s_nextBakedMeshAvailable = 0; });
}

void MeshOutline::OnDisable() {
    // The begin handler holds this, so it must be gone before the object is.
    RenderPipelineManager::beginFrameRendering().Unsubscribe(m_beginToken);
    RenderPipelineManager::endFrameRendering().Unsubscribe(m_endToken);
    m_beginToken = m_endToken = 0;
}

void MeshOutline::RenderMeshOutline(const std::vector<engine::Camera*>& cameras) {
    if (!m_isInitialised && !Initialise()) return;
    if (m_updateMaterialsFlag) {
        m_updateMaterialsFlag = false;
        UpdateMaterialProperties();
        auto it = s_materials.find(m_outlineMode);
        // The table can be empty for an initialised outline after ResetForTests; it then keeps the
        // materials it already holds.
        if (it != s_materials.end()) {
            m_outlineMaskMaterial = it->second.outlineMaskMaterial;
            m_outlineFillMaterial = it->second.outlineFillMaterial;
        }
    }
    // A renderer destroyed since the list was made has nothing left to
    // outline: it leaves the list, and the others keep their outline.
    std::erase_if(m_renderDatas, [](const RenderData& d) { return !d.renderer; });
    for (const RenderData& data : m_renderDatas) {
        engine::Renderer* renderer = data.renderer.get();
        // Tested before baking, so hidden renderers take no mesh from the pool.
        if (!renderer->isVisible() || !data.sharedMesh) continue;
        std::shared_ptr<engine::Mesh> mesh = data.sharedMesh;
        const engine::Transform* t = renderer->transform();
        engine::Matrix4x4 matrix = t->localToWorldMatrix();
        if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) {
            mesh = GetTempBakeMesh();
            skinned->BakeMesh(*mesh, true);
            // The bake has applied the scale to the vertices already. Using localToWorldMatrix
            // here would apply it twice, so an object scaled by 2 would get an outline scaled by
            // 4.
            matrix = engine::Matrix4x4::TRS(t->position(), t->rotation(), engine::Vector3::one());
        }
        int32_t layer = renderer->gameObject()->layer();
        // A mesh that reports no submeshes is still drawn once, as submesh 0.
        int32_t subMeshes = std::max(1, mesh->subMeshCount());
        // Each camera gets a fill and a mask draw per submesh: 2 cameras and 3 submeshes make 12
        // draws for one renderer.
        for (engine::Camera* camera : cameras) {
            for (int32_t s = 0; s < subMeshes; ++s)
                Graphics::DrawMesh(mesh, matrix, m_outlineFillMaterial, layer, camera, s, m_propertyBlockFill.get(),
                                   false, false);
            for (int32_t s = 0; s < subMeshes; ++s)
                Graphics::DrawMesh(mesh, matrix, m_outlineMaskMaterial, layer, camera, s, m_propertyBlockMask.get(),
                                   false, false);
        }
    }
}

// Clears the static state only. Living outlines stay initialised and keep their own pointers to
// the old materials.
void MeshOutline::ResetForTests() {
    s_registeredMeshes.clear();
    s_materials.clear();
    s_nextBakedMeshAvailable = 0;
    s_bakedMeshList.clear();
}

}  // namespace VLGameCore

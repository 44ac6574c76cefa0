/*
 * Keeps registered renderers in two groups and submits their outlines at the start of each frame.
 * Mesh renderers are grouped by mesh, with a matrix list parallel to the renderer list; skinned
 * renderers sit in a flat list. Init must run before mesh renderers are registered, because it
 * empties their buffers. Each frame first moves renderers whose mesh changed, then drops dead
 * ones, refreshes matrices and draws, and that order lets the later steps use the handles
 * unchecked. The end-frame event makes the bake pool available again.
 */
#include "gameplay/effects/OutlineManager.h"

#include <algorithm>
#include <span>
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

namespace {

// Null when the object, its filter or the filter's mesh is missing; callers take that as nothing
// to draw.
std::shared_ptr<engine::Mesh> SharedMeshOf(engine::MeshRenderer* renderer) {
    engine::GameObject* go = renderer->gameObject();
    engine::Handle<engine::MeshFilter> filter = go ? go->GetComponent<engine::MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh() : nullptr;
}

// Removes the entry of `renderer` (and its matrix); false when it is not listed.
bool RemoveFrom(OutlineManager::RenderDataBuffer& buffer, const engine::Renderer* renderer) {
    // Finds the first match only, so a mesh renderer registered twice has to be unregistered
    // twice.
    auto it = std::find_if(buffer.renderers.begin(), buffer.renderers.end(),
                           [renderer](const auto& r) { return r.get() == renderer; });
    if (it == buffer.renderers.end()) return false;
    // Taken before the erase, which invalidates the iterator. The same index then removes the
    // matrix, keeping both lists aligned.
    auto index = it - buffer.renderers.begin();
    buffer.renderers.erase(it);
    buffer.localToWorldMatrices.erase(buffer.localToWorldMatrices.begin() + index);
    return true;
}

}  // namespace

// A copy is a new scene singleton candidate: it shares nothing of the frame hooks.
OutlineManager::OutlineManager(const OutlineManager& other)
    : MonoSingleton(other), m_outlineFillMaterial(other.m_outlineFillMaterial) {}

void OutlineManager::Init() {
    // Looked up once; a later change of the main camera is not followed.
    m_camera = engine::Camera::main();
    m_renderData.clear();
    // A material that was set earlier or came with a copy wins over the default.
    if (!m_outlineFillMaterial) m_outlineFillMaterial = engine::Material::Load(DEFAULT_MATERIAL);
    m_beginToken = RenderPipelineManager::beginFrameRendering().Subscribe(
        [this](const RenderPipelineManager::CameraList&) { OnBeginFrame(); });
    m_endToken = RenderPipelineManager::endFrameRendering().Subscribe(
        [this](const RenderPipelineManager::CameraList&) { OnEndFrame(); });
}

engine::Camera* OutlineManager::camera() const { return m_camera.get(); }

// Both handlers hold this, so they are removed before the base class finishes the teardown.
void OutlineManager::OnDestroy() {
    RenderPipelineManager::beginFrameRendering().Unsubscribe(m_beginToken);
    RenderPipelineManager::endFrameRendering().Unsubscribe(m_endToken);
    m_beginToken = m_endToken = 0;
    MonoSingleton::OnDestroy();
}

// Matches by mesh identity, not content. The pointer is good only until a buffer is added to
// m_renderData, which may move the elements.
OutlineManager::RenderDataBuffer* OutlineManager::BufferOf(const engine::Mesh* mesh) {
    for (RenderDataBuffer& b : m_renderData)
        if (b.mesh.get() == mesh) return &b;
    return nullptr;
}

void OutlineManager::RegisterRenderer(engine::Renderer* renderer) {
    if (!renderer) return;
    if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) {
        RegisterMeshRenderer(mesh);
    } else if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) {
        // Duplicates are not checked: a skinned renderer added twice is baked and drawn twice.
        m_skinnedMeshRenderers.emplace_back(skinned);
    }
}

void OutlineManager::RegisterMeshRenderer(engine::MeshRenderer* renderer) {
    std::shared_ptr<engine::Mesh> mesh = SharedMeshOf(renderer);
    if (!mesh) return;  // nothing to draw an outline of
    RenderDataBuffer* buffer = BufferOf(mesh.get());
    if (!buffer) {
        // The buffer owns a share of the mesh, so its address cannot be reused by another mesh
        // while the buffer exists.
        buffer = &m_renderData.emplace_back();
        buffer->mesh = mesh;
    }
    buffer->renderers.emplace_back(renderer);
    const engine::Transform* t = renderer->transform();
    // Pushed together with the renderer to keep the indices equal. The value is a starting one,
    // recomputed in OnBeginFrame before an instanced draw.
    buffer->localToWorldMatrices.push_back(t ? t->localToWorldMatrix() : engine::Matrix4x4::identity());
}

void OutlineManager::UnregisterRenderer(engine::Renderer* renderer) {
    if (!renderer) return;
    if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) {
        std::shared_ptr<engine::Mesh> shared = SharedMeshOf(mesh);
        RenderDataBuffer* buffer = shared ? BufferOf(shared.get()) : nullptr;
        // The current mesh leads straight to the right buffer in the usual case. A buffer that
        // becomes empty stays, and is used again when its mesh is registered anew.
        if (buffer && RemoveFrom(*buffer, renderer)) return;
        // Its mesh changed since it was registered: look in the other buffers.
        for (RenderDataBuffer& b : m_renderData)
            if (RemoveFrom(b, renderer)) return;
        return;
    }
    // Unlike the mesh case, this removes every entry of the renderer at once.
    std::erase_if(m_skinnedMeshRenderers, [renderer](const auto& r) { return r.get() == renderer; });
}

// Reuses pool meshes in order and adds one when all are taken. After three calls in a frame the
// counter is 3, and a fourth call takes mesh 3 or creates it.
std::shared_ptr<engine::Mesh> OutlineManager::GetTempBakeMesh() {
    if (s_nextBakedMeshAvailable >= static_cast<int32_t>(s_bakedMeshList.size())) {
        auto mesh = std::make_shared<engine::Mesh>("MeshOutline Baked Mesh " + std::to_string(s_bakedMeshList.size()));
        mesh->MarkDynamic();
        s_bakedMeshList.push_back(std::move(mesh));
    }
    return s_bakedMeshList[static_cast<size_t>(s_nextBakedMeshAvailable++)];
}

void OutlineManager::FollowMeshChanges() {
    // A renderer whose filter got another mesh (a sawn plank is shorter) is
    // outlined with that mesh from now on, not with the one it was registered with.
    std::vector<engine::Handle<engine::Renderer>> moved;
    for (RenderDataBuffer& buffer : m_renderData) {
        // Runs backwards so that an erase shifts only entries already checked. With three
        // renderers and a changed one at index 1, the third slides to index 1 after its own check.
        for (size_t i = buffer.renderers.size(); i-- > 0;) {
            auto* renderer = dynamic_cast<engine::MeshRenderer*>(buffer.renderers[i].get());
            // Dead handles are left for OnBeginFrame to drop. A renderer whose filter has no mesh
            // any more counts as changed: it leaves the buffer, RegisterMeshRenderer ignores it,
            // and it must be registered again once it has a mesh.
            if (!renderer || SharedMeshOf(renderer) == buffer.mesh) continue;
            moved.push_back(buffer.renderers[i]);
            buffer.renderers.erase(buffer.renderers.begin() + static_cast<std::ptrdiff_t>(i));
            buffer.localToWorldMatrices.erase(buffer.localToWorldMatrices.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Done after the scan because registering may add a buffer, which would invalidate the loop
    // over m_renderData.
    for (const engine::Handle<engine::Renderer>& handle : moved)
        if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(handle.get())) RegisterMeshRenderer(renderer);
}

void OutlineManager::OnBeginFrame() {
    engine::Camera* camera = m_camera.get();
    // Without instancing support, mesh renderers get no outline here; skinned ones are still drawn
    // below.
    if (Graphics::supportsInstancing()) {
        FollowMeshChanges();
        for (RenderDataBuffer& buffer : m_renderData) {
            // A renderer destroyed without unregistering has nothing to follow: drop it.
            for (size_t i = buffer.renderers.size(); i-- > 0;) {
                if (!buffer.renderers[i]) {
                    buffer.renderers.erase(buffer.renderers.begin() + static_cast<std::ptrdiff_t>(i));
                    buffer.localToWorldMatrices.erase(buffer.localToWorldMatrices.begin() +
                                                      static_cast<std::ptrdiff_t>(i));
                }
            }
            // Recomputed each frame so the outline follows movement. The handles are used without
            // a check, which relies on the dead ones having been dropped just before.
            for (size_t i = 0; i < buffer.renderers.size(); ++i)
                buffer.localToWorldMatrices[i] = buffer.renderers[i]->transform()->localToWorldMatrix();
            if (buffer.renderers.empty()) continue;
            std::span<const engine::Matrix4x4> all(buffer.localToWorldMatrices);
            // Splits the matrices into runs of at most MAX_SIZE: 2500 renderers give draws of
            // 1023, 1023 and 454, starting at 0, 1023 and 2046.
            for (size_t start = 0; start < all.size(); start += MAX_SIZE) {
                size_t count = std::min<size_t>(MAX_SIZE, all.size() - start);
                Graphics::DrawMeshInstanced(buffer.mesh, 0, m_outlineFillMaterial, all.subspan(start, count),
                                            nullptr, false, false, 0, camera);
            }
        }
    }
    for (const auto& handle : m_skinnedMeshRenderers) {
        engine::SkinnedMeshRenderer* skinned = handle.get();
        if (!skinned) {
            engine::Log::Error("skinnedMeshRenderer is NUll. This shouldn't happen!");
            continue;
        }
        // Checked before a pool mesh is taken, so hidden renderers cost neither a mesh nor a bake.
        if (!skinned->isVisible()) continue;
        std::shared_ptr<engine::Mesh> baked = GetTempBakeMesh();
        skinned->BakeMesh(*baked, true);
        const engine::Transform* t = skinned->transform();
        // The scale is in the baked vertices already.
        engine::Matrix4x4 matrix = engine::Matrix4x4::TRS(t->position(), t->rotation(), engine::Vector3::one());
        int32_t layer = skinned->gameObject() ? skinned->gameObject()->layer() : 0;
        Graphics::DrawMesh(baked, matrix, m_outlineFillMaterial, layer, camera);
    }
}

// The meshes stay in the pool and only the counter restarts, so the next frame bakes over them
// from the first one on.
void OutlineManager::OnEndFrame() { s_nextBakedMeshAvailable = 0; }

void OutlineManager::ResetForTests() {
    MonoSingleton::ResetForTests();
    // The counter must not exceed the pool size. Left at 3 with an empty pool, the next call would
    // add one mesh and then read index 3, past the end.
    s_nextBakedMeshAvailable = 0;
    s_bakedMeshList.clear();
}

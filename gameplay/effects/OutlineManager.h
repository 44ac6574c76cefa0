#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/math/Math.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

// Draws every registered renderer once more per frame with one shared
// outline material (an "Outline/Fill" look): the renderers of one mesh
// together in instanced draws of at most MAX_SIZE (a renderer whose mesh
// filter gets another mesh moves to that mesh's draws), skinned renderers baked
// into pooled scratch meshes one by one. Draws from the render pipeline's
// begin-frame hook for the camera it took at set-up (the main camera); the
// scratch meshes are handed back at the end of each frame.
class OutlineManager : public ZUDiru::Utils::MonoSingleton<OutlineManager> {
public:
    static constexpr const char* TypeName = "OutlineManager";
    static constexpr int32_t MAX_SIZE = 1023;
    // The shared outline used when the scene sets none.
    static constexpr const char* DEFAULT_MATERIAL = "Materials/OutlineFill";

    struct RenderDataBuffer {
        std::shared_ptr<engine::Mesh> mesh;
        std::vector<engine::Handle<engine::Renderer>> renderers;
        // One per renderer, at the same index.
        std::vector<engine::Matrix4x4> localToWorldMatrices;
    };

    OutlineManager() = default;
    OutlineManager(const OutlineManager& other);

    const std::shared_ptr<engine::Material>& outlineFillMaterial() const { return m_outlineFillMaterial; }
    void SetOutlineFillMaterial(std::shared_ptr<engine::Material> material) {
        m_outlineFillMaterial = std::move(material);
    }

    // Missing renderers and kinds other than mesh and skinned renderers are
    // ignored; a mesh renderer without a mesh too. A renderer registered twice is drawn twice.
    void RegisterRenderer(engine::Renderer* renderer);
    // Missing or never registered: nothing happens.
    void UnregisterRenderer(engine::Renderer* renderer);

    // Pool mesh number s_nextBakedMeshAvailable (made when the pool is used up).
    static std::shared_ptr<engine::Mesh> GetTempBakeMesh();

    // The mesh buffers in registration order (tests, tools).
    const std::vector<RenderDataBuffer>& renderData() const { return m_renderData; }
    const std::vector<engine::Handle<engine::SkinnedMeshRenderer>>& skinnedMeshRenderers() const {
        return m_skinnedMeshRenderers;
    }
    engine::Camera* camera() const;

    static void ResetForTests();

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void RegisterMeshRenderer(engine::MeshRenderer* renderer);
    void FollowMeshChanges();
    void OnBeginFrame();
    void OnEndFrame();
    RenderDataBuffer* BufferOf(const engine::Mesh* mesh);

    std::shared_ptr<engine::Material> m_outlineFillMaterial;
    std::vector<RenderDataBuffer> m_renderData;
    std::vector<engine::Handle<engine::SkinnedMeshRenderer>> m_skinnedMeshRenderers;
    engine::Handle<engine::Camera> m_camera;
    engine::EventToken m_beginToken = 0;
    engine::EventToken m_endToken = 0;

    static inline int32_t s_nextBakedMeshAvailable = 0;
    static inline std::vector<std::shared_ptr<engine::Mesh>> s_bakedMeshList;
};

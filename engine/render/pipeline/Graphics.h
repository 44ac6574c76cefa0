#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class Material;
class Mesh;
}  // namespace engine

namespace engine::render {

// A mesh drawn for one frame without a renderer: one instance per matrix.
struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    int32_t subMesh = 0;
    std::shared_ptr<const Material> material;
    std::vector<Matrix4x4> matrices;
    bool instanced = false;
    std::optional<MaterialPropertyBlock> properties;
    bool castShadows = true;
    bool receiveShadows = true;
    int32_t layer = 0;
    // Drawn for every camera that sees the layer, or only for `camera`.
    bool allCameras = true;
    Handle<Camera> camera;
};

// Immediate draws: queued now, drawn in this frame's world pass (queued
// during the render phase's begin-frame hook or earlier in the frame) like a
// renderer on `layer` with the material (the property block over it), then
// forgotten. The draws of the last frame stay readable.
class Graphics {
public:
    // The most instances one instanced draw takes.
    static constexpr int32_t kMaxInstances = 1023;

    // Refused (false, a warning) without a mesh or a material.
    static bool DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                         std::shared_ptr<const Material> material, int32_t layer, Camera* camera = nullptr,
                         int32_t subMesh = 0, const MaterialPropertyBlock* properties = nullptr,
                         bool castShadows = true, bool receiveShadows = true);
    // Refused (false, an error line) without instancing support or with more
    // than kMaxInstances matrices; no matrices draw nothing.
    static bool DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, int32_t subMesh,
                                  std::shared_ptr<const Material> material, std::span<const Matrix4x4> matrices,
                                  const MaterialPropertyBlock* properties = nullptr, bool castShadows = true,
                                  bool receiveShadows = true, int32_t layer = 0, Camera* camera = nullptr);

    // Whether the device draws instances (the desktop does; tests switch it off).
    static bool supportsInstancing();
    static void SetSupportsInstancing(bool supported);

    // Queued for the coming render.
    static const std::vector<MeshDraw>& pendingDraws();
    // What the last built frame drew.
    static const std::vector<MeshDraw>& lastFrameDraws();
};

}  // namespace engine::render

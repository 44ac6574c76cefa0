/*
 * Queues immediate mesh draws in one process-wide state and hands them to the frame that draws
 * them. Both draw calls check their input, build a record through Make and append it to the
 * pending list. TakeDraws moves that list out for the frame, and FinishDraws later stores the
 * frame's draws as the last ones, replacing those before.
 */
#include "engine/render/pipeline/Graphics.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/pipeline/PipelineInternal.h"
#include "engine/runtime/Log.h"

namespace engine::render {

namespace {

struct GraphicsState {
    std::vector<MeshDraw> pending;
    std::vector<MeshDraw> last;
    bool instancing = true;
};

GraphicsState& G() {
    static GraphicsState g;
    return g;
}

// Builds everything but the matrices, which each caller fills in. The property block is copied, so
// the caller may change or drop its own afterwards. A null camera is recorded as allCameras, so
// readers need not infer it from the handle.
MeshDraw Make(std::shared_ptr<const Mesh> mesh, int32_t subMesh, std::shared_ptr<const Material> material,
              const MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows, int32_t layer,
              Camera* camera) {
    MeshDraw draw;
    draw.mesh = std::move(mesh);
    draw.subMesh = subMesh;
    draw.material = std::move(material);
    if (properties) draw.properties = *properties;
    draw.castShadows = castShadows;
    draw.receiveShadows = receiveShadows;
    draw.layer = layer;
    draw.allCameras = camera == nullptr;
    draw.camera = camera;
    return draw;
}

}  // namespace

bool Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<const Material> material, int32_t layer, Camera* camera, int32_t subMesh,
                        const MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows) {
    if (!mesh || !material) {
        // With both missing, the message names the mesh.
        Log::Warning(std::string("Graphics.DrawMesh without a ") + (mesh ? "material" : "mesh"));
        return false;
    }
    MeshDraw draw = Make(std::move(mesh), subMesh, std::move(material), properties, castShadows, receiveShadows,
                         layer, camera);
    draw.matrices.push_back(matrix);
    G().pending.push_back(std::move(draw));
    return true;
}

bool Graphics::DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, int32_t subMesh,
                                 std::shared_ptr<const Material> material, std::span<const Matrix4x4> matrices,
                                 const MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows,
                                 int32_t layer, Camera* camera) {
    if (!G().instancing) {
        Log::Error("Graphics.DrawMeshInstanced: instancing is not supported on this device");
        return false;
    }
    // 1023 matrices pass and 1024 are refused whole; the batch is never split or cut short.
    if (matrices.size() > static_cast<size_t>(kMaxInstances)) {
        Log::Error("Graphics.DrawMeshInstanced takes at most " + std::to_string(kMaxInstances) + " instances, not " +
                   std::to_string(matrices.size()));
        return false;
    }
    if (!mesh || !material) {
        Log::Warning(std::string("Graphics.DrawMeshInstanced without a ") + (mesh ? "material" : "mesh"));
        return false;
    }
    // An empty batch is no error: it returns false without a log line and queues nothing. This
    // test comes last, so a missing mesh or material is still reported.
    if (matrices.empty()) return false;
    MeshDraw draw = Make(std::move(mesh), subMesh, std::move(material), properties, castShadows, receiveShadows,
                         layer, camera);
    // The span only views the caller's memory, so the matrices are copied to last until the frame
    // is drawn.
    draw.matrices.assign(matrices.begin(), matrices.end());
    draw.instanced = true;
    G().pending.push_back(std::move(draw));
    return true;
}

bool Graphics::supportsInstancing() { return G().instancing; }
void Graphics::SetSupportsInstancing(bool supported) { G().instancing = supported; }
// This is the live queue, not a copy: a later draw call may reallocate it, so don't hold iterators
// or element references across one.
const std::vector<MeshDraw>& Graphics::pendingDraws() { return G().pending; }
const std::vector<MeshDraw>& Graphics::lastFrameDraws() { return G().last; }

namespace detail {

std::vector<MeshDraw> TakeDraws() {
    std::vector<MeshDraw> out;
    // The swap leaves the queue empty, so draws queued from here on wait for the next TakeDraws.
    out.swap(G().pending);
    return out;
}

void FinishDraws(std::vector<MeshDraw> draws) { G().last = std::move(draws); }

// Assigning a fresh state drops both lists and also turns instancing support back on.
void GraphicsReset() { G() = {}; }

}  // namespace detail

}  // namespace engine::render

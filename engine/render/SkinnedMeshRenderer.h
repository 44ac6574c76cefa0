#pragma once

#include <memory>
#include <utility>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// A renderer that owns its mesh and deforms it by bones. Our engine has no
// bones, so it draws its mesh in the rest pose like a MeshRenderer; BakeMesh
// gives that pose as a mesh of its own.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    // Writes the current pose into `into` (its old content is replaced; the
    // name stays). With useScale the object's world scale is baked into the
    // vertices, so the mesh is drawn with a matrix without scale.
    void BakeMesh(Mesh& into, bool useScale = false) const;

    Bounds bounds() const override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine

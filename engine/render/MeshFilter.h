#pragma once

#include <memory>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Hands its object's mesh to the renderer. A copy shares the original's mesh.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine

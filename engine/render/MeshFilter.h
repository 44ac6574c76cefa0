#pragma once

#include <memory>
#include <utility>

#include "engine/render/Drawables.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Hands its object's mesh to the renderer. A copy shares the original's mesh.
class MeshFilter : public Component {
public:
    // The world pass keeps which filter feeds each renderer: it hears of
    // filters coming and going as of renderers.
    MeshFilter() { render::detail::AddDrawable(this); }
    MeshFilter(const MeshFilter& other) : Component(other), m_mesh(other.m_mesh) { render::detail::AddDrawable(this); }
    ~MeshFilter() override { render::detail::RemoveDrawable(this); }

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine

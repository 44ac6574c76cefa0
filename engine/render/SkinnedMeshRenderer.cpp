/*
 * Copies out the mesh in its rest pose and boxes it in world space from the eight transformed
 * corners of its local bounds.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <string>

#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh& into, bool useScale) const {
    // Saved before the assignment below replaces the mesh, so the target keeps its own name.
    std::string name = into.name();
    if (!m_mesh) {
        into.Clear();
        return;
    }
    into = *m_mesh;
    into.SetName(std::move(name));
    const Transform* t = transform();
    if (!useScale || !t) return;
    Vector3 s = t->lossyScale();
    std::vector<Vector3> vertices = into.vertices();
    // A scale of (2, 1, 1) turns the vertex (1, 3, 0) into (2, 3, 0).
    for (Vector3& v : vertices) v = {v.x * s.x, v.y * s.y, v.z * s.z};
    into.SetVertices(std::move(vertices));
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* t = transform();
    if (!m_mesh || m_mesh->vertices().empty() || !t) return Renderer::bounds();
    Bounds local = m_mesh->bounds();
    Matrix4x4 world = t->localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    Bounds b(world.MultiplyPoint3x4(local.center), Vector3::zero());
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(world.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return b;
}

}  // namespace engine

/*
 * Looks up the mesh through the MeshFilter on the same object at every call, keeping no copy, and
 * turns its local box into a world box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    GameObject* go = gameObject();
    if (!go) return nullptr;
    Handle<MeshFilter> filter = go->GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    const Transform* t = transform();
    if (!m || m->vertices().empty() || !t) return Renderer::bounds();
    Bounds local = m->bounds();
    Matrix4x4 world = t->localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    Bounds b(world.MultiplyPoint3x4(local.center), Vector3::zero());
    // Bits 0, 1 and 2 of i pick the high x, y and z side, so i = 5 gives (hi.x, lo.y, hi.z); under
    // rotation any of the eight corners may be the outermost.
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(world.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return b;
}

}  // namespace engine

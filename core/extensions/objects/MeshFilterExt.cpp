/*
 * Prepares a filter's shared mesh for rebuilding and computes its tangents. The tangent pass adds
 * up each triangle's texture directions on its vertices, then makes every sum perpendicular to the
 * vertex normal and stores a handedness sign. Positions, texture coordinates, normals and
 * triangles must therefore be set before it runs.
 */
#include "core/extensions/objects/MeshFilterExt.h"

#include <vector>

#include "core/debug/Debugger.h"

namespace VLGameplay {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> MeshFilterExt::PrepareNewShared(engine::MeshFilter* filter, const std::string& name) {
    if (!filter) return nullptr;
    std::shared_ptr<engine::Mesh> mesh = filter->sharedMesh();
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>(name);
        mesh->MarkDynamic();
        filter->SetSharedMesh(mesh);
        return mesh;
    }
    // Emptied in place, so everything else holding this mesh sees the change too.
    mesh->Clear();
    mesh->SetName(name);
    mesh->SetSubMeshCount(0);
    return mesh;
}

void MeshFilterExt::CalculateTangents(engine::MeshFilter* filter) {
    if (!filter || !filter->sharedMesh()) return;
    engine::Mesh& mesh = *filter->sharedMesh();
    const std::vector<Vector2>& uv = mesh.uv();
    // Returns before anything is written, so tangents already on the mesh stay.
    if (uv.empty()) return;
    const std::vector<Vector3>& vertices = mesh.vertices();
    const std::vector<Vector3>& normals = mesh.normals();
    const std::vector<int32_t>& triangles = mesh.triangles();
    const size_t count = vertices.size();
    if (uv.size() != count || normals.size() != count) {
        ZUDiru::Debugging::Debugger::Warning("CalculateTangents: the mesh '" + mesh.name() +
                                             "' has texture coordinates or normals that do not match its vertices");
        return;
    }

    std::vector<Vector3> tan1(count), tan2(count);
    // Comparing t + 2 ignores an incomplete last triple and avoids the unsigned wrap that size() -
    // 2 would give on an empty list.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int32_t i1 = triangles[t], i2 = triangles[t + 1], i3 = triangles[t + 2];
        // An index outside the vertex list has nothing to read; its triangle is skipped.
        if (i1 < 0 || i2 < 0 || i3 < 0 || static_cast<size_t>(i1) >= count || static_cast<size_t>(i2) >= count ||
            static_cast<size_t>(i3) >= count)
            continue;
        const Vector3 x1 = vertices[i2] - vertices[i1];
        const Vector3 x2 = vertices[i3] - vertices[i1];
        const float s1 = uv[i2].x - uv[i1].x, s2 = uv[i3].x - uv[i1].x;
        const float t1 = uv[i2].y - uv[i1].y, t2 = uv[i3].y - uv[i1].y;
        const float det = s1 * t2 - s2 * t1;
        // A triangle with no area in texture space has no direction; the zero factor makes it add
        // nothing instead of infinities.
        const float r = det == 0.0f ? 0.0f : 1.0f / det;
        // For corners (0,0,0), (1,0,0), (0,1,0) with matching texture coordinates, det is 1, sdir
        // is (1,0,0) and tdir is (0,1,0).
        const Vector3 sdir = (x1 * t2 - x2 * t1) * r;
        const Vector3 tdir = (x2 * s1 - x1 * s2) * r;
        for (int32_t i : {i1, i2, i3}) {
            tan1[i] += sdir;
            tan2[i] += tdir;
        }
    }

    std::vector<engine::Vector4> tangents(count);
    for (size_t i = 0; i < count; ++i) {
        // Local copies, so the orthonormalising below leaves the mesh's normals untouched.
        Vector3 n = normals[i];
        Vector3 t = tan1[i];
        Vector3::OrthoNormalize(n, t);
        // The sign tells mirrored texture mapping apart: in the example above, with normal
        // (0,0,1), the cross product is (0,1,0) and w is 1; with tdir reversed it is -1.
        const float w = Vector3::Dot(Vector3::Cross(n, t), tan2[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = engine::Vector4(t, w);
    }
    mesh.SetTangents(std::move(tangents));
}

}  // namespace VLGameplay

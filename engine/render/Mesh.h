#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Vector4.h"

namespace engine {

// Triangle geometry held on the CPU: positions, normals, first texture
// coordinates, tangents (xyz and the handedness in w) and the triangle list.
// Shared between mesh filters by std::shared_ptr.
class Mesh {
public:
    explicit Mesh(std::string name = "") : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    void SetVertices(std::vector<Vector3> vertices) { m_vertices = std::move(vertices); }
    const std::vector<Vector3>& normals() const { return m_normals; }
    void SetNormals(std::vector<Vector3> normals) { m_normals = std::move(normals); }
    const std::vector<Vector2>& uv() const { return m_uv; }
    void SetUV(std::vector<Vector2> uv) { m_uv = std::move(uv); }
    const std::vector<Vector4>& tangents() const { return m_tangents; }
    void SetTangents(std::vector<Vector4> tangents) { m_tangents = std::move(tangents); }
    // Three vertex indices per triangle.
    const std::vector<int32_t>& triangles() const { return m_triangles; }
    void SetTriangles(std::vector<int32_t> triangles) { m_triangles = std::move(triangles); }

    int32_t subMeshCount() const { return m_subMeshCount; }
    void SetSubMeshCount(int32_t count) { m_subMeshCount = count < 0 ? 0 : count; }

    // A hint that the mesh is rewritten often.
    void MarkDynamic() { m_dynamic = true; }
    bool isDynamic() const { return m_dynamic; }

    // Drops every vertex and triangle; the name and sub-mesh count stay.
    void Clear() {
        m_vertices.clear();
        m_normals.clear();
        m_uv.clear();
        m_tangents.clear();
        m_triangles.clear();
    }

private:
    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Vector4> m_tangents;
    std::vector<int32_t> m_triangles;
    int32_t m_subMeshCount = 1;
    bool m_dynamic = false;
};

}  // namespace engine

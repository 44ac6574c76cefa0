#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Vector4.h"

namespace engine {

// Triangle geometry held on the CPU: positions, normals, first texture
// coordinates, tangents (xyz and the handedness in w), vertex colours (a tint
// multiplied into the material colour when drawn; none: white) and the
// triangle lists, one per sub-mesh (material slot). Triangles are clockwise
// seen from their front. Shared between mesh filters by std::shared_ptr.
class Mesh {
public:
    explicit Mesh(std::string name = "") : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    void SetVertices(std::vector<Vector3> vertices) {
        m_vertices = std::move(vertices);
        m_convex = -1;
        m_revision.Renew();
    }
    const std::vector<Vector3>& normals() const { return m_normals; }
    void SetNormals(std::vector<Vector3> normals) {
        m_normals = std::move(normals);
        m_revision.Renew();
    }
    const std::vector<Vector2>& uv() const { return m_uv; }
    void SetUV(std::vector<Vector2> uv) {
        m_uv = std::move(uv);
        m_revision.Renew();
    }
    // Further texture-coordinate channels 1..7 (channel 0 is uv()), kept as
    // four components whatever was set (missing ones 0). Channel 3 holds the
    // smoothed normals the outline pass extrudes along. Other channels: ignored / empty.
    static constexpr int32_t kUVChannels = 8;
    void SetUVs(int32_t channel, const std::vector<Vector2>& uvs);
    void SetUVs(int32_t channel, const std::vector<Vector3>& uvs);
    void SetUVs(int32_t channel, std::vector<Vector4> uvs);
    const std::vector<Vector4>& uvs(int32_t channel) const;
    const std::vector<Vector4>& tangents() const { return m_tangents; }
    void SetTangents(std::vector<Vector4> tangents) {
        m_tangents = std::move(tangents);
        m_revision.Renew();
    }
    const std::vector<Color>& colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors) {
        m_colors = std::move(colors);
        m_revision.Renew();
    }
    // Three vertex indices per triangle, every sub-mesh in order.
    const std::vector<int32_t>& triangles() const { return m_triangles; }
    // Sets the whole list as sub-mesh 0 (the other sub-meshes empty).
    void SetTriangles(std::vector<int32_t> triangles);
    // One sub-mesh's list; the sub-mesh count grows to take it.
    void SetTriangles(std::vector<int32_t> triangles, int32_t subMesh);
    std::vector<int32_t> GetTriangles(int32_t subMesh) const;
    // Where each sub-mesh's indices start in triangles(), and how many.
    std::pair<size_t, size_t> SubMeshRange(int32_t subMesh) const;

    int32_t subMeshCount() const { return m_subMeshCount; }
    void SetSubMeshCount(int32_t count);

    // The box around the vertices (local space); zero when there are none.
    Bounds bounds() const;
    // Whether every vertex lies behind (or on) the plane of every triangle:
    // a closed convex solid, whose faces toward a viewer never cover each
    // other. Measured once after each change of vertices or triangles.
    bool IsConvex() const;
    // Flat normals: each vertex takes the normal of the last triangle using it.
    void RecalculateNormals();
    // One normal per vertex: vertices at exactly the same position share the
    // normalised sum of their normals (zero when they cancel out); a vertex
    // alone keeps its own (zero when the mesh has no normals for it).
    std::vector<Vector3> SmoothedNormals() const;

    // Whether the CPU copy may be read (and written) by scripts; a mesh made
    // in code always is.
    bool isReadable() const { return m_readable; }
    void SetReadable(bool readable) { m_readable = readable; }

    // A hint that the mesh is rewritten often.
    void MarkDynamic() { m_dynamic = true; }
    bool isDynamic() const { return m_dynamic; }

    // A number no other content of any mesh ever has: every change takes a
    // new one, and so does a new or copied mesh. Whoever works something out
    // from the mesh may keep it while the number stays.
    uint64_t revision() const { return m_revision.value; }

    // Drops every vertex and triangle; the name and sub-mesh count stay.
    void Clear() {
        m_vertices.clear();
        m_normals.clear();
        m_uv.clear();
        m_tangents.clear();
        m_colors.clear();
        for (auto& channel : m_extraUVs) channel.clear();
        m_triangles.clear();
        m_subMeshSizes.assign(static_cast<size_t>(m_subMeshCount), 0);
        m_convex = -1;
        m_revision.Renew();
    }

private:
    struct Revision {
        uint64_t value = Next();
        Revision() = default;
        Revision(const Revision&) : value(Next()) {}
        Revision& operator=(const Revision&) {
            value = Next();
            return *this;
        }
        void Renew() { value = Next(); }
        static uint64_t Next();
    };

    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Vector4> m_tangents;
    std::vector<Color> m_colors;
    std::vector<Vector4> m_extraUVs[kUVChannels - 1];  // channels 1..7
    std::vector<int32_t> m_triangles;
    std::vector<size_t> m_subMeshSizes{0};  // index counts per sub-mesh
    int32_t m_subMeshCount = 1;
    bool m_dynamic = false;
    bool m_readable = true;
    mutable int8_t m_convex = -1;  // -1: not measured yet
    Revision m_revision;
    mutable Bounds m_bounds;
    mutable uint64_t m_boundsRevision = 0;  // the revision m_bounds was measured at (0: none)
};

}  // namespace engine

#include "engine/render/Mesh.h"

#include <algorithm>
#include <numeric>

namespace engine {

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
    m_triangles = std::move(triangles);
    m_subMeshSizes.assign(static_cast<size_t>(std::max(1, m_subMeshCount)), 0);
    if (m_subMeshCount < 1) m_subMeshCount = 1;
    m_subMeshSizes[0] = m_triangles.size();
}

void Mesh::SetTriangles(std::vector<int32_t> triangles, int32_t subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= m_subMeshCount) SetSubMeshCount(subMesh + 1);
    auto [start, count] = SubMeshRange(subMesh);
    m_triangles.erase(m_triangles.begin() + static_cast<std::ptrdiff_t>(start),
                      m_triangles.begin() + static_cast<std::ptrdiff_t>(start + count));
    m_triangles.insert(m_triangles.begin() + static_cast<std::ptrdiff_t>(start), triangles.begin(), triangles.end());
    m_subMeshSizes[static_cast<size_t>(subMesh)] = triangles.size();
}

std::pair<size_t, size_t> Mesh::SubMeshRange(int32_t subMesh) const {
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= m_subMeshSizes.size()) return {m_triangles.size(), 0};
    size_t start = std::accumulate(m_subMeshSizes.begin(), m_subMeshSizes.begin() + subMesh, size_t{0});
    size_t count = m_subMeshSizes[static_cast<size_t>(subMesh)];
    start = std::min(start, m_triangles.size());
    count = std::min(count, m_triangles.size() - start);
    return {start, count};
}

std::vector<int32_t> Mesh::GetTriangles(int32_t subMesh) const {
    auto [start, count] = SubMeshRange(subMesh);
    return std::vector<int32_t>(m_triangles.begin() + static_cast<std::ptrdiff_t>(start),
                                m_triangles.begin() + static_cast<std::ptrdiff_t>(start + count));
}

void Mesh::SetSubMeshCount(int32_t count) {
    m_subMeshCount = count < 0 ? 0 : count;
    size_t keep = 0;
    std::vector<size_t> sizes(static_cast<size_t>(std::max(1, m_subMeshCount)), 0);
    for (size_t i = 0; i < sizes.size() && i < m_subMeshSizes.size(); ++i) keep += (sizes[i] = m_subMeshSizes[i]);
    m_triangles.resize(std::min(keep, m_triangles.size()));
    m_subMeshSizes = std::move(sizes);
}

Bounds Mesh::bounds() const {
    if (m_vertices.empty()) return Bounds();
    Bounds b(m_vertices[0], Vector3::zero());
    for (const Vector3& v : m_vertices) b.Encapsulate(v);
    return b;
}

void Mesh::RecalculateNormals() {
    m_normals.assign(m_vertices.size(), Vector3::up());
    for (size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
        int32_t a = m_triangles[i], b = m_triangles[i + 1], c = m_triangles[i + 2];
        auto n = m_vertices.size();
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
        // Clockwise from the front in a left-handed space.
        Vector3 normal = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]).normalized();
        m_normals[a] = m_normals[b] = m_normals[c] = normal;
    }
}

}  // namespace engine

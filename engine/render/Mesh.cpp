/*
 * Keeps the index lists of all sub-meshes end to end in one array, beside a list of their sizes,
 * and derives bounds, convexity and normals from the geometry. A sub-mesh's start is not stored
 * but summed from the sizes before it, so an edit has to change both lists together. Bounds and
 * convexity are measured on first request and kept: bounds are matched to the revision number, and
 * convexity is reset to -1 by the triangle edits here.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

namespace engine {

uint64_t Mesh::Revision::Next() {
    // Counting up before returning makes 1 the first number, so the 0 that m_boundsRevision starts
    // with matches no revision. One atomic counter serves all meshes, so two threads cannot draw
    // the same number.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void Mesh::SetUVs(int32_t channel, const std::vector<Vector2>& uvs) {
    if (channel == 0) {
        m_uv = uvs;
        return;
    }
    std::vector<Vector4> wide;
    wide.reserve(uvs.size());
    for (const Vector2& v : uvs) wide.push_back({v.x, v.y, 0.0f, 0.0f});
    SetUVs(channel, std::move(wide));
}

void Mesh::SetUVs(int32_t channel, const std::vector<Vector3>& uvs) {
    std::vector<Vector4> wide;
    wide.reserve(uvs.size());
    for (const Vector3& v : uvs) wide.push_back({v.x, v.y, v.z, 0.0f});
    // For channel 0 the Vector4 overload keeps only x and y, so z is dropped there.
    SetUVs(channel, std::move(wide));
}

void Mesh::SetUVs(int32_t channel, std::vector<Vector4> uvs) {
    m_revision.Renew();
    if (channel == 0) {
        m_uv.clear();
        for (const Vector4& v : uvs) m_uv.push_back({v.x, v.y});
        return;
    }
    if (channel < 1 || channel >= kUVChannels) return;
    // Channel 0 has its own list, so channel 1 sits in slot 0 and channel 7 in slot 6.
    m_extraUVs[channel - 1] = std::move(uvs);
}

const std::vector<Vector4>& Mesh::uvs(int32_t channel) const {
    static const std::vector<Vector4> none;
    if (channel < 1 || channel >= kUVChannels) return none;
    return m_extraUVs[channel - 1];
}

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
    m_triangles = std::move(triangles);
    // At least one size entry is needed even if the count was 0, because the whole list is
    // recorded under sub-mesh 0.
    m_subMeshSizes.assign(static_cast<size_t>(std::max(1, m_subMeshCount)), 0);
    if (m_subMeshCount < 1) m_subMeshCount = 1;
    m_subMeshSizes[0] = m_triangles.size();
    m_convex = -1;
    m_revision.Renew();
}

void Mesh::SetTriangles(std::vector<int32_t> triangles, int32_t subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= m_subMeshCount) SetSubMeshCount(subMesh + 1);
    // Read only after the count has grown, as the range comes from the size list. With sizes {6,
    // 3, 3}, giving sub-mesh 1 six indices erases 6..8 and inserts at 6, leaving {6, 6, 3};
    // sub-mesh 2 then starts at 12 without further work.
    auto [start, count] = SubMeshRange(subMesh);
    m_triangles.erase(m_triangles.begin() + static_cast<std::ptrdiff_t>(start),
                      m_triangles.begin() + static_cast<std::ptrdiff_t>(start + count));
    m_triangles.insert(m_triangles.begin() + static_cast<std::ptrdiff_t>(start), triangles.begin(), triangles.end());
    m_subMeshSizes[static_cast<size_t>(subMesh)] = triangles.size();
    m_convex = -1;
    m_revision.Renew();
}

std::pair<size_t, size_t> Mesh::SubMeshRange(int32_t subMesh) const {
    // An unknown sub-mesh gives an empty range at the end of the list, so GetTriangles returns an
    // empty vector for it.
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
    // Counts the indices that survive. Cutting sizes {6, 3, 9} to two sub-meshes keeps 9 and trims
    // the tail; growing only appends empty sub-meshes.
    size_t keep = 0;
    std::vector<size_t> sizes(static_cast<size_t>(std::max(1, m_subMeshCount)), 0);
    for (size_t i = 0; i < sizes.size() && i < m_subMeshSizes.size(); ++i) keep += (sizes[i] = m_subMeshSizes[i]);
    m_triangles.resize(std::min(keep, m_triangles.size()));
    m_subMeshSizes = std::move(sizes);
    m_convex = -1;
    m_revision.Renew();
}

bool Mesh::IsConvex() const {
    if (m_convex >= 0) return m_convex == 1;
    const size_t n = m_vertices.size();
    // The slack scales with the mesh, so rounding does not make a large solid look concave: a box
    // diagonal of 2 allows 0.0002. The floor of 1e-3 keeps it above zero for tiny or flat-out
    // empty bounds.
    const float tolerance = 1e-4f * std::max(1e-3f, bounds().size().magnitude());
    bool convex = true;
    // Compares each triangle with the vertices, so the worst case costs their product. Triangles
    // with bad indices or almost no area have no usable plane and are skipped; a mesh with none
    // left counts as convex.
    for (size_t i = 0; convex && i + 2 < m_triangles.size(); i += 3) {
        int32_t a = m_triangles[i], b = m_triangles[i + 1], c = m_triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
        Vector3 normal = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        float len = normal.magnitude();
        if (len < 1e-12f) continue;
        normal = normal / len;
        for (const Vector3& v : m_vertices)
            if (Vector3::Dot(normal, v - m_vertices[a]) > tolerance) {
                convex = false;
                break;
            }
    }
    m_convex = convex ? 1 : 0;
    return convex;
}

Bounds Mesh::bounds() const {
    // Measured once per content: every change renews the revision.
    if (m_boundsRevision == m_revision.value) return m_bounds;
    Bounds b;
    if (!m_vertices.empty()) {
        Vector3 lo = m_vertices[0], hi = lo;
        for (const Vector3& v : m_vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        b.SetMinMax(lo, hi);
    }
    m_bounds = b;
    // A copied mesh brings this number along but takes a new revision of its own, so it measures
    // again.
    m_boundsRevision = m_revision.value;
    return b;
}

void Mesh::RecalculateNormals() {
    m_revision.Renew();
    // Vertices that no valid triangle uses keep this upward normal.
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

std::vector<Vector3> Mesh::SmoothedNormals() const {
    const size_t n = m_vertices.size();
    std::vector<Vector3> out(n, Vector3::zero());
    for (size_t i = 0; i < n && i < m_normals.size(); ++i) out[i] = m_normals[i];
    // Group the vertices by exactly equal position: sort their indices by position.
    std::vector<size_t> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = m_vertices[i];
        // NaN would break the strict ordering std::sort relies on, so vertices with non-finite
        // positions stay out of the grouping and keep their own normal.
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) order.push_back(i);
    }
    auto less = [this](size_t a, size_t b) {
        const Vector3& p = m_vertices[a];
        const Vector3& q = m_vertices[b];
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        return p.z < q.z;
    };
    // Equal positions end up next to each other, so one pass over the runs finds each group.
    std::sort(order.begin(), order.end(), less);
    const size_t m = order.size();
    for (size_t start = 0; start < m;) {
        size_t end = start + 1;
        while (end < m && !less(order[start], order[end]) && !less(order[end], order[start])) ++end;
        if (end - start > 1) {
            Vector3 sum = Vector3::zero();
            // A vertex is in one run only, so these are still the original normals. For (1, 0, 0)
            // and (0, 1, 0) the sum has length 1.414, and both vertices get about (0.707, 0.707,
            // 0).
            for (size_t k = start; k < end; ++k) sum = sum + out[order[k]];
            float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
            Vector3 smooth = length > 0.00001f ? sum / length : Vector3::zero();
            for (size_t k = start; k < end; ++k) out[order[k]] = smooth;
        }
        start = end;
    }
    return out;
}

}  // namespace engine

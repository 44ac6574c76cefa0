/*
 * Stores a line's points and derives their world positions and bounds on request. Nothing is
 * cached, so moving the object or editing points needs no refresh, but each call builds a new
 * list.
 */
#include "engine/effects/LineRenderer.h"

#include "engine/scene/Transform.h"

namespace engine {

// A negative count is caught before the cast, which would turn it into a huge size.
void LineRenderer::SetPositionCount(int32_t count) { m_positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int32_t index, Vector3 position) {
    if (index >= 0 && static_cast<size_t>(index) < m_positions.size()) m_positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_positions.size()) return Vector3::zero();
    return m_positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    const Transform* t = transform();
    if (useWorldSpace || !t) return m_positions;
    std::vector<Vector3> out;
    out.reserve(m_positions.size());
    Matrix4x4 m = t->localToWorldMatrix();
    for (const Vector3& p : m_positions) out.push_back(m.MultiplyPoint3x4(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> points = WorldPositions();
    if (points.empty()) return Renderer::bounds();
    // Starting from the first point keeps the world origin out: points at x 5 and 7 give a box
    // centred on 6.
    Bounds b(points[0], Vector3::zero());
    for (const Vector3& p : points) b.Encapsulate(p);
    return b;
}

}  // namespace engine

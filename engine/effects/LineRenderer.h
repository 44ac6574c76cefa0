#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline through its positions (world space, or the object's local
// space when useWorldSpace is off), drawn by the world pass as a flat band
// facing the camera, its width going from startWidth to endWidth (world
// units, times widthMultiplier) and its colour from startColor to endColor,
// times the material colour.
class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    int32_t positionCount() const { return static_cast<int32_t>(m_positions.size()); }
    // Growing adds points at the origin.
    void SetPositionCount(int32_t count);
    // Out-of-range indices are ignored (GetPosition answers zero).
    void SetPosition(int32_t index, Vector3 position);
    Vector3 GetPosition(int32_t index) const;
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    const std::vector<Vector3>& positions() const { return m_positions; }
    // The positions in world space.
    std::vector<Vector3> WorldPositions() const;

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    Bounds bounds() const override;

private:
    std::vector<Vector3> m_positions;
};

}  // namespace engine

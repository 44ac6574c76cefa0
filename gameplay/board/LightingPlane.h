#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

// The lit floor under the whole board: scaled to the grid plus a margin.
class LightingPlane : public engine::Behaviour {
public:
    LightingPlane() = default;
    LightingPlane(const LightingPlane&) = default;

    void SetSizeOffset(engine::Vector3 offset) { m_sizeOffset = offset; }
    engine::Vector3 SizeOffset() const { return m_sizeOffset; }
    // Local scale = gridSize + the offset, component by component.
    void Configure(engine::Vector3 gridSize);

private:
    engine::Vector3 m_sizeOffset;
};

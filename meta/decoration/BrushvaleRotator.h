#pragma once

#include "engine/scene/Behaviour.h"

// Sways its object gently about the vertical: m_rotationAngle x sin(game
// time x m_speed) degrees either side of its resting turn m_baseYaw.
class BrushvaleRotator : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BrushvaleRotator";

    BrushvaleRotator() = default;
    BrushvaleRotator(const BrushvaleRotator&) = default;

    float m_rotationAngle = 10.0f;
    float m_speed = 1.0f;
    float m_baseYaw = 0.0f;

protected:
    void Update() override;
};

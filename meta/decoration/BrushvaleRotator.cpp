/*
 * Each frame sets the whole rotation anew from the game clock, so pitch and roll stay at zero.
 */
#include "meta/decoration/BrushvaleRotator.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void BrushvaleRotator::Update() {
    const float angle = m_rotationAngle * std::sin(engine::Time::time() * m_speed);
    transform()->SetRotation(engine::Quaternion::Euler(0.0f, m_baseYaw + angle, 0.0f));
}

#pragma once

#include "engine/scene/Behaviour.h"

namespace engine::UI {

// Clips what is drawn under its object to the object's rectangle; presses
// outside it do not reach the clipped graphics either.
class RectMask2D : public Behaviour {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
};

}  // namespace engine::UI

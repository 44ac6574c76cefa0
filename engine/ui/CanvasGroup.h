#pragma once

#include "engine/scene/Behaviour.h"

namespace engine::UI {

// Fades a UI subtree as a whole.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return m_alpha; }
    // Limited to [0, 1]; a value that is not a number is ignored.
    void SetAlpha(float alpha);

private:
    float m_alpha = 1.0f;
};

}  // namespace engine::UI

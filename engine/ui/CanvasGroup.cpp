/*
 * Keeps a group's alpha within 0..1, so nested groups can only fade.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    if (std::isnan(alpha)) return;
    m_alpha = Mathf::Clamp01(alpha);
}

}  // namespace engine::UI

/*
 * Reads the orientation once, in Awake, and in landscape turns the safe area into anchors. A later
 * rotation changes neither here.
 */
#include "presentation/uitools/UIOrientationConstrainer.h"

#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

void UIOrientationConstrainer::Awake() {
    m_rectTransform = GetComponent<engine::UI::RectTransform>();
    m_currentOrientation = engine::Screen::orientation();
    if (m_currentOrientation != engine::ScreenOrientation::LandscapeLeft &&
        m_currentOrientation != engine::ScreenOrientation::LandscapeRight)
        return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (!m_rectTransform || width == 0.0f || height == 0.0f) return;
    const engine::Rect safe = engine::Screen::safeArea();
    // Anchors are fractions of the screen: on 2000 x 1000, a safe area at (100, 0) of 1800 x 1000
    // gives (0.05, 0) and (0.95, 1).
    m_rectTransform->SetAnchors({safe.x / width, safe.y / height},
                                {(safe.x + safe.width) / width, (safe.y + safe.height) / height});
}

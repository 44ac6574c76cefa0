/*
 * Turns a screen size and dpi into pixels per canvas unit. The setters keep the reference values
 * positive, so ComputeScaleFactor divides by them unchecked. The two constant modes return early,
 * as does an empty screen; otherwise the width and height ratios are combined.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace engine::UI {

void CanvasScaler::SetScaleFactor(float value) {
    if (std::isfinite(value) && value > 0.0f) m_scaleFactor = value;
}

void CanvasScaler::SetReferenceResolution(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    m_referenceResolution = {std::max(1.0f, value.x), std::max(1.0f, value.y)};
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    if (!std::isnan(value)) m_match = Mathf::Clamp01(value);
}

void CanvasScaler::SetDefaultSpriteDPI(float value) {
    if (std::isfinite(value) && value > 0.0f) m_referenceDpi = value;
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight, float screenDpi) const {
    switch (m_scaleMode) {
        case ScaleMode::ConstantPixelSize:
            return m_scaleFactor;
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = screenDpi > 0.0f ? screenDpi : kFallbackScreenDpi;
            return dpi / m_referenceDpi;
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // An empty screen would give 0 or infinities; keep the layout readable instead.
    if (screenWidth <= 0.0f || screenHeight <= 0.0f) return 1.0f;
    float wRatio = screenWidth / m_referenceResolution.x;
    float hRatio = screenHeight / m_referenceResolution.y;
    switch (m_matchMode) {
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area on screen: 1600x600 against 800x600
            // gives min(2, 1) = 1, where Shrink gives 2.
            return std::min(wRatio, hRatio);
        case ScreenMatchMode::Shrink:
            return std::max(wRatio, hRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps a screen twice as wide and half as tall at 1 for a match of 0.5.
    float logWeighted = Mathf::Lerp(std::log2(wRatio), std::log2(hRatio), m_match);
    // For ratios 2 and 0.5 with a match of 0.5, the logs 1 and -1 blend to 0 and 2^0 is 1; a
    // linear blend would give 1.25.
    return std::pow(2.0f, logWeighted);
}

}  // namespace engine::UI

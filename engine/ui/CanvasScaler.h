#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine::UI {

// Sets the scale factor of the canvas on its object (root canvases only).
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    // Dots per inch assumed for ConstantPhysicalSize when the screen does not say.
    static constexpr float kFallbackScreenDpi = 96.0f;

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const { return m_scaleMode; }
    void SetUiScaleMode(ScaleMode mode) { m_scaleMode = mode; }

    // ConstantPixelSize: pixels per canvas unit (positive numbers only).
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float value);

    // ScaleWithScreenSize: the resolution the layout was made for. A
    // component below 1 is taken as 1.
    Vector2 referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 value);
    ScreenMatchMode screenMatchMode() const { return m_matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_matchMode = mode; }
    // 0 follows the width, 1 the height, between them a blend (in log space); clamped to 0..1.
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float value);

    // ConstantPhysicalSize: the dpi the sizes were made for.
    float defaultSpriteDPI() const { return m_referenceDpi; }
    void SetDefaultSpriteDPI(float value);

    // The factor for a screen of that many pixels.
    float ComputeScaleFactor(float screenWidth, float screenHeight, float screenDpi) const;

private:
    ScaleMode m_scaleMode = ScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_match = 0.0f;
    float m_referenceDpi = 96.0f;
};

}  // namespace engine::UI

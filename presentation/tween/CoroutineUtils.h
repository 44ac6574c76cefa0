#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tasks/Task.h"
#include "presentation/tween/VLEase.h"

namespace engine {
class Transform;
class Renderer;
class SpriteRenderer;
class Material;
namespace UI {
class Graphic;
class CanvasGroup;
}  // namespace UI
}  // namespace engine

namespace VLGameCore {

// Frame-stepped delays and tweens. Every operation only builds a task; start
// it on a host (as a rule ZUDiru::Utils::CoroutineHelper::Instance()->Run).
//
// Each tween comes with a VLEase::Type or with an animation curve (none:
// linear). Where both forms would let the ease be left out, the curve form
// takes its curve without a default: leave the ease out and the type form
// gives LINEAR. Targets are held weakly: a target gone when a step writes to
// it ends the task with an error line and no further callback; so does a
// value callback that throws, and a value tween built without its value
// callback (at its first step). No tween writes or reports a value that is
// not a finite number.
class CoroutineUtils {
public:
    using Type = VLEase::Type;
    using Curve = VLEase::Curve;
    using FinishedCallback = std::function<void()>;
    using FloatCallback = std::function<void(float)>;
    using VectorCallback = std::function<void(engine::Vector3)>;
    using ColorCallback = std::function<void(engine::Color)>;
    using MaterialRef = std::shared_ptr<engine::Material>;

    CoroutineUtils() = delete;

    // --- Delays ---
    // Seconds of scaled game time; never fires inside the starting step, even for 0.
    static engine::Task Delay(float delayInSeconds, FinishedCallback finishedCallback = nullptr);
    // Seconds of real time; runs on while the time scale is 0.
    static engine::Task DelayRealtime(float delayInSeconds, FinishedCallback finishedCallback = nullptr);
    // Fires in the frames-th frame after the starting one; at once for frames <= 0.
    static engine::Task WaitFrames(int32_t frames, FinishedCallback finishedCallback = nullptr);
    static engine::Task WaitForEndOfFrame(FinishedCallback finishedCallback = nullptr);

    // --- Positions and scale: each step writes the target, then reports the value. ---
    static engine::Task MoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                               float duration, Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                               FinishedCallback finishedCallback = nullptr, bool clamp = true,
                               bool unscaledTime = false);
    static engine::Task MoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                               float duration, Curve curve, VectorCallback onValueChanged = nullptr,
                               FinishedCallback finishedCallback = nullptr, bool clamp = true,
                               bool unscaledTime = false);
    static engine::Task MoveToLocal(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                    float duration, Type type = VLEase::LINEAR,
                                    VectorCallback onValueChanged = nullptr,
                                    FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                    bool unscaledTime = false);
    static engine::Task MoveToLocal(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                    float duration, Curve curve, VectorCallback onValueChanged = nullptr,
                                    FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                    bool unscaledTime = false);
    static engine::Task ScaleTo(engine::Transform* transform, engine::Vector3 startScale, engine::Vector3 endScale,
                                float duration, Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                                FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                bool unscaledTime = false);
    static engine::Task ScaleTo(engine::Transform* transform, engine::Vector3 startScale, engine::Vector3 endScale,
                                float duration, Curve curve, VectorCallback onValueChanged = nullptr,
                                FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                bool unscaledTime = false);

    // --- Rotations (Euler angles in degrees; reports are each in [0, 360)) ---
    // From the current world rotation to targetRot at rotationSpeed turns per
    // second. A speed that is not above 0 lands on targetRot at once, with a warning.
    static engine::Task Rotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                               Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                               FinishedCallback finishedCallback = nullptr, bool unscaledTime = false);
    static engine::Task Rotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                               Curve curve, VectorCallback onValueChanged = nullptr,
                               FinishedCallback finishedCallback = nullptr, bool unscaledTime = false);
    static engine::Task RotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                 Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                                 FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                 bool unscaledTime = false);
    static engine::Task RotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                 Curve curve, VectorCallback onValueChanged = nullptr,
                                 FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                 bool unscaledTime = false);
    static engine::Task RotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                      Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                                      FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                      bool unscaledTime = false);
    static engine::Task RotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                      Curve curve, VectorCallback onValueChanged = nullptr,
                                      FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                      bool unscaledTime = false);

    // --- Pure values: only the value callback (required) sees them. ---
    static engine::Task LerpFloat(float startValue, float endValue, float duration,
                                  FloatCallback valueChangedCallback, FinishedCallback finishedCallback = nullptr,
                                  Type type = VLEase::LINEAR, bool clamp = true, bool unscaledTime = false);
    static engine::Task LerpFloat(float startValue, float endValue, float duration,
                                  FloatCallback valueChangedCallback, FinishedCallback finishedCallback, Curve curve,
                                  bool clamp = true, bool unscaledTime = false);
    static engine::Task LerpVector(engine::Vector3 startValue, engine::Vector3 endValue, float duration,
                                   VectorCallback valueChangedCallback, Type type = VLEase::LINEAR,
                                   FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                   bool unscaledTime = false);
    static engine::Task LerpVector(engine::Vector3 startValue, engine::Vector3 endValue, float duration,
                                   VectorCallback valueChangedCallback, Curve curve,
                                   FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                   bool unscaledTime = false);
    static engine::Task LerpColour(engine::Color startColour, engine::Color endColour, float duration,
                                   ColorCallback valueChangedCallback, Type type = VLEase::LINEAR,
                                   FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                   bool unscaledTime = false);
    static engine::Task LerpColour(engine::Color startColour, engine::Color endColour, float duration,
                                   ColorCallback valueChangedCallback, Curve curve,
                                   FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                   bool unscaledTime = false);

    // --- Colours of targets: each step writes the colour, then reports it. ---
    static engine::Task LerpGraphicColour(engine::UI::Graphic* graphic, engine::Color startColour,
                                          engine::Color endColour, float duration, Type type = VLEase::LINEAR,
                                          ColorCallback onValueChanged = nullptr,
                                          FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                          bool unscaledTime = false);
    static engine::Task LerpGraphicColour(engine::UI::Graphic* graphic, engine::Color startColour,
                                          engine::Color endColour, float duration, Curve curve,
                                          ColorCallback onValueChanged = nullptr,
                                          FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                          bool unscaledTime = false);
    static engine::Task LerpSpriteColour(engine::SpriteRenderer* sprite, engine::Color startColour,
                                         engine::Color endColour, float duration, Type type = VLEase::LINEAR,
                                         ColorCallback onValueChanged = nullptr,
                                         FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                         bool unscaledTime = false);
    static engine::Task LerpSpriteColour(engine::SpriteRenderer* sprite, engine::Color startColour,
                                         engine::Color endColour, float duration, Curve curve,
                                         ColorCallback onValueChanged = nullptr,
                                         FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                         bool unscaledTime = false);
    // The material's main colour. The task holds the material weakly.
    static engine::Task LerpMaterialColour(MaterialRef material, engine::Color startColour, engine::Color endColour,
                                           float duration, Type type = VLEase::LINEAR,
                                           ColorCallback onValueChanged = nullptr,
                                           FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                           bool unscaledTime = false);
    static engine::Task LerpMaterialColour(MaterialRef material, engine::Color startColour, engine::Color endColour,
                                           float duration, Curve curve, ColorCallback onValueChanged = nullptr,
                                           FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                           bool unscaledTime = false);
    // The renderer's own material instance, taken when this is called.
    static engine::Task LerpRendererColour(engine::Renderer* renderer, engine::Color startColour,
                                           engine::Color endColour, float duration, Type type,
                                           ColorCallback onValueChanged = nullptr,
                                           FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                           bool unscaledTime = false);
    static engine::Task LerpRendererColour(engine::Renderer* renderer, engine::Color startColour,
                                           engine::Color endColour, float duration, Curve curve = nullptr,
                                           ColorCallback onValueChanged = nullptr,
                                           FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                           bool unscaledTime = false);

    // --- Alpha ---
    // From color with startAlpha to color with endAlpha; reports the whole colour.
    static engine::Task LerpAlpha(engine::Color color, float startAlpha, float endAlpha, float duration,
                                  ColorCallback valueChangedCallback, Type type = VLEase::LINEAR,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    static engine::Task LerpAlpha(engine::Color color, float startAlpha, float endAlpha, float duration,
                                  ColorCallback valueChangedCallback, Curve curve,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    // The target forms keep the red, green and blue the target has when this
    // is called, write the whole colour back and report the alpha alone.
    static engine::Task LerpAlpha(engine::UI::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                  Type type = VLEase::LINEAR, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    static engine::Task LerpAlpha(engine::UI::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                  Curve curve, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    static engine::Task LerpAlpha(MaterialRef material, float startAlpha, float endAlpha, float duration,
                                  Type type = VLEase::LINEAR, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    static engine::Task LerpAlpha(MaterialRef material, float startAlpha, float endAlpha, float duration,
                                  Curve curve, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    // Writes to the renderer's material instance, fetched again at every step.
    static engine::Task LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                  Type type = VLEase::LINEAR, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    static engine::Task LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                  Curve curve, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    static engine::Task LerpAlpha(engine::UI::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                  float duration, Type type = VLEase::LINEAR, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
    static engine::Task LerpAlpha(engine::UI::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                  float duration, Curve curve, FloatCallback onValueChanged = nullptr,
                                  FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                  bool unscaledTime = false);
};

}  // namespace VLGameCore

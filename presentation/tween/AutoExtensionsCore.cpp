/*
 * Builds each tween as a task through the matching CoroutineUtils operation and hands it to Start,
 * which runs it on the shared CoroutineHelper and returns the handle. The class keeps no state, so
 * nothing here links one tween to another: two calls on the same transform give two separate
 * tasks, and ending the first is up to the caller. Callbacks, curves and material references
 * arrive by value and are moved into the operation, while pointers to scene objects are passed on
 * as they are. The helper has to exist before a tween is requested; without it Start logs an error
 * and hands back an empty handle.
 */
#include "presentation/tween/AutoExtensionsCore.h"

#include <utility>

#include "core/utils/CoroutineHelper.h"
#include "core/debug/Debugger.h"

using VLGameCore::CoroutineUtils;

namespace {

// Common last step of the methods below, so the handling of a missing runner lives in one place.
// The task is an argument, so the operation has already been created when this body begins. Taking
// it by value makes this function its owner until it is moved to the runner.
engine::Coroutine Start(engine::Task task) {
    // Looked up on every call and not cached, so a helper that comes into being after an earlier
    // failed call is found by the next tween.
    ZUDiru::Utils::CoroutineHelper* helper = ZUDiru::Utils::CoroutineHelper::Instance();
    // Without a runner the task is destroyed when this function returns, and nothing in this
    // branch calls finishedCallback. Code that continues from that callback must therefore not
    // count on it when no helper exists.
    if (!helper) {
        ZUDiru::Debugging::Debugger::Error("AutoExtensionsCore: no task runner; the tween does not start");
        // The failure reaches the caller as a default-built handle, not as an exception, so a
        // chain of calls that ignores the result goes on as usual and the log entry is what shows
        // the problem.
        return {};
    }
    // Ownership passes to the runner here, so task must not be used after this line. The handle
    // from Run goes back unchanged, because callers need it to stop this particular tween.
    return helper->Run(std::move(task));
}

}  // namespace

// The easing is a Type value, which is passed as a plain copy; the two callbacks are moved because
// they may carry captured state that would otherwise be copied once more.
engine::Coroutine AutoExtensionsCore::AutoMoveTo(engine::Transform* transform, engine::Vector3 origin,
                                                 engine::Vector3 target, float duration, Type type,
                                                 VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                                 bool clamp, bool unscaledTime) {
    // The operation receives both end points explicitly, so the move is described by origin and
    // target and not by where the transform stands at the time of the call.
    return Start(CoroutineUtils::MoveTo(transform, origin, target, duration, type, std::move(onValueChanged),
                                        std::move(finishedCallback), clamp, unscaledTime));
}

// Differs from the overload above in the easing argument alone. The curve is moved like the
// callbacks, since this by-value parameter has no further use once the task is built.
engine::Coroutine AutoExtensionsCore::AutoMoveTo(engine::Transform* transform, engine::Vector3 origin,
                                                 engine::Vector3 target, float duration, Curve curve,
                                                 VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                                 bool clamp, bool unscaledTime) {
    // The position of the fifth argument decides between the two MoveTo operations: a Curve here
    // selects the curve form, a Type the other one.
    return Start(CoroutineUtils::MoveTo(transform, origin, target, duration, std::move(curve),
                                        std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime));
}

// Takes the same parameters as AutoMoveTo but builds MoveToLocal. Because the signatures match,
// swapping one method for the other still compiles, so the coordinates given must suit the
// operation chosen.
engine::Coroutine AutoExtensionsCore::AutoMoveToLocal(engine::Transform* transform, engine::Vector3 origin,
                                                      engine::Vector3 target, float duration, Type type,
                                                      VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                                      bool clamp, bool unscaledTime) {
    // Here clamp comes before unscaledTime. Both are bool, so exchanging them would compile
    // without complaint and change two settings at once.
    return Start(CoroutineUtils::MoveToLocal(transform, origin, target, duration, type, std::move(onValueChanged),
                                             std::move(finishedCallback), clamp, unscaledTime));
}

// Curve form of the method above; origin and target are handed to MoveToLocal untouched, with no
// conversion between coordinate spaces in this layer.
engine::Coroutine AutoExtensionsCore::AutoMoveToLocal(engine::Transform* transform, engine::Vector3 origin,
                                                      engine::Vector3 target, float duration, Curve curve,
                                                      VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                                      bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::MoveToLocal(transform, origin, target, duration, std::move(curve),
                                             std::move(onValueChanged), std::move(finishedCallback), clamp,
                                             unscaledTime));
}

// The scales are full vectors, so each axis has its own start and end. For example, a start of (1,
// 1, 1) and an end of (2, 1, 1) describe a change on the first axis alone.
engine::Coroutine AutoExtensionsCore::AutoScaleTo(engine::Transform* transform, engine::Vector3 startScale,
                                                  engine::Vector3 endScale, float duration, Type type,
                                                  VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                                  bool clamp, bool unscaledTime) {
    // The start scale is passed on to the operation; this method does not write it to the
    // transform itself, so anything that happens to the scale is the work of the task.
    return Start(CoroutineUtils::ScaleTo(transform, startScale, endScale, duration, type, std::move(onValueChanged),
                                         std::move(finishedCallback), clamp, unscaledTime));
}

// Same path as the Type form, with the curve moved into ScaleTo. A caller that wants to reuse its
// curve for several tweens can pass it as an lvalue, since the parameter is then a copy and the
// caller's own object stays usable.
engine::Coroutine AutoExtensionsCore::AutoScaleTo(engine::Transform* transform, engine::Vector3 startScale,
                                                  engine::Vector3 endScale, float duration, Curve curve,
                                                  VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                                  bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::ScaleTo(transform, startScale, endScale, duration, std::move(curve),
                                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime));
}

// Works from a speed where the other transform tweens take a duration, so the running time is not
// an input. There is no start rotation and no clamp parameter either, which makes unscaledTime the
// seventh argument.
engine::Coroutine AutoExtensionsCore::AutoRotate(engine::Transform* transform, engine::Vector3 targetRot,
                                                 float rotationSpeed, Type type, VectorCallback onValueChanged,
                                                 FinishedCallback finishedCallback, bool unscaledTime) {
    // Rotate gets one bool where the neighbouring operations get two. Adding a clamp value here to
    // match them would not fit the argument list.
    return Start(CoroutineUtils::Rotate(transform, targetRot, rotationSpeed, type, std::move(onValueChanged),
                                        std::move(finishedCallback), unscaledTime));
}

// The third argument is still a speed in this form, and the curve takes the place of the Type.
// Raising the number means a faster turn, the opposite of raising a duration.
engine::Coroutine AutoExtensionsCore::AutoRotate(engine::Transform* transform, engine::Vector3 targetRot,
                                                 float rotationSpeed, Curve curve, VectorCallback onValueChanged,
                                                 FinishedCallback finishedCallback, bool unscaledTime) {
    return Start(CoroutineUtils::Rotate(transform, targetRot, rotationSpeed, std::move(curve),
                                        std::move(onValueChanged), std::move(finishedCallback), unscaledTime));
}

// Time-based counterpart of AutoRotate: the third argument is a duration. Both are floats in the
// same position, so a value of 90 meant as a speed would be taken here as a duration of 90.
engine::Coroutine AutoExtensionsCore::AutoRotateTo(engine::Transform* transform, engine::Vector3 targetRot,
                                                   float duration, Type type, VectorCallback onValueChanged,
                                                   FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // Only the target rotation is passed, unlike the moves and scales, which pass both ends. The
    // transform is the operation's one source for a starting rotation.
    return Start(CoroutineUtils::RotateTo(transform, targetRot, duration, type, std::move(onValueChanged),
                                          std::move(finishedCallback), clamp, unscaledTime));
}

// Builds RotateTo with a curve; clamp is back in the list here, ahead of unscaledTime, so calls
// cannot be converted from AutoRotate by changing the name alone.
engine::Coroutine AutoExtensionsCore::AutoRotateTo(engine::Transform* transform, engine::Vector3 targetRot,
                                                   float duration, Curve curve, VectorCallback onValueChanged,
                                                   FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::RotateTo(transform, targetRot, duration, std::move(curve), std::move(onValueChanged),
                                          std::move(finishedCallback), clamp, unscaledTime));
}

// Shares its parameter list with AutoRotateTo and differs in the operation it builds, so the
// choice between the two rests on the method name and the compiler cannot catch a mix-up.
engine::Coroutine AutoExtensionsCore::AutoRotateToLocal(engine::Transform* transform, engine::Vector3 targetRot,
                                                        float duration, Type type, VectorCallback onValueChanged,
                                                        FinishedCallback finishedCallback, bool clamp,
                                                        bool unscaledTime) {
    return Start(CoroutineUtils::RotateToLocal(transform, targetRot, duration, type, std::move(onValueChanged),
                                               std::move(finishedCallback), clamp, unscaledTime));
}

// Curve form of the above. The target vector is forwarded without being normalised or wrapped, so
// a component such as 450 reaches RotateToLocal as 450.
engine::Coroutine AutoExtensionsCore::AutoRotateToLocal(engine::Transform* transform, engine::Vector3 targetRot,
                                                        float duration, Curve curve, VectorCallback onValueChanged,
                                                        FinishedCallback finishedCallback, bool clamp,
                                                        bool unscaledTime) {
    return Start(CoroutineUtils::RotateToLocal(transform, targetRot, duration, std::move(curve),
                                               std::move(onValueChanged), std::move(finishedCallback), clamp,
                                               unscaledTime));
}

// First of four target kinds that share this method name. The static type of the first argument
// picks the overload, and here it leads to LerpGraphicColour; the colour operations have a
// separate name per target.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(engine::UI::Graphic* graphic, engine::Color startColour,
                                                       engine::Color endColour, float duration, Type type,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    // Start and end colours go in whole, including alpha, so a caller who wants to change the hue
    // alone has to give both colours the same alpha.
    return Start(CoroutineUtils::LerpGraphicColour(graphic, startColour, endColour, duration, type,
                                                   std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                   unscaledTime));
}

// The callback type is ColorCallback in both colour forms, so a handler can be kept when switching
// between a Type and a curve.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(engine::UI::Graphic* graphic, engine::Color startColour,
                                                       engine::Color endColour, float duration, Curve curve,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpGraphicColour(graphic, startColour, endColour, duration, std::move(curve),
                                                   std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                   unscaledTime));
}

// Goes to LerpSpriteColour. A bare nullptr as first argument would not compile, because it fits
// more than one of the pointer overloads equally well.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(engine::SpriteRenderer* sprite, engine::Color startColour,
                                                       engine::Color endColour, float duration, Type type,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpSpriteColour(sprite, startColour, endColour, duration, type,
                                                  std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                  unscaledTime));
}

// Sprite target with a curve; the sprite pointer is not owned or released here, so its lifetime
// stays with whoever supplied it.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(engine::SpriteRenderer* sprite, engine::Color startColour,
                                                       engine::Color endColour, float duration, Curve curve,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpSpriteColour(sprite, startColour, endColour, duration, std::move(curve),
                                                  std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                  unscaledTime));
}

// The material comes as a MaterialRef by value and not as a raw pointer, so it is handed over the
// same way as the callbacks.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(MaterialRef material, engine::Color startColour,
                                                       engine::Color endColour, float duration, Type type,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    // The reference is moved into the operation and must not be read afterwards in this method;
    // any later use would have to come before this line.
    return Start(CoroutineUtils::LerpMaterialColour(std::move(material), startColour, endColour, duration, type,
                                                    std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                    unscaledTime));
}

// Three kinds of argument are moved here: the material reference, the curve and the callbacks.
// Each is moved exactly once, so the order in which the arguments are evaluated does not matter.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(MaterialRef material, engine::Color startColour,
                                                       engine::Color endColour, float duration, Curve curve,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpMaterialColour(std::move(material), startColour, endColour, duration,
                                                    std::move(curve), std::move(onValueChanged),
                                                    std::move(finishedCallback), clamp, unscaledTime));
}

// Works on a renderer through LerpRendererColour and leaves the handling of its material to that
// operation, in contrast to the MaterialRef form, where the caller names the material.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(engine::Renderer* renderer, engine::Color startColour,
                                                       engine::Color endColour, float duration, Type type,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpRendererColour(renderer, startColour, endColour, duration, type,
                                                    std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                    unscaledTime));
}

// Also serves calls that give no easing at all, because the declaration supplies a null curve by
// default. The curve may thus be empty when it is moved on below.
engine::Coroutine AutoExtensionsCore::AutoLerpColourTo(engine::Renderer* renderer, engine::Color startColour,
                                                       engine::Color endColour, float duration, Curve curve,
                                                       ColorCallback onValueChanged, FinishedCallback finishedCallback,
                                                       bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpRendererColour(renderer, startColour, endColour, duration, std::move(curve),
                                                    std::move(onValueChanged), std::move(finishedCallback), clamp,
                                                    unscaledTime));
}

// Alpha tweens take two floats and report through a FloatCallback, so a handler written for the
// colour tweens does not fit. All of them call an operation named LerpAlpha, whose overload
// follows from the first argument.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(engine::UI::Graphic* graphic, float startAlpha, float endAlpha,
                                                      float duration, Type type, FloatCallback onValueChanged,
                                                      FinishedCallback finishedCallback, bool clamp,
                                                      bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(graphic, startAlpha, endAlpha, duration, type, std::move(onValueChanged),
                                           std::move(finishedCallback), clamp, unscaledTime));
}

// Curve form for a graphic. The alpha values are not limited to 0 to 1 here; a start of 0 and an
// end of 1.5 are passed on as given.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(engine::UI::Graphic* graphic, float startAlpha, float endAlpha,
                                                      float duration, Curve curve, FloatCallback onValueChanged,
                                                      FinishedCallback finishedCallback, bool clamp,
                                                      bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(graphic, startAlpha, endAlpha, duration, std::move(curve),
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,
                                           unscaledTime));
}

// Material form; moving the reference does not disturb the overload choice, since the moved value
// still has the type MaterialRef.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(MaterialRef material, float startAlpha, float endAlpha,
                                                      float duration, Type type, FloatCallback onValueChanged,
                                                      FinishedCallback finishedCallback, bool clamp,
                                                      bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(std::move(material), startAlpha, endAlpha, duration, type,
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,
                                           unscaledTime));
}

// Start and end are adjacent floats followed by a third, the duration. Fading out over half a
// second is 1, 0, 0.5 in that order, and a wrong order would still compile.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(MaterialRef material, float startAlpha, float endAlpha,
                                                      float duration, Curve curve, FloatCallback onValueChanged,
                                                      FinishedCallback finishedCallback, bool clamp,
                                                      bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(std::move(material), startAlpha, endAlpha, duration, std::move(curve),
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,
                                           unscaledTime));
}

// The renderer pointer is enough to select the renderer version of LerpAlpha, so this body looks
// the same as the graphic one although it reaches a different operation.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(engine::Renderer* renderer, float startAlpha, float endAlpha,
                                                      float duration, Type type, FloatCallback onValueChanged,
                                                      FinishedCallback finishedCallback, bool clamp,
                                                      bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(renderer, startAlpha, endAlpha, duration, type, std::move(onValueChanged),
                                           std::move(finishedCallback), clamp, unscaledTime));
}

// Same target as above with the curve moved in; unlike the colour form for renderers, this one is
// reached only when a curve is given explicitly.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(engine::Renderer* renderer, float startAlpha, float endAlpha,
                                                      float duration, Curve curve, FloatCallback onValueChanged,
                                                      FinishedCallback finishedCallback, bool clamp,
                                                      bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(renderer, startAlpha, endAlpha, duration, std::move(curve),
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,
                                           unscaledTime));
}

// A canvas group can be faded but has no colour tween in this class, so alpha is the one value
// that can be animated on it here.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(engine::UI::CanvasGroup* canvasGroup, float startAlpha,
                                                      float endAlpha, float duration, Type type,
                                                      FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                                      bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(canvasGroup, startAlpha, endAlpha, duration, type, std::move(onValueChanged),
                                           std::move(finishedCallback), clamp, unscaledTime));
}

// Curve form for a canvas group, with the same forwarding order as the other alpha tweens: target,
// values, duration, easing, callbacks, flags.
engine::Coroutine AutoExtensionsCore::AutoLerpAlphaTo(engine::UI::CanvasGroup* canvasGroup, float startAlpha,
                                                      float endAlpha, float duration, Curve curve,
                                                      FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                                      bool clamp, bool unscaledTime) {
    return Start(CoroutineUtils::LerpAlpha(canvasGroup, startAlpha, endAlpha, duration, std::move(curve),
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,
                                           unscaledTime));
}
// Has no target object: the value goes out through valueChangedCallback, which is therefore the
// way to make the tween have a visible effect. The callbacks come before the easing, the reverse
// of the methods above.
engine::Coroutine AutoExtensionsCore::AutoLerpTo(float startValue, float endValue, float duration,
                                                 FloatCallback valueChangedCallback, FinishedCallback finishedCallback,
                                                 Type type, bool clamp) {
    // The final false fills the unscaledTime position. A call with 0, 10, 2 and a callback becomes
    // LerpFloat with 0, 10, 2, the callback, a null finishedCallback, LINEAR, clamp true and
    // unscaledTime false.
    return Start(CoroutineUtils::LerpFloat(startValue, endValue, duration, std::move(valueChangedCallback),
                                           std::move(finishedCallback), type, clamp, false));
}

/*
 * Declares a static set of calls that start a tween and return at once with a handle, so callers
 * need no coroutine code of their own. All but AutoLerpTo come in pairs, one eased by a Type and
 * one by a Curve, and the compiler picks by the fifth argument, or by the fourth for the
 * rotations. Where the target can be of several kinds, the first argument's type picks the
 * overload. Most trailing parameters have defaults, but they are positional: setting unscaledTime
 * means spelling out everything before it. Defaults live in these declarations alone, so a change
 * to one affects callers when they are recompiled.
 */
#pragma once

#include "engine/tasks/Task.h"
#include "presentation/tween/CoroutineUtils.h"

// The tweens of VLGameCore::CoroutineUtils started at once on the persistent
// runner ZUDiru::Utils::CoroutineHelper; each returns the runner's handle
// (stop it with CoroutineHelper::Instance()->Stop). Same arguments and
// defaults as the operation it builds.
class AutoExtensionsCore {
public:
    using Type = VLGameCore::VLEase::Type;
    using Curve = VLGameCore::VLEase::Curve;
    using VLEase = VLGameCore::VLEase;
    using FinishedCallback = VLGameCore::CoroutineUtils::FinishedCallback;
    using FloatCallback = VLGameCore::CoroutineUtils::FloatCallback;
    using VectorCallback = VLGameCore::CoroutineUtils::VectorCallback;
    using ColorCallback = VLGameCore::CoroutineUtils::ColorCallback;
    using MaterialRef = VLGameCore::CoroutineUtils::MaterialRef;

    // Everything here is static and there is no data to hold, so creating an object is ruled out
    // at compile time.
    AutoExtensionsCore() = delete;

    // With the defaults, four arguments are enough: transform, origin, target and a duration give
    // a LINEAR, clamped move without callbacks in scaled time. To turn on unscaledTime a caller
    // has to write the Type, both callbacks and clamp as well.
    static engine::Coroutine AutoMoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                        float duration, Type type = VLEase::LINEAR,
                                        VectorCallback onValueChanged = nullptr,
                                        FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                        bool unscaledTime = false);
    // The curve has no default, which keeps a four-argument call unambiguous: it can match the
    // Type form alone.
    static engine::Coroutine AutoMoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                        float duration, Curve curve, VectorCallback onValueChanged = nullptr,
                                        FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                        bool unscaledTime = false);
    // The trailing defaults are identical to those of AutoMoveTo, so moving a call from one to the
    // other changes the operation but not the easing, callbacks or flags.
    static engine::Coroutine AutoMoveToLocal(engine::Transform* transform, engine::Vector3 origin,
                                             engine::Vector3 target, float duration, Type type = VLEase::LINEAR,
                                             VectorCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // A curve must be given explicitly here; giving it a default as well would make every call
    // without easing ambiguous with the form above.
    static engine::Coroutine AutoMoveToLocal(engine::Transform* transform, engine::Vector3 origin,
                                             engine::Vector3 target, float duration, Curve curve,
                                             VectorCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // Both scales are required, so a caller that wants to start from the present scale reads it
    // from the transform first and passes it in.
    static engine::Coroutine AutoScaleTo(engine::Transform* transform, engine::Vector3 startScale,
                                         engine::Vector3 endScale, float duration, Type type = VLEase::LINEAR,
                                         VectorCallback onValueChanged = nullptr,
                                         FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                         bool unscaledTime = false);
    // The two callbacks have different types, VectorCallback first and FinishedCallback second; to
    // pass just the second, write nullptr in the place of the first.
    static engine::Coroutine AutoScaleTo(engine::Transform* transform, engine::Vector3 startScale,
                                         engine::Vector3 endScale, float duration, Curve curve,
                                         VectorCallback onValueChanged = nullptr,
                                         FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                         bool unscaledTime = false);
    // The seventh argument is unscaledTime here but clamp in AutoRotateTo. A call ending in
    // nullptr, nullptr, true therefore selects unscaled time with this method, while the same
    // ending on AutoRotateTo sets clamp and leaves unscaledTime false.
    static engine::Coroutine AutoRotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                                        Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                                        FinishedCallback finishedCallback = nullptr, bool unscaledTime = false);
    // The curve sits in fourth place, one earlier than in the moves, because no start value
    // precedes it.
    static engine::Coroutine AutoRotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                                        Curve curve, VectorCallback onValueChanged = nullptr,
                                        FinishedCallback finishedCallback = nullptr, bool unscaledTime = false);
    // The minimal call is transform, target rotation and duration. Since there is no start
    // parameter, the vector given is the end of the turn and not its beginning.
    static engine::Coroutine AutoRotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                          Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                                          FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                          bool unscaledTime = false);
    // Clamp defaults to true in this form too; a curve that is meant to overshoot is a reason to
    // look at that flag before relying on the default.
    static engine::Coroutine AutoRotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                          Curve curve, VectorCallback onValueChanged = nullptr,
                                          FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                          bool unscaledTime = false);
    // Kept as a method of its own and not as a flag on AutoRotateTo, so the operation is fixed
    // where the call is written.
    static engine::Coroutine AutoRotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                               Type type = VLEase::LINEAR, VectorCallback onValueChanged = nullptr,
                                               FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                               bool unscaledTime = false);
    // The argument order equals that of the curve form of AutoRotateTo, flags included, so the
    // warning about the seventh argument of AutoRotate applies here as well.
    static engine::Coroutine AutoRotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                               Curve curve, VectorCallback onValueChanged = nullptr,
                                               FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                               bool unscaledTime = false);
    // For a graphic, leaving out the easing means LINEAR. The renderer overloads further down
    // resolve the same short call differently.
    static engine::Coroutine AutoLerpColourTo(engine::UI::Graphic* graphic, engine::Color startColour,
                                              engine::Color endColour, float duration, Type type = VLEase::LINEAR,
                                              ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // Needs an explicit curve, as do the sprite and material versions.
    static engine::Coroutine AutoLerpColourTo(engine::UI::Graphic* graphic, engine::Color startColour,
                                              engine::Color endColour, float duration, Curve curve,
                                              ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // Chosen when the pointer's static type is SpriteRenderer. The type of the variable counts,
    // not that of the object behind it, so a pointer held under another type may lead to a
    // different overload.
    static engine::Coroutine AutoLerpColourTo(engine::SpriteRenderer* sprite, engine::Color startColour,
                                              engine::Color endColour, float duration, Type type = VLEase::LINEAR,
                                              ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // A null sprite has to be a typed pointer for the call to compile, as the bare literal fits
    // several overloads.
    static engine::Coroutine AutoLerpColourTo(engine::SpriteRenderer* sprite, engine::Color startColour,
                                              engine::Color endColour, float duration, Curve curve,
                                              ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // Takes a material reference, so the caller decides which material is animated before the
    // call, whatever objects use it.
    static engine::Coroutine AutoLerpColourTo(MaterialRef material, engine::Color startColour, engine::Color endColour,
                                              float duration, Type type = VLEase::LINEAR,
                                              ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // As the parameter is a value, a caller that goes on using its own material reference passes
    // it without std::move.
    static engine::Coroutine AutoLerpColourTo(MaterialRef material, engine::Color startColour, engine::Color endColour,
                                              float duration, Curve curve, ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // Type has no default here, unlike in the other Type forms, because the curve form below has
    // one. Giving both a default would make a call with four arguments ambiguous.
    static engine::Coroutine AutoLerpColourTo(engine::Renderer* renderer, engine::Color startColour,
                                              engine::Color endColour, float duration, Type type,
                                              ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // A call with renderer, two colours and a duration of 1 lands here with a null curve, not in
    // the Type form with LINEAR. Callers that want a named easing must therefore pass it, and
    // LerpRendererColour has to cope with an empty curve.
    static engine::Coroutine AutoLerpColourTo(engine::Renderer* renderer, engine::Color startColour,
                                              engine::Color endColour, float duration, Curve curve = nullptr,
                                              ColorCallback onValueChanged = nullptr,
                                              FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                              bool unscaledTime = false);
    // Changes alpha through two plain numbers, which spares the caller from building two colours
    // that differ in alpha alone.
    static engine::Coroutine AutoLerpAlphaTo(engine::UI::Graphic* graphic, float startAlpha, float endAlpha,
                                             float duration, Type type = VLEase::LINEAR,
                                             FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // FloatCallback stands where the colour tweens have ColorCallback, so changing a call from
    // colour to alpha means changing the handler's parameter too.
    static engine::Coroutine AutoLerpAlphaTo(engine::UI::Graphic* graphic, float startAlpha, float endAlpha,
                                             float duration, Curve curve, FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // Short calls resolve to LINEAR for materials.
    static engine::Coroutine AutoLerpAlphaTo(MaterialRef material, float startAlpha, float endAlpha, float duration,
                                             Type type = VLEase::LINEAR, FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // The easing must be present here; the callbacks after it can be left out together or from the
    // end backwards, but not singly from the middle.
    static engine::Coroutine AutoLerpAlphaTo(MaterialRef material, float startAlpha, float endAlpha, float duration,
                                             Curve curve, FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // Here the Type form owns the default, so a four-argument alpha tween on a renderer is LINEAR,
    // while the colour tween with the same shape of call gets a null curve.
    static engine::Coroutine AutoLerpAlphaTo(engine::Renderer* renderer, float startAlpha, float endAlpha,
                                             float duration, Type type = VLEase::LINEAR,
                                             FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // The curve is required, in contrast to the renderer colour form, so an empty curve arrives
    // here only if a caller passes one.
    static engine::Coroutine AutoLerpAlphaTo(engine::Renderer* renderer, float startAlpha, float endAlpha,
                                             float duration, Curve curve, FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // One call covers a whole canvas group, which avoids starting a tween and keeping a handle for
    // each graphic inside it.
    static engine::Coroutine AutoLerpAlphaTo(engine::UI::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                             float duration, Type type = VLEase::LINEAR,
                                             FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);
    // Same defaults as the Type form, so replacing a Type by a curve in an existing call leaves
    // its callbacks and flags as they were.
    static engine::Coroutine AutoLerpAlphaTo(engine::UI::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                             float duration, Curve curve, FloatCallback onValueChanged = nullptr,
                                             FinishedCallback finishedCallback = nullptr, bool clamp = true,
                                             bool unscaledTime = false);

    // LerpFloat by type, always in scaled time.
    static engine::Coroutine AutoLerpTo(float startValue, float endValue, float duration,
                                        FloatCallback valueChangedCallback, FinishedCallback finishedCallback = nullptr,
                                        Type type = VLEase::LINEAR, bool clamp = true);
};

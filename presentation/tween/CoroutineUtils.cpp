/*
 * Builds frame-by-frame tasks that move, rotate, scale, recolour or fade a target, feed changing
 * values to a callback, or simply wait. The tween methods turn a Type or Curve into one ease
 * function and hand it to a builder, which packs the work of a step into an apply function around
 * a handle or weak pointer. DurationWorker runs that function step by step, while rotations have
 * two workers of their own. Targets are looked up anew at each step, so one may vanish mid-tween;
 * the task then logs an error and ends. The finished callback runs only on completion, not after a
 * refusal, a target found gone, a non-finite value or a throwing value callback.
 */
#include "presentation/tween/CoroutineUtils.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/scene/Transform.h"

namespace VLGameCore {

namespace {

using ZUDiru::Debugging::Debugger;
using engine::Color;
using engine::Handle;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using EaseFunction = VLEase::EaseFunction;
using FinishedCallback = CoroutineUtils::FinishedCallback;
using FloatCallback = CoroutineUtils::FloatCallback;
using VectorCallback = CoroutineUtils::VectorCallback;
using ColorCallback = CoroutineUtils::ColorCallback;

// ----- small helpers -----

float FrameTime(bool unscaledTime) {
    // Workers call this once per step, because the value belongs to the current frame. When the
    // chosen clock reports zero, elapsed time does not grow and the tween holds its place.
    return unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

// Infinities land on 0 or 1, but NaN compares false with both bounds and is not brought into
// range, which is why SafeEase tests for it separately.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// One overload per interpolated type lets the templated worker check whatever T it carries. A
// compound value passes only if all its parts are finite, so a single NaN component is enough to
// stop a tween.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Color c) { return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a); }
bool Finite(Quaternion q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// The fraction is deliberately not limited here: from 10 to 20, p = 1.2 gives 22. Limiting is the
// job of the worker's clamp flag.
float Interpolate(float a, float b, float p) { return a + p * (b - a); }
Vector3 Interpolate(Vector3 a, Vector3 b, float p) {
    return {a.x + p * (b.x - a.x), a.y + p * (b.y - a.y), a.z + p * (b.z - a.z)};
}
// Alpha moves by the same fraction as the other channels. A finite channel that is equal at both
// ends stays put, since r + p * (r - r) is r; the alpha tweens rely on this to keep the colour
// while fading.
Color Interpolate(Color a, Color b, float p) {
    return {a.r + p * (b.r - a.r), a.g + p * (b.g - a.g), a.b + p * (b.b - a.b), a.a + p * (b.a - a.a)};
}

// The circular curves are undefined past the ends of [0, 1] and a curve may
// give anything: a fraction that overshoots is eased at the nearest end instead.
float SafeEase(const EaseFunction& ease, float fraction) {
    // The raw fraction is tried first, so a curve that is defined past 1 keeps its overshoot. Only
    // a non-finite answer leads to the second call.
    float progress = ease(fraction);
    if (Finite(progress)) return progress;
    // A circular curve at fraction 1.2 may take the root of 1 - 1.44, which is NaN; the retry then
    // eases at 1. A fraction that is itself NaN counts as complete, because clamping could not
    // repair it.
    float bounded = std::isnan(fraction) ? 1.0f : Clamp01(fraction);
    progress = ease(bounded);
    // If the curve fails inside the range as well, the bounded fraction serves as linear progress,
    // so 0.3 gives 0.3. The result is finite whatever the curve returns.
    return Finite(progress) ? progress : bounded;
}

// Gives all error lines one shape, such as "CoroutineUtils.MoveTo: the target is gone; the tween
// ends". It only logs: the caller must still return false or leave the coroutine itself.
void Fail(const char* operation, const std::string& what) {
    Debugger::Error(std::string("CoroutineUtils.") + operation + ": " + what);
}

void TargetGone(const char* operation) { Fail(operation, "the target is gone; the tween ends"); }

// Runs a callback; one that throws ends the tween with an error line.
template <class F, class... A>
bool Notify(const F& callback, const char* operation, A&&... args) {
    // An empty callback counts as success, so optional callbacks need no test at the call site.
    if (!callback) return true;
    try {
        callback(std::forward<A>(args)...);
        return true;
    } catch (const std::exception& e) {
        Fail(operation, std::string("a callback failed (") + e.what() + "); the tween ends");
    } catch (...) {
        Fail(operation, "a callback failed; the tween ends");
    }
    // Both catch branches arrive here, so a callback's exception does not escape into the
    // coroutine. Callers that report a value stop on false; callers that report completion ignore
    // it, as nothing is left to do.
    return false;
}

// A task that only reports why it cannot run, at its first step.
engine::Task Refused(const char* operation, std::string why) {
    // The message is taken by value so that the coroutine frame owns it. A reference could outlive
    // the temporary string built by the caller, since the body may run after the builder has
    // returned. The finished callback is not called on this path.
    Fail(operation, why);
    co_return;
}

// ----- workers -----

// Writes one value to the target and reports it; false ends the tween.
template <class T>
using Apply = std::function<bool(const T&)>;

// The duration worker of every position, scale, float, vector and colour tween.
// land (may be empty) writes the exact end value when the time is up.
template <class T>
engine::Task DurationWorker(T start, T end, float duration, EaseFunction ease, bool clamp, bool unscaledTime,
                            Apply<T> apply, std::function<bool()> land, FinishedCallback finished,
                            const char* operation) {
    // With duration 1 and frames of 0.4 s the steps see 0.4, 0.8 and 1.2, and the loop then ends.
    // With frames of 0.5 s they see 0.5, 1.0 and 1.5, because an elapsed time equal to the
    // duration still gets another step. A negative duration skips the loop, so apply is not called
    // at all.
    float elapsed = 0.0f;
    // Tested before it grows, so the last interpolating step is past the end;
    // a duration that is not a number finishes at once.
    while (elapsed <= duration) {
        // Time is added before the value is computed, so the first step already shows one frame of
        // progress rather than the plain start value.
        elapsed += FrameTime(unscaledTime);
        // A zero duration is complete at its first step (also when no time passed).
        float fraction = duration > 0.0f ? elapsed / duration : 1.0f;
        // This clamp keeps the curve's input in range, turning a last step of 1.2 into 1. The
        // clamp after easing handles a different case: curves that overshoot by themselves, where
        // a progress of 1.1 halfway through becomes 1.
        if (clamp) fraction = Clamp01(fraction);
        float progress = SafeEase(ease, fraction);
        if (clamp) progress = Clamp01(progress);
        T value = Interpolate(start, end, progress);
        // Tested before apply, so the target keeps its last good value. A finite progress is not
        // enough to guarantee this, as the end values may hold NaN or their difference may
        // overflow.
        if (!Finite(value)) {
            Fail(operation, "the value is not a finite number; the tween ends");
            co_return;
        }
        // A false result needs no message here, because apply has already logged the reason.
        if (!apply(value)) co_return;
        // The wait also follows the last interpolating step, so landing and the finished callback
        // come after one more wait, not in the same step as the last value.
        co_await engine::WaitForNextFrame();
    }
    // Landing removes rounding error and any overshoot. An unclamped linear tween from 0 to 10
    // whose last fraction is 1.2 writes 12, and land then puts 10 in its place. The value callback
    // is not told of this write. A false result means the target went away during the last wait,
    // and its error is already logged.
    if (land && !land()) co_return;
    Notify(finished, operation);
}

// Here rotationSpeed is the share of the whole turn covered per second, not an angle: at 2 the
// turn takes half a second however wide it is. Each pass writes first, then waits, then advances,
// so the first write uses the ease at fraction 0.
engine::Task RotateWorker(Handle<Transform> target, Vector3 targetRot, float rotationSpeed, EaseFunction ease,
                          VectorCallback onValueChanged, FinishedCallback finished, bool unscaledTime) {
    constexpr const char* op = "Rotate";
    const Quaternion end = Quaternion::Euler(targetRot);
    Transform* t = target.get();
    if (!t) {
        TargetGone(op);
        co_return;
    }
    // At no speed the turn would never end: land on the target now.
    if (!(rotationSpeed > 0.0f)) {
        // The condition is written as a negation so that NaN is caught along with zero and
        // negative speeds. This path skips the value callback but does call the finished one.
        Debugger::Warning("CoroutineUtils.Rotate: rotationSpeed " + std::to_string(rotationSpeed) +
                              " is not above 0; the rotation lands on its target at once",
                          SharedSystems::GAME_CORE);
        t->SetRotation(end);
        Notify(finished, op);
        co_return;
    }
    // Read when the coroutine body runs, not when the task is built, so the turn begins from the
    // rotation held at that moment. It stays fixed afterwards; interpolating from the live
    // rotation would apply the progress on top of earlier progress.
    const Quaternion start = t->rotation();
    float fraction = 0.0f;
    for (;;) {
        float progress = SafeEase(ease, fraction);
        Quaternion q = Quaternion::Slerp(start, end, progress);
        // Checked before the write so that a bad quaternion never reaches the transform.
        if (!Finite(q)) {
            Fail(op, "the rotation is not a finite number; the tween ends");
            co_return;
        }
        t->SetRotation(q);
        // The angles are read back from the transform after the write, so the callback receives
        // the target's own world angles. Testing the callback first avoids that read when nobody
        // listens.
        if (onValueChanged && !Notify(onValueChanged, op, t->eulerAngles())) co_return;
        co_await engine::WaitForNextFrame();

        float dt = FrameTime(unscaledTime);
        // Zero, negative and NaN frame times are ignored, so the fraction can only stay or grow.
        if (dt > 0.0f) fraction += dt * rotationSpeed;
        // The object may be destroyed during the wait, so the pointer held before it must not be
        // used again. Any new co_await in this loop needs the same fresh lookup after it.
        t = target.get();
        if (!t) {
            TargetGone(op);
            co_return;
        }
        // Tested before easing, so the curve sees only fractions from 0 up to but not including 1.
        // At speed 2 with frames of 0.2 s it is eased at 0, 0.4 and 0.8, and 1.2 then lands on the
        // exact end. The value callback is not called for this landing.
        if (fraction >= 1.0f) {
            t->SetRotation(end);
            Notify(finished, op);
            co_return;
        }
    }
}

// Turns over a fixed duration, in world or parent space depending on local. Unlike RotateWorker it
// adds time before the first write, and unlike DurationWorker it takes no extra step when elapsed
// equals the duration.
engine::Task RotateToWorker(Handle<Transform> target, Vector3 targetRot, float duration, EaseFunction ease,
                            VectorCallback onValueChanged, FinishedCallback finished, bool clamp, bool unscaledTime,
                            bool local) {
    const char* op = local ? "RotateToLocal" : "RotateTo";
    Transform* t = target.get();
    if (!t) {
        TargetGone(op);
        co_return;
    }
    // The start must be read in the same space the steps write to; mixing local and world rotation
    // would make the target jump at the first step. Like the start in RotateWorker, it is read
    // when the body runs.
    const Quaternion start = local ? t->localRotation() : t->rotation();
    const Quaternion end = Quaternion::Euler(targetRot);
    // With duration 1 and frames of 0.5 s the steps see 0.5 and 1.0, then the loop ends. A zero or
    // negative duration skips the loop and lands at once, without calling the value callback.
    float elapsed = 0.0f;
    // Ends at an elapsed time equal to the duration; one that is not a number ends at once.
    while (elapsed < duration) {
        elapsed += FrameTime(unscaledTime);
        // The division cannot meet a zero duration, because elapsed starts at 0 and the loop
        // requires it to be below duration. The fraction may pass 1 even with clamp on, for
        // example 1.2 on the last step; SafeEase copes with curves that fail there, and the clamp
        // below limits the result.
        float progress = SafeEase(ease, elapsed / duration);
        if (clamp) progress = Clamp01(progress);
        // The unclamped form lets a curve that overshoots swing past the end rotation when clamp
        // is off.
        Quaternion q = Quaternion::LerpUnclamped(start, end, progress);
        if (!Finite(q)) {
            Fail(op, "the rotation is not a finite number; the tween ends");
            co_return;
        }
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
        // The reported angles come from the same space that was just written, read back from the
        // transform.
        if (onValueChanged && !Notify(onValueChanged, op, local ? t->localEulerAngles() : t->eulerAngles()))
            co_return;
        co_await engine::WaitForNextFrame();
        // Looked up again after the wait for the same reason as in RotateWorker. This also keeps t
        // valid for the final write below the loop.
        t = target.get();
        if (!t) {
            TargetGone(op);
            co_return;
        }
    }
    // No wait lies between the last lookup of t and this write, so the pointer is still current
    // here. Setting the end directly removes rounding error and any overshoot left by the last
    // step.
    if (local) t->SetLocalRotation(end);
    else t->SetRotation(end);
    Notify(finished, op);
}

// ----- builders shared by the type and curve forms -----

engine::Task MovePosition(Transform* transform, Vector3 origin, Vector3 target, float duration, EaseFunction ease,
                          VectorCallback onValueChanged, FinishedCallback finished, bool clamp, bool unscaledTime,
                          bool local) {
    // This is a plain function, not a coroutine, so everything here happens at the call and only
    // the returned task runs over time. The name is chosen at run time, so both lambdas have to
    // capture it.
    const char* op = local ? "MoveToLocal" : "MoveTo";
    // Only the handle goes into the lambdas. No raw Transform pointer is kept from one step to the
    // next.
    Handle<Transform> h(transform);
    Apply<Vector3> apply = [h, local, op, onValueChanged = std::move(onValueChanged)](const Vector3& v) {
        Transform* t = h.get();
        if (!t) {
            TargetGone(op);
            return false;
        }
        if (local) t->SetLocalPosition(v);
        else t->SetPosition(v);
        // The position is written before the callback runs, so a callback that looks at the
        // transform finds it already moved. If the callback throws, the position stays written but
        // the tween ends.
        return Notify(onValueChanged, op, v);
    };
    // Makes its own lookup, because DurationWorker calls it after a wait during which the
    // transform may have gone. It uses the same space as apply and reports nothing to the value
    // callback.
    auto land = [h, local, op, target] {
        Transform* t = h.get();
        if (!t) {
            TargetGone(op);
            return false;
        }
        if (local) t->SetLocalPosition(target);
        else t->SetPosition(target);
        return true;
    };
    return DurationWorker<Vector3>(origin, target, duration, std::move(ease), clamp, unscaledTime, std::move(apply),
                                   std::move(land), std::move(finished), op);
}

engine::Task Scale(Transform* transform, Vector3 startScale, Vector3 endScale, float duration, EaseFunction ease,
                   VectorCallback onValueChanged, FinishedCallback finished, bool clamp, bool unscaledTime) {
    // Being constexpr, the name can be used inside the lambdas without a capture. If it ever
    // became a run-time choice, as in MovePosition, both lambdas would have to capture it.
    constexpr const char* op = "ScaleTo";
    Handle<Transform> h(transform);
    Apply<Vector3> apply = [h, onValueChanged = std::move(onValueChanged)](const Vector3& v) {
        Transform* t = h.get();
        if (!t) {
            TargetGone(op);
            return false;
        }
        t->SetLocalScale(v);
        return Notify(onValueChanged, op, v);
    };
    // Writes the exact end scale after the last step, for the same reasons as the landing in
    // MovePosition.
    auto land = [h, endScale] {
        Transform* t = h.get();
        if (!t) {
            TargetGone(op);
            return false;
        }
        t->SetLocalScale(endScale);
        return true;
    };
    return DurationWorker<Vector3>(startScale, endScale, duration, std::move(ease), clamp, unscaledTime,
                                   std::move(apply), std::move(land), std::move(finished), op);
}

// The pure value tweens: the value callback is the only output and is required.
template <class T, class Callback>
engine::Task LerpValue(T start, T end, float duration, Callback valueChanged, FinishedCallback finished,
                       EaseFunction ease, bool clamp, bool unscaledTime, const char* op) {
    // Without a callback the tween would have no effect, so it is refused. The finished callback
    // is dropped too: a caller waiting for it will not hear back.
    if (!valueChanged) return Refused(op, "no value callback was given; the tween does not run");
    // There is no target to lose here, so apart from a non-finite value only a throwing callback
    // can end the tween early.
    Apply<T> apply = [op, valueChanged = std::move(valueChanged)](const T& v) { return Notify(valueChanged, op, v); };
    // With no landing step, the last value reported is that of the last step. A linear ease from 0
    // to 10 that ends at fraction 1.2 reports 12 with clamp off and 10 with clamp on.
    return DurationWorker<T>(start, end, duration, std::move(ease), clamp, unscaledTime, std::move(apply), nullptr,
                             std::move(finished), op);
}

// A colour tween whose steps go through write, which finds the target (false: gone).
engine::Task ColourTo(std::function<bool(const Color&)> write, Color start, Color end, float duration,
                      EaseFunction ease, ColorCallback onValueChanged, FinishedCallback finished, bool clamp,
                      bool unscaledTime, const char* op) {
    // The loss of a target is logged here, so the write functions merely return false and need not
    // know the operation's name.
    Apply<Color> apply = [write = std::move(write), op, onValueChanged = std::move(onValueChanged)](const Color& c) {
        if (!write(c)) {
            TargetGone(op);
            return false;
        }
        return Notify(onValueChanged, op, c);
    };
    // Passing no landing function means the colour of the last step stays on the target. With
    // clamp off, that colour may lie beyond the end colour.
    return DurationWorker<Color>(start, end, duration, std::move(ease), clamp, unscaledTime, std::move(apply),
                                 nullptr, std::move(finished), op);
}

engine::Task GraphicColour(engine::UI::Graphic* graphic, Color start, Color end, float duration, EaseFunction ease,
                           ColorCallback onValueChanged, FinishedCallback finished, bool clamp, bool unscaledTime) {
    // The raw pointer is not dereferenced while building, so there is no null check here, unlike
    // GraphicAlpha. The handle is tested at each write instead.
    Handle<engine::UI::Graphic> h(graphic);
    auto write = [h](const Color& c) {
        if (!h) return false;
        h->SetColor(c);
        return true;
    };
    return ColourTo(write, start, end, duration, std::move(ease), std::move(onValueChanged), std::move(finished),
                    clamp, unscaledTime, "LerpGraphicColour");
}

engine::Task SpriteColour(engine::SpriteRenderer* sprite, Color start, Color end, float duration, EaseFunction ease,
                          ColorCallback onValueChanged, FinishedCallback finished, bool clamp, bool unscaledTime) {
    // Follows the same pattern as GraphicColour, with the handle tested before each write.
    Handle<engine::SpriteRenderer> h(sprite);
    auto write = [h](const Color& c) {
        if (!h) return false;
        h->SetColor(c);
        return true;
    };
    return ColourTo(write, start, end, duration, std::move(ease), std::move(onValueChanged), std::move(finished),
                    clamp, unscaledTime, "LerpSpriteColour");
}

engine::Task MaterialColour(const CoroutineUtils::MaterialRef& material, Color start, Color end, float duration,
                            EaseFunction ease, ColorCallback onValueChanged, FinishedCallback finished, bool clamp,
                            bool unscaledTime, const char* op) {
    // The tween does not keep the material alive: once the last owner lets go, the next step finds
    // it gone and ends. An empty material reference behaves the same way at its first write. The
    // reference parameter is used only during this call, so this must stay a plain function; a
    // coroutine could be left with a dangling reference.
    std::weak_ptr<engine::Material> weak = material;
    auto write = [weak](const Color& c) {
        // The lock holds the material only for the length of this write, so it cannot be destroyed
        // between the test and SetColor.
        auto m = weak.lock();
        if (!m) return false;
        m->SetColor(c);
        return true;
    };
    return ColourTo(write, start, end, duration, std::move(ease), std::move(onValueChanged), std::move(finished),
                    clamp, unscaledTime, op);
}

engine::Task RendererColour(engine::Renderer* renderer, Color start, Color end, float duration, EaseFunction ease,
                            ColorCallback onValueChanged, FinishedCallback finished, bool clamp, bool unscaledTime) {
    constexpr const char* op = "LerpRendererColour";
    // The check has to come first, because the material is read from the renderer on the next
    // line, while the task is being built.
    if (!renderer) return Refused(op, "no renderer was given; the tween does not run");
    // The material is picked once, here. If the renderer is given another material later, the
    // tween goes on colouring the first one for as long as that is alive. RendererAlpha behaves
    // differently and asks the renderer at each step.
    return MaterialColour(renderer->material(), start, end, duration, std::move(ease), std::move(onValueChanged),
                          std::move(finished), clamp, unscaledTime, op);
}

engine::Task AlphaOfColour(Color color, float startAlpha, float endAlpha, float duration,
                           ColorCallback valueChanged, EaseFunction ease, FinishedCallback finished, bool clamp,
                           bool unscaledTime, const char* op = "LerpAlpha") {
    // Both ends share the given red, green and blue, so only alpha changes between steps. Fading
    // (1, 0.5, 0) from 0 to 1 gives (1, 0.5, 0, 0.5) at progress 0.5. The callback receives the
    // whole colour and, as in any LerpValue tween, is required.
    Color from(color.r, color.g, color.b, startAlpha);
    Color to(color.r, color.g, color.b, endAlpha);
    return LerpValue<Color>(from, to, duration, std::move(valueChanged), std::move(finished), std::move(ease), clamp,
                            unscaledTime, op);
}

// The alpha of a target whose colour was read when the tween was built; write
// puts the whole colour back (false: the target is gone). Reports the alpha alone.
engine::Task AlphaOfTarget(std::function<bool(const Color&)> write, Color current, float startAlpha, float endAlpha,
                           float duration, EaseFunction ease, FloatCallback onValueChanged, FinishedCallback finished,
                           bool clamp, bool unscaledTime, const char* op) {
    // Each step writes all four channels using the red, green and blue captured at build time. A
    // colour change made elsewhere during the fade is therefore overwritten at the next step, so a
    // colour tween and an alpha tween on one target work against each other.
    Apply<Color> apply = [write = std::move(write), op, onValueChanged = std::move(onValueChanged)](const Color& c) {
        if (!write(c)) {
            TargetGone(op);
            return false;
        }
        return Notify(onValueChanged, op, c.a);
    };
    Color from(current.r, current.g, current.b, startAlpha);
    Color to(current.r, current.g, current.b, endAlpha);
    return DurationWorker<Color>(from, to, duration, std::move(ease), clamp, unscaledTime, std::move(apply), nullptr,
                                 std::move(finished), op);
}

engine::Task GraphicAlpha(engine::UI::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                          EaseFunction ease, FloatCallback onValueChanged, FinishedCallback finished, bool clamp,
                          bool unscaledTime) {
    constexpr const char* op = "LerpAlpha";
    // The null check protects the colour read at the end of this function, which happens at once
    // and through the raw pointer.
    if (!graphic) return Refused(op, "no graphic was given; the tween does not run");
    Handle<engine::UI::Graphic> h(graphic);
    auto write = [h](const Color& c) {
        if (!h) return false;
        h->SetColor(c);
        return true;
    };
    // The colour is sampled when the task is built, not when it first runs. A change of tint
    // between the two is lost at the first step.
    return AlphaOfTarget(write, graphic->color(), startAlpha, endAlpha, duration, std::move(ease),
                         std::move(onValueChanged), std::move(finished), clamp, unscaledTime, op);
}

engine::Task MaterialAlpha(const CoroutineUtils::MaterialRef& material, float startAlpha, float endAlpha,
                           float duration, EaseFunction ease, FloatCallback onValueChanged, FinishedCallback finished,
                           bool clamp, bool unscaledTime) {
    constexpr const char* op = "LerpAlpha";
    // Needed because the current colour is read from the material below. MaterialColour reads
    // nothing from its material and so needs no such test.
    if (!material) return Refused(op, "no material was given; the tween does not run");
    std::weak_ptr<engine::Material> weak = material;
    auto write = [weak](const Color& c) {
        // As in MaterialColour, the tween only observes the material, and the lock keeps it alive
        // just for this write.
        auto m = weak.lock();
        if (!m) return false;
        m->SetColor(c);
        return true;
    };
    return AlphaOfTarget(write, material->color(), startAlpha, endAlpha, duration, std::move(ease),
                         std::move(onValueChanged), std::move(finished), clamp, unscaledTime, op);
}

engine::Task RendererAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                           EaseFunction ease, FloatCallback onValueChanged, FinishedCallback finished, bool clamp,
                           bool unscaledTime) {
    constexpr const char* op = "LerpAlpha";
    // Guards the immediate read of the renderer's current colour further down.
    if (!renderer) return Refused(op, "no renderer was given; the tween does not run");
    Handle<engine::Renderer> h(renderer);
    // The instance is fetched again at every step.
    auto write = [h](const Color& c) {
        if (!h) return false;
        // If the renderer is given a different material during the fade, that one takes on the
        // fade from the next step, but with the red, green and blue sampled from the first.
        h->material()->SetColor(c);
        return true;
    };
    return AlphaOfTarget(write, renderer->material()->color(), startAlpha, endAlpha, duration, std::move(ease),
                         std::move(onValueChanged), std::move(finished), clamp, unscaledTime, op);
}

engine::Task CanvasGroupAlpha(engine::UI::CanvasGroup* canvasGroup, float startAlpha, float endAlpha, float duration,
                              EaseFunction ease, FloatCallback onValueChanged, FinishedCallback finished, bool clamp,
                              bool unscaledTime) {
    constexpr const char* op = "LerpAlpha";
    // A canvas group has its alpha set directly, so no colour is sampled and a plain float is
    // interpolated. Nothing is read from the pointer at build time, which is why there is no null
    // check here.
    Handle<engine::UI::CanvasGroup> h(canvasGroup);
    Apply<float> apply = [h, onValueChanged = std::move(onValueChanged)](const float& alpha) {
        if (!h) {
            TargetGone(op);
            return false;
        }
        // Set before the callback runs, so the callback sees the group at its new alpha.
        h->SetAlpha(alpha);
        return Notify(onValueChanged, op, alpha);
    };
    return DurationWorker<float>(startAlpha, endAlpha, duration, std::move(ease), clamp, unscaledTime,
                                 std::move(apply), nullptr, std::move(finished), op);
}

}  // namespace

// ----- delays -----

engine::Task CoroutineUtils::Delay(float delayInSeconds, FinishedCallback finishedCallback) {
    // The delay methods are coroutines themselves, so their parameters live in the coroutine frame
    // until the wait is over. A callback that throws is logged and goes no further.
    co_await engine::WaitForSeconds(delayInSeconds);
    Notify(finishedCallback, "Delay");
}

engine::Task CoroutineUtils::DelayRealtime(float delayInSeconds, FinishedCallback finishedCallback) {
    co_await engine::WaitForSecondsRealtime(delayInSeconds);
    Notify(finishedCallback, "DelayRealtime");
}

engine::Task CoroutineUtils::WaitFrames(int32_t frames, FinishedCallback finishedCallback) {
    // A count of 3 waits three times and then reports. With zero or a negative count the loop body
    // never runs and the callback is called without any wait.
    for (int32_t counter = 0; counter < frames; ++counter) co_await engine::WaitForNextFrame();
    Notify(finishedCallback, "WaitFrames");
}

engine::Task CoroutineUtils::WaitForEndOfFrame(FinishedCallback finishedCallback) {
    // The engine:: prefix matters: inside this method the bare name would find the method itself
    // instead of the engine's awaitable.
    co_await engine::WaitForEndOfFrame();
    Notify(finishedCallback, "WaitForEndOfFrame");
}

// ----- positions and scale -----

engine::Task CoroutineUtils::MoveTo(Transform* transform, Vector3 origin, Vector3 target, float duration, Type type,
                                    VectorCallback onValueChanged, FinishedCallback finishedCallback, bool clamp,
                                    bool unscaledTime) {
    // The ease is resolved here, at the call, and stays the same for the whole tween. The last
    // argument selects world space.
    return MovePosition(transform, origin, target, duration, VLEase::GetEase(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime, false);
}
engine::Task CoroutineUtils::MoveTo(Transform* transform, Vector3 origin, Vector3 target, float duration, Curve curve,
                                    VectorCallback onValueChanged, FinishedCallback finishedCallback, bool clamp,
                                    bool unscaledTime) {
    // Differs from the Type form only in how the ease function is made; both share one builder, so
    // a change in behaviour belongs there and not in a single overload.
    return MovePosition(transform, origin, target, duration, VLEase::GetEase(std::move(curve)),
                        std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime, false);
}
engine::Task CoroutineUtils::MoveToLocal(Transform* transform, Vector3 origin, Vector3 target, float duration,
                                         Type type, VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                         bool clamp, bool unscaledTime) {
    // The final true makes both the steps and the landing use the local position, and errors
    // appear under the name MoveToLocal.
    return MovePosition(transform, origin, target, duration, VLEase::GetEase(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime, true);
}
engine::Task CoroutineUtils::MoveToLocal(Transform* transform, Vector3 origin, Vector3 target, float duration,
                                         Curve curve, VectorCallback onValueChanged,
                                         FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return MovePosition(transform, origin, target, duration, VLEase::GetEase(std::move(curve)),
                        std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime, true);
}
engine::Task CoroutineUtils::ScaleTo(Transform* transform, Vector3 startScale, Vector3 endScale, float duration,
                                     Type type, VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                     bool clamp, bool unscaledTime) {
    // There is no world-space variant: the builder writes the local scale. The start scale comes
    // from the caller, so the first step replaces whatever scale the transform had.
    return Scale(transform, startScale, endScale, duration, VLEase::GetEase(type), std::move(onValueChanged),
                 std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::ScaleTo(Transform* transform, Vector3 startScale, Vector3 endScale, float duration,
                                     Curve curve, VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                     bool clamp, bool unscaledTime) {
    return Scale(transform, startScale, endScale, duration, VLEase::GetEase(std::move(curve)),
                 std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

// ----- rotations -----

engine::Task CoroutineUtils::Rotate(Transform* transform, Vector3 targetRot, float rotationSpeed, Type type,
                                    VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                    bool unscaledTime) {
    // No origin is passed, because the worker reads the current rotation itself. There is no clamp
    // option either, so with clamp-free easing a curve that overshoots hands its raw progress to
    // Slerp.
    return RotateWorker(Handle<Transform>(transform), targetRot, rotationSpeed, VLEase::GetEase(type),
                        std::move(onValueChanged), std::move(finishedCallback), unscaledTime);
}
engine::Task CoroutineUtils::Rotate(Transform* transform, Vector3 targetRot, float rotationSpeed, Curve curve,
                                    VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                    bool unscaledTime) {
    return RotateWorker(Handle<Transform>(transform), targetRot, rotationSpeed, VLEase::GetEase(std::move(curve)),
                        std::move(onValueChanged), std::move(finishedCallback), unscaledTime);
}
engine::Task CoroutineUtils::RotateTo(Transform* transform, Vector3 targetRot, float duration, Type type,
                                      VectorCallback onValueChanged, FinishedCallback finishedCallback, bool clamp,
                                      bool unscaledTime) {
    // The two flags at the end are easy to swap: unscaledTime comes first, then local, which is
    // false here for world space.
    return RotateToWorker(Handle<Transform>(transform), targetRot, duration, VLEase::GetEase(type),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime, false);
}
engine::Task CoroutineUtils::RotateTo(Transform* transform, Vector3 targetRot, float duration, Curve curve,
                                      VectorCallback onValueChanged, FinishedCallback finishedCallback, bool clamp,
                                      bool unscaledTime) {
    return RotateToWorker(Handle<Transform>(transform), targetRot, duration, VLEase::GetEase(std::move(curve)),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime, false);
}
engine::Task CoroutineUtils::RotateToLocal(Transform* transform, Vector3 targetRot, float duration, Type type,
                                           VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                           bool clamp, bool unscaledTime) {
    // The target angles are taken relative to the parent, because local is true. Start, steps,
    // landing and reported angles all use that same space.
    return RotateToWorker(Handle<Transform>(transform), targetRot, duration, VLEase::GetEase(type),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime, true);
}
engine::Task CoroutineUtils::RotateToLocal(Transform* transform, Vector3 targetRot, float duration, Curve curve,
                                           VectorCallback onValueChanged, FinishedCallback finishedCallback,
                                           bool clamp, bool unscaledTime) {
    return RotateToWorker(Handle<Transform>(transform), targetRot, duration, VLEase::GetEase(std::move(curve)),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime, true);
}

// ----- pure values -----

engine::Task CoroutineUtils::LerpFloat(float startValue, float endValue, float duration,
                                       FloatCallback valueChangedCallback, FinishedCallback finishedCallback,
                                       Type type, bool clamp, bool unscaledTime) {
    // LerpValue takes the finished callback before the ease, so the order of arguments here
    // matters. The name passed last is the one that appears in error lines.
    return LerpValue<float>(startValue, endValue, duration, std::move(valueChangedCallback),
                            std::move(finishedCallback), VLEase::GetEase(type), clamp, unscaledTime, "LerpFloat");
}
engine::Task CoroutineUtils::LerpFloat(float startValue, float endValue, float duration,
                                       FloatCallback valueChangedCallback, FinishedCallback finishedCallback,
                                       Curve curve, bool clamp, bool unscaledTime) {
    return LerpValue<float>(startValue, endValue, duration, std::move(valueChangedCallback),
                            std::move(finishedCallback), VLEase::GetEase(std::move(curve)), clamp, unscaledTime,
                            "LerpFloat");
}
engine::Task CoroutineUtils::LerpVector(Vector3 startValue, Vector3 endValue, float duration,
                                        VectorCallback valueChangedCallback, Type type,
                                        FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // In this signature the finished callback comes after the ease, unlike LerpFloat; the call
    // below puts the arguments into the order LerpValue expects.
    return LerpValue<Vector3>(startValue, endValue, duration, std::move(valueChangedCallback),
                              std::move(finishedCallback), VLEase::GetEase(type), clamp, unscaledTime, "LerpVector");
}
engine::Task CoroutineUtils::LerpVector(Vector3 startValue, Vector3 endValue, float duration,
                                        VectorCallback valueChangedCallback, Curve curve,
                                        FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return LerpValue<Vector3>(startValue, endValue, duration, std::move(valueChangedCallback),
                              std::move(finishedCallback), VLEase::GetEase(std::move(curve)), clamp, unscaledTime,
                              "LerpVector");
}
engine::Task CoroutineUtils::LerpColour(Color startColour, Color endColour, float duration,
                                        ColorCallback valueChangedCallback, Type type,
                                        FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // All four channels are interpolated, so a different alpha at each end fades the colour as it
    // changes.
    return LerpValue<Color>(startColour, endColour, duration, std::move(valueChangedCallback),
                            std::move(finishedCallback), VLEase::GetEase(type), clamp, unscaledTime, "LerpColour");
}
engine::Task CoroutineUtils::LerpColour(Color startColour, Color endColour, float duration,
                                        ColorCallback valueChangedCallback, Curve curve,
                                        FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return LerpValue<Color>(startColour, endColour, duration, std::move(valueChangedCallback),
                            std::move(finishedCallback), VLEase::GetEase(std::move(curve)), clamp, unscaledTime,
                            "LerpColour");
}

// ----- colours of targets -----

engine::Task CoroutineUtils::LerpGraphicColour(engine::UI::Graphic* graphic, Color startColour, Color endColour,
                                               float duration, Type type, ColorCallback onValueChanged,
                                               FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // The start colour is the caller's and is not read from the graphic, so a graphic showing
    // another colour jumps at the first step.
    return GraphicColour(graphic, startColour, endColour, duration, VLEase::GetEase(type), std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpGraphicColour(engine::UI::Graphic* graphic, Color startColour, Color endColour,
                                               float duration, Curve curve, ColorCallback onValueChanged,
                                               FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return GraphicColour(graphic, startColour, endColour, duration, VLEase::GetEase(std::move(curve)),
                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpSpriteColour(engine::SpriteRenderer* sprite, Color startColour, Color endColour,
                                              float duration, Type type, ColorCallback onValueChanged,
                                              FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // As with graphics, the start colour comes from the caller and the sprite's present colour is
    // ignored.
    return SpriteColour(sprite, startColour, endColour, duration, VLEase::GetEase(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpSpriteColour(engine::SpriteRenderer* sprite, Color startColour, Color endColour,
                                              float duration, Curve curve, ColorCallback onValueChanged,
                                              FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return SpriteColour(sprite, startColour, endColour, duration, VLEase::GetEase(std::move(curve)),
                        std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpMaterialColour(MaterialRef material, Color startColour, Color endColour,
                                                float duration, Type type, ColorCallback onValueChanged,
                                                FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // The task keeps only a weak reference. The strong one held by this parameter is released
    // after the call, so the material must have another owner for as long as the tween should run.
    return MaterialColour(material, startColour, endColour, duration, VLEase::GetEase(type),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime,
                          "LerpMaterialColour");
}
engine::Task CoroutineUtils::LerpMaterialColour(MaterialRef material, Color startColour, Color endColour,
                                                float duration, Curve curve, ColorCallback onValueChanged,
                                                FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return MaterialColour(material, startColour, endColour, duration, VLEase::GetEase(std::move(curve)),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime,
                          "LerpMaterialColour");
}
engine::Task CoroutineUtils::LerpRendererColour(engine::Renderer* renderer, Color startColour, Color endColour,
                                                float duration, Type type, ColorCallback onValueChanged,
                                                FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // The renderer is used only during this call, to find its material. Errors therefore concern
    // that material, even though they carry the name LerpRendererColour.
    return RendererColour(renderer, startColour, endColour, duration, VLEase::GetEase(type),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpRendererColour(engine::Renderer* renderer, Color startColour, Color endColour,
                                                float duration, Curve curve, ColorCallback onValueChanged,
                                                FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return RendererColour(renderer, startColour, endColour, duration, VLEase::GetEase(std::move(curve)),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

// ----- alpha -----

engine::Task CoroutineUtils::LerpAlpha(Color color, float startAlpha, float endAlpha, float duration,
                                       ColorCallback valueChangedCallback, Type type,
                                       FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // This form has no target: the caller gets the complete colour with its changing alpha and
    // applies it. The forms that take a target report only the alpha, as a float.
    return AlphaOfColour(color, startAlpha, endAlpha, duration, std::move(valueChangedCallback),
                         VLEase::GetEase(type), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(Color color, float startAlpha, float endAlpha, float duration,
                                       ColorCallback valueChangedCallback, Curve curve,
                                       FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return AlphaOfColour(color, startAlpha, endAlpha, duration, std::move(valueChangedCallback),
                         VLEase::GetEase(std::move(curve)), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(engine::UI::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                       Type type, FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                       bool clamp, bool unscaledTime) {
    // The given start alpha replaces the graphic's present alpha at the first step; only its red,
    // green and blue are carried over.
    return GraphicAlpha(graphic, startAlpha, endAlpha, duration, VLEase::GetEase(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(engine::UI::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                       Curve curve, FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                       bool clamp, bool unscaledTime) {
    return GraphicAlpha(graphic, startAlpha, endAlpha, duration, VLEase::GetEase(std::move(curve)),
                        std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(MaterialRef material, float startAlpha, float endAlpha, float duration,
                                       Type type, FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                       bool clamp, bool unscaledTime) {
    // As with LerpMaterialColour, the caller must keep the material alive, since the task does not
    // own it.
    return MaterialAlpha(material, startAlpha, endAlpha, duration, VLEase::GetEase(type), std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(MaterialRef material, float startAlpha, float endAlpha, float duration,
                                       Curve curve, FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                       bool clamp, bool unscaledTime) {
    return MaterialAlpha(material, startAlpha, endAlpha, duration, VLEase::GetEase(std::move(curve)),
                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                       Type type, FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                       bool clamp, bool unscaledTime) {
    // Fades whichever material the renderer holds at each step, unlike LerpRendererColour, which
    // stays with the material found at the start.
    return RendererAlpha(renderer, startAlpha, endAlpha, duration, VLEase::GetEase(type), std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                       Curve curve, FloatCallback onValueChanged, FinishedCallback finishedCallback,
                                       bool clamp, bool unscaledTime) {
    return RendererAlpha(renderer, startAlpha, endAlpha, duration, VLEase::GetEase(std::move(curve)),
                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(engine::UI::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                       float duration, Type type, FloatCallback onValueChanged,
                                       FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    // Changes only the group's own alpha, so unlike the other target fades it does not overwrite
    // any colour set elsewhere.
    return CanvasGroupAlpha(canvasGroup, startAlpha, endAlpha, duration, VLEase::GetEase(type),
                            std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
engine::Task CoroutineUtils::LerpAlpha(engine::UI::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                       float duration, Curve curve, FloatCallback onValueChanged,
                                       FinishedCallback finishedCallback, bool clamp, bool unscaledTime) {
    return CanvasGroupAlpha(canvasGroup, startAlpha, endAlpha, duration, VLEase::GetEase(std::move(curve)),
                            std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

}  // namespace VLGameCore

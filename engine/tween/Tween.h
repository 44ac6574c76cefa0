#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

namespace engine {
class AnimationCurve;
class GameObject;
}  // namespace engine

namespace engine::tween {

class Tween;
namespace detail {
struct TweenCore;
std::shared_ptr<TweenCore> CoreOf(const Tween& tween);
}  // namespace detail

enum class LoopType : int32_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop runs backwards
    Incremental,  // each loop continues from where the last one ended
};

using TweenCallback = std::function<void()>;

// A running animation, held by value: a small handle to the tween's state,
// which lives in the engine until the tween completes (and auto-kills) or is
// killed. A default handle, or one whose tween is gone, is inert: its setters
// and controls do nothing and its queries answer false / 0.
//
// Timing: tweens advance in the frame's Animate phase (after Update and the
// animators) by the frame's scaled delta time, or by the unscaled one after
// SetUpdate(true). A tween made before or during that phase advances in the
// same frame; one made later (LateUpdate, callbacks of the render) from the
// next frame. Start values are taken when the tween starts (after its delay).
//
// Targets: a tween made on an object (a transform, a graphic, a material)
// dies with it: once the target is gone the tween is dropped without running
// any further callback. SetLink ties a tween (a DOTween::To, a callback) to an
// object's life the same way. A sequence dies when any tween inside it does.
//
// Settings (ease, delay, loops, update mode, relative) must be made before the
// tween first advances; callbacks may be set at any time. A tween inside a
// sequence is controlled by the sequence: its own controls do nothing.
class Tween {
public:
    Tween() = default;

    // Alive: not yet killed (or completed with auto-kill).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // Seconds of one loop (includeLoops: of every loop; -1 loops: infinity). Delay excluded.
    float Duration(bool includeLoops = true) const;
    // Seconds played past the delay.
    float Elapsed(bool includeLoops = true) const;
    int32_t CompletedLoops() const;
    float delay() const;

    // --- Settings (chainable) ---
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.0f);
    // The curve's value at the time fraction (the curve is copied).
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetEase(std::function<float(float)> ease);
    Tween& SetDelay(float seconds);
    // -1: for ever. 0 and 1: once.
    Tween& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    // true: by unscaled (real) time, running on while the time scale is 0.
    Tween& SetUpdate(bool isIndependentUpdate);
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Completed tweens are killed (the default); false keeps them for Restart.
    Tween& SetAutoKill(bool autoKill);
    // Ties the tween's life to an object: it dies (silently) with it.
    Tween& SetLink(GameObject* link);
    // An extra key that DOTween::Kill and Complete match (besides the target).
    Tween& SetTarget(const void* key);
    Tween& SetId(std::string id);

    // --- Callbacks (chainable) ---
    Tween& OnStart(TweenCallback callback);       // when it first starts, after its delay
    Tween& OnUpdate(TweenCallback callback);      // each time it advanced
    Tween& OnStepComplete(TweenCallback callback);  // at the end of each loop
    Tween& OnComplete(TweenCallback callback);    // at the end of the last loop (also on Complete)
    Tween& OnKill(TweenCallback callback);        // when killed or auto-killed (not when its target died)

    // --- Controls ---
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (delay included) and playing.
    void Restart(bool includeDelay = true);
    // Jumps to the end and runs the completion callbacks, then auto-kills.
    // With infinite loops: to the end of the current loop, then completes.
    void Complete();
    // Stops it; with complete, jumps to the end first (callbacks as Complete).
    void Kill(bool complete = false);
    // Jumps to the time past the delay (loops included); no callbacks but OnUpdate.
    void Goto(float seconds, bool andPlay = false);

    const std::string& id() const;

    // For a task: `co_await tween.WaitForCompletion();` resumes once the tween
    // has completed or is gone (killed, or its target died).
    WaitWhile WaitForCompletion() const;

    bool operator==(const Tween& other) const { return m_core == other.m_core; }

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> m_core;

    friend class Sequence;
    friend class DOTween;
    friend struct detail::TweenCore;
    friend Tween MakeTween(std::shared_ptr<detail::TweenCore> core);
    friend std::shared_ptr<detail::TweenCore> detail::CoreOf(const Tween& tween);
};

// Tweens and callbacks on one time line. Nested tweens are taken out of the
// engine's list and played by the sequence (their delays count as their
// start offset; their loops must be finite). Appending to a sequence that has
// started does nothing.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the time line.
    Sequence& Append(Tween tween);
    // At the start of the last appended (or joined) tween.
    Sequence& Join(Tween tween);
    // At the start of the time line, moving everything else later.
    Sequence& Prepend(Tween tween);
    // At the given time.
    Sequence& Insert(float atPosition, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atPosition, TweenCallback callback);

private:
    friend class DOTween;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace engine::tween

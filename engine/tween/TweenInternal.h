#pragma once

// The tween engine's state. Not for use outside engine/tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace engine::tween::detail {

struct TweenCore;
using CorePtr = std::shared_ptr<TweenCore>;

struct SequenceItem {
    float start = 0.0f;
    CorePtr tween;            // or
    TweenCallback callback;   // a callback at `start`
};

struct TweenCore {
    bool isSequence = false;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int32_t loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    std::function<float(float)> customEase;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    std::string id;

    // What the tween lives on, and the keys Kill/Complete match.
    std::shared_ptr<engine::detail::ObjectAnchor> targetAnchor;  // an engine object; dead when cleared
    std::weak_ptr<void> targetWeak;              // a shared thing (a material)
    bool hasWeak = false;
    std::vector<std::shared_ptr<engine::detail::ObjectAnchor>> links;
    const void* targetKey = nullptr;
    const void* ownerKey = nullptr;  // the target's GameObject
    const void* extraKey = nullptr;

    // Callbacks.
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Value tweens: startup takes the start values, apply writes progress
    // (eased, 0..1) plus whole loops done (incremental loops).
    std::function<void()> startup;
    std::function<void(float, int32_t)> apply;

    // Sequences.
    std::vector<SequenceItem> items;
    float lastStart = 0.0f;
    float seqPos = -1.0f;  // last rendered time line position; -1 before the first

    // State.
    bool active = true;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool inSequence = false;
    bool delayDone = false;
    float delayElapsed = 0.0f;
    float elapsed = 0.0f;  // past the delay, loops included
    int32_t completedLoops = 0;
    uint64_t createdInUpdate = 0;  // the update serial it was made in (skipped by that update)

    bool Alive() const;
    bool Matches(const void* key) const;
    float FullDuration() const;
};

// The registry.
void Add(const CorePtr& core);
// Plays forward to `target` seconds past the delay; callbacks when asked.
void GotoElapsed(TweenCore& core, float target, bool callbacks);
void Startup(TweenCore& core);
void KillCore(const CorePtr& core, bool complete);
void CompleteCore(const CorePtr& core, bool withCallbacks);

}  // namespace engine::tween::detail

namespace engine::tween {
// Wraps a core in a handle (for the shortcut files).
Tween MakeTween(std::shared_ptr<detail::TweenCore> core);
}  // namespace engine::tween

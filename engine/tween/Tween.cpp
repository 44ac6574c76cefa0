/*
 * Runs time-based value animations: shared tween cores sit in one process-wide registry, and each
 * DOTween::Update advances the playing ones. Time flows from Update into GotoElapsed, which walks
 * whole loops, then into RenderLoop, which eases the fraction and either applies a value or
 * positions a sequence's children. Tween and Sequence objects are thin handles that edit or drive
 * a core, and a core has to be started (start value read) before it is rendered. User callbacks
 * may kill tweens or create new ones at nearly any step, so the code rechecks the active flag
 * after running them and iterates over copies of the registry where callbacks can run.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/math/AnimationCurve.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenInternal.h"

namespace engine::tween {

namespace detail {

namespace {

struct Registry {
    std::vector<CorePtr> tweens;
    // Update increments this before advancing anything, so the first pass has serial 1 and a core
    // stamped 0 counts as made outside a pass.
    uint64_t updateSerial = 0;
    bool updating = false;
};

Registry& R() {
    static Registry r;
    return r;
}

// Exceptions stop here and are logged, so a throwing callback cannot abort the update pass and
// keep the remaining tweens from advancing.
void Run(const TweenCallback& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (...) {
        Log::Error(std::string("A tween's ") + what + " callback failed: " +
                   engine::detail::DescribeException(std::current_exception()));
    }
}

// A custom ease that throws or returns a non-finite number falls back to the plain fraction t,
// which keeps NaN and infinity from reaching the setters.
float EaseOf(const TweenCore& c, float t) {
    if (c.customEase) {
        try {
            float v = c.customEase(t);
            return std::isfinite(v) ? v : t;
        } catch (...) {
            return t;
        }
    }
    Ease e = c.ease;
    // An unset ease is linear for a sequence because its eased value becomes a position on the
    // time line; any other ease would warp the timing of all its children.
    if (e == Ease::Unset) e = c.isSequence ? Ease::Linear : kDefaultEase;
    return Evaluate(e, t, c.overshoot, c.period);
}

void RenderSequence(TweenCore& seq, float pos, bool callbacks);

// Renders one loop at fraction `frac` of it (0..1).
void RenderLoop(TweenCore& c, int32_t loop, float frac, bool callbacks) {
    // Loops count from 0, so a Yoyo runs loops 1, 3 and so on in reverse. At a quarter of loop 1
    // the fraction becomes 0.75, and easing is applied after the flip, so the way back retraces
    // the same curve.
    bool backwards = c.loopType == LoopType::Yoyo && (loop % 2) == 1;
    float p = backwards ? 1.0f - frac : frac;
    float eased = EaseOf(c, p);
    if (c.isSequence) {
        RenderSequence(c, eased * c.duration, callbacks && !backwards);
        return;
    }
    if (c.apply) {
        try {
            // Incremental passes the loop index on so the setter can add that many whole changes;
            // the other loop types pass 0 and stay within one change.
            c.apply(eased, c.loopType == LoopType::Incremental ? loop : 0);
        } catch (...) {
            Log::Error("A tween failed to set its value: " +
                       engine::detail::DescribeException(std::current_exception()));
        }
    }
}

void Rewind(TweenCore& c);

// A sequence's tweens back to their starts, the last first (loops that restart).
void RewindChildren(TweenCore& c) {
    // Going last to first matters when several children drive the same value: the earliest child
    // writes last, leaving the value it had before the sequence played.
    for (auto it = c.items.rbegin(); it != c.items.rend(); ++it) {
        // A child that has not started has read no start value yet, so there is nothing valid to
        // write back.
        if (!it->tween || !it->tween->started) continue;
        Rewind(*it->tween);
    }
    // Item starts are never below 0, so -1 lies before all of them and a callback placed at 0
    // fires again on the next pass.
    c.seqPos = -1.0f;
}

// Back to the state before anything played.
void Rewind(TweenCore& c) {
    // The started flag is left set: replaying after a rewind uses the start value read the first
    // time and does not run onStart again.
    if (c.isSequence) {
        RewindChildren(c);
    } else if (c.started) {
        RenderLoop(c, 0, 0.0f, false);
    }
    c.elapsed = 0.0f;
    c.completedLoops = 0;
    c.complete = false;
}

void RenderSequence(TweenCore& seq, float pos, bool callbacks) {
    float prev = seq.seqPos;
    // Moving forwards goes through GotoElapsed for each child, so its loops and callbacks are
    // played. Moving backwards, in a Yoyo loop or under an ease that dips, only writes values.
    if (pos >= prev) {
        for (SequenceItem& item : seq.items) {
            if (!seq.active) return;
            if (item.tween) {
                TweenCore& child = *item.tween;
                if (pos < item.start) continue;
                float local = std::clamp(pos - item.start, 0.0f, child.FullDuration());
                // The start value is read when the time line first reaches the child, not when it
                // was added, so it picks up whatever earlier children left behind.
                if (!child.started) Startup(child), child.started = true, Run(child.onStart, "start");
                if (local < child.elapsed) {
                    Rewind(child);
                }
                // A child already at this time is skipped. The second condition lets through a
                // child reached exactly at its start, and a zero-length child, whose local time
                // stays 0; its complete flag then stops it from playing again each frame.
                if (local > child.elapsed || (local == 0.0f && child.elapsed == 0.0f && !child.complete))
                    GotoElapsed(child, local, callbacks);
            } else if (item.callback && callbacks && item.start > prev && item.start <= pos) {
                Run(item.callback, "sequence");
            }
        }
    } else {
        // In reverse order, a child that lies after the position is put back to its start before
        // earlier children write, so the earlier ones have the last word on a shared value.
        for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it) {
            if (!it->tween || !it->tween->started) continue;
            TweenCore& child = *it->tween;
            float local = std::clamp(pos - it->start, 0.0f, child.FullDuration());
            int32_t loops = child.loops < 0 ? 1 : std::max(1, child.loops);
            float d = child.duration;
            // The cap keeps the very end inside the last loop: with duration 1, two loops and
            // local time 2, the division gives 2, the cap gives loop 1, and the fraction comes out
            // as 1.
            int32_t loop = d > 0.0f ? std::min(loops - 1, static_cast<int32_t>(local / d)) : 0;
            float frac = d > 0.0f ? std::clamp((local - loop * d) / d, 0.0f, 1.0f) : 0.0f;
            RenderLoop(child, loop, frac, false);
            // GotoElapsed is bypassed here because it only moves forwards, so the child's progress
            // has to be stored by hand; clearing complete lets a later forward pass play it again.
            child.elapsed = local;
            child.completedLoops = loop;
            child.complete = false;
        }
    }
    seq.seqPos = pos;
}

}  // namespace

bool TweenCore::Alive() const {
    if (targetAnchor && !targetAnchor->object) return false;
    // A weak_ptr that was never set also reports expired, so the flag is needed to tell "no weak
    // target" from "target gone".
    if (hasWeak && targetWeak.expired()) return false;
    for (const auto& link : links)
        if (!link || !link->object) return false;
    for (const SequenceItem& item : items)
        if (item.tween && !item.tween->Alive()) return false;
    return true;
}

// A nested tween's key selects the whole sequence, since children are no longer in the registry to
// be found by themselves.
bool TweenCore::Matches(const void* key) const {
    if (!key) return false;
    if (key == targetKey || key == ownerKey || key == extraKey) return true;
    for (const SequenceItem& item : items)
        if (item.tween && item.tween->Matches(key)) return true;
    return false;
}

// Two seconds with three loops give 6, and a loop count of 0 counts as one. Endless tweens give
// infinity, so callers that need a finite end must change the loop count first.
float TweenCore::FullDuration() const {
    if (loops < 0) return Mathf::Infinity;
    return duration * static_cast<float>(std::max(1, loops));
}

// Sequences have nothing to read; their children are started one by one in RenderSequence. The
// caller sets the started flag.
void Startup(TweenCore& c) {
    if (c.isSequence) return;
    if (c.startup) {
        try {
            c.startup();
        } catch (...) {
            Log::Error("A tween failed to read its start value: " +
                       engine::detail::DescribeException(std::current_exception()));
        }
    }
}

// Advances to a total time past the delay, one loop at a time, so no loop end is skipped on a long
// frame. With duration 1, three loops and a target of 2.25, it renders the ends of loops 0 and 1,
// then loop 2 at 0.25. It cannot go back: callers must Rewind first. A target exactly on an inner
// loop end closes that loop and shows the next at fraction 0.
void GotoElapsed(TweenCore& c, float target, bool callbacks) {
    int32_t loops = c.loops == 0 ? 1 : c.loops;
    bool finished = false;
    for (;;) {
        if (!c.active) return;
        if (loops > 0 && c.completedLoops >= loops) {
            finished = true;
            break;
        }
        float loopStart = static_cast<float>(c.completedLoops) * c.duration;
        float loopEnd = loopStart + c.duration;
        // The duration check also prevents dividing by zero; a zero-length loop falls through and
        // is rendered at its end.
        if (target < loopEnd && c.duration > 0.0f) {
            RenderLoop(c, c.completedLoops, (target - loopStart) / c.duration, callbacks);
            c.elapsed = target;
            break;
        }
        RenderLoop(c, c.completedLoops, 1.0f, callbacks);
        if (!c.active) return;
        c.elapsed = loopEnd;
        // Counted before the callback runs, so a step-complete handler that asks for
        // CompletedLoops sees the loop that just ended.
        ++c.completedLoops;
        if (callbacks) Run(c.onStepComplete, "step-complete");
        if (loops > 0 && c.completedLoops >= loops) {
            finished = true;
            break;
        }
        // An endless loop of no length plays one loop per call.
        if (c.duration <= 0.0f) break;
        // The children must go back to their starts or the next loop would find them finished. A
        // Yoyo keeps them at the end, because its next loop plays back from there.
        if (c.isSequence && c.loopType != LoopType::Yoyo) RewindChildren(c);
    }
    if (!c.active) return;
    if (callbacks) Run(c.onUpdate, "update");
    if (finished && !c.complete) {
        // Set before the callback, so a handler that calls Complete on the same tween returns
        // early instead of recursing.
        c.complete = true;
        if (callbacks) Run(c.onComplete, "complete");
    }
}

void Add(const CorePtr& core) {
    // The stamp makes Update pass over a tween created by a callback during the same pass.
    core->createdInUpdate = R().updating ? R().updateSerial : 0;
    R().tweens.push_back(core);
}

// Children of a sequence are refused; only the sequence may end them. The core stays in the
// registry, marked inactive, until the end of the next Update, so killing during iteration is
// possible.
void KillCore(const CorePtr& core, bool complete) {
    if (!core || !core->active || core->inSequence) return;
    if (complete) CompleteCore(core, true);
    // CompleteCore may already have auto-killed the tween, or a callback may have; without this
    // second check onKill would run twice.
    if (!core->active) return;
    core->active = false;
    core->playing = false;
    for (SequenceItem& item : core->items)
        if (item.tween) item.tween->active = false;
    Run(core->onKill, "kill");
}

void CompleteCore(const CorePtr& core, bool withCallbacks) {
    if (!core || !core->active || core->inSequence) return;
    // A tween whose target is gone is dropped without rendering or callbacks, the same as in
    // Update.
    if (!core->Alive()) {
        core->active = false;
        return;
    }
    if (core->complete) return;
    // Callbacks below may release the handle this reference belongs to, so a local copy keeps the
    // core alive to the end.
    CorePtr keep = core;
    if (!core->started) {
        core->delayDone = true;
        core->started = true;
        Startup(*core);
        if (withCallbacks) Run(core->onStart, "start");
    }
    // Makes an endless tween finite at the end of its current loop: with 4 loops completed the
    // count becomes 5, and FullDuration then gives a reachable target.
    if (core->loops < 0) core->loops = core->completedLoops + 1;
    GotoElapsed(*core, core->FullDuration(), withCallbacks);
    if (core->active && core->complete && core->autoKill) KillCore(core, false);
}

}  // namespace detail

using detail::CorePtr;
using detail::R;

Tween MakeTween(std::shared_ptr<detail::TweenCore> core) { return Tween(std::move(core)); }
std::shared_ptr<detail::TweenCore> detail::CoreOf(const Tween& tween) { return tween.m_core; }

// --- Tween ---

namespace {
// Settings and callbacks may still be changed on a tween inside a sequence; playback controls use
// Controllable, which also rules those out.
bool Editable(const std::shared_ptr<detail::TweenCore>& c) { return c && c->active; }
bool Controllable(const std::shared_ptr<detail::TweenCore>& c) { return c && c->active && !c->inSequence; }
}  // namespace

bool Tween::IsActive() const { return m_core && m_core->active; }
bool Tween::IsPlaying() const { return IsActive() && m_core->playing && !m_core->complete; }
bool Tween::IsComplete() const { return m_core && m_core->complete; }
float Tween::Duration(bool includeLoops) const {
    if (!m_core) return 0.0f;
    return includeLoops ? m_core->FullDuration() : m_core->duration;
}
float Tween::Elapsed(bool includeLoops) const {
    if (!m_core) return 0.0f;
    if (includeLoops) return m_core->elapsed;
    // With duration 1, elapsed 2.5 and two completed loops this gives 0.5.
    return m_core->elapsed - static_cast<float>(m_core->completedLoops) * m_core->duration;
}
int32_t Tween::CompletedLoops() const { return m_core ? m_core->completedLoops : 0; }
float Tween::delay() const { return m_core ? m_core->delay : 0.0f; }
WaitWhile Tween::WaitForCompletion() const {
    std::shared_ptr<detail::TweenCore> core = m_core;
    // The predicate holds the core itself, so waiting still works after the handle has been
    // destroyed.
    return WaitWhile([core] { return core && core->active && !core->complete && core->Alive(); });
}

const std::string& Tween::id() const {
    static const std::string none;
    return m_core ? m_core->id : none;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (Editable(m_core)) {
        m_core->ease = ease;
        m_core->overshoot = overshoot;
        m_core->period = period;
        // EaseOf prefers the custom function whenever one is set, so a named ease takes effect
        // only once it is cleared.
        m_core->customEase = nullptr;
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (Editable(m_core)) {
        auto copy = std::make_shared<AnimationCurve>(curve);
        m_core->ease = Ease::Custom;
        m_core->customEase = [copy](float t) { return copy->Evaluate(t); };
    }
    return *this;
}
Tween& Tween::SetEase(std::function<float(float)> ease) {
    if (Editable(m_core)) {
        m_core->ease = Ease::Custom;
        m_core->customEase = std::move(ease);
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (Editable(m_core) && !m_core->started) m_core->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}
Tween& Tween::SetLoops(int32_t loops, LoopType type) {
    if (Editable(m_core) && !m_core->started) {
        m_core->loops = loops < 0 ? -1 : std::max(1, loops);
        m_core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    if (Editable(m_core)) m_core->unscaled = isIndependentUpdate;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (Editable(m_core) && !m_core->started) m_core->relative = relative;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (Editable(m_core)) m_core->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetLink(GameObject* link) {
    // Links add up: each call appends one, and the tween dies as soon as any linked object does.
    if (Editable(m_core) && link) m_core->links.push_back(engine::detail::AnchorOf(link));
    return *this;
}
Tween& Tween::SetTarget(const void* key) {
    if (Editable(m_core)) m_core->extraKey = key;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (Editable(m_core)) m_core->id = std::move(id);
    return *this;
}
Tween& Tween::OnStart(TweenCallback callback) {
    if (Editable(m_core)) m_core->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (Editable(m_core)) m_core->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (Editable(m_core)) m_core->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    if (Editable(m_core)) m_core->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (Editable(m_core)) m_core->onKill = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (Controllable(m_core)) m_core->playing = true;
}
void Tween::Pause() {
    if (Controllable(m_core)) m_core->playing = false;
}
void Tween::TogglePause() {
    if (Controllable(m_core)) m_core->playing = !m_core->playing;
}
void Tween::Restart(bool includeDelay) {
    if (!Controllable(m_core) || !m_core->Alive()) return;
    if (m_core->started) detail::Rewind(*m_core);
    m_core->delayElapsed = 0.0f;
    // Zeroing the elapsed delay is not enough; Update only waits while this flag is false.
    m_core->delayDone = !includeDelay || m_core->delay <= 0.0f;
    m_core->playing = true;
}
void Tween::Complete() { detail::CompleteCore(m_core, true); }
void Tween::Kill(bool complete) { detail::KillCore(m_core, complete); }
void Tween::Goto(float seconds, bool andPlay) {
    if (!Controllable(m_core) || !m_core->Alive()) return;
    CorePtr keep = m_core;
    if (!m_core->started) {
        m_core->started = true;
        m_core->delayDone = true;
        detail::Startup(*m_core);
    }
    float target = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, m_core->FullDuration());
    // Seeking from 2.5 to 1 rewinds to 0 and then plays forward to 1, because GotoElapsed moves
    // forwards only.
    if (target < m_core->elapsed) detail::Rewind(*m_core);
    detail::GotoElapsed(*m_core, target, false);
    // GotoElapsed ran with callbacks off, so onUpdate is run here, once however many loops were
    // crossed.
    if (m_core->active && m_core->onUpdate) detail::Run(m_core->onUpdate, "update");
    m_core->playing = andPlay;
}

// --- Sequence ---

namespace {
// The time line can be edited only until the sequence starts, since playback relies on item
// positions and duration staying fixed.
bool Open(const std::shared_ptr<detail::TweenCore>& seq) { return seq && seq->active && !seq->started; }

// Takes a tween out of the engine's list and into the sequence at `at`.
bool Adopt(const std::shared_ptr<detail::TweenCore>& seq, const Tween& tween, const CorePtr& core, float at) {
    (void)tween;
    if (!Open(seq) || !core || !core->active || core->inSequence || core.get() == seq.get() || core->started) {
        if (core && core->inSequence) Log::Warning("Sequence: the tween is in a sequence already");
        return false;
    }
    // An endless child would make the sequence's duration infinite and leave no usable position
    // for anything appended later.
    if (core->loops < 0) {
        Log::Warning("Sequence: a tween with endless loops plays once");
        core->loops = 1;
    }
    core->inSequence = true;
    core->autoKill = false;
    // The child's delay is folded into its start: appended at 3 with a delay of 0.5, it starts at
    // 3.5. The delay is then cleared so it is not counted twice.
    float start = at + core->delay;
    core->delay = 0.0f;
    core->delayDone = true;
    // Once out of the registry, the child is advanced by its sequence alone; left in, later
    // updates would move it a second time.
    std::erase(R().tweens, core);
    seq->items.push_back({start, core, nullptr});
    // Stability keeps items with equal starts in the order they were added, which is the order
    // RenderSequence plays them in.
    std::stable_sort(seq->items.begin(), seq->items.end(),
                     [](const detail::SequenceItem& a, const detail::SequenceItem& b) { return a.start < b.start; });
    seq->duration = std::max(seq->duration, start + core->FullDuration());
    return true;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    // Read before Adopt extends the duration. Appending 2 seconds, then 1 second, then joining a
    // tween gives starts of 0, 2 and 2; the recorded start leaves out the appended tween's own
    // delay.
    float at = m_core ? m_core->duration : 0.0f;
    if (Adopt(m_core, tween, tween.m_core, at)) m_core->lastStart = at;
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    float at = m_core ? m_core->lastStart : 0.0f;
    Adopt(m_core, tween, tween.m_core, at);
    return *this;
}
Sequence& Sequence::Prepend(Tween tween) {
    if (!Open(m_core) || !tween.m_core) return *this;
    // Has to be computed before Adopt, which zeroes the delay. A 2 second tween with a delay of 1
    // moves everything else by 3 and itself starts at 1.
    float shift = tween.m_core->FullDuration() + tween.m_core->delay;
    PrependInterval(shift);
    Adopt(m_core, tween, tween.m_core, 0.0f);
    m_core->lastStart = 0.0f;
    return *this;
}
Sequence& Sequence::Insert(float atPosition, Tween tween) {
    Adopt(m_core, tween, tween.m_core, std::max(0.0f, atPosition));
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (Open(m_core) && seconds > 0.0f) m_core->duration += seconds;
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (!Open(m_core) || !(seconds > 0.0f)) return *this;
    for (auto& item : m_core->items) item.start += seconds;
    m_core->duration += seconds;
    // Moves along with the items, so a later Join still lines up with the tween appended last.
    m_core->lastStart += seconds;
    return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) { return InsertCallback(m_core ? m_core->duration : 0.0f, std::move(callback)); }
Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    if (!Open(m_core) || !callback) return *this;
    float at = std::max(0.0f, atPosition);
    m_core->items.push_back({at, nullptr, std::move(callback)});
    std::stable_sort(m_core->items.begin(), m_core->items.end(),
                     [](const detail::SequenceItem& a, const detail::SequenceItem& b) { return a.start < b.start; });
    m_core->duration = std::max(m_core->duration, at);
    return *this;
}

// --- DOTween ---

tween::Sequence DOTween::Sequence() {
    auto core = std::make_shared<detail::TweenCore>();
    core->isSequence = true;
    detail::Add(core);
    return tween::Sequence(core);
}

namespace {
// Builds a tween from a getter and a setter. With start 2 and end 10 the change is 8, so halfway
// sets 6; as a relative tween the change is 10 and halfway sets 12 minus 5, that is 7. Incremental
// loop 1 at half, not relative, uses 1.5 changes and sets 14.
template <class T, class L>
Tween ToValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration, L lerp) {
    if (!getter || !setter) {
        Log::Error("DOTween.To: a getter and a setter are needed");
        return {};
    }
    auto core = std::make_shared<detail::TweenCore>();
    core->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    struct Values {
        T start{};
        T end{};
        T change{};
    };
    // Shared between the two closures below: startup fills it in and apply reads it.
    auto v = std::make_shared<Values>();
    v->end = endValue;
    // A raw pointer on purpose: the core owns the closure, so capturing a shared_ptr to it would
    // form a cycle that is never freed.
    detail::TweenCore* raw = core.get();
    core->startup = [v, getter, raw, lerp]() {
        v->start = getter();
        // The relative flag is read at start rather than at creation, so SetRelative chained onto
        // the returned handle still counts.
        v->change = raw->relative ? v->end : lerp(v->start, v->end, -1.0f);
    };
    core->apply = [v, setter, lerp](float t, int32_t loops) { setter(lerp(v->start, v->change, t + static_cast<float>(loops))); };
    detail::Add(core);
    return MakeTween(core);
}
}  // namespace

// The lerp forms below take (start, change, t) -> start + change * t; with
// t = -1 and (start, end) they answer end - start, the change.
Tween DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return ToValue<float>(std::move(getter), std::move(setter), endValue, duration,
                          [](float a, float b, float t) { return t == -1.0f ? b - a : a + b * t; });
}
Tween DOTween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration) {
    return ToValue<Vector2>(std::move(getter), std::move(setter), endValue, duration,
                            [](Vector2 a, Vector2 b, float t) { return t == -1.0f ? b - a : a + b * t; });
}
Tween DOTween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration) {
    return ToValue<Vector3>(std::move(getter), std::move(setter), endValue, duration,
                            [](Vector3 a, Vector3 b, float t) { return t == -1.0f ? b - a : a + b * t; });
}
Tween DOTween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return ToValue<Color>(std::move(getter), std::move(setter), endValue, duration, [](Color a, Color b, float t) {
        if (t == -1.0f) return Color{b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
        return Color{a.r + b.r * t, a.g + b.g * t, a.b + b.b * t, a.a + b.a * t};
    });
}

Tween DOTween::Delay(float seconds, TweenCallback callback) {
    auto core = std::make_shared<detail::TweenCore>();
    core->duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    core->ease = Ease::Linear;
    // The callback occupies the ordinary onComplete slot, so calling OnComplete on the returned
    // handle replaces it.
    core->onComplete = std::move(callback);
    detail::Add(core);
    return MakeTween(core);
}

namespace {
template <class F>
int32_t ForMatching(const void* target, F&& f) {
    if (!target) return 0;
    // Works on a copy because the action may run callbacks that add tweens, which could reallocate
    // the registry's vector; the active check below skips those killed along the way.
    std::vector<CorePtr> list = R().tweens;
    int32_t n = 0;
    for (const CorePtr& c : list) {
        if (!c->active || !c->Matches(target)) continue;
        f(c);
        ++n;
    }
    return n;
}
}  // namespace

int32_t DOTween::Kill(const void* target, bool complete) {
    return ForMatching(target, [complete](const CorePtr& c) { detail::KillCore(c, complete); });
}
int32_t DOTween::Complete(const void* target, bool withCallbacks) {
    return ForMatching(target, [withCallbacks](const CorePtr& c) { detail::CompleteCore(c, withCallbacks); });
}
int32_t DOTween::Pause(const void* target) {
    return ForMatching(target, [](const CorePtr& c) { c->playing = false; });
}
int32_t DOTween::Play(const void* target) {
    return ForMatching(target, [](const CorePtr& c) { c->playing = true; });
}
int32_t DOTween::KillById(const std::string& id, bool complete) {
    std::vector<CorePtr> list = R().tweens;
    int32_t n = 0;
    for (const CorePtr& c : list)
        if (c->active && c->id == id) detail::KillCore(c, complete), ++n;
    return n;
}
int32_t DOTween::KillAll(bool complete) {
    // Tweens that kill callbacks create are not in this copy, so they survive the call.
    std::vector<CorePtr> list = R().tweens;
    int32_t n = 0;
    for (const CorePtr& c : list)
        if (c->active) detail::KillCore(c, complete), ++n;
    return n;
}
bool DOTween::IsTweening(const void* target) {
    for (const CorePtr& c : R().tweens)
        if (c->active && c->playing && !c->complete && c->Alive() && c->Matches(target)) return true;
    return false;
}
int32_t DOTween::TotalActiveTweens() {
    int32_t n = 0;
    for (const CorePtr& c : R().tweens)
        if (c->active && c->Alive()) ++n;
    return n;
}
int32_t DOTween::TotalPlayingTweens() {
    int32_t n = 0;
    for (const CorePtr& c : R().tweens)
        if (c->active && c->playing && !c->complete && c->Alive()) ++n;
    return n;
}

// Unlike KillAll, this runs no callbacks. The flags must still be cleared, because handles and a
// running Update's copy can hold these cores after the registry is emptied.
void DOTween::Clear() {
    for (const CorePtr& c : R().tweens) {
        c->active = false;
        for (auto& item : c->items)
            if (item.tween) item.tween->active = false;
    }
    R().tweens.clear();
}

void DOTween::Update(float deltaTime, float unscaledDeltaTime) {
    auto& r = R();
    ++r.updateSerial;
    r.updating = true;
    // Callbacks may add, adopt or clear tweens during the pass, so it walks a copy, and inactive
    // entries are erased only at the end.
    std::vector<CorePtr> list = r.tweens;
    for (const CorePtr& c : list) {
        if (!c->active || !c->playing || c->complete) continue;
        if (c->createdInUpdate == r.updateSerial) continue;
        if (!c->Alive()) {
            // Its target is gone: dropped without a word.
            c->active = false;
            continue;
        }
        float dt = c->unscaled ? unscaledDeltaTime : deltaTime;
        if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
        float remaining = dt;
        if (!c->delayDone) {
            c->delayElapsed += dt;
            if (c->delayElapsed < c->delay) continue;
            // Time beyond the delay is not lost: with a delay of 0.5, 0.4 already waited and a
            // frame of 0.2, the tween plays 0.1 in this same frame.
            remaining = c->delayElapsed - c->delay;
            c->delayDone = true;
        }
        if (!c->started) {
            c->started = true;
            detail::Startup(*c);
            detail::Run(c->onStart, "start");
            if (!c->active) continue;
        }
        detail::GotoElapsed(*c, c->elapsed + remaining, true);
        if (c->active && c->complete && c->autoKill) detail::KillCore(c, false);
    }
    r.updating = false;
    std::erase_if(r.tweens, [](const CorePtr& c) { return !c->active; });
}

}  // namespace engine::tween

/*
 * Builds the ready-made tweens for transforms, UI components, sprites and materials. A shortcut
 * refuses a null target, then gives a getter and a setter to DOTween::To, or a startup hook and a
 * progress writer to Custom. Startup records the start value in shared state, and the writer
 * computes later values from it. Component tweens then pass through On and material tweens through
 * MaterialTween, which record the target in a core that already exists. The functions capture
 * handles or weak pointers and test them before touching the target.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenInternal.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

namespace {

using detail::CorePtr;

// NaN, infinite and negative durations all become 0.
float SafeDuration(float d) { return std::isfinite(d) ? std::max(0.0f, d) : 0.0f; }
// std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float v, bool snapping) { return snapping ? std::round(v) : v; }
Vector3 Snap(Vector3 v, bool snapping) { return snapping ? Vector3{std::round(v.x), std::round(v.y), std::round(v.z)} : v; }
Vector2 Snap(Vector2 v, bool snapping) { return snapping ? Vector2{std::round(v.x), std::round(v.y)} : v; }

// Ties a tween to a component: it dies with it; Kill/Complete find it by the
// component or its GameObject.
Tween On(Tween t, Component* target) {
    CorePtr core = detail::CoreOf(t);
    if (!core || !target) return t;
    // To and Custom receive only functions, so the target has to be recorded here, after the tween
    // is made.
    core->targetAnchor = engine::detail::AnchorOf(target);
    core->targetKey = target;
    core->ownerKey = target->gameObject();
    return t;
}

// Answers true when the caller has to stop; op names the shortcut in the log. Callers test this
// before they build a handle or read the target, and return a default Tween.
bool Refuse(const void* target, const char* op) {
    if (target) return false;
    Log::Error(std::string(op) + ": no target");
    return true;
}

// A tween built from a start hook and a progress writer.
Tween Custom(float duration, std::function<void()> startup, std::function<void(float, int32_t)> apply) {
    auto core = std::make_shared<detail::TweenCore>();
    core->duration = SafeDuration(duration);
    core->startup = std::move(startup);
    core->apply = std::move(apply);
    // The core is registered before the caller sees it, so binding the target, or filling in hooks
    // late as Rotate does, has to be finished before the next update.
    detail::Add(core);
    return MakeTween(core);
}

// t is not clamped, so progress outside 0..1, from an overshooting ease or an added loop count,
// extrapolates. A channel going from 0.2 to 0.6 is 0.8 at t = 1.5.
Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The startup hook and the writer are separate functions, so the start colour lives in a shared V
// that both capture.
Tween ColorTween(float duration, std::function<Color()> get, std::function<void(Color)> set, Color end,
                 bool alphaOnly) {
    struct V {
        Color start;
    };
    auto v = std::make_shared<V>();
    return Custom(
        duration, [v, get] { v->start = get(); },
        [v, set, end, alphaOnly](float t, int32_t loops) {
            // Whole loops are added to the fraction: t = 0.25 with loops = 2 writes the colour at
            // 2.25 times the distance from start to end.
            float k = t + static_cast<float>(loops);
            // Red, green and blue come from the colour read at startup, so end supplies only its
            // alpha.
            if (alphaOnly) {
                Color c = v->start;
                c.a = v->start.a + (end.a - v->start.a) * k;
                set(c);
            } else {
                set(LerpColor(v->start, end, k));
            }
        });
}

// --- Transform helpers ---

enum class Space { World, Local };

Vector3 GetPos(Transform* t, Space s) { return s == Space::World ? t->position() : t->localPosition(); }
void SetPos(Transform* t, Space s, Vector3 p) {
    if (s == Space::World) t->SetPosition(p);
    else t->SetLocalPosition(p);
}

// axis 0, 1 and 2 select x, y and z, and a negative axis moves all three as one Vector3. Snapping
// rounds the value just before it is written.
Tween Move(Transform* t, Space space, int axis, Vector3 end, float duration, bool snapping, const char* op) {
    if (Refuse(t, op)) return {};
    Handle<Transform> h(t);
    auto get = [h, space, axis]() -> float {
        Vector3 p = h ? GetPos(h.get(), space) : Vector3::zero();
        return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
    };
    if (axis < 0) {
        Tween tw = DOTween::To([h, space] { return h ? GetPos(h.get(), space) : Vector3::zero(); },
                               [h, space, snapping](Vector3 p) {
                                   if (h) SetPos(h.get(), space, Snap(p, snapping));
                               },
                               end, duration);
        return On(tw, t);
    }
    // Just the component picked by axis is read from end, so the single-axis shortcuts can fill
    // the other two with 0.
    float target = axis == 0 ? end.x : (axis == 1 ? end.y : end.z);
    Tween tw = DOTween::To(get,
                           [h, space, axis, snapping](float v) {
                               if (!h) return;
                               // The position is read again for each write and one component
                               // replaced, so DOMoveX and DOMoveY can run on one transform
                               // together without undoing each other.
                               Vector3 p = GetPos(h.get(), space);
                               v = Snap(v, snapping);
                               if (axis == 0) p.x = v;
                               else if (axis == 1) p.y = v;
                               else p.z = v;
                               SetPos(h.get(), space, p);
                           },
                           target, duration);
    return On(tw, t);
}

Quaternion GetRot(Transform* t, Space s) { return s == Space::World ? t->rotation() : t->localRotation(); }
void SetRot(Transform* t, Space s, Quaternion q) {
    if (s == Space::World) t->SetRotation(q);
    else t->SetLocalRotation(q);
}

// Startup prepares the start and end both as quaternions and as Euler angles, since the modes
// interpolate different forms. The two axis modes use the start quaternion and the angles as
// given.
Tween Rotate(Transform* t, Space space, Vector3 endEuler, float duration, RotateMode mode, const char* op) {
    if (Refuse(t, op)) return {};
    Handle<Transform> h(t);
    struct V {
        Quaternion start;
        Quaternion end;
        Vector3 startEuler;
        Vector3 endEuler;
    };
    auto v = std::make_shared<V>();
    // The hooks are filled in below instead of being passed, because startup needs a pointer to
    // the core that Custom creates.
    Tween tw = Custom(duration, nullptr, nullptr);
    CorePtr core = detail::CoreOf(tw);
    // A raw pointer, because a CorePtr captured by a function that the core itself stores would be
    // a reference cycle and keep the core alive.
    detail::TweenCore* raw = core.get();
    core->startup = [h, space, v, endEuler, mode, raw]() {
        if (!h) return;
        v->start = GetRot(h.get(), space);
        v->startEuler = v->start.eulerAngles();
        // The relative flag is read at startup, not at the call, so a value set on the core after
        // this function returns still counts. The two axis modes are relative without it.
        bool relative = raw->relative || mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd;
        v->endEuler = relative ? v->startEuler + endEuler : endEuler;
        v->end = Quaternion::Euler(v->endEuler);
    };
    core->apply = [h, space, v, endEuler, mode](float k, int32_t loops) {
        if (!h) return;
        float t2 = k + static_cast<float>(loops);
        Quaternion q;
        switch (mode) {
            case RotateMode::Fast: q = Quaternion::SlerpUnclamped(v->start, v->end, t2); break;
            // Interpolating the angles keeps full turns: from 0 to 720 about one axis, t2 = 0.25
            // gives 180 degrees, while Fast would see two equal orientations.
            case RotateMode::FastBeyond360:
                q = Quaternion::Euler(v->startEuler + (v->endEuler - v->startEuler) * t2);
                break;
            // The order of the product chooses the axes: with the added turn on the left it acts
            // about the axes of the chosen space, on the right about the object's own axes.
            case RotateMode::WorldAxisAdd: q = Quaternion::Euler(endEuler * t2) * v->start; break;
            case RotateMode::LocalAxisAdd: q = v->start * Quaternion::Euler(endEuler * t2); break;
        }
        SetRot(h.get(), space, q);
    };
    return On(tw, t);
}

// The writer uses k alone and leaves out the loop count, unlike Rotate. The unclamped slerp lets
// an ease that goes above 1 swing past the end.
Tween RotateQ(Transform* t, Space space, Quaternion end, float duration, const char* op) {
    if (Refuse(t, op)) return {};
    Handle<Transform> h(t);
    auto start = std::make_shared<Quaternion>();
    Tween tw = Custom(
        duration, [h, space, start] { if (h) *start = GetRot(h.get(), space); },
        [h, space, start, end](float k, int32_t) {
            if (h) SetRot(h.get(), space, Quaternion::SlerpUnclamped(*start, end, k));
        });
    return On(tw, t);
}

// Reads, replaces and writes one component of the local scale, as Move does for positions, so
// tweens on different axes can overlap.
Tween ScaleAxis(Transform* t, int axis, float end, float duration, const char* op) {
    if (Refuse(t, op)) return {};
    Handle<Transform> h(t);
    Tween tw = DOTween::To(
        [h, axis]() -> float {
            Vector3 s = h ? h->localScale() : Vector3::one();
            return axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
        },
        [h, axis](float v) {
            if (!h) return;
            Vector3 s = h->localScale();
            if (axis == 0) s.x = v;
            else if (axis == 1) s.y = v;
            else s.z = v;
            h->SetLocalScale(s);
        },
        end, duration);
    return On(tw, t);
}

// Offsets of a punch at time fraction k: swings that die away to zero.
Vector3 PunchOffset(Vector3 punch, int32_t vibrato, float elasticity, float k) {
    // Past 1 the factor 1 - k below would turn negative and the swing would grow again.
    k = std::clamp(k, 0.0f, 1.0f);
    float swings = static_cast<float>(std::max(1, vibrato));
    // swings counts half waves, which go alternately toward the punch and away from it. With
    // vibrato 2 and elasticity 0.5, k = 0.25 gives 0.75 of the punch and k = 0.75 gives -0.125 of
    // it.
    float s = std::sin(k * swings * Mathf::PI);
    if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
    return punch * (s * (1.0f - k));
}

// Way points of a shake (relative offsets); the first and the last are zero.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int32_t vibrato, float randomness, bool fadeOut) {
    // The number of segments: vibrato 10 over 0.5 seconds gives 5, so four offsets lie between the
    // two zeros. The minimum of 2 leaves at least one offset in a very short shake.
    int32_t n = std::max(2, static_cast<int32_t>(std::round(static_cast<float>(std::max(1, vibrato)) * duration)));
    float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    std::vector<Vector3> points;
    points.push_back(Vector3::zero());
    float sign = 1.0f;
    for (int32_t i = 1; i < n; ++i) {
        // With n = 10 the fifth point keeps half of its strength.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        // Runs once per axis and draws twice, so a point takes six values from the global Random.
        // Changing their number or order shifts what later users of Random get.
        auto component = [&](float s) {
            // A randomness of 90 gives spread 0.5: for draws between 0 and 1 the offset is scaled
            // by 0.5 to 1, and its sign flips when the second draw is below 0.25. With spread 0
            // the offsets simply alternate between plus and minus.
            float jitter = 1.0f - spread * Random::value();
            float flip = Random::value() < spread * 0.5f ? -1.0f : 1.0f;
            return s * fade * sign * flip * jitter;
        };
        points.push_back({component(strength.x), component(strength.y), component(strength.z)});
        sign = -sign;
    }
    points.push_back(Vector3::zero());
    return points;
}

Vector3 AlongPoints(const std::vector<Vector3>& points, float k) {
    if (points.empty()) return Vector3::zero();
    k = std::clamp(k, 0.0f, 1.0f);
    // The points are evenly spaced in time: with 5 points, k = 0.6 gives f = 2.4, which is 40% of
    // the way from points[2] to points[3].
    float f = k * static_cast<float>(points.size() - 1);
    // At k = 1 f is the last index, and the cap keeps i + 1 inside the vector.
    size_t i = std::min(points.size() - 2, static_cast<size_t>(f));
    if (points.size() < 2) return points[0];
    return Vector3::LerpUnclamped(points[i], points[i + 1], f - static_cast<float>(i));
}

enum class Channel { Position, Rotation, Scale };

// Common base of punches and shakes. It keeps the local values read at startup and writes base
// plus offset(k) to one channel, so nothing accumulates between updates. An offset of zero at k =
// 1 is what brings the target back to where it started; other changes to that channel during the
// tween are overwritten.
Tween Offsetting(Transform* t, Channel channel, float duration, std::function<Vector3(float)> offset, bool snapping,
                 const char* op) {
    if (Refuse(t, op)) return {};
    Handle<Transform> h(t);
    struct V {
        Vector3 pos, scale;
        Quaternion rot;
    };
    auto v = std::make_shared<V>();
    Tween tw = Custom(
        duration,
        [h, v] {
            if (!h) return;
            v->pos = h->localPosition();
            v->scale = h->localScale();
            v->rot = h->localRotation();
        },
        [h, v, channel, offset, snapping](float k, int32_t) {
            if (!h) return;
            Vector3 o = offset(k);
            switch (channel) {
                // Snapping applies to this channel alone.
                case Channel::Position: h->SetLocalPosition(Snap(v->pos + o, snapping)); break;
                case Channel::Scale: h->SetLocalScale(v->scale + o); break;
                // Multiplied on the right, so the offset turns the object about its own axes.
                case Channel::Rotation: h->SetLocalRotation(v->rot * Quaternion::Euler(o)); break;
            }
        });
    // The offset function already shapes the motion over time. The default OutQuad would crowd the
    // swings into the beginning.
    tw.SetEase(Ease::Linear);
    return On(tw, t);
}

Tween Shake(Transform* t, Channel channel, float duration, Vector3 strength, int32_t vibrato, float randomness,
            bool snapping, bool fadeOut, const char* op) {
    // The points are drawn once, at the call, so a repeat of the same tween follows the same
    // offsets. The duration is passed through SafeDuration here as well, because the number of
    // points depends on it.
    auto points = std::make_shared<std::vector<Vector3>>(ShakePoints(SafeDuration(duration), strength, vibrato, randomness, fadeOut));
    return Offsetting(t, channel, duration, [points](float k) { return AlongPoints(*points, k); }, snapping, op);
}

Tween Punch(Transform* t, Channel channel, Vector3 punch, float duration, int32_t vibrato, float elasticity,
            bool snapping, const char* op) {
    // Captured by value, since the arguments are gone by the time the offset is asked for.
    return Offsetting(
        t, channel, duration, [=](float k) { return PunchOffset(punch, vibrato, elasticity, k); }, snapping, op);
}

// Runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only bend it. The tangent at p1 is (p2 -
// p0) / 2 and at p2 it is (p3 - p1) / 2, so neighbouring segments join without a kink.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Startup flattens the route into samples with running lengths, and the writer turns progress into
// a distance along them. This keeps the speed even when the segments differ in length.
Tween Path(Transform* t, Space space, std::vector<Vector3> path, float duration, PathType type, int32_t resolution,
           const char* op) {
    if (Refuse(t, op)) return {};
    Handle<Transform> h(t);
    struct V {
        std::vector<Vector3> samples;
        std::vector<float> lengths;  // running length at each sample
    };
    auto v = std::make_shared<V>();
    // With a resolution of 0 or less, a curved path would get no samples after its start.
    int32_t res = std::max(1, resolution);
    Tween tw = Custom(
        duration,
        [h, v, space, path, type, res] {
            if (!h) return;
            std::vector<Vector3> pts;
            // The start point is read at startup, so any movement made between the call and the
            // start is taken into account.
            pts.push_back(GetPos(h.get(), space));
            for (const Vector3& p : path) pts.push_back(p);
            v->samples.clear();
            v->samples.push_back(pts[0]);
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                if (type == PathType::Linear) {
                    v->samples.push_back(pts[i + 1]);
                    continue;
                }
                // The first and last segments lack a neighbour on one side, so their own end point
                // is used twice.
                Vector3 p0 = i == 0 ? pts[i] : pts[i - 1];
                Vector3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
                // s begins at 1 because the start of the segment is already in the list. Two way
                // points at resolution 10 give 1 + 2 * 10 = 21 samples.
                for (int32_t s = 1; s <= res; ++s)
                    v->samples.push_back(CatmullRom(p0, pts[i], pts[i + 1], p3, static_cast<float>(s) / res));
            }
            // One entry per sample, never decreasing, which the binary search in the writer
            // depends on.
            v->lengths.assign(1, 0.0f);
            for (size_t i = 1; i < v->samples.size(); ++i)
                v->lengths.push_back(v->lengths.back() + Vector3::Distance(v->samples[i - 1], v->samples[i]));
        },
        [h, v, space](float k, int32_t) {
            if (!h || v->samples.empty()) return;
            float total = v->lengths.back();
            Vector3 p = v->samples.back();
            // Happens with no way points, or when the samples all coincide. It also keeps a path
            // without length out of the search below.
            if (total <= 0.0f) {
                SetPos(h.get(), space, p);
                return;
            }
            // Unlike the plain moves, a path stops at its ends when the ease overshoots.
            float d = std::clamp(k, 0.0f, 1.0f) * total;
            // Finds the first sample at or beyond d. With lengths 0, 2 and 6 and d = 3, i is 2 and
            // f = (3 - 2) / 4 = 0.25, a quarter of the way along the second segment. If nothing is
            // found, p stays the last sample.
            auto it = std::lower_bound(v->lengths.begin(), v->lengths.end(), d);
            size_t i = static_cast<size_t>(it - v->lengths.begin());
            if (i == 0) p = v->samples[0];
            else if (i < v->samples.size()) {
                float seg = v->lengths[i] - v->lengths[i - 1];
                float f = seg > 0.0f ? (d - v->lengths[i - 1]) / seg : 1.0f;
                p = Vector3::LerpUnclamped(v->samples[i - 1], v->samples[i], f);
            }
            SetPos(h.get(), space, p);
        });
    return On(tw, t);
}

// Does for materials what On does for components. A material is held by shared_ptr and belongs to
// no GameObject, so a weak reference follows its life, hasWeak marks that reference as in use, and
// ownerKey is not set.
Tween MaterialTween(const std::shared_ptr<Material>& material, float duration, std::function<void()> startup,
                    std::function<void(float, int32_t)> apply) {
    Tween tw = Custom(duration, std::move(startup), std::move(apply));
    CorePtr core = detail::CoreOf(tw);
    core->targetWeak = material;
    core->hasWeak = true;
    core->targetKey = material.get();
    return tw;
}

}  // namespace

// --- Transform ---
Tween DOMove(Transform* t, Vector3 e, float d, bool s) { return Move(t, Space::World, -1, e, d, s, "DOMove"); }
Tween DOMoveX(Transform* t, float e, float d, bool s) { return Move(t, Space::World, 0, {e, 0, 0}, d, s, "DOMoveX"); }
Tween DOMoveY(Transform* t, float e, float d, bool s) { return Move(t, Space::World, 1, {0, e, 0}, d, s, "DOMoveY"); }
Tween DOMoveZ(Transform* t, float e, float d, bool s) { return Move(t, Space::World, 2, {0, 0, e}, d, s, "DOMoveZ"); }
Tween DOLocalMove(Transform* t, Vector3 e, float d, bool s) { return Move(t, Space::Local, -1, e, d, s, "DOLocalMove"); }
Tween DOLocalMoveX(Transform* t, float e, float d, bool s) {
    return Move(t, Space::Local, 0, {e, 0, 0}, d, s, "DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* t, float e, float d, bool s) {
    return Move(t, Space::Local, 1, {0, e, 0}, d, s, "DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* t, float e, float d, bool s) {
    return Move(t, Space::Local, 2, {0, 0, e}, d, s, "DOLocalMoveZ");
}
Tween DORotate(Transform* t, Vector3 e, float d, RotateMode m) { return Rotate(t, Space::World, e, d, m, "DORotate"); }
Tween DOLocalRotate(Transform* t, Vector3 e, float d, RotateMode m) {
    return Rotate(t, Space::Local, e, d, m, "DOLocalRotate");
}
Tween DORotateQuaternion(Transform* t, Quaternion e, float d) {
    return RotateQ(t, Space::World, e, d, "DORotateQuaternion");
}
Tween DOLocalRotateQuaternion(Transform* t, Quaternion e, float d) {
    return RotateQ(t, Space::Local, e, d, "DOLocalRotateQuaternion");
}
Tween DOScale(Transform* t, Vector3 e, float d) {
    if (Refuse(t, "DOScale")) return {};
    Handle<Transform> h(t);
    return On(DOTween::To([h] { return h ? h->localScale() : Vector3::one(); },
                          [h](Vector3 v) {
                              if (h) h->SetLocalScale(v);
                          },
                          e, d),
              t);
}
// Wrapping e in a Vector3 selects the overload above instead of calling this one again.
Tween DOScale(Transform* t, float e, float d) { return DOScale(t, Vector3{e, e, e}, d); }
Tween DOScaleX(Transform* t, float e, float d) { return ScaleAxis(t, 0, e, d, "DOScaleX"); }
Tween DOScaleY(Transform* t, float e, float d) { return ScaleAxis(t, 1, e, d, "DOScaleY"); }
Tween DOScaleZ(Transform* t, float e, float d) { return ScaleAxis(t, 2, e, d, "DOScaleZ"); }

Tween DOPunchPosition(Transform* t, Vector3 p, float d, int32_t v, float el, bool s) {
    return Punch(t, Channel::Position, p, d, v, el, s, "DOPunchPosition");
}
Tween DOPunchScale(Transform* t, Vector3 p, float d, int32_t v, float el) {
    return Punch(t, Channel::Scale, p, d, v, el, false, "DOPunchScale");
}
Tween DOPunchRotation(Transform* t, Vector3 p, float d, int32_t v, float el) {
    return Punch(t, Channel::Rotation, p, d, v, el, false, "DOPunchRotation");
}
Tween DOShakePosition(Transform* t, float d, Vector3 st, int32_t v, float r, bool s, bool f) {
    return Shake(t, Channel::Position, d, st, v, r, s, f, "DOShakePosition");
}
Tween DOShakePosition(Transform* t, float d, float st, int32_t v, float r, bool s, bool f) {
    return Shake(t, Channel::Position, d, {st, st, st}, v, r, s, f, "DOShakePosition");
}
Tween DOShakeRotation(Transform* t, float d, Vector3 st, int32_t v, float r, bool f) {
    return Shake(t, Channel::Rotation, d, st, v, r, false, f, "DOShakeRotation");
}
Tween DOShakeScale(Transform* t, float d, Vector3 st, int32_t v, float r, bool f) {
    return Shake(t, Channel::Scale, d, st, v, r, false, f, "DOShakeScale");
}
Tween DOPath(Transform* t, std::vector<Vector3> p, float d, PathType type, PathMode, int32_t res) {
    return Path(t, Space::World, std::move(p), d, type, res, "DOPath");
}
Tween DOLocalPath(Transform* t, std::vector<Vector3> p, float d, PathType type, PathMode, int32_t res) {
    return Path(t, Space::Local, std::move(p), d, type, res, "DOLocalPath");
}

// --- UI ---
Tween DOAnchorPos(UI::RectTransform* rt, Vector2 e, float d, bool s) {
    if (Refuse(rt, "DOAnchorPos")) return {};
    Handle<UI::RectTransform> h(rt);
    return On(DOTween::To([h] { return h ? h->anchoredPosition() : Vector2::zero(); },
                          [h, s](Vector2 v) {
                              if (h) h->SetAnchoredPosition(Snap(v, s));
                          },
                          e, d),
              rt);
}
Tween DOAnchorPosX(UI::RectTransform* rt, float e, float d, bool s) {
    if (Refuse(rt, "DOAnchorPosX")) return {};
    Handle<UI::RectTransform> h(rt);
    return On(DOTween::To([h] { return h ? h->anchoredPosition().x : 0.0f; },
                          [h, s](float v) {
                              // y is read at the time of the write, so DOAnchorPosX and
                              // DOAnchorPosY can animate the same rect at once.
                              if (h) h->SetAnchoredPosition({Snap(v, s), h->anchoredPosition().y});
                          },
                          e, d),
              rt);
}
Tween DOAnchorPosY(UI::RectTransform* rt, float e, float d, bool s) {
    if (Refuse(rt, "DOAnchorPosY")) return {};
    Handle<UI::RectTransform> h(rt);
    return On(DOTween::To([h] { return h ? h->anchoredPosition().y : 0.0f; },
                          [h, s](float v) {
                              if (h) h->SetAnchoredPosition({h->anchoredPosition().x, Snap(v, s)});
                          },
                          e, d),
              rt);
}
Tween DOSizeDelta(UI::RectTransform* rt, Vector2 e, float d, bool s) {
    if (Refuse(rt, "DOSizeDelta")) return {};
    Handle<UI::RectTransform> h(rt);
    return On(DOTween::To([h] { return h ? h->sizeDelta() : Vector2::zero(); },
                          [h, s](Vector2 v) {
                              if (h) h->SetSizeDelta(Snap(v, s));
                          },
                          e, d),
              rt);
}
// Only the end value is clamped here; values on the way go to SetFillAmount as they come.
Tween DOFillAmount(UI::Image* image, float e, float d) {
    if (Refuse(image, "DOFillAmount")) return {};
    Handle<UI::Image> h(image);
    return On(DOTween::To([h] { return h ? h->fillAmount() : 0.0f; },
                          [h](float v) {
                              if (h) h->SetFillAmount(v);
                          },
                          std::clamp(e, 0.0f, 1.0f), d),
              image);
}
Tween DOFade(UI::CanvasGroup* group, float e, float d) {
    if (Refuse(group, "DOFade")) return {};
    Handle<UI::CanvasGroup> h(group);
    return On(DOTween::To([h] { return h ? h->alpha() : 0.0f; },
                          [h](float v) {
                              if (h) h->SetAlpha(v);
                          },
                          e, d),
              group);
}
Tween DOFade(UI::Graphic* graphic, float e, float d) {
    if (Refuse(graphic, "DOFade")) return {};
    Handle<UI::Graphic> h(graphic);
    // ColorTween is called with alphaOnly, so the red, green and blue copied here have no effect.
    Color end = graphic->color();
    end.a = e;
    return On(ColorTween(
                  d, [h] { return h ? h->color() : Color::clear(); },
                  [h](Color c) {
                      if (h) h->SetColor(c);
                  },
                  end, true),
              graphic);
}
// alphaOnly is false, so the alpha travels to e.a together with the other channels.
Tween DOColor(UI::Graphic* graphic, Color e, float d) {
    if (Refuse(graphic, "DOColor")) return {};
    Handle<UI::Graphic> h(graphic);
    return On(ColorTween(
                  d, [h] { return h ? h->color() : Color::clear(); },
                  [h](Color c) {
                      if (h) h->SetColor(c);
                  },
                  e, false),
              graphic);
}

// --- Renderers and materials ---
Tween DOColor(SpriteRenderer* sprite, Color e, float d) {
    if (Refuse(sprite, "DOColor")) return {};
    Handle<SpriteRenderer> h(sprite);
    return On(ColorTween(
                  d, [h] { return h ? h->color() : Color::clear(); },
                  [h](Color c) {
                      if (h) h->SetColor(c);
                  },
                  e, false),
              sprite);
}
Tween DOFade(SpriteRenderer* sprite, float e, float d) {
    if (Refuse(sprite, "DOFade")) return {};
    Handle<SpriteRenderer> h(sprite);
    // The zeros never reach the sprite, since an alpha-only tween takes those channels from the
    // start colour.
    Color end{0, 0, 0, e};
    return On(ColorTween(
                  d, [h] { return h ? h->color() : Color::clear(); },
                  [h](Color c) {
                      if (h) h->SetColor(c);
                  },
                  end, true),
              sprite);
}
Tween DOColor(const std::shared_ptr<Material>& m, Color e, const std::string& property, float d) {
    if (Refuse(m.get(), "DOColor")) return {};
    // The hooks hold a weak pointer, so a running tween does not keep the material alive. lock()
    // holds it just for the length of one read or write.
    std::weak_ptr<Material> w = m;
    auto start = std::make_shared<Color>();
    return MaterialTween(
        m, d,
        [w, start, property] {
            if (auto mat = w.lock()) *start = mat->GetColor(property);
        },
        [w, start, property, e](float k, int32_t loops) {
            if (auto mat = w.lock()) mat->SetColor(property, LerpColor(*start, e, k + static_cast<float>(loops)));
        });
}
Tween DOColor(const std::shared_ptr<Material>& m, Color e, float d) { return DOColor(m, e, Material::kMainColor, d); }
Tween DOFade(const std::shared_ptr<Material>& m, float e, float d) {
    if (Refuse(m.get(), "DOFade")) return {};
    std::weak_ptr<Material> w = m;
    auto start = std::make_shared<Color>();
    return MaterialTween(
        m, d,
        [w, start] {
            if (auto mat = w.lock()) *start = mat->color();
        },
        [w, start, e](float k, int32_t loops) {
            if (auto mat = w.lock()) {
                // Starting from the colour read at startup leaves red, green and blue as they were
                // then and changes only the alpha.
                Color c = *start;
                c.a = start->a + (e - start->a) * (k + static_cast<float>(loops));
                mat->SetColor(c);
            }
        });
}
Tween DOFloat(const std::shared_ptr<Material>& m, float e, const std::string& property, float d) {
    if (Refuse(m.get(), "DOFloat")) return {};
    std::weak_ptr<Material> w = m;
    // Set to 0 so that the writer has a defined start even if startup could not lock the material.
    auto start = std::make_shared<float>(0.0f);
    return MaterialTween(
        m, d,
        [w, start, property] {
            if (auto mat = w.lock()) *start = mat->GetFloat(property);
        },
        [w, start, property, e](float k, int32_t loops) {
            // From 1 to 3 at k = 0.5, loops = 0 writes 2 and loops = 1 writes 4.
            if (auto mat = w.lock()) mat->SetFloat(property, *start + (e - *start) * (k + static_cast<float>(loops)));
        });
}

}  // namespace engine::tween

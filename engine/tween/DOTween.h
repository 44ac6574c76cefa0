#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
class Material;
class SpriteRenderer;
namespace UI {
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
}  // namespace UI
}  // namespace engine

// The tween library.
//
//   using namespace engine::tween;
//   DOMove(transform, target, 0.3f).SetEase(Ease::Linear).OnComplete([h] { ... });
//   Sequence s = DOTween::Sequence();
//   s.Append(DOLocalMove(t, a, 0.1f)).Append(DOLocalMove(t, b, 0.1f)).AppendCallback(done);
//   DOTween::Complete(transform); DOTween::Kill(transform);
//
// A shortcut given a null target logs an error and returns an inert tween.
// Callbacks capture what they need by handle: a tween whose target is gone is
// dropped without calling them, but a callback of a tween on another object
// still runs.
namespace engine::tween {

enum class RotateMode : int32_t {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // Euler angles interpolated as given (turns past 360 kept)
    WorldAxisAdd,   // adds the angles about the world axes (relative)
    LocalAxisAdd,   // adds the angles about the local axes (relative)
};

enum class PathType : int32_t { Linear, CatmullRom };
// Full3D follows the path in space; the 2D modes are taken the same way (no orientation here).
enum class PathMode : int32_t { Ignore, Full3D, TopDown2D, Sidescroller2D };

class DOTween {
public:
    // An empty sequence, playing (it starts when it first advances).
    static tween::Sequence Sequence();

    // Generic value tweens. Give them a link (SetLink) when the setter touches an object.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration);
    // A tween that only waits (for its OnComplete).
    static Tween Delay(float seconds, TweenCallback callback = nullptr);

    // Tweens whose target (or SetTarget key) is the given object, or a
    // component of the given GameObject; a sequence matches when a tween inside
    // it does. Answers how many were affected.
    static int32_t Kill(const void* target, bool complete = false);
    static int32_t Complete(const void* target, bool withCallbacks = true);
    static int32_t Pause(const void* target);
    static int32_t Play(const void* target);
    static int32_t KillById(const std::string& id, bool complete = false);
    static int32_t KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    // Live tweens in the engine's list (not counting those inside sequences).
    static int32_t TotalActiveTweens();
    static int32_t TotalPlayingTweens();

    // Drops every tween without callbacks (Engine::Reset calls it).
    static void Clear();
    // Advances every tween; the engine calls it in the Animate phase.
    static void Update(float deltaTime, float unscaledDeltaTime);
};

// --- Transform ---
Tween DOMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
// End rotation as Euler angles (degrees).
Tween DORotate(Transform* t, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quaternion endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quaternion endValue, float duration);
Tween DOScale(Transform* t, Vector3 endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);
Tween DOScaleX(Transform* t, float endValue, float duration);
Tween DOScaleY(Transform* t, float endValue, float duration);
Tween DOScaleZ(Transform* t, float endValue, float duration);

// Punches swing the local value away by `punch` and back, `vibrato` times,
// each swing smaller (elasticity 0..1: how far it swings back past the start);
// they end where they started.
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int32_t vibrato = 10, float elasticity = 1.0f,
                      bool snapping = false);
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int32_t vibrato = 10, float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int32_t vibrato = 10, float elasticity = 1.0f);
// Shakes move the local value to random offsets within strength, `vibrato`
// times a second, their directions turned by up to `randomness` degrees from
// the last one (from the global Random); fadeOut shrinks them toward the end.
// They end where they started.
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int32_t vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int32_t vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int32_t vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int32_t vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
// From the position at the start through the way points, at even speed.
// Catmull-Rom paths are sampled `resolution` times per segment.
Tween DOPath(Transform* t, std::vector<Vector3> path, float duration, PathType type = PathType::Linear,
             PathMode mode = PathMode::Full3D, int32_t resolution = 10);
Tween DOLocalPath(Transform* t, std::vector<Vector3> path, float duration, PathType type = PathType::Linear,
                  PathMode mode = PathMode::Full3D, int32_t resolution = 10);

// --- UI ---
Tween DOAnchorPos(UI::RectTransform* rt, Vector2 endValue, float duration, bool snapping = false);
Tween DOAnchorPosX(UI::RectTransform* rt, float endValue, float duration, bool snapping = false);
Tween DOAnchorPosY(UI::RectTransform* rt, float endValue, float duration, bool snapping = false);
Tween DOSizeDelta(UI::RectTransform* rt, Vector2 endValue, float duration, bool snapping = false);
Tween DOFillAmount(UI::Image* image, float endValue, float duration);
Tween DOFade(UI::CanvasGroup* group, float endValue, float duration);
Tween DOFade(UI::Graphic* graphic, float endValue, float duration);
Tween DOColor(UI::Graphic* graphic, Color endValue, float duration);

// --- Renderers and materials (the tween dies with the material) ---
Tween DOColor(SpriteRenderer* sprite, Color endValue, float duration);
Tween DOFade(SpriteRenderer* sprite, float endValue, float duration);
Tween DOColor(const std::shared_ptr<Material>& material, Color endValue, float duration);
Tween DOColor(const std::shared_ptr<Material>& material, Color endValue, const std::string& property, float duration);
Tween DOFade(const std::shared_ptr<Material>& material, float endValue, float duration);
// A named float ("_FillAmount"); a missing property starts from 0.
Tween DOFloat(const std::shared_ptr<Material>& material, float endValue, const std::string& property, float duration);

// Shorthands of DOTween::Kill / Complete on one target.
inline int32_t DOKill(const void* target, bool complete = false) { return DOTween::Kill(target, complete); }
inline int32_t DOComplete(const void* target, bool withCallbacks = true) {
    return DOTween::Complete(target, withCallbacks);
}

}  // namespace engine::tween

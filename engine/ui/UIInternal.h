#pragma once

// Engine-private helpers of the UI: node geometry, component lookup and the
// walk over a canvas that drawing and hit tests share. Not for use outside engine/.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::UI {
class Canvas;
class Graphic;
class RectTransform;
class ScrollRect;
}  // namespace engine::UI

namespace engine::UI::detail {

constexpr Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Intersection; empty (zero size) when they do not overlap.
Rect Intersect(const Rect& a, const Rect& b);

// First component of type T on the object (raw, for use within one call).
template <class T>
T* Find(const GameObject* go) {
    if (!go) return nullptr;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (T* c = ComponentCast<T>(go->GetComponentAt(i))) return c;
    return nullptr;
}
template <class T>
T* Find(const Transform* t) {
    return t ? Find<T>(t->gameObject()) : nullptr;
}

// What the walk and the layout look up on every node each frame, learnt once
// per object and kept until its components change: the first rect
// transform, canvas and scroll rect, and which other kinds it has at all.
enum NodeKind : uint32_t {
    kHasCanvas = 1,
    kHasMask = 2,
    kHasCanvasGroup = 4,
    kHasGraphic = 8,
    kHasSizeFitter = 16,
    kHasLayoutGroup = 32,
};
const GameObject::ComponentMemo& NodeComponents(const GameObject* go);
inline bool Has(const GameObject* go, uint32_t kinds) { return (NodeComponents(go).kinds & kinds) != 0; }
template <>
RectTransform* Find<RectTransform>(const GameObject* go);
template <>
Canvas* Find<Canvas>(const GameObject* go);
template <>
ScrollRect* Find<ScrollRect>(const GameObject* go);

// screen = offset + scale * local
struct ScreenMap {
    Vector2 offset;
    Vector2 scale{1.0f, 1.0f};
    Vector2 Apply(Vector2 local) const { return offset + Mul(scale, local); }
    Rect Apply(const Rect& local) const;
    // False when a scale is 0.
    bool Inverse(Vector2 screen, Vector2& local) const;
};

struct NodeGeometry {
    bool underCanvas = false;
    Rect localRect;  // own local units, relative to the pivot
    ScreenMap map;   // own local units to screen pixels
    Rect screenRect() const { return map.Apply(localRect); }
};

// The topmost canvas at or above t (whatever its enabled state), or null.
Canvas* RootCanvasOf(const Transform* t);
// Geometry of any node, computed upward through its parents; writes nothing.
NodeGeometry GeometryOf(const Transform* t);
NodeGeometry ChildGeometry(const NodeGeometry& parent, const Transform* child);

// What the canvas groups above a node allow.
struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};
// Applies the enabled groups on one object to the state coming from above.
void ApplyGroups(const GameObject* go, GroupState& state);
// The state that the groups at and above t give (for a node drawn on its own).
GroupState GroupStateAt(const Transform* t);

// One graphic met by the walk, in drawing order.
struct GraphicVisit {
    Graphic* graphic = nullptr;
    NodeGeometry geometry;
    GroupState groups;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

// The canvases drawn as passes of their own (root canvases, and nested ones
// that override sorting), active and enabled, in drawing order.
std::vector<Canvas*> DrawnCanvases();
// Walks one drawn canvas in drawing order (parents before children, siblings in order).
void WalkCanvas(Canvas* canvas, const std::function<void(const GraphicVisit&)>& visit);

// The topmost raycast target under a screen point, or null.
Graphic* RaycastTopmost(Vector2 screenPoint);

// Layout: syncs every rectangle under the active canvases to its fields and
// runs the layout controllers. Writes scene state; never called while drawing.
void LayoutAll();
void LayoutSubtree(Transform* root);

// Pointer events of this frame's input (after a layout pass).
void DispatchPointers();
void ResetPointers();

// Registry of enabled canvases.
void RegisterCanvas(Canvas* canvas);
void UnregisterCanvas(Canvas* canvas);
void ResetRegistry();

}  // namespace engine::UI::detail

/*
 * Works out where UI nodes lie on screen and in which order they are drawn, hit and laid out.
 * Geometry and canvas group state both flow from the root canvas down: a node's values are derived
 * from its parent's, so the recursive passes hand them along instead of climbing the tree for each
 * node. The registered canvases are the starting points. Those that form a pass of their own are
 * sorted back to front, and WalkCanvas visits the graphics of one pass in drawing order.
 * RaycastTopmost uses that same walk, so what is hit agrees with what is drawn on top. Layout is a
 * separate pass that settles a node's rectangle before its children read it.
 */
#include <algorithm>
#include <cmath>

#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInternal.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::UI::detail {

// Rectangles that are apart or only touch give a zero-sized result, never a negative size: x
// ranges 0..10 and 20..30 give width 0 at x = 20. Intersecting that result again stays empty, so
// nested clips cannot reopen.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// A negative scale swaps the mapped corners, so they are sorted again on each axis.
Rect ScreenMap::Apply(const Rect& local) const {
    Vector2 a = Apply(local.min()), b = Apply(local.max());
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Undoes the map: with scale 2 and offset 100, screen 140 is local 20. A zero scale on either axis
// has no inverse; local is then left untouched.
bool ScreenMap::Inverse(Vector2 screen, Vector2& local) const {
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    local = {(screen.x - offset.x) / scale.x, (screen.y - offset.y) / scale.y};
    return true;
}

// ---- component lookups ----

const GameObject::ComponentMemo& NodeComponents(const GameObject* go) {
    // One pass over the components fills the memo, and later calls return it as it is while valid
    // stays set, so a changed component list shows only after valid is cleared. The kinds bits
    // tell that a component is present, not that it is enabled; callers test that themselves.
    GameObject::ComponentMemo& memo = go->componentMemo();
    if (memo.valid) [[likely]] return memo;
    memo = {};
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (!memo.first[0] && ComponentCast<RectTransform>(c)) memo.first[0] = c;
        if (ComponentCast<Canvas>(c)) {
            memo.kinds |= kHasCanvas;
            if (!memo.first[1]) memo.first[1] = c;
        }
        if (!memo.first[2] && ComponentCast<ScrollRect>(c)) memo.first[2] = c;
        if (ComponentCast<RectMask2D>(c)) memo.kinds |= kHasMask;
        if (ComponentCast<CanvasGroup>(c)) memo.kinds |= kHasCanvasGroup;
        if (ComponentCast<Graphic>(c)) memo.kinds |= kHasGraphic;
        if (ComponentCast<ContentSizeFitter>(c)) memo.kinds |= kHasSizeFitter;
        if (ComponentCast<LayoutGroup>(c)) memo.kinds |= kHasLayoutGroup;
    }
    memo.valid = true;
    return memo;
}

// Slot 0 is filled only after a ComponentCast to RectTransform succeeded, which is what makes the
// static_cast correct. The slot numbers here and in the two lookups below must match those in
// NodeComponents.
template <>
RectTransform* Find<RectTransform>(const GameObject* go) {
    return go ? static_cast<RectTransform*>(NodeComponents(go).first[0]) : nullptr;
}
template <>
Canvas* Find<Canvas>(const GameObject* go) {
    return go ? static_cast<Canvas*>(NodeComponents(go).first[1]) : nullptr;
}
template <>
ScrollRect* Find<ScrollRect>(const GameObject* go) {
    return go ? static_cast<ScrollRect*>(NodeComponents(go).first[2]) : nullptr;
}

// ---- geometry ----

Canvas* RootCanvasOf(const Transform* t) {
    // Keeps overwriting the result while climbing, so the outermost canvas wins, enabled or not.
    // Null when there is none.
    Canvas* root = nullptr;
    for (; t; t = t->parent())
        if (Canvas* c = Find<Canvas>(t)) root = c;
    return root;
}

namespace {

// The local origin is the middle of the screen, and the rectangle shrinks as the scale grows. A
// 1920 x 1080 screen at scale 2 gives a local rectangle from (-480, -270) sized 960 x 540; its
// left edge maps back to -480 * 2 + 960 = 0.
NodeGeometry RootCanvasGeometry(const Canvas* canvas) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float s = canvas->scaleFactor();
    NodeGeometry g;
    g.underCanvas = true;
    g.localRect = {-w / (2.0f * s), -h / (2.0f * s), w / s, h / s};
    g.map.offset = {w * 0.5f, h * 0.5f};
    g.map.scale = {s, s};
    return g;
}

// True only for a canvas with no other canvas above it; the out parameter is written only then.
bool IsRootCanvasNode(const Transform* t, Canvas** canvas) {
    Canvas* c = Find<Canvas>(t);
    if (!c) return false;
    for (const Transform* p = t->parent(); p; p = p->parent())
        if (Find<Canvas>(p)) return false;
    if (canvas) *canvas = c;
    return true;
}

}  // namespace

// A node's local origin is its pivot, so the parent's map applied to the pivot position becomes
// the child's offset, and the scales multiply. With parent scale 2 and offset 100, a pivot at 30
// lands on 160, and a child scale of 0.5 gives a total of 1. A node without a RectTransform keeps
// the parent's rectangle, shifted by its local position.
NodeGeometry ChildGeometry(const NodeGeometry& parent, const Transform* child) {
    NodeGeometry g;
    g.underCanvas = parent.underCanvas;
    Vector2 pivotPosition;
    if (const RectTransform* rt = Find<RectTransform>(child)) {
        pivotPosition = rt->PivotPositionIn(parent.localRect);
        g.localRect = rt->RectIn(parent.localRect);
    } else {
        pivotPosition = child->localPosition().xy();
        g.localRect = parent.localRect;
    }
    Vector3 s = child->localScale();
    g.map.offset = parent.map.Apply(pivotPosition);
    g.map.scale = Mul(parent.map.scale, {s.x, s.y});
    return g;
}

// Recurses up to the root canvas and composes the maps on the way back. Without a canvas the
// topmost node is resolved against an empty parent rectangle and keeps the default map. The cost
// grows with depth, so Walk calls ChildGeometry per node instead.
NodeGeometry GeometryOf(const Transform* t) {
    if (!t) return {};
    Canvas* canvas = nullptr;
    if (IsRootCanvasNode(t, &canvas)) return RootCanvasGeometry(canvas);
    if (!t->parent()) {
        NodeGeometry g;
        if (const RectTransform* rt = Find<RectTransform>(t)) g.localRect = rt->RectIn(Rect{});
        return g;
    }
    return ChildGeometry(GeometryOf(t->parent()), t);
}

// ---- canvas groups ----

void ApplyGroups(const GameObject* go, GroupState& state) {
    if (!Has(go, kHasCanvasGroup)) return;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        auto* group = ComponentCast<CanvasGroup>(go->GetComponentAt(i));
        if (!group || !group->isActiveAndEnabled()) continue;
        // The reset comes before the group's own values are merged, so those still count. It also
        // drops what earlier groups on the same object added. Otherwise alphas multiply (0.5 under
        // 0.5 gives 0.25) and one false flag holds for everything below.
        if (group->ignoreParentGroups()) state = GroupState{};
        state.alpha *= group->alpha();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
        state.interactable = state.interactable && group->interactable();
    }
}

GroupState GroupStateAt(const Transform* t) {
    std::vector<const GameObject*> chain;
    for (; t; t = t->parent()) chain.push_back(t->gameObject());
    GroupState state;
    // Applied from the topmost ancestor down, because a group that ignores its parents must wipe
    // only what lies above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyGroups(*it, state);
    return state;
}

// ---- registry ----

namespace {
// A function-local static is built on first use, so registering does not depend on the
// initialization order of other globals. Handles in it can turn null, and the readers check for
// that.
std::vector<Handle<Canvas>>& Canvases() {
    static std::vector<Handle<Canvas>> canvases;
    return canvases;
}

bool DrawnAsPass(Canvas* c) {
    if (!c->isActiveAndEnabled()) return false;
    bool nested = false;
    for (Transform* p = c->transform()->parent(); p; p = p->parent()) {
        if (Canvas* above = Find<Canvas>(p)) {
            // A disabled canvas above hides everything under it.
            if (!above->enabled()) return false;
            nested = true;
        }
    }
    // A nested canvas without its own sorting is drawn inside the walk of the canvas above; a pass
    // of its own would visit its graphics twice.
    return !nested || c->overrideSorting();
}
}  // namespace

// A second entry for the same canvas would make it a pass twice, so repeats are ignored.
void RegisterCanvas(Canvas* canvas) {
    for (const auto& h : Canvases())
        if (h.get() == canvas) return;
    Canvases().emplace_back(canvas);
}

// Drops handles that have become null along the way.
void UnregisterCanvas(Canvas* canvas) {
    std::erase_if(Canvases(), [canvas](const Handle<Canvas>& h) { return !h || h.get() == canvas; });
}

void ResetRegistry() { Canvases().clear(); }

// Back to front: a higher sorting order comes later. Equal orders fall back to the instance ID, so
// the result does not depend on the order of registration.
std::vector<Canvas*> DrawnCanvases() {
    std::vector<Canvas*> out;
    for (const auto& h : Canvases())
        if (Canvas* c = h.get(); c && DrawnAsPass(c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

// ---- the walk ----

namespace {

// Handed down the tree by value, so a clip or group set in one branch cannot leak into its
// siblings. The clip rectangle means something only while clipped is true.
struct WalkState {
    GroupState groups;
    bool clipped = false;
    Rect clip;
};

void ClipTo(WalkState& state, const Rect& r) {
    state.clip = state.clipped ? Intersect(state.clip, r) : r;
    state.clipped = true;
}

// The node is the viewport of an enabled scroll rect on itself or its parent.
bool IsViewport(const Transform* t) {
    // With no viewport set, viewRect falls back to the scroll rect's own rectangle, so that node
    // itself matches here. A viewport deeper than a direct child matches neither test and does not
    // clip.
    if (ScrollRect* own = Find<ScrollRect>(t); own && own->isActiveAndEnabled() && own->viewRect() &&
                                               own->viewRect()->transform() == t)
        return true;
    if (ScrollRect* up = Find<ScrollRect>(t->parent()); up && up->isActiveAndEnabled() && up->viewRect() &&
                                                      up->viewRect()->transform() == t)
        return true;
    return false;
}

// Visits a node before its children and siblings by index, which is the drawing order. passRoot is
// true only for the starting canvas; without it a canvas that overrides sorting would end its own
// pass at once.
void Walk(Transform* t, const NodeGeometry& geometry, WalkState state, bool passRoot,
          const std::function<void(const GraphicVisit&)>& visit) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    bool masks = false;
    const uint32_t kinds = NodeComponents(go).kinds;
    // Runs before any graphic is visited, so a disabled canvas also hides the graphics on its own
    // object.
    for (size_t i = 0; (kinds & (kHasCanvas | kHasMask)) && i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (!passRoot) {
            if (auto* canvas = ComponentCast<Canvas>(c)) {
                // Disabled: nothing under it shows. Overriding: drawn as its own pass.
                if (!canvas->enabled() || canvas->overrideSorting()) return;
            }
        }
        if (auto* mask = ComponentCast<RectMask2D>(c); mask && mask->isActiveAndEnabled()) masks = true;
    }
    // Merged before the visits, so a group affects the graphics on its own object too.
    ApplyGroups(go, state.groups);

    for (size_t i = 0; (kinds & kHasGraphic) && i < go->componentCount(); ++i) {
        auto* graphic = ComponentCast<Graphic>(go->GetComponentAt(i));
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        GraphicVisit v;
        v.graphic = graphic;
        v.geometry = geometry;
        v.groups = state.groups;
        v.clipped = state.clipped;
        v.clip = state.clip;
        visit(v);
    }

    // Set only after the node's own graphics were visited: a mask or viewport clips its
    // descendants, not itself.
    if (masks || IsViewport(t)) ClipTo(state, geometry.screenRect());
    for (int32_t i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        Walk(child, ChildGeometry(geometry, child), state, false, visit);
    }
}

}  // namespace

void WalkCanvas(Canvas* canvas, const std::function<void(const GraphicVisit&)>& visit) {
    if (!canvas) return;
    Transform* t = canvas->transform();
    WalkState state;
    // Groups above the canvas still apply to its pass, but clips do not: a canvas that overrides
    // sorting starts unclipped even under a mask.
    if (t->parent()) state.groups = GroupStateAt(t->parent());
    Walk(t, GeometryOf(t), state, true, visit);
}

// Goes through the passes front to back and stops at the first one with a hit. Graphics that are
// no raycast target, or whose groups do not block raycasts, let the point through to what lies
// behind. Group alpha plays no part.
Graphic* RaycastTopmost(Vector2 screenPoint) {
    std::vector<Canvas*> canvases = DrawnCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* hit = nullptr;
        WalkCanvas(*it, [&](const GraphicVisit& v) {
            if (!v.graphic->raycastTarget() || !v.groups.blocksRaycasts) return;
            if (v.clipped && !v.clip.Contains(screenPoint)) return;
            // Later in drawing order is on top: the last match wins.
            if (v.geometry.screenRect().Contains(screenPoint)) hit = v.graphic;
        });
        if (hit) return hit;
    }
    return nullptr;
}

// ---- layout ----

namespace {

void LayoutNode(Transform* t, const Rect& parentRect, bool root) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Canvas* canvas = nullptr;
    Rect own;
    if (root && IsRootCanvasNode(t, &canvas)) {
        NodeGeometry g = RootCanvasGeometry(canvas);
        if (RectTransform* rt = Find<RectTransform>(t)) rt->DriveAsRootCanvas(g.localRect.size(), g.map.offset, g.map.scale.x);
        own = g.localRect;
    } else if (RectTransform* rt = Find<RectTransform>(t)) {
        // The fitters may change the size, so the node's rectangle is read only after they have
        // run.
        rt->SyncToParent(parentRect);
        for (size_t i = 0; Has(go, kHasSizeFitter) && i < go->componentCount(); ++i)
            if (auto* fitter = ComponentCast<ContentSizeFitter>(go->GetComponentAt(i)); fitter && fitter->isActiveAndEnabled())
                fitter->SetLayout();
        own = rt->RectIn(parentRect);
    } else {
        own = parentRect;
    }
    // Groups run once this node's size is settled and before the recursion, so any change they
    // make to the children is picked up when those are laid out.
    for (size_t i = 0; Has(go, kHasLayoutGroup) && i < go->componentCount(); ++i)
        if (auto* group = ComponentCast<LayoutGroup>(go->GetComponentAt(i)); group && group->isActiveAndEnabled())
            group->SetLayout();
    for (int32_t i = 0; i < t->childCount(); ++i) LayoutNode(t->GetChild(i), own, false);
}

}  // namespace

void LayoutSubtree(Transform* root) {
    if (!root) return;
    // Ancestors are not laid out again; their present geometry is taken as given.
    Rect parentRect = root->parent() ? GeometryOf(root->parent()).localRect : Rect{};
    LayoutNode(root, parentRect, true);
}

void LayoutAll() {
    // Iterates over a copy, because layout code that registers or unregisters a canvas would
    // invalidate iterators into the registry. Nested canvases are skipped below, since their
    // root's recursion reaches them.
    std::vector<Handle<Canvas>> canvases = Canvases();
    for (const auto& h : canvases) {
        Canvas* c = h.get();
        if (c && c->isActiveAndEnabled() && RootCanvasOf(c->transform()) == c) LayoutSubtree(c->transform());
    }
}

}  // namespace engine::UI::detail

#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/events/PointerEvents.h"
#include "engine/ui/events/UIEvent.h"

namespace engine::UI {

class RectTransform;

// Shows a part of a larger content rectangle through a viewport and moves
// the content when dragged. The viewport (the scroll rect's own rectangle
// when none is set; it must be the scroll rect's object or a child of it)
// clips what is drawn of the content and the presses that reach it. Drags
// need a raycast target somewhere under the scroll rect (the viewport's
// image, say); buttons in the content still click when tapped, and a drag
// that starts on them scrolls instead.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // Unrestricted: no bounds. Elastic: the content may be pulled past its
    // bounds and springs back. Clamped: it never leaves them.
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using ScrollRectEvent = UIEvent<Vector2>;

    ScrollRect() = default;
    // Configuration is copied; a drag in progress is not.
    ScrollRect(const ScrollRect& other);

    Handle<RectTransform> rectTransform() const;
    Handle<RectTransform> content() const { return m_content; }
    void SetContent(Handle<RectTransform> content) { m_content = content; }
    Handle<RectTransform> viewport() const { return m_viewport; }
    void SetViewport(Handle<RectTransform> viewport) { m_viewport = viewport; }
    // The rectangle the content is seen through.
    RectTransform* viewRect() const;

    bool horizontal() const { return m_horizontal; }
    void SetHorizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void SetVertical(bool value) { m_vertical = value; }
    MovementType movementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    // Seconds the elastic spring takes, roughly.
    float elasticity() const { return m_elasticity; }
    void SetElasticity(float seconds);
    // Keep moving after a drag, slowing by decelerationRate per second.
    bool inertia() const { return m_inertia; }
    void SetInertia(bool value) { m_inertia = value; }
    float decelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate);
    // Content units per second.
    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = {}; }
    bool isDragging() const { return m_dragging; }

    // 0..1 per axis: 0 shows the content's left/bottom end, 1 its right/top
    // end. A content no larger than the view reads 0 or 1.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    // Runs with the normalized position whenever the content moved or resized.
    ScrollRectEvent& onValueChanged() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool Ready() const;
    // Screen pixels per content unit (of the content's parent).
    Vector2 ContentScale() const;
    // The move (content units) that brings the content, moved by delta, back inside its bounds.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    void NotifyIfChanged();

    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Clamped;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    ScrollRectEvent m_onValueChanged;

    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_prevPosition;
    bool m_hasPrev = false;
    Rect m_prevContentRect;
    Rect m_prevViewRect;
};

}  // namespace engine::UI

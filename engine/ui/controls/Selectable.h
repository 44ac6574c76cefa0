#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/events/PointerEvents.h"

namespace engine::UI {

class Graphic;
class RectTransform;

// Base of the interactive UI controls (buttons, toggles, sliders). Tracks the
// finger on it and shows the state through its target graphic's tint:
// pressed while a finger that went down on it is inside it, disabled while it
// is not interactable. A press on an interactable control selects it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };

    Selectable() = default;
    // Configuration is copied; the finger state is not.
    Selectable(const Selectable& other);

    Handle<RectTransform> rectTransform() const;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // Its own flag and every canvas group above it (up to one that ignores its parents).
    bool IsInteractable() const;

    // The graphic set, else the first graphic on the object.
    Handle<Graphic> targetGraphic() const;
    void SetTargetGraphic(Handle<Graphic> graphic);
    Transition transition() const { return m_transition; }
    void SetTransition(Transition transition);
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);

    bool isPointerDown() const { return m_pointerDown; }
    bool isPointerInside() const { return m_pointerInside; }
    bool isPressed() const { return m_pointerDown && m_pointerInside; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint in step with changes of the canvas groups above.
    void LateUpdate() override;
    void RefreshTransition();

private:
    bool m_interactable = true;
    bool m_targetSet = false;
    Handle<Graphic> m_targetGraphic;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
};

}  // namespace engine::UI

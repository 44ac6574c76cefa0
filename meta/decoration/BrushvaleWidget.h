#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/events/PointerEvents.h"
#include "meta/decoration/BrushvaleState.h"

namespace engine {
class GameObject;
class RenderTexture;
}  // namespace engine
namespace engine::UI {
class Button;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::UI
class Brushvale;

// Press and hold to paint: sends the build event on press and release and
// shows the paint points still to be shown being painted.
class BrushvalePaintButton : public engine::Behaviour,
                             public engine::UI::IPointerDownHandler,
                             public engine::UI::IPointerUpHandler {
public:
    static constexpr const char* TypeName = "BrushvalePaintButton";

    BrushvalePaintButton() = default;
    BrushvalePaintButton(const BrushvalePaintButton&) = default;

    void SetText(engine::Handle<engine::UI::Text> text) { m_paintPointsCurrencyText = text; }
    void OnPointerDown(engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(engine::UI::PointerEventData& eventData) override;
    void Press();
    void Release();
    bool IsPressed() const { return m_buttonPressed; }
    void UpdatePaintPointCurrency();

protected:
    void Awake() override;
    void Start() override { UpdatePaintPointCurrency(); }
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UI::Text> m_paintPointsCurrencyText;
    bool m_buttonPressed = false;
};

// The decoration view on the UI: the decoration camera's picture, in preview
// mode (flip through the rooms; the home screen's rooms tab) or in build mode
// (hold the paint button; the build pop-up). It asks for the decoration
// scene on its first frame and gives it back when it goes.
class BrushvaleWidget : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BrushvaleWidget";
    static constexpr const char* TITLE_KEY_PREFIX = "Brushvale.Room.";

    struct Parts {
        engine::Handle<engine::UI::RawImage> picture;
        engine::Handle<engine::UI::Button> next;
        engine::Handle<engine::UI::Button> previous;
        engine::Handle<engine::GameObject> title;
        engine::Handle<engine::UI::Text> titleText;
        engine::Handle<BrushvalePaintButton> paintButton;
        engine::Handle<engine::UI::Button> nextFlow;
        // The remaining-points display over the object being painted.
        engine::Handle<engine::UI::RectTransform> display;
        engine::Handle<engine::UI::Text> displayText;
    };

    BrushvaleWidget() = default;
    BrushvaleWidget(const BrushvaleWidget&) = default;

    // Also wires the previous and next buttons.
    void SetParts(Parts parts);
    const Parts& GetParts() const { return m_parts; }
    void SetPreview(bool preview) { m_isPreview = preview; }
    bool IsPreview() const { return m_isPreview; }

    void Config();
    void SetupVisuals(BrushvaleState state);
    void NextBrushvale();
    void PreviousBrushvale();
    void ToggleNextFlowButton(bool enable);
    BrushvaleState ShownState() const { return m_shownState; }
    bool HoldsScene() const { return m_holdsScene; }
    const std::shared_ptr<engine::RenderTexture>& Texture() const { return m_texture; }
    // The title of a room not reached yet.
    std::string m_lockedBrushvaleName = "?";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnBrushvaleUpdated(engine::Handle<Brushvale> room);
    void TryLoad();
    void TakeCamera();
    void ReleaseCamera();
    void PlaceDisplay();
    // Whether any of the picture lies on the screen.
    bool OnScreen() const;

    Parts m_parts;
    bool m_isPreview = true;
    bool m_holdsScene = false;
    bool m_subscribed = false;
    bool m_waitingForSettings = false;
    BrushvaleState m_shownState = BrushvaleState::BLANK;
    std::shared_ptr<engine::RenderTexture> m_texture;
};

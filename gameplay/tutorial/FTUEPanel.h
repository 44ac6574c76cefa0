#pragma once

#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
namespace UI {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace engine
namespace Look {
class ShapeGraphic;
}
class HandMotion;

// The tutorial's overlay over the board: a veil (the background) with a
// round or rectangular cut-out over what the player should press, a button
// laid over the cut-out, a tap hand and a swipe hand, and a strip naming a
// booster. Cut-outs, hands and button are centred on the panel; their
// anchored positions are panel points. The whole overlay steps aside while a
// pop-up is shown (pop-ups draw under it).
class FTUEPanel : public engine::Behaviour {
public:
    // How far below its fingertip the tap hand reaches, in panel units.
    static constexpr float HAND_REACH = 240.0f;
    struct Parts {
        engine::Handle<engine::UI::Text> descriptionText;
        engine::Handle<engine::UI::RectTransform> circularCutout;
        engine::Handle<engine::UI::RectTransform> rectangleCutout;
        engine::Handle<engine::UI::RectTransform> tapHandFtue;
        engine::Handle<engine::UI::RectTransform> swipeHandFtue;
        engine::Handle<engine::GameObject> background;
        engine::Handle<Look::ShapeGraphic> veil;
        engine::Handle<engine::UI::Button> button;
        engine::Handle<engine::GameObject> boostersPanel;
        engine::Handle<Look::ShapeGraphic> boosterIcon;
        engine::Handle<engine::UI::Text> boosterHeaderText;
        engine::Handle<engine::UI::Text> boosterDescriptionText;
        engine::Handle<engine::UI::CanvasGroup> group;
    };

    FTUEPanel() = default;
    FTUEPanel(const FTUEPanel&) = default;

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }

    engine::UI::RectTransform* CircularCutout() const;
    engine::UI::RectTransform* RectangleCutout() const;
    engine::UI::RectTransform* TapHandFtue() const;
    engine::UI::RectTransform* SwipeHandFtue() const;
    engine::GameObject* Background() const;
    engine::UI::Button* Button() const;

    // The booster strip and the veil: the booster's picture, the header and its description.
    void SetUpBoosterFTUE(const std::string& icon, const std::string& header, const std::string& description);
    // Everything off: listeners of the button removed, strip, text, cut-outs,
    // hands, veil and button hidden; the swipe hand back to scale 1.
    void DisableFTUE();

    // The panel point (relative to its centre, panel units) shown at the screen point.
    engine::Vector2 ScreenToPanel(engine::Vector2 screenPoint) const;
    // The rectangle's centre on screen, in pixels.
    static engine::Vector2 ScreenCentreOf(const engine::UI::RectTransform* rect);
    // Places a part at a screen point.
    void PlaceAtScreenPoint(engine::UI::RectTransform* part, engine::Vector2 screenPoint) const;
    // The panel's size in panel units.
    engine::Vector2 Size() const;
    // Shows the tap hand at a panel point.
    void ShowTapHand(engine::Vector2 panelPoint);
    // Lays the button over a panel rectangle; its clicks go to the action only.
    void PlaceButton(engine::Vector2 panelPoint, engine::Vector2 size, std::function<void()> action);

protected:
    void LateUpdate() override;

private:
    void RedrawVeil();

    Parts m_parts;
    // What the veil was last drawn for.
    engine::Vector4 m_drawnHole{-1.0f, -1.0f, -1.0f, -1.0f};
    int32_t m_drawnKind = -1;
    engine::Vector2 m_drawnSize;
};

#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace engine::UI

// The rooms tab of the home screen around its preview: the paint points the
// player holds, and a paint button that opens the build view while there
// are points to spend and a room to spend them on.
class BrushvaleRoomsPanel : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BrushvaleRoomsPanel";

    BrushvaleRoomsPanel() = default;
    BrushvaleRoomsPanel(const BrushvaleRoomsPanel&) = default;

    void SetParts(engine::Handle<engine::UI::Text> points, engine::Handle<engine::UI::Button> paint,
                  engine::Handle<engine::GameObject> hint) {
        m_points = points;
        m_paint = paint;
        m_hint = hint;
    }
    void OnPaintPressed();
    void Refresh();

protected:
    void Start() override { Refresh(); }
    void Update() override;

private:
    engine::Handle<engine::UI::Text> m_points;
    engine::Handle<engine::UI::Button> m_paint;
    engine::Handle<engine::GameObject> m_hint;
    int64_t m_shown = -1;
    bool m_canPaint = false;
};

// The decoration view's pieces, built in code: the widget (for the rooms
// tab and the build pop-up) and the build, room-complete and unlock pop-ups.
class BrushvaleTemplates {
public:
    BrushvaleTemplates() = delete;

    static void RegisterAll();
    // The rooms tab's page: the preview of the rooms, their names, the
    // points held and the paint button.
    static engine::Handle<engine::UI::RectTransform> BuildRoomsPage(engine::Transform* row);
    static engine::Handle<engine::GameObject> BuildBuildPopUp();
    static engine::Handle<engine::GameObject> BuildCompletePopUp();
    static engine::Handle<engine::GameObject> BuildUnlockedPopUp();
};

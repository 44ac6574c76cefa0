#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/PointerEvents.h"

namespace VLGameplay {

// A UI area that reports presses: down, up and click, for whoever listens.
class TouchArea : public engine::Behaviour,
                  public engine::UI::IPointerDownHandler,
                  public engine::UI::IPointerUpHandler,
                  public engine::UI::IPointerClickHandler,
                  public engine::UI::IDragHandler {
public:
    static constexpr const char* TypeName = "VLGameplay.TouchArea";
    enum class PressType : int32_t { DOWN = 0, UP = 1, CLICKED = 2 };

    static engine::Event<PressType> Input;
    static bool IsInputDown() { return s_isInputDown; }
    static void ResetForTests();

    bool m_supportMultiTouch = true;
    // A drag this far (a fraction of the screen width) is no click any more.
    float m_clickThreshold = 0.1f;

    void OnPointerDown(engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(engine::UI::PointerEventData& eventData) override;
    void OnDrag(engine::UI::PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Release();

    static inline bool s_isInputDown = false;
    int32_t m_lastPointerId = -1;
};

// The tag of the game's main camera.
struct GameCamera {
    static constexpr const char* MAINCAMERA = "MainCamera";
    std::vector<std::string> tags{MAINCAMERA};
};

// Marks the root of a level scene's hierarchy.
class SceneRootHierarchy : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "VLGameplay.SceneRootHierarchy";
};

}  // namespace VLGameplay

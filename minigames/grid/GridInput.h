#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "minigames/grid/Grid.h"

namespace engine {
class BoxCollider;
class Camera;
namespace UI {
class Canvas;
}
}  // namespace engine

namespace VLGrid {

// Turns grid-local pointer positions into slots for a mode's rules.
class BaseGridController : public engine::Behaviour {
public:
    void SetGrid(engine::Handle<Grid> grid) { m_grid = grid; }
    void SetElementFactory(engine::Handle<ElementFactory> factory) { m_elementFactory = factory; }
    engine::Handle<Grid> GetGrid() const { return m_grid; }

    void OnInputStart(engine::Vector3 position);
    void OnInputDrag(engine::Vector3 position);
    void OnInputReleased(engine::Vector3 position);

    virtual void OnPressedElement(SlotElement* element);
    virtual void OnPressed(Slot* slot, engine::Vector3 position) = 0;
    virtual void OnDragged(Slot* slot, engine::Vector3 position) = 0;
    virtual void OnReleased(Slot* slot, engine::Vector3 position) = 0;
    virtual void CancelInput() = 0;
    virtual void Reset() = 0;

protected:
    engine::Handle<Grid> m_grid;
    engine::Handle<ElementFactory> m_elementFactory;
};

// Reads the primary pointer each frame and feeds the controller.
class InputHandler : public engine::Behaviour {
public:
    void SetGrid(engine::Handle<Grid> grid) { m_grid = grid; }
    void SetController(engine::Handle<BaseGridController> controller) { m_gridController = controller; }
    void UpdateInputState(bool enabled) { m_enabledInput = enabled; }
    bool IsEnabled() const { return m_enabledInput; }
    bool IsDragging() const { return m_isDragging; }

protected:
    void Start() override { SetUp(); }
    void Update() override { Poll(); }
    virtual void SetUp() {}
    virtual void Poll();
    virtual void HandleInput() = 0;
    virtual void HandleDrag() = 0;
    virtual void HandleRelease() = 0;

    engine::Handle<Grid> m_grid;
    engine::Handle<BaseGridController> m_gridController;
    bool m_enabledInput = true;
    bool m_isDragging = false;
};

// A grid drawn on a UI canvas, its object a child of the canvas.
class InputHandlerUI : public InputHandler {
public:
    void SetCanvas(engine::Handle<engine::UI::Canvas> canvas) { m_canvas = canvas; }
    // The pointer's screen pixels in the grid object's local space.
    engine::Vector3 ToGridLocal(engine::Vector3 pixels) const;

protected:
    void SetUp() override;
    void HandleInput() override;
    void HandleDrag() override;
    void HandleRelease() override;

private:
    engine::Vector3 PointerLocal() const;
    engine::Handle<engine::UI::Canvas> m_canvas;
};

// A grid standing in the world, behind a box collider.
class InputHandlerWS : public InputHandler {
public:
    void SetCollider(engine::Handle<engine::BoxCollider> collider) { m_collider = collider; }
    void SetCamera(engine::Handle<engine::Camera> camera) { m_camera = camera; }

protected:
    void SetUp() override;
    void HandleInput() override;
    void HandleDrag() override;
    void HandleRelease() override;

private:
    // The hit point in the handler's frame (its rotation and scale undone), or none without a hit.
    std::optional<engine::Vector3> HitPoint(engine::Handle<engine::GameObject>* hitObject) const;
    engine::Handle<engine::BoxCollider> m_collider;
    engine::Handle<engine::Camera> m_camera;
};

}  // namespace VLGrid

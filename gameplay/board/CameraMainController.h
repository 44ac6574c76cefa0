#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}

// Fits the main camera's vertical field of view to each new board so the
// whole width of the level, rim shredders included, fills the screen width.
// The camera keeps its position and orientation.
class CameraMainController : public engine::Behaviour {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Board/BoardCamera";
    static constexpr float DEFAULT_HEIGHT = 20.0f;

    // The game's main camera: tagged main, straight above the board centre
    // looking down (rows grow up the screen), a soft green behind the board,
    // with this controller on it. Looking straight down also suits the world
    // pass, which paints objects far to near.
    static engine::Handle<engine::GameObject> CreateBoardCamera(float height = DEFAULT_HEIGHT);
    // Registers TEMPLATE (built by CreateBoardCamera).
    static void RegisterTemplate();

    CameraMainController() = default;
    CameraMainController(const CameraMainController&) = default;

    void UpdateCameraFov();
    // The bounds of the object's mesh renderers on the default layer (the
    // first renderer always counts); a zero box when there are none.
    static engine::Bounds CalculateMeshBounds(engine::GameObject* object);
    void AdjustFOVToFitObject();

    const engine::Bounds& MeasuredBounds() const { return m_bounds; }
    // The vertical field of view that fits a width seen from a distance.
    static float FitFieldOfView(float width, float aspect, float distance);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task FitAtEndOfFrame();

    engine::Bounds m_bounds;
    bool m_subscribed = false;
};

#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// Fits the main camera's vertical field of view to each new board so the
// whole level, rim shredders included, lies inside the part of the screen the
// HUD leaves free (the whole screen until the HUD says otherwise), and fits
// it again whenever the screen or that area changes. The camera keeps its
// position and orientation.
class CameraMainController : public engine::Behaviour {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Board/BoardCamera";
    // High enough that the rim and the shredders hardly lean out at the corners.
    static constexpr float DEFAULT_HEIGHT = 40.0f;
    // A gap between the board and the screen's or the HUD's edges, as a
    // fraction of the screen's smaller side.
    static constexpr float MARGIN = 0.015f;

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
    // The vertical field of view at which every corner of the box, seen by
    // the camera from where it stands, lies inside the viewport area (0..1 on
    // both axes). 0 when no field of view can: a corner behind the camera, or
    // an area that does not hold the camera's centre line.
    static float FitFieldOfView(const engine::Camera& camera, const engine::Bounds& bounds, engine::Rect area);

    // The part of the screen the board may cover, in viewport units; the HUD
    // sets it while it shows, Reset gives back the whole screen.
    static void SetBoardViewport(engine::Rect viewport);
    static void ResetBoardViewport();
    static engine::Rect BoardViewport();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Task FitAtEndOfFrame();
    // The board's area less the margin, in viewport units.
    static engine::Rect FitArea();

    engine::Bounds m_bounds;
    bool m_measured = false;
    bool m_subscribed = false;
    // What the last fit was made for: refit when any of it changes.
    int m_fittedWidth = 0;
    int m_fittedHeight = 0;
    engine::Rect m_fittedArea;
    float m_fittedAspect = 0.0f;
};

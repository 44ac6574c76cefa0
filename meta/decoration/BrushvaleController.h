#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <vector>

#include "engine/math/Math.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "meta/decoration/BrushvaleState.h"

namespace engine {
class Camera;
class GameObject;
}
class Brushvale;
class BrushvaleQueue;
class Paintable;
class PaintObjectSpawner;
class PopUpBrushvaleComplete;

// The decoration scene's brain. When the scene is announced it commits the
// player's paint points to the progress records at once (so nothing is lost
// whatever the view does next), then lines the rooms up from the records.
class BrushvaleController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BrushvaleController";

    void Awake() override;
    void OnDestroy() override;

    void SetBrushvaleRenderCamera(engine::Handle<engine::Camera> camera) { m_brushvaleRenderCamera = camera; }
    engine::Handle<BrushvaleQueue> Queue() const { return m_brushvaleQueue; }

    void OnSceneLoaded(BrushvaleState state);
    void OnBrushvaleUpdated(engine::Handle<Brushvale> visible);
    // Spends the bank's paint points on the records, object after object.
    void PopulateProfileData();
    // A commit whose charge was written but whose records were not (the
    // process died between): paints what was charged. True when there was one.
    bool FinishInterruptedCommit();
    // The play-order index up to which the points reach (a dry run of the commit).
    int PreSpawnNextAmount();

    // The paint button held (true) or let go (false).
    void OnBuildButton(bool pointerDown);
    void OnPaintStarted();
    void OnPaintStopped();
    void AllPaintPointsUsed();
    void Update() override;
    bool IsPainting() const { return m_paintTaskStored; }
    bool NonPaintingFlowActive() const { return m_nonPaintingFlowActive; }
    size_t PaintObjectsInFlight() const { return m_flights.size(); }

    static constexpr float NEXT_PAINTABLE_CELEBRATION_DELAY = 1.5f;
    static constexpr float NEXT_PAINTABLE_PAINT_DELAY = 0.5f;
    // How long a paint object flies from the button to the object.
    static constexpr float PAINT_FLIGHT_SEC = 0.4f;

    BrushvaleState State() const { return m_brushvaleControllerState; }
    int64_t RemainingPaintPoints() const { return m_remainingPaintPoints; }
    engine::Handle<Brushvale> VisibleBrushvale() const { return m_visibleBrushvale; }
    engine::Handle<Paintable> ActivePaintable() const { return m_activePaintable; }
    // The object the remaining-points display follows, or null while it is hidden.
    engine::Handle<Paintable> DisplayedPaintable() const { return m_displayedPaintable; }

private:
    // The commit's walk from the active room: the points it spends, written
    // into the records when apply is set.
    int64_t WalkRecords(int64_t points, bool apply);
    void PaintStep();
    void OnPaintObjectReached(engine::Handle<Paintable> target, engine::Handle<Brushvale> room);
    void PaintableCompleteFlow();
    void BrushvaleCompleteFlow();
    void UpdateProgressDisplay();
    // Timed steps of a completion flow, run one after another.
    void Then(float waitSeconds, std::function<void()> action);

    int m_minFillAmount = 1;
    int m_maxFillAmount = 10;
    float m_fillDelay = 0.1f;
    float m_hapticDelay = 0.1f;
    float m_nextPaintableDelay = 0.2f;
    float m_nextBrushvaleDelay = 2.0f;
    bool m_paintTaskStored = false;
    bool m_paintTaskRunning = false;
    engine::Handle<Brushvale> m_taskRoom;
    int m_fill = 1;
    float m_stepWait = 0.0f;
    float m_hapticTimer = 0.0f;
    bool m_nonPaintingFlowActive = false;
    bool m_buildButtonPressed = false;
    struct Flight {
        engine::Handle<Paintable> target;
        engine::Handle<Brushvale> room;
        float remaining = 0.0f;
        engine::Handle<engine::GameObject> visual;
        std::array<engine::Vector3, 3> path{};
    };
    std::vector<Flight> m_flights;
    struct FlowStep {
        float wait = 0.0f;
        std::function<void()> action;
    };
    std::vector<FlowStep> m_flow;
    engine::Handle<engine::Camera> m_brushvaleRenderCamera;
    engine::Handle<BrushvaleQueue> m_brushvaleQueue;
    engine::Handle<PaintObjectSpawner> m_paintObjectSpawner;
    engine::Handle<PopUpBrushvaleComplete> m_completePopUp;
    engine::Handle<Paintable> m_displayedPaintable;
    engine::Handle<Brushvale> m_visibleBrushvale;
    engine::Handle<Paintable> m_activePaintable;
    BrushvaleState m_brushvaleControllerState = BrushvaleState::BLANK;
    int64_t m_remainingPaintPoints = 0;
};

#pragma once

#include <cstdint>
#include <functional>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Handle.h"
#include "gameplay/board/SwipeState.h"

class BoosterData;
class Brick;
class UIBoosterWidget;

namespace engine {
class Camera;
}

// Turns the player's touches (finger 0) into plank swipes, once per frame.
// A touch that lands on a plank (the camera ray through the touch point hits
// its collider) and is dragged clearly along one screen axis becomes a
// horizontal or vertical swipe with a sign: the first axis to pass the
// ignore threshold is kept for the touch; the swipe fires at once when that
// happened within the fast-swipe time, else once the drag covers half the
// screen, or at release by the same test. One touch makes at most one swipe.
// While a booster is armed a tap goes to the booster instead.
//
// Input is on from game start until game over or level completed; nothing is
// processed while the budget is 0, a pop-up is shown or a tutorial blocks.
class InputManager : public ZUDiru::Utils::MonoSingleton<InputManager> {
public:
    static constexpr const char* TypeName = "InputManager";
    static constexpr float BOOSTER_RAY_LENGTH = 100.0f;

    InputManager() = default;
    InputManager(const InputManager& other) = default;

    // A booster tap: (armed booster, camera ray through the touch) -> accepted.
    // The booster service aims it; none set: taps are ignored.
    using BoosterTap = std::function<bool(BoosterData* booster, const engine::Ray& ray)>;
    static void SetBoosterTapHandler(BoosterTap handler);
    // Whether a tutorial stage blocks the board now; none set: never.
    using TutorialGate = std::function<bool()>;
    static void SetTutorialGate(TutorialGate gate);
    // What the gate answers now (false without one): whether swipes are held back.
    static bool IsTutorialBlocking();

    bool InputEnabled() const { return m_inputEnabled; }
    bool BoosterEnabled() const { return m_boosterEnabled; }
    bool IsSwiping() const { return m_isSwiping; }
    SwipeState CurrentSwipeState() const { return m_swipeState; }
    Brick* InteractedBrick() const;

    // The camera the touches are cast from (the main camera when unset).
    void SetCamera(engine::Handle<engine::Camera> camera) { m_camera = camera; }

    static void ResetForTests();

protected:
    void Init() override;
    void OnDestroy() override;
    void Update() override;

private:
    void HandleBoosterTap();
    void HandleSwipe();
    bool ShouldFire() const;
    void Fire();
    engine::Camera* ActiveCamera();
    void SetEnabled(bool input, bool booster);
    void Unsubscribe();

    bool m_inputEnabled = false;
    bool m_boosterEnabled = false;
    BoosterData* m_activatedBooster = nullptr;
    bool m_isSwiping = false;
    bool m_isValidSwipe = false;
    SwipeState m_swipeState = SwipeState::None;
    float m_swipeTime = 0.0f;
    float m_normalizedSwipeLength = 0.0f;
    engine::Vector2 m_startPos;
    engine::Vector2 m_diff;
    engine::Handle<Brick> m_interactedBrick;
    engine::Handle<engine::Camera> m_camera;
};

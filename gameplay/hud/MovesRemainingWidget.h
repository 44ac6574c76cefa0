#pragma once

#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
namespace UI {
class Text;
}
}  // namespace engine

// The moves counter of the game screen: the budget left, the level number,
// a frame by the level's difficulty, and a pulse while the budget runs low
// (1.3 at one move left, 1.2 at 0, 2 or 3; linear, back and forth).
class MovesRemainingWidget : public engine::Behaviour {
public:
    static constexpr const char* FTUE_COMPLETE_KEY = "ftue_complete";
    static constexpr const char* MOVES_FTUE_ID = "FTUE.moves";
    static constexpr const char* LEVEL_TEXT_KEY = "GameScreen.Level";

    MovesRemainingWidget() = default;
    MovesRemainingWidget(const MovesRemainingWidget& other);

    struct Parts {
        engine::Handle<engine::UI::Text> remainingLivesText;
        engine::Handle<engine::GameObject> remainingLivesIcon;
        engine::Handle<engine::UI::Text> currentLevel;  // optional
        engine::Handle<engine::GameObject> normalFrame;
        engine::Handle<engine::GameObject> hardFrame;
        engine::Handle<engine::GameObject> extraHardFrame;
        // Optional tags shown with the hard and extra-hard frames.
        engine::Handle<engine::GameObject> hardTag;
        engine::Handle<engine::GameObject> extraHardTag;
    };
    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }

    // A moves tutorial stage is attached: the budget stays hidden until it
    // completes, unless the gameplay tutorials are switched off.
    void SetWaitForMovesTutorial(bool wait);
    void OnMovesTutorialCompleted();

    void OnRemainingMovesChanged(int moves);

    // The scale the running pulse swings to (0 when none runs) and its half period.
    float PulseTarget() const { return m_pulseTarget; }
    float PulseDuration() const { return m_pulseDuration; }
    // Whether the budget (text and icon) is shown.
    bool IsBudgetShown() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The level number and the frame of the level's difficulty.
    void ShowLevel();
    void ShowBudget(bool shown);
    // The ring of the level's difficulty, while the budget shows.
    void ShowFrames();
    // Shown unless the budget waits for a moves tutorial that can still run.
    void RefreshBudgetShown();
    void StartPulse(float target, float duration);
    void StopPulse();
    void SetTextScale(float scale);

    Parts m_parts;
    bool m_waitForMovesTutorial = false;
    bool m_subscribed = false;
    bool m_started = false;
    // While the budget waits for its lesson the whole badge is hidden, not just its number.
    bool m_budgetShown = true;
    float m_pulseTarget = 0.0f;
    float m_pulseDuration = 0.0f;
    float m_pulseTime = 0.0f;
};

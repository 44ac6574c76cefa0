#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "gameplay/tutorial/GenericFTUEStage.h"

class MovesRemainingWidget;
namespace engine::UI {
class RectTransform;
}

// The move budget's lesson: a pop-up; on its claim the HUD's moves counter
// pops up large at the bottom of the screen, then settles back into its
// place; the stage completes when it has arrived. Until this stage is done
// the counter keeps the budget hidden.
class MovesFTUEStage : public GenericFTUEStage {
public:
    static constexpr float POP_SCALE = 1.5f;
    static constexpr float POP_DURATION = 0.2f;
    static constexpr float SETTLE_DELAY = 0.5f;
    static constexpr float SETTLE_DURATION = 0.5f;

    MovesFTUEStage() = default;
    MovesFTUEStage(const MovesFTUEStage& other);

    // The HUD's moves counter; found in the scene when unset.
    void SetMovesPanel(engine::Handle<engine::UI::RectTransform> panel) { m_movesPanel = panel; }
    engine::UI::RectTransform* MovesPanel();

    void StartFTUE() override;
    void PopUp_OnClaim() override;
    void ProgressFTUE() override;
    void EndFTUE() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    MovesRemainingWidget* Widget();

    engine::Handle<engine::UI::RectTransform> m_movesPanel;
    float m_defaultPos = 0.0f;
    engine::Vector2 m_defaultAnchored;
    bool m_animating = false;
    bool m_subscribed = false;
};

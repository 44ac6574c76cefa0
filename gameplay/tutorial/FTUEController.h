#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

class FTUEPanel;
class FTUEStage;

// Runs the tutorial stages of the game's scene, at most one at a time, in
// the order of its list (the priority). It looks for a stage to start two
// frames after each level is laid out (and after its own first frame), and
// one second of real time after a stage completed. A stage qualifies when it
// can start at the current level, is not complete and the board holds a
// plank. While a stage that stops input runs, the board's swipes and
// booster taps are blocked.
class FTUEController : public engine::Behaviour {
public:
    static constexpr int32_t START_DELAY_FRAMES = 2;
    static constexpr float NEXT_STAGE_DELAY = 1.0f;

    FTUEController() = default;
    FTUEController(const FTUEController& other);

    // The controller, from its creation until it is destroyed.
    static FTUEController* Current();

    void SetFTUEPanel(engine::Handle<FTUEPanel> panel) { m_ftuePanel = panel; }
    FTUEPanel* GetFTUEPanel() const;
    void SetStages(std::vector<engine::Handle<FTUEStage>> stages) { m_ftueStages = std::move(stages); }
    const std::vector<engine::Handle<FTUEStage>>& Stages() const { return m_ftueStages; }
    // The stage with the id, or null.
    FTUEStage* FindStage(const std::string& id) const;

    // A stage runs and stops the player's input.
    bool IsActive() const;
    FTUEStage* ActiveFTUEStage() const;
    const std::vector<std::string>& CompletedFtueIds() const { return m_completedFtueIds; }

    // Starts the first qualifying stage, when none runs.
    void TryStartNextFTUE();

    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnStageComplete(const std::string& id);
    engine::Task TryStartAfterFrames(int32_t frames);
    engine::Task TryStartAfterSeconds(float seconds);
    void Unsubscribe();

    engine::Handle<FTUEPanel> m_ftuePanel;
    std::vector<engine::Handle<FTUEStage>> m_ftueStages;
    std::vector<std::string> m_completedFtueIds;
    engine::Handle<FTUEStage> m_currentActiveFTUEStage;
    uint64_t m_stageToken = 0;
    bool m_subscribed = false;
};

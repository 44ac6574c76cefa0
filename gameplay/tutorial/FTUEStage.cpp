/*
 * Holds what tutorial stages share: whether one may start, its start and end, and its text lookup.
 * A stage starts only if it is enabled, not yet complete and its level is reached. EndFTUE reports
 * completion through OnComplete, and the controller stores it.
 */
#include "gameplay/tutorial/FTUEStage.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "gameplay/flow/FlowAnalytics.h"
#include "gameplay/tutorial/FTUEController.h"
#include "gameplay/tutorial/FTUEPanel.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"

// The active flag and the step index are not copied, so a copy does not begin as a running stage.
FTUEStage::FTUEStage(const FTUEStage& other)
    : engine::Behaviour(other),
      m_stopInput(other.m_stopInput),
      m_ftueID(other.m_ftueID),
      m_ftueDescriptions(other.m_ftueDescriptions),
      m_ftueLevel(other.m_ftueLevel) {}

void FTUEStage::StartFTUE() {
    m_isFtueActive = true;
    m_ftueIndex = 0;
    ZUDiru::Debugging::Debugger::Log("Tutorial started: " + m_ftueID, SharedSystems::GAME_CORE);
    FlowAnalytics::SendMilestone(START_MILESTONE, false);
}

bool FTUEStage::IsFTUEEnabled() const {
    auto switches = Balancy::DataEditor::Gameplay::FTUE();
    if (!switches) return false;
    if (!switches->GameplayFTUE()) return false;
    if (m_ftueID.find("axe") != std::string::npos && !switches->HammerFTUE()) return false;
    // Matches anywhere in the id, so "FTUE.booster_chainsaw" falls under the saw switch. The
    // general switch above must be on as well.
    if (m_ftueID.find("saw") != std::string::npos && !switches->SawFTUE()) return false;
    return true;
}

bool FTUEStage::IsFTUEComplete() const {
    return !IsFTUEEnabled() || Vorlen::GetBool(FTUE_COMPLETE_KEY, false, m_ftueID);
}

void FTUEStage::EndFTUE() {
    if (!m_isFtueActive) return;
    // Cleared before the listeners run, so a nested EndFTUE returns at once.
    m_isFtueActive = false;
    ZUDiru::Debugging::Debugger::Log("Tutorial completed: " + m_ftueID, SharedSystems::GAME_CORE);
    OnComplete.Invoke(m_ftueID);
    // Runs after the listeners: a stage started directly from OnComplete would have its overlay
    // hidden here. The controller waits before its next start.
    if (FTUEPanel* panel = Panel()) panel->DisableFTUE();
    FlowAnalytics::SendMilestone(END_MILESTONE + std::to_string(m_ftueLevel), false);
}

bool FTUEStage::CanStartFTUE() const {
    if (m_isFtueActive || IsFTUEComplete()) return false;
    // A stage with level 5 qualifies once CurrentLevel is 4, and on later levels too.
    return Vorlen::CurrentLevel() >= m_ftueLevel - 1;
}

FTUEPanel* FTUEStage::Panel() {
    FTUEController* controller = FTUEController::Current();
    return controller ? controller->GetFTUEPanel() : nullptr;
}

std::string FTUEStage::Text(const std::string& key) {
    if (key.empty()) return {};
    std::string text = Vorlen::GetLocalisedText(key);
    // A key without a text is shown as it is.
    return text.empty() ? key : text;
}

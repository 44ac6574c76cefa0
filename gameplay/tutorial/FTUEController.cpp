/*
 * Chooses which tutorial stage runs and blocks input while it asks for that. Awake registers the
 * controller, the input gate and the level listener; Start and each generated level then schedule
 * a delayed search. The search starts one stage and subscribes to its completion, which stores the
 * result, lets go of the stage and schedules the next search.
 */
#include "gameplay/tutorial/FTUEController.h"

#include <algorithm>

#include "core/events/GameCoreEvents.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/tutorial/FTUEPanel.h"
#include "gameplay/tutorial/FTUEStage.h"
#include "presentation/vorlen/Vorlen.h"

using VLGameCore::Events::GameCoreEvents;

namespace {

engine::Handle<FTUEController>& CurrentHandle() {
    static engine::Handle<FTUEController> current;
    return current;
}

bool BoardHoldsAPlank() {
    if (!BoardManager::Exist()) return false;
    BoardManager* board = BoardManager::Instance();
    return board && !board->IsBuilding() && board->RemainingBrickCount() > 0;
}

}  // namespace

// Only the panel and the stage list are copied. The running stage, its token and the subscription
// flag keep their defaults, so a copy subscribes for itself in Awake.
FTUEController::FTUEController(const FTUEController& other)
    : engine::Behaviour(other), m_ftuePanel(other.m_ftuePanel), m_ftueStages(other.m_ftueStages) {}

FTUEController* FTUEController::Current() { return CurrentHandle().get(); }

FTUEPanel* FTUEController::GetFTUEPanel() const { return m_ftuePanel.get(); }

FTUEStage* FTUEController::FindStage(const std::string& id) const {
    for (const engine::Handle<FTUEStage>& stage : m_ftueStages)
        if (stage && stage->FtueId() == id) return stage.get();
    return nullptr;
}

bool FTUEController::IsActive() const {
    const FTUEStage* stage = m_currentActiveFTUEStage.get();
    return stage && stage->StopInput();
}

FTUEStage* FTUEController::ActiveFTUEStage() const { return m_currentActiveFTUEStage.get(); }

void FTUEController::Awake() {
    CurrentHandle() = engine::Handle<FTUEController>(this);
    // The gate looks the controller up on each call instead of capturing this, so it follows
    // whichever controller is current.
    InputManager::SetTutorialGate([] {
        FTUEController* controller = FTUEController::Current();
        return controller && controller->IsActive();
    });
    if (!m_subscribed) {
        m_subscribed = true;
        // Each level laid out is a new chance: the stages wait for the board
        // (before it is laid out it holds no plank, and nothing could start).
        GameCoreEvents::LevelGeneratedEvent.Subscribe(
            [this] {
                // A stage still running hears of the new board first; the search scheduled next
                // returns early if that stage is still active.
                if (FTUEStage* stage = m_currentActiveFTUEStage.get()) stage->OnLevelLaidOut();
                StartCoroutine(TryStartAfterFrames(START_DELAY_FRAMES));
            },
            this);
    }
}

void FTUEController::Start() {
    m_completedFtueIds.clear();
    // IsFTUEComplete is also true for a stage that is switched off, so such a stage enters the
    // list here and is passed over by later searches of this controller.
    for (const engine::Handle<FTUEStage>& stage : m_ftueStages)
        if (stage && stage->IsFTUEComplete()) m_completedFtueIds.push_back(stage->FtueId());
    StartCoroutine(TryStartAfterFrames(START_DELAY_FRAMES));
}

void FTUEController::OnDestroy() {
    Unsubscribe();
    // The listener captures this, so it has to be gone before the object is.
    GameCoreEvents::LevelGeneratedEvent.UnsubscribeOwner(this);
    m_subscribed = false;
    // If another controller has become current in the meantime, its handle and gate are left
    // alone.
    if (CurrentHandle().get() == this) {
        CurrentHandle() = {};
        InputManager::SetTutorialGate(nullptr);
    }
}

void FTUEController::TryStartNextFTUE() {
    if (m_currentActiveFTUEStage) return;
    // Checked when the delay has passed, not when it was scheduled, because the board may still be
    // building or already empty by then.
    if (!BoardHoldsAPlank()) return;
    for (const engine::Handle<FTUEStage>& handle : m_ftueStages) {
        FTUEStage* stage = handle.get();
        if (!stage || !stage->CanStartFTUE()) continue;
        if (std::find(m_completedFtueIds.begin(), m_completedFtueIds.end(), stage->FtueId()) != m_completedFtueIds.end())
            continue;
        // The handle and the token are in place before StartFTUE, so a completion raised during
        // the start already finds them.
        m_currentActiveFTUEStage = handle;
        m_stageToken = stage->OnComplete.Subscribe([this](const std::string& id) { OnStageComplete(id); }, this);
        stage->StartFTUE();
        return;
    }
}

void FTUEController::OnStageComplete(const std::string& id) {
    if (std::find(m_completedFtueIds.begin(), m_completedFtueIds.end(), id) == m_completedFtueIds.end())
        m_completedFtueIds.push_back(id);
    // Stored under the same key and id that FTUEStage::IsFTUEComplete reads, so the stage stays
    // complete after a restart.
    Vorlen::SetBool(FTUEStage::FTUE_COMPLETE_KEY, true, id);
    Vorlen::Save();
    // Has to come before the handle is cleared, since Unsubscribe reaches the stage through it.
    Unsubscribe();
    m_currentActiveFTUEStage = {};
    StartCoroutine(TryStartAfterSeconds(NEXT_STAGE_DELAY));
}

void FTUEController::Unsubscribe() {
    if (FTUEStage* stage = m_currentActiveFTUEStage.get()) stage->OnComplete.Unsubscribe(m_stageToken);
    m_stageToken = 0;
}

// Several waits can overlap. Once one of them starts a stage, the others return at once while it
// runs.
engine::Task FTUEController::TryStartAfterFrames(int32_t frames) {
    co_await engine::WaitForFrames(frames);
    TryStartNextFTUE();
}

engine::Task FTUEController::TryStartAfterSeconds(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    TryStartNextFTUE();
}

void FTUEController::ResetForTests() {
    CurrentHandle() = {};
    InputManager::SetTutorialGate(nullptr);
}

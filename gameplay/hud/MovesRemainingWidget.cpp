/*
 * Shows the level number, the difficulty frame and tags, and the remaining moves, whose text
 * pulses when few are left. Start subscribes to the move and level events and fills in the first
 * values; from then on the handlers refresh the view and Update animates the scale. Whether the
 * budget is visible is kept in m_budgetShown, which the frames share with the number and icon.
 * Each part is looked up through its handle at every use and skipped when absent.
 */
#include "gameplay/hud/MovesRemainingWidget.h"

#include <cmath>
#include <string>

#include "core/events/GameCoreEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UIText.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/hud/LevelFacts.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"

// Leaves out the subscription, start and pulse state: the handlers capture this, so a copy has to
// subscribe for itself in Start.
MovesRemainingWidget::MovesRemainingWidget(const MovesRemainingWidget& other)
    : engine::Behaviour(other), m_parts(other.m_parts), m_waitForMovesTutorial(other.m_waitForMovesTutorial) {}

void MovesRemainingWidget::Start() {
    if (!m_subscribed) {
        m_subscribed = true;
        GameplayEvents::RemainingMovesChangedEvent.Subscribe([this](int moves) { OnRemainingMovesChanged(moves); },
                                                             this);
        // A next level can be laid out under the same screen: its number and frame follow.
        VLGameCore::Events::GameCoreEvents::LevelGeneratedEvent.Subscribe(
            [this] {
                ShowLevel();
                StopPulse();
            },
            this);
    }
    // Filled from the manager once; later counts come through OnRemainingMovesChanged.
    if (engine::UI::Text* text = m_parts.remainingLivesText.get()) text->SetText(std::to_string(MovesManager::Lives()));
    ShowLevel();

    m_started = true;
    RefreshBudgetShown();
}

// Before Start this only stores the flag, and Start applies it.
void MovesRemainingWidget::SetWaitForMovesTutorial(bool wait) {
    m_waitForMovesTutorial = wait;
    // Attached after the first frame: the budget follows at once.
    if (m_started) RefreshBudgetShown();
}

void MovesRemainingWidget::RefreshBudgetShown() {
    // The budget waits for its tutorial only while that tutorial can run:
    // with the gameplay tutorials off it would never complete.
    bool tutorialsOn = false;
    // Without FTUE data tutorialsOn stays false, so the budget is shown.
    if (auto ftue = Balancy::DataEditor::Gameplay::FTUE()) tutorialsOn = ftue->GameplayFTUE();
    const bool learnt = Vorlen::GetBool(FTUE_COMPLETE_KEY, false, MOVES_FTUE_ID);
    // Hidden only when all three hold: the widget waits, tutorials are on and the moves tutorial
    // is not yet completed.
    ShowBudget(!m_waitForMovesTutorial || !tutorialsOn || learnt);
}

void MovesRemainingWidget::ShowLevel() {
    // The level index counts from zero, so index 0 reads as level 1.
    if (engine::UI::Text* level = m_parts.currentLevel.get())
        level->SetText(Vorlen::GetLocalisedText(LEVEL_TEXT_KEY, Vorlen::CurrentLevel() + 1));

    const LevelFacts::Difficulty difficulty = LevelFacts::DifficultyOf(Vorlen::CurrentLevel());
    ShowFrames();
    if (auto* tag = m_parts.hardTag.get()) tag->SetActive(difficulty == LevelFacts::Difficulty::Hard);
    if (auto* tag = m_parts.extraHardTag.get()) tag->SetActive(difficulty == LevelFacts::Difficulty::ExtraHard);
}

// Depends on both difficulty and m_budgetShown, so ShowLevel and ShowBudget each call it. At most
// one frame is active; the tags ignore the budget.
void MovesRemainingWidget::ShowFrames() {
    const LevelFacts::Difficulty difficulty = LevelFacts::DifficultyOf(Vorlen::CurrentLevel());
    auto show = [&](const engine::Handle<engine::GameObject>& frame, LevelFacts::Difficulty of) {
        if (engine::GameObject* f = frame.get()) f->SetActive(m_budgetShown && difficulty == of);
    };
    show(m_parts.hardFrame, LevelFacts::Difficulty::Hard);
    show(m_parts.extraHardFrame, LevelFacts::Difficulty::ExtraHard);
    show(m_parts.normalFrame, LevelFacts::Difficulty::Normal);
}

// The handlers hold a raw this, so they must be gone before the widget is.
void MovesRemainingWidget::OnDestroy() {
    GameplayEvents::RemainingMovesChangedEvent.UnsubscribeOwner(this);
    VLGameCore::Events::GameCoreEvents::LevelGeneratedEvent.UnsubscribeOwner(this);
    m_subscribed = false;
}

void MovesRemainingWidget::OnMovesTutorialCompleted() { ShowBudget(true); }

bool MovesRemainingWidget::IsBudgetShown() const {
    const engine::UI::Text* text = m_parts.remainingLivesText.get();
    return text && text->gameObject()->activeSelf();
}

void MovesRemainingWidget::ShowBudget(bool shown) {
    // Set before ShowFrames, which reads it.
    m_budgetShown = shown;
    ShowFrames();
    if (engine::UI::Text* text = m_parts.remainingLivesText.get()) text->gameObject()->SetActive(shown);
    if (engine::GameObject* icon = m_parts.remainingLivesIcon.get()) icon->SetActive(shown);
}

void MovesRemainingWidget::OnRemainingMovesChanged(int moves) {
    if (engine::UI::Text* text = m_parts.remainingLivesText.get()) text->SetText(std::to_string(moves));
    // The last move pulses larger and faster than 0, 2 or 3.
    if (moves == 1) {
        StartPulse(1.3f, 0.2f);
    } else if (moves == 0 || moves == 2 || moves == 3) {
        StartPulse(1.2f, 0.33f);
    }
    // Above 3 only the number changes; a running pulse keeps running.
}

void MovesRemainingWidget::StartPulse(float target, float duration) {
    m_pulseTarget = target;
    m_pulseDuration = duration;
    // Each new count restarts the pulse from normal size.
    m_pulseTime = 0.0f;
    SetTextScale(1.0f);
}

void MovesRemainingWidget::StopPulse() {
    // A zero target or duration is the idle state that makes Update return early.
    m_pulseTarget = 0.0f;
    m_pulseDuration = 0.0f;
    SetTextScale(1.0f);
}

void MovesRemainingWidget::Update() {
    if (m_pulseTarget <= 0.0f || m_pulseDuration <= 0.0f) return;
    m_pulseTime += engine::Time::deltaTime();
    // Linear there and back: 1 -> target over one duration, back over the next.
    const float phase = std::fmod(m_pulseTime / m_pulseDuration, 2.0f);
    // With target 1.3 and duration 0.2, after 0.3 s phase is 1.5 and t is 0.5, giving scale 1.15
    // on the way back.
    const float t = phase <= 1.0f ? phase : 2.0f - phase;
    SetTextScale(1.0f + (m_pulseTarget - 1.0f) * t);
}

void MovesRemainingWidget::SetTextScale(float scale) {
    if (engine::UI::Text* text = m_parts.remainingLivesText.get())
        text->transform()->SetLocalScale({scale, scale, 1.0f});
}

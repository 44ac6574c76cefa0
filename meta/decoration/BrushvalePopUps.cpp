/*
 * Runs the pop-ups around the build view. The build pop-up waits for the NEXT view state, then
 * shows its button or counts down; both ways meet in NextFlow, which closes it and runs the
 * callback given to Config. The unlock pop-up instead hands the manager's build flow a callback
 * that leads home.
 */
#include "meta/decoration/BrushvalePopUps.h"

#include "core/debug/Debugger.h"
#include "engine/time/Time.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/flow/GameManager.h"
#include "meta/decoration/BrushvaleEvents.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleSounds.h"
#include "presentation/vorlen/Vorlen.h"

void PopUpBrushvale::Awake() {
    BrushvaleEvents::OnBrushvaleViewState.Subscribe([this](BrushvaleState state) { OnViewState(state); }, this);
    if (engine::UI::Button* button = m_nextFlowButton.get()) button->gameObject()->SetActive(false);
}

void PopUpBrushvale::Config(std::function<void()> onComplete) { m_onComplete = std::move(onComplete); }

void PopUpBrushvale::OnViewState(BrushvaleState state) {
    if (state != BrushvaleState::NEXT || m_nextFlowStarted) return;
    if (m_useNextButton) {
        if (engine::UI::Button* button = m_nextFlowButton.get()) {
            button->gameObject()->SetActive(true);
            return;
        }
    }
    // No button to press: the pop-up goes by itself after the delay.
    if (m_nextFlowTimer < 0.0f) m_nextFlowTimer = m_nextFlowDelay;
}

void PopUpBrushvale::Update() {
    // A negative timer means no countdown. Repeated NEXT states therefore do not restart a running
    // one, and a delay of 0 still fires on the next Update.
    if (m_nextFlowTimer < 0.0f) return;
    m_nextFlowTimer -= engine::Time::deltaTime();
    if (m_nextFlowTimer <= 0.0f) {
        m_nextFlowTimer = -1.0f;
        NextFlow();
    }
}

void PopUpBrushvale::NextFlowButton() { NextFlow(); }

void PopUpBrushvale::NextFlow() {
    // Presses that come while the pop-up closes lead on no further.
    if (m_nextFlowStarted) return;
    m_nextFlowStarted = true;
    m_nextFlowTimer = -1.0f;
    // Taken before the close, which may remove the pop-up at once.
    std::function<void()> next = std::move(m_onComplete);
    // A moved-from std::function has an unspecified value, hence the explicit reset.
    m_onComplete = nullptr;
    Close(true);
    RunOnComplete(std::move(next));
}

// Static and given its callback by value, so it needs nothing from a pop-up that may already be
// removed. An exception from the callback is logged and goes no further.
void PopUpBrushvale::RunOnComplete(std::function<void()> next) {
    if (!next) return;
    try {
        next();
    } catch (...) {
        ZUDiru::Debugging::Debugger::Error("PopUpBrushvale: the way on after the build view failed");
    }
}

void PopUpBrushvale::OnDestroy() {
    BrushvaleEvents::OnBrushvaleViewState.UnsubscribeOwner(this);
    PopUpBase::OnDestroy();
}

void PopUpBrushvaleUnlocked::OnNextPressed() {
    if (m_pressed) return;
    m_pressed = true;
    if (BrushvaleManager* manager = BrushvaleManager::Instance()) {
        // With nothing to build the callback runs inside this call, before this pop-up closes.
        manager->TryShowBrushvaleBuildFlow([] {
            if (GameManager* game = GameManager::Exist() ? GameManager::Instance() : nullptr) game->Home(false);
        });
    }
    if (const auto* clip = BrushvaleSounds::Clip(&VLAudio::AudioSoundList::ButtonNegative)) {
        Vorlen::PlayOneShotSFX(clip, 1.0f, 2, 1.0f);
    }
    Close(false);
}

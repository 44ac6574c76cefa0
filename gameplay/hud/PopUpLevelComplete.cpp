/*
 * Shows the number of the won level and leads on after a set time or an earlier press.
 * ConfigLevelCompletePopup stores the callback and starts the timer; the timer and the button both
 * end in CloseLevelCompletePopup, where m_done lets only the first one through.
 */
#include "gameplay/hud/PopUpLevelComplete.h"

#include <utility>

#include "core/debug/Debugger.h"
#include "engine/ui/UIText.h"
#include "gameplay/hud/HudAnalytics.h"
#include "gameplay/hud/HudSounds.h"
#include "presentation/tween/CoroutineUtils.h"
#include "presentation/vorlen/Vorlen.h"

PopUpLevelComplete::PopUpLevelComplete(const PopUpLevelComplete& other)
    : PopUpBase(other), m_popupDuration(other.m_popupDuration), m_levelText(other.m_levelText) {}

void PopUpLevelComplete::Awake() {
    PopUpBase::Awake();
    HudSounds::PlayOneShot(&VLAudio::AudioSoundList::levelCompletePopUp);
}

void PopUpLevelComplete::ConfigLevelCompletePopup(std::function<void()> callback) {
    m_callback = std::move(callback);
    // The tracker has advanced already: the current index is the number of the level just won.
    if (engine::UI::Text* text = m_levelText.get()) {
        // An index of 0 or less is shown as level 1.
        const int32_t won = Vorlen::CurrentLevel() > 0 ? Vorlen::CurrentLevel() : 1;
        text->SetText(Vorlen::GetLocalisedText(LEVEL_TEXT_KEY, won));
    }
    // A repeated set-up starts the full duration again instead of leaving two timers running.
    if (m_timer.IsRunning()) StopCoroutine(m_timer);
    engine::Handle<PopUpLevelComplete> self(this);
    m_timer = StartCoroutine(VLGameCore::CoroutineUtils::Delay(m_popupDuration, [self] {
        if (PopUpLevelComplete* popUp = self.get()) popUp->CloseLevelCompletePopup();
    }));
}

void PopUpLevelComplete::CloseLevelCompletePopup() {
    if (m_done) return;
    m_done = true;
    if (m_timer.IsRunning()) StopCoroutine(m_timer);
    HudAnalytics::LevelEndCelebrationClosed("timer");
    // Moved out first, so the member is already empty while the callback runs.
    std::function<void()> callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback) {
        // A callback that throws is logged, and the pop-up still closes below.
        try {
            callback();
        } catch (...) {
            ZUDiru::Debugging::Debugger::Error("PopUpLevelComplete: the completion callback failed");
        }
    }
    OnClosedPopUpPressed();
}

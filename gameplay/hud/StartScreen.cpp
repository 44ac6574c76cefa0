/*
 * Names the next level on the Play button, shows the badge of its difficulty and starts the game.
 * Awake and Setup both refresh the level through ShowNextLevel, so a screen that is reused catches
 * up with the progress. m_starting blocks further presses until Setup or a timer clears it.
 */
#include "gameplay/hud/StartScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/hud/HudAnalytics.h"
#include "gameplay/hud/LevelFacts.h"
#include "gameplay/hud/ScreenAnimator.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/tween/CoroutineUtils.h"
#include "presentation/vorlen/Vorlen.h"

// The animator and the start lock are not copied: Awake finds the one, and the other begins open.
StartScreen::StartScreen(const StartScreen& other)
    : VLUserInterface::Screen(other),
      m_playLevelText(other.m_playLevelText),
      m_hardBadge(other.m_hardBadge),
      m_extraHardBadge(other.m_extraHardBadge) {}

void StartScreen::Awake() {
    VLUserInterface::Screen::Awake();
    m_screenAnimator = GetComponent<ScreenAnimator>();
    ShowNextLevel();
}

void StartScreen::Start() {
    Vorlen::StopSFX(VLAudio::AudioManager::CHANNEL_MUSIC);
    HudAnalytics::ScreenShown(SCREEN_ID);
    Vorlen::ShowRateUs();
}

void StartScreen::Setup(bool) {
    m_starting = false;
    ShowNextLevel();
}

void StartScreen::ShowNextLevel() {
    const int32_t level = Vorlen::CurrentLevel();
    // The index counts the levels already won, so 4 shows as level 5; the difficulty below is
    // looked up with the index itself.
    if (engine::UI::Text* text = m_playLevelText.get())
        text->SetText(Vorlen::GetLocalisedText(PLAY_LEVEL_KEY, level + 1));
    const LevelFacts::Difficulty difficulty = LevelFacts::DifficultyOf(level);
    // Each badge is set on every refresh, so one left from the level before goes off.
    if (engine::GameObject* badge = m_hardBadge.get()) badge->SetActive(difficulty == LevelFacts::Difficulty::Hard);
    if (engine::GameObject* badge = m_extraHardBadge.get())
        badge->SetActive(difficulty == LevelFacts::Difficulty::ExtraHard);
}

void StartScreen::StartGame() {
    // One press starts one game: the screen is replaced once the level is laid out.
    if (m_starting) return;
    m_starting = true;
    // Should the level not come up, the button works again after a moment.
    engine::Handle<StartScreen> self(this);
    // Real time, so the lock opens after 2 seconds even when game time stands still.
    StartCoroutine(VLGameCore::CoroutineUtils::DelayRealtime(2.0f, [self] {
        if (StartScreen* screen = self.get()) screen->m_starting = false;
    }));
    Vorlen::TriggerHaptics(Vorlen::HapticType::LIGHT);
    if (GameManager* manager = GameManager::Instance()) manager->StartGame();
}

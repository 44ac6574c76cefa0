/*
 * Leaves for home once, after the outro, or at once when the object has no ScreenAnimator.
 */
#include "gameplay/hud/GameOverScreen.h"

#include "gameplay/flow/GameManager.h"
#include "gameplay/hud/ScreenAnimator.h"

GameOverScreen::GameOverScreen(const GameOverScreen& other) : VLUserInterface::Screen(other) {}

void GameOverScreen::Awake() {
    VLUserInterface::Screen::Awake();
    m_screenAnimator = GetComponent<ScreenAnimator>();
}

void GameOverScreen::HomeScreen() {
    if (m_leaving) return;
    // Set before the outro starts, so a second press while it plays does not go home twice.
    m_leaving = true;
    auto home = [] {
        if (GameManager* manager = GameManager::Instance()) manager->Home(false);
    };
    if (ScreenAnimator* animator = m_screenAnimator.get()) animator->PlayOutroAnimations(home);
    else home();
}

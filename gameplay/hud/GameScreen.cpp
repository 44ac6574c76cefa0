#include "gameplay/hud/GameScreen.h"

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/hud/HudAnalytics.h"
#include "gameplay/hud/HudSounds.h"
#include "presentation/animation/AnimatorHelper.h"
#include "presentation/vorlen/Vorlen.h"

GameScreen::GameScreen(const GameScreen& other)
    : VLUserInterface::Screen(other), m_topUIAnimatorHelper(other.m_topUIAnimatorHelper) {}

GameScreen* GameScreen::Find() { return engine::Object::FindObjectOfType<GameScreen>().get(); }

void GameScreen::Start() {
    HudAnalytics::ScreenShown(SCREEN_ID);
    if (m_subscribed) return;
    m_subscribed = true;
    GameplayEvents::BoosterPressed.Subscribe(
        [this](BoosterData* booster, UIBoosterWidget* widget) { OnBoosterPressed(booster, widget); }, this);
    GameplayEvents::BoosterCancelled.Subscribe(
        [this](BoosterData* booster, UIBoosterWidget* widget) { OnBoosterCancelled(booster, widget); }, this);
    GameplayEvents::BoosterUsed.Subscribe([this](const std::string& id) { OnBoosterUsed(id); }, this);
}

void GameScreen::OnEnable() {
    HudSounds::PlayMusic(&VLAudio::AudioSoundList::gameplayMusic);
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const bool noAds = core && core->HasPurchasedNoAds();
    if (!noAds) Vorlen::EnableBannerAds(true);
}

void GameScreen::OnDisable() { Vorlen::EnableBannerAds(false); }

void GameScreen::OnDestroy() {
    GameplayEvents::BoosterPressed.UnsubscribeOwner(this);
    GameplayEvents::BoosterCancelled.UnsubscribeOwner(this);
    GameplayEvents::BoosterUsed.UnsubscribeOwner(this);
    m_subscribed = false;
}

void GameScreen::OnBoosterPressed(BoosterData*, UIBoosterWidget*) {
    if (m_isBoosterModeActive) return;
    m_isBoosterModeActive = true;
    if (AnimatorHelper* helper = m_topUIAnimatorHelper.get()) helper->Play(ANIM_ANIM_TOPUI_EXIT01);
}

void GameScreen::OnBoosterCancelled(BoosterData*, UIBoosterWidget*) { LeaveBoosterMode(); }

void GameScreen::OnBoosterUsed(const std::string&) { LeaveBoosterMode(); }

void GameScreen::LeaveBoosterMode() {
    if (!m_isBoosterModeActive) return;
    m_isBoosterModeActive = false;
    if (AnimatorHelper* helper = m_topUIAnimatorHelper.get()) helper->Play(ANIM_ANIM_TOPUI_ENTER01);
}

/*
 * Shows the texts and icon of the armed booster and, when closed, reports the booster as
 * cancelled. Closing has two steps: OnPressedClose starts the closing animation, and Closed does
 * the rest when it ends. The m_closing flag ties them together, so each closing sends one cancel.
 */
#include "gameplay/boosters/BoosterInfoWigdet.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoosterIcon.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/UIBoosterWidget.h"
#include "gameplay/flow/GameplayEvents.h"
#include "presentation/animation/AnimatorHelper.h"

// Only the parts are copied; the booster shown, its button and a closing under way stay with the
// original.
BoosterInfoWigdet::BoosterInfoWigdet(const BoosterInfoWigdet& other) : Behaviour(other), m_parts(other.m_parts) {}

UIBoosterWidget* BoosterInfoWigdet::ActiveWidget() const { return m_activeBoosterWidget.get(); }

void BoosterInfoWigdet::Configure(BoosterData* boosterData, UIBoosterWidget* boosterWidget) {
    m_activeBoosterId = boosterData ? boosterData->ClientId() : "";
    m_activeBoosterWidget = boosterWidget;
    // Opening the panel again during its closing animation calls that closing off: a late Closed
    // finds the flag down and returns.
    m_closing = false;
    if (boosterData) {
        if (BoosterIcon* icon = m_parts.icon.get()) icon->SetIcon(boosterData->Icon());
        if (engine::UI::Text* text = m_parts.titleText.get()) text->SetText(boosterData->Title());
        if (engine::UI::Text* text = m_parts.descriptionText.get()) text->SetText(boosterData->Description());
    }
    if (AnimatorHelper* helper = m_parts.animatorHelper.get()) helper->Play(ANIM_ANIM_ENABLE);
}

void BoosterInfoWigdet::OnPressedClose() {
    if (m_closing) return;
    m_closing = true;
    // The callback may come after the panel is destroyed, so it holds a handle and checks it
    // instead of holding this.
    engine::Handle<BoosterInfoWigdet> self(this);
    AnimatorHelper* helper = m_parts.animatorHelper.get();
    const bool playing = helper && helper->Play(ANIM_ANIM_DISABLE, [self] {
        if (BoosterInfoWigdet* panel = self.get()) panel->Closed();
    });
    // Without its animation the panel closes at once: the booster must still be cancelled.
    if (!playing) Closed();
}

void BoosterInfoWigdet::Closed() {
    if (!m_closing) return;
    m_closing = false;
    // Looked up again by id, as only the id is kept; the event carries null when the config has no
    // such booster.
    BoosterData* data = BoostersConfig::Get().Find(m_activeBoosterId);
    UIBoosterWidget* widget = m_activeBoosterWidget.get();
    m_activeBoosterWidget = {};
    GameplayEvents::SendBoosterCancelled(data, widget);
    gameObject()->SetActive(false);
}

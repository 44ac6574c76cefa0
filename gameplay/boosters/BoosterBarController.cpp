/*
 * Keeps the id of the one armed booster in step with four gameplay events. A press arms a booster
 * and opens the info panel; a cancel or a matching use disarms it. While a booster acts, all the
 * buttons are switched off, and either ending switches them on again.
 */
#include "gameplay/boosters/BoosterBarController.h"

#include "engine/scene/GameObject.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoosterInfoWigdet.h"
#include "gameplay/boosters/UIBoosterWidget.h"
#include "gameplay/flow/GameplayEvents.h"

// A copy shares the panel but begins with no booster armed; it subscribes for itself in its own
// Start.
BoosterBarController::BoosterBarController(const BoosterBarController& other)
    : Behaviour(other), m_infoWigdet(other.m_infoWigdet) {}

void BoosterBarController::Start() {
    // The handlers hold a raw pointer to this object, so it is also given as the owner, by which
    // OnDestroy removes them.
    GameplayEvents::BoosterPressed.Subscribe(
        [this](BoosterData* data, UIBoosterWidget* widget) { OnBoosterPressed(data, widget); }, this);
    GameplayEvents::BoosterCancelled.Subscribe([this](BoosterData*, UIBoosterWidget*) { OnBoosterCancelled(); }, this);
    GameplayEvents::BoosterUsed.Subscribe([this](const std::string& id) { OnBoosterUsed(id); }, this);
    GameplayEvents::BoosterBeingUsed.Subscribe([this](const std::string&) { OnBoosterBeingUsed(); }, this);
}

void BoosterBarController::OnDestroy() {
    GameplayEvents::BoosterPressed.UnsubscribeOwner(this);
    GameplayEvents::BoosterCancelled.UnsubscribeOwner(this);
    GameplayEvents::BoosterUsed.UnsubscribeOwner(this);
    GameplayEvents::BoosterBeingUsed.UnsubscribeOwner(this);
}

void BoosterBarController::OnBoosterPressed(BoosterData* data, UIBoosterWidget* widget) {
    // A second press on the armed booster changes nothing, so its open panel is not configured
    // again.
    if (!data || data->ClientId() == m_activeBooster) return;
    m_activeBooster = data->ClientId();
    if (widget) widget->UpdateCanvas();
    if (BoosterInfoWigdet* info = m_infoWigdet.get()) {
        if (!info->gameObject()->activeSelf()) info->gameObject()->SetActive(true);
        info->Configure(data, widget);
    }
}

void BoosterBarController::OnBoosterCancelled() {
    m_activeBooster.clear();
    UIBoosterWidget::ChangeActiveStateAll(true);
    UIBoosterWidget::UpdateCanvasAll();
}

void BoosterBarController::OnBoosterUsed(const std::string& clientId) {
    UIBoosterWidget::ChangeActiveStateAll(true);
    // The use of some other booster brings the buttons back but leaves the armed one armed.
    if (clientId != m_activeBooster) return;
    // Disarmed before the panel closes, since closing it ends in BoosterCancelled and so in
    // OnBoosterCancelled.
    m_activeBooster.clear();
    BoosterInfoWigdet* info = m_infoWigdet.get();
    if (info && info->gameObject()->activeInHierarchy()) info->OnPressedClose();
}

void BoosterBarController::OnBoosterBeingUsed() { UIBoosterWidget::ChangeActiveStateAll(false); }

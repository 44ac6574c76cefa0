/*
 * Shows a newly unlocked booster and passes the player's claim on to whoever set OnClaim. SetParts
 * has to come before Configure, which writes the booster's data into those parts and skips a part
 * whose handle is empty. Pressing claim runs the callback and then closes the pop-up, even when
 * the callback throws.
 */
#include "gameplay/tutorial/boosters/PopUpBoosterUnlocked.h"

#include <utility>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoosterIcon.h"

// OnClaim is not copied, so a copy needs its own handler.
PopUpBoosterUnlocked::PopUpBoosterUnlocked(const PopUpBoosterUnlocked& other) : PopUpBase(other), m_parts(other.m_parts) {}

void PopUpBoosterUnlocked::Configure(const BoosterData& boosterData, const std::string& header) {
    if (engine::UI::Text* text = m_parts.descriptionText.get()) text->SetText(boosterData.Description());
    if (engine::UI::Text* text = m_parts.headerText.get()) text->SetText(header);
    if (BoosterIcon* icon = m_parts.icon.get()) icon->SetIcon(boosterData.Icon());
    const int32_t uses = boosterData.UnlockUses();
    if (engine::UI::Text* text = m_parts.usesText.get()) text->SetText("x" + std::to_string(uses));
    // A booster that grants nothing would read "x0", so the whole bubble is hidden instead.
    if (engine::GameObject* badge = m_parts.usesBadge.get()) badge->SetActive(uses > 0);
}

void PopUpBoosterUnlocked::OnPressedClaim() {
    if (IsClosing()) return;
    // Moved to a local and cleared before the call, so a press made while the claim runs finds
    // nothing to call. The explicit null is needed because a moved-from std::function may still
    // hold something.
    std::function<void()> claim = std::move(OnClaim);
    OnClaim = nullptr;
    if (claim) {
        try {
            claim();
        } catch (...) {
            ZUDiru::Debugging::Debugger::Error("PopUpBoosterUnlocked: the claim failed");
        }
    }
    OnClosedPopUpPressed();
}

std::string PopUpBoosterUnlocked::HeaderText() const {
    const engine::UI::Text* text = m_parts.headerText.get();
    return text ? text->text() : "";
}

std::string PopUpBoosterUnlocked::DescriptionText() const {
    const engine::UI::Text* text = m_parts.descriptionText.get();
    return text ? text->text() : "";
}

std::string PopUpBoosterUnlocked::UsesText() const {
    const engine::UI::Text* text = m_parts.usesText.get();
    return text ? text->text() : "";
}

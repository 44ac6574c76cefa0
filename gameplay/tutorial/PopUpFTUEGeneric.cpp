/*
 * Fills the tutorial pop-up through the handles in m_parts, skipping a part whose handle is empty,
 * and turns a claim press into one callback followed by closing.
 */
#include "gameplay/tutorial/PopUpFTUEGeneric.h"

#include <utility>

#include "core/debug/Debugger.h"
#include "engine/ui/UIText.h"
#include "gameplay/tutorial/TutorialIcons.h"
#include "presentation/look/ShapeGraphic.h"

// OnClaim is not carried over, so a copy starts with no claim action.
PopUpFTUEGeneric::PopUpFTUEGeneric(const PopUpFTUEGeneric& other) : PopUpBase(other), m_parts(other.m_parts) {}

void PopUpFTUEGeneric::Configure(const std::string& icon, const std::string& description, const std::string& header) {
    if (engine::UI::Text* text = m_parts.descriptionText.get()) text->SetText(description);
    if (engine::UI::Text* text = m_parts.headerText.get()) text->SetText(header);
    if (Look::ShapeGraphic* picture = m_parts.icon.get()) {
        // TutorialIcons::Draw adds shapes without clearing, so a second Configure would otherwise
        // stack pictures.
        picture->Clear();
        TutorialIcons::Draw(*picture, icon, 230.0f);
    }
}

void PopUpFTUEGeneric::OnPressedClaim() {
    if (IsClosing()) return;
    // Emptied before the call, so a press arriving during the callback finds nothing to run; a
    // throwing callback still reaches the close below.
    std::function<void()> claim = std::move(OnClaim);
    OnClaim = nullptr;
    if (claim) {
        try {
            claim();
        } catch (...) {
            ZUDiru::Debugging::Debugger::Error("PopUpFTUEGeneric: the claim failed");
        }
    }
    OnClosedPopUpPressed();
}

std::string PopUpFTUEGeneric::HeaderText() const {
    const engine::UI::Text* text = m_parts.headerText.get();
    return text ? text->text() : "";
}

std::string PopUpFTUEGeneric::DescriptionText() const {
    const engine::UI::Text* text = m_parts.descriptionText.get();
    return text ? text->text() : "";
}

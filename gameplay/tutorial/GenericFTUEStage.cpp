/*
 * Shows one pop-up when the stage starts and ends the stage on its claim. Both the claim and a
 * pop-up that fails to open lead to PopUp_OnClaim, so a subclass overriding it covers both cases.
 */
#include "gameplay/tutorial/GenericFTUEStage.h"

#include "core/debug/Debugger.h"
#include "gameplay/tutorial/PopUpFTUEGeneric.h"

// m_popUp is not copied: the copy starts without an open pop-up.
GenericFTUEStage::GenericFTUEStage(const GenericFTUEStage& other)
    : FTUEStage(other), m_header(other.m_header), m_icon(other.m_icon) {}

void GenericFTUEStage::StartFTUE() {
    FTUEStage::StartFTUE();
    m_popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpFTUEGeneric>(PopUpFTUEGeneric::PREFAB_PATH);
    PopUpFTUEGeneric* popUp = m_popUp.get();
    if (!popUp) {
        // Without its pop-up the stage could never be claimed: go on as if it were.
        ZUDiru::Debugging::Debugger::Error("GenericFTUEStage: no tutorial pop-up for " + m_ftueID);
        PopUp_OnClaim();
        return;
    }
    popUp->Configure(m_icon, m_ftueDescriptions.empty() ? std::string() : Text(m_ftueDescriptions.front()),
                     Text(m_header));
    // The callback holds a handle, so a claim that comes after the stage is destroyed does
    // nothing.
    engine::Handle<GenericFTUEStage> self(this);
    popUp->OnClaim = [self] {
        if (GenericFTUEStage* stage = self.get()) stage->PopUp_OnClaim();
    };
}

void GenericFTUEStage::PopUp_OnClaim() { EndFTUE(); }

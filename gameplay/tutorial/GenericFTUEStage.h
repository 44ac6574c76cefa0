#pragma once

#include <string>

#include "engine/scene/Handle.h"
#include "gameplay/tutorial/FTUEStage.h"

class PopUpFTUEGeneric;

// A stage that explains with one pop-up (picture, header, first
// description) and completes on its claim: the blocker robot, chains and
// locks, frozen planks. Kinds with more steps override PopUp_OnClaim.
class GenericFTUEStage : public FTUEStage {
public:
    GenericFTUEStage() = default;
    GenericFTUEStage(const GenericFTUEStage& other);

    void StartFTUE() override;
    virtual void PopUp_OnClaim();

    // Localisation key of the header; the picture's name (TutorialIcons).
    void SetHeader(std::string key) { m_header = std::move(key); }
    void SetIcon(std::string icon) { m_icon = std::move(icon); }
    const std::string& Header() const { return m_header; }
    const std::string& Icon() const { return m_icon; }
    engine::Handle<PopUpFTUEGeneric> OpenPopUp() const { return m_popUp; }

protected:
    std::string m_header;
    std::string m_icon;
    engine::Handle<PopUpFTUEGeneric> m_popUp;
};

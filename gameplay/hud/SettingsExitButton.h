#pragma once

#include "engine/scene/Behaviour.h"

// The exit button inside the settings pop-up: shown only when a level is on
// (a game screen exists); leaves the level for the start screen without
// counting a failed attempt, and ends the running stage in the tracker.
class SettingsExitButton : public engine::Behaviour {
public:
    SettingsExitButton() = default;
    SettingsExitButton(const SettingsExitButton&) = default;

    void OnClick();

protected:
    void Start() override;

private:
    bool m_clicked = false;
};

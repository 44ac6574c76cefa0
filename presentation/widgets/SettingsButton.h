#pragma once

#include "engine/scene/Behaviour.h"

namespace VLUserInterface {

// Opens the settings pop-up; bound to a button.
class SettingsButton : public engine::Behaviour {
public:
    SettingsButton() = default;
    SettingsButton(const SettingsButton&) = default;

    void OnPress();
};

}  // namespace VLUserInterface

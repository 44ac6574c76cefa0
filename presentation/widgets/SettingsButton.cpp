/*
 * A press asks PopUpBase to show SettingsPopUp from its prefab path, and logs a warning when that
 * yields nothing.
 */
#include "presentation/widgets/SettingsButton.h"

#include "core/debug/Debugger.h"
#include "presentation/widgets/SettingsPopUp.h"

namespace VLUserInterface {

void SettingsButton::OnPress() {
    if (!ZUDiru::UI::PopUpBase::ShowPopup<SettingsPopUp>(SettingsPopUp::PREFAB_PATH))
        ZUDiru::Debugging::Debugger::Warning("SettingsButton: the settings pop-up could not be shown");
}

}  // namespace VLUserInterface

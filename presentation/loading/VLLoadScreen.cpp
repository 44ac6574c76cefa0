/*
 * Fills the loading text once, in Start, and leaves it as it is, with a warning, when the text or
 * the localisation is missing.
 */
#include "presentation/loading/VLLoadScreen.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/Umbrella.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextWrapper.h"

namespace VLGameCore::LoadGame {

using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;

void VLLoadScreen::Start() {
    VLLocalisation::Localisation::TextWrapper* text = m_loadingText.get();
    if (!text) {
        Debugger::Warning("VLLoadScreen has no loading text to fill.", SharedSystems::LOADING);
        return;
    }
    // Asked for only once: there is no retry, so localisation published after this point doesn't
    // reach this screen.
    Umbrella::LocalisationAccess* localisation = Umbrella::Localisation();
    if (!localisation) {
        Debugger::Warning("VLLoadScreen no localisation yet; the loading text stays as it is.", SharedSystems::LOADING);
        return;
    }
    text->SetText(localisation->GetLocalisedString(LOADING_TEXT_KEY));
}

}  // namespace VLGameCore::LoadGame

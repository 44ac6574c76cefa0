/*
 * Logs how far the LiveOps loading has come. Each bootstrap event becomes a milestone line, and
 * each settings update makes LogSettingsSections go through the current tree and report its
 * sections. The handlers keep no state between events, and an event raised before they subscribe
 * is not made up for here.
 */
#include "app/scenes/LiveOpsLog.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "settings/server/BalancyBootstrapEvents.h"

namespace app {

namespace {

void Milestone(const std::string& what) {
    ZUDiru::Debugging::Debugger::Log("LiveOps milestone: " + what, SharedSystems::SERVER);
}

// Which of the fifteen sections the current tree holds.
void LogSettingsSections() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    // The shared pointer keeps this tree alive until the function ends, even if an update puts
    // another in its place.
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    if (!tree) {
        ZUDiru::Debugging::Debugger::Log("Game settings: no tree", SharedSystems::SERVER);
        return;
    }
    int present = 0;
    std::string missing;
    // Puts a comma before every missing name but the first, giving "A" and then "A, B".
    auto note = [&](const char* name, bool there) {
        if (there) ++present;
        else missing += std::string(missing.empty() ? "" : ", ") + name;
    };
// The property list expands this once for each section, with the name as text and a null pointer
// counting as missing. The 15 in the message is written by hand and has to follow the list.
#define TT_NOTE_SECTION(Type, Name) note(#Name, tree->Name() != nullptr);
    VLGAMESETTINGS_GAME_SETTINGS_PROPERTIES(TT_NOTE_SECTION)
#undef TT_NOTE_SECTION
    ZUDiru::Debugging::Debugger::Log("Game settings: " + std::to_string(present) + " of 15 sections" +
                                         (missing.empty() ? std::string() : "; missing: " + missing),
                                     SharedSystems::SERVER);
}

}  // namespace

void LogLiveOpsMilestones() {
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe(&LogSettingsSections);
    BalancyBootstrapEvents::LoadingInternalStatus.Subscribe(
        [](int32_t status) { Milestone("loading status " + std::to_string(status)); });
    BalancyBootstrapEvents::DocumentsLoaded.Subscribe([] { Milestone("documents loaded"); });
    BalancyBootstrapEvents::ProfileDataLoaded.Subscribe([] { Milestone("profile data loaded"); });
    BalancyBootstrapEvents::EverythingLoaded.Subscribe([] { Milestone("everything loaded"); });
    BalancyBootstrapEvents::ProfileWasReset.Subscribe([] { Milestone("profile was reset"); });
}

}  // namespace app

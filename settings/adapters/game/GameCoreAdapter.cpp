/*
 * Copies the General part of the game core model, with a fallback for the boot timeout.
 */
#include "settings/adapters/game/GameCoreAdapter.h"

#include "core/loading/VLLoadGameSettings.h"
#include "settings/adapters/AdapterSupport.h"

namespace VLGameSettings {

using namespace Adapters;

GameCoreAdapter::GameCoreAdapter(const std::shared_ptr<const Model>& model) {
    // Stored first so that a missing model or General part leaves the loading code's own wait time
    // in force.
    SetTimeoutOnSubsequentBoots(VLGameCore::LoadGame::VLLoadGameSettings::TIME_WAIT_MS_OTHER_BOOT);
    if (!model) return;
    auto general = model->General();
    if (!general) return;
    SetTimeoutOnSubsequentBoots(general->TimeoutOnSubsequentBoots());
    SetEnableBankAnalytics(general->EnableBankAnalytics());
    SetShowNoAds(general->ShowNoAds());
}

}  // namespace VLGameSettings

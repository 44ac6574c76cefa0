/*
 * Decides whether play may go on without a connection. CheckCanPlay runs through a chain of tests
 * that each let play go on, and only a pop-up reported as shown makes it refuse. The UI delegate
 * and the offline test come from Initialise, while the function that shows the pop-up is shared by
 * all managers and set separately.
 */
#include "core/network/NetworkSettingsManager.h"

#include <exception>
#include <string>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "core/network/NetworkSettings.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/game/Connectivity.h"
#include "core/stats/UseStatsManager.h"
#include "engine/scene/GameObject.h"

namespace ZUDiru::Network {

using Debugging::Debugger;

namespace {
NetworkSettingsManager::ShowForceConnectionPopUp& PopUpShower() {
    static NetworkSettingsManager::ShowForceConnectionPopUp show;
    return show;
}
}  // namespace

void NetworkSettingsManager::SetShowForceConnectionPopUp(ShowForceConnectionPopUp show) {
    PopUpShower() = std::move(show);
}

NetworkSettingsManager::NetworkSettingsManager() = default;
NetworkSettingsManager::~NetworkSettingsManager() = default;

void NetworkSettingsManager::Initialise(engine::Handle<Interface::CoreUIInterface> del) {
    m_delegate = std::move(del);
    m_settings = std::make_unique<NetworkSettings>();
}

// Without the offline test the answer is false, so CheckCanPlay lets play go on before Initialise.
bool NetworkSettingsManager::IsInAirplaneMode() const { return m_settings && m_settings->IsAirplaneMode(); }

bool NetworkSettingsManager::CheckCanPlay(std::function<void()> closeCallback) {
    // On this and the other returns before show is called, closeCallback is dropped without being
    // run, so the caller must act on the return value.
    if (!IsInAirplaneMode()) return true;

    Interface::CoreUIInterface* coreUI = m_delegate.get();
    if (!coreUI) return true;
    engine::Handle<engine::GameObject> popUpTemplate = coreUI->GetForceConnectionPopUp();
    if (!popUpTemplate) return true;

    Umbrella::GameSettingsAccess* settingsAccess = Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree =
        settingsAccess ? settingsAccess->GetGameSettings() : nullptr;
    VLGameSettings::Section<VLGameSettings::Connectivity> connectivity = tree ? tree->Connectivity() : nullptr;
    VLGameSettings::Section<VLGameSettings::ForceConnectionPopup> force =
        connectivity ? connectivity->ForceConnectionPopup() : nullptr;
    if (!force || !force->Enabled()) return true;

    Umbrella::CoreAccess* core = Umbrella::Core();
    Stats::UseStatsManager* useStats = core ? core->GetUseStats() : nullptr;
    // A missing counter counts as zero, so a threshold above zero then keeps the pop-up away.
    const int32_t plays = useStats ? useStats->GetTotalNumberOfPlays() : 0;
    const int32_t boots = useStats ? useStats->GetNumberOfBoots() : 0;
    const int32_t sessions = useStats ? useStats->GetNumberOfSessions() : 0;
    // All three thresholds must be reached, and an equal count is enough. With thresholds of 3
    // plays, 2 boots and 0 sessions, 5 plays and 1 boot still return true, because 1 is below 2;
    // the second boot lets the pop-up through.
    if (plays < force->ShowAfterXGames() || boots < force->ShowAfterXBoots() ||
        sessions < force->ShowAfterXSessions())
        return true;

    // Nothing can show the pop-up: refusing would leave the player stuck without a word.
    const ShowForceConnectionPopUp& show = PopUpShower();
    if (!show) {
        Debugger::Warning("CheckCanPlay() no pop-up layer to show the force-connection pop-up; play goes on",
                          SharedSystems::NETWORK_MANAGER);
        return true;
    }
    // An exception from the pop-up layer counts as a pop-up that was not shown: it is logged and
    // does not reach the caller.
    try {
        if (!show(popUpTemplate, std::move(closeCallback))) {
            Debugger::Warning("CheckCanPlay() the force-connection pop-up could not be shown; play goes on",
                              SharedSystems::NETWORK_MANAGER);
            return true;
        }
    } catch (const std::exception& e) {
        Debugger::Error(std::string("CheckCanPlay() showing the force-connection pop-up failed: ") + e.what());
        return true;
    } catch (...) {
        Debugger::Error("CheckCanPlay() showing the force-connection pop-up failed");
        return true;
    }
    return false;
}

}  // namespace ZUDiru::Network

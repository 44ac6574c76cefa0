/*
 * Decides when the location recorder exists. Two inputs, the remote settings and the player's
 * permission, may arrive in either order, and both lead to TryStart, which makes the wrapper once
 * they agree and a key is set. Recording lasts as long as the wrapper, so withdrawing permission
 * just destroys it. The permission and its event are shared by the process, while the answer from
 * the settings belongs to each manager.
 */
#include "core/location/HuqManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/location/VLHuqAndroidNative.h"
#include "core/location/VLHuqNativeWrapper.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/services/Huq.h"

namespace ZUDiru::Huq {

using Debugging::Debugger;

namespace {

// A manager made after the permission was given needs no replay of the event, because TryStart
// reads this value directly.
bool s_trackingAllowed = false;
engine::Event<bool> s_trackingChanged;

// Whether the remote settings let the recorder run on a device of this region.
bool SettingsAllowRecording() {
    Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    VLGameSettings::Section<VLGameSettings::Huq> huq = tree ? tree->Huq() : nullptr;
    if (!huq) return false;
    VLGameSettings::List<VLGameSettings::Text> countries = huq->HuqCountries();
    if (!countries || countries->empty()) return false;
    Umbrella::CoreAccess* core = Umbrella::Core();
    std::optional<std::string> region = core ? core->DeviceGetRegion() : std::nullopt;
    if (!region || region->empty()) return false;
    // Only the device's region is upper-cased: a region "gb" matches the list entry "GB", so the
    // entries themselves must be in upper case.
    std::string upper = *region;
    // The parameter is an unsigned char because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool listed = std::any_of(countries->begin(), countries->end(),
                                    [&](const VLGameSettings::Text& country) { return country && *country == upper; });
    return listed && huq->Enabled();
}

}  // namespace

HuqManager::HuqManager() {
    m_settingsToken = VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { OnGameSettingsUpdated(); });
    m_trackingToken = s_trackingChanged.Subscribe([this](bool allowed) { OnTrackingChanged(allowed); });
}

HuqManager::~HuqManager() {
    // The token is zero once the first update has come, so this unsubscribes only a manager that
    // never saw one.
    if (m_settingsToken) VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_settingsToken);
    s_trackingChanged.Unsubscribe(m_trackingToken);
}

void HuqManager::SetTrackingAllowed(bool allowed) {
    if (s_trackingAllowed == allowed) return;
    // Stored before the event is raised, since TryStart looks at this flag and not at the event's
    // argument.
    s_trackingAllowed = allowed;
    s_trackingChanged.Invoke(allowed);
}

bool HuqManager::IsTrackingAllowed() { return s_trackingAllowed; }

bool HuqManager::IsRecording() const { return m_wrapper && m_wrapper->IsRecording(); }

// Only the first update counts: later ones never start the recorder in this run.
void HuqManager::OnGameSettingsUpdated() {
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_settingsToken);
    m_settingsToken = 0;
    m_settingsAllow = SettingsAllowRecording();
    TryStart();
}

void HuqManager::OnTrackingChanged(bool allowed) {
    if (allowed) {
        TryStart();
        return;
    }
    if (!m_wrapper) return;
    // Destroying the wrapper destroys the bridge, whose destructor stops the recorder.
    // m_settingsAllow is kept, so a later permission can start it again.
    m_wrapper.reset();
    Debugger::Log("HUQ stopped: tracking is no longer allowed", SharedSystems::CORE);
}

void HuqManager::TryStart() {
    // Before the first settings update m_settingsAllow is false, so an early permission ends here
    // and the update makes the next attempt.
    if (!m_settingsAllow || m_wrapper) return;
    if (!s_trackingAllowed) {
        if (!m_waitLogged) Debugger::Log("HUQ waits until tracking is allowed", SharedSystems::CORE);
        m_waitLogged = true;
        return;
    }
    // Setting a key does not call TryStart: a key set after this return counts from the next time
    // tracking turns from off to on.
    if (!Native::Huq::VLHuqAndroidNative::HasApiKey()) {
        if (!m_noKeyLogged) Debugger::Warning("HUQ not started: no API key is set", SharedSystems::CORE);
        m_noKeyLogged = true;
        return;
    }
    Debugger::Log("HUQ is now Initialised", SharedSystems::CORE);
    m_wrapper = std::make_unique<Native::Huq::VLHuqNativeWrapper>();
}

void HuqManager::ResetForTests() {
    s_trackingAllowed = false;
    s_trackingChanged.Clear();
}

}  // namespace ZUDiru::Huq

/*
 * Routes replies that arrive as a message name plus a string argument to the matching handler. The
 * two advertising replies go on to the owned settings object, while the country code leaves
 * through a static DeviceSettings call that does not use that object. Both constructors leave
 * m_settings non-null, and the handlers and Settings() rely on this when they dereference it
 * unchecked.
 */
#include "core/device/DeviceSettingsManager.h"

#include <utility>

#include "core/debug/Debugger.h"
#include "core/device/DeviceSettings.h"
#include "core/debug/SharedSystems.h"

namespace ZUDiru::Utils {

DeviceSettingsManager::DeviceSettingsManager() : m_settings(std::make_unique<DeviceSettings>()) {}

DeviceSettingsManager::DeviceSettingsManager(std::unique_ptr<DeviceSettings> settings)
    : m_settings(settings ? std::move(settings) : std::make_unique<DeviceSettings>()) {}

// Defined here, where DeviceSettings is a complete type, because unique_ptr cannot delete the type
// that the header only forward-declares.
DeviceSettingsManager::~DeviceSettingsManager() = default;

void DeviceSettingsManager::_OnProductLocaleFetched(const std::string& countryCode) {
    Debugging::Debugger::Log("_OnProductLocaleFetched() countryCode: " + countryCode, SharedSystems::CORE);
    DeviceSettings::SendRecievedCountryCodeEvent(countryCode);
}

void DeviceSettingsManager::_OnIDFAReceived(const std::string& status) {
    m_settings->HandleIDFAResponseReceived(status);
}

void DeviceSettingsManager::_OnAdvertisingIDReceived(const std::string& result) {
    m_settings->HandleAdvertisingIdReply(result);
}

bool DeviceSettingsManager::ReceiveMessage(const std::string& message, const std::string& argument) {
    if (message == "_OnProductLocaleFetched") {
        _OnProductLocaleFetched(argument);
    } else if (message == "_OnIDFAReceived") {
        _OnIDFAReceived(argument);
    } else if (message == "_OnAdvertisingIDReceived") {
        _OnAdvertisingIDReceived(argument);
    } else {
        Debugging::Debugger::Warning("DeviceSettingsManager: unknown message " + message, SharedSystems::CORE);
        return false;
    }
    return true;
}

}  // namespace ZUDiru::Utils

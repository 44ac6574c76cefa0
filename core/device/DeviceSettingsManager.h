#pragma once

#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace ZUDiru::Utils {

class DeviceSettings;

// Owner of the device settings, on the persistent object "DeviceSettingsManager",
// to which the native side addresses its replies by name.
class DeviceSettingsManager : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "DeviceSettingsManager";

    // The settings of this platform (the desktop variant here).
    DeviceSettingsManager();
    // Tests and other platforms hand in their own; null gets the default.
    explicit DeviceSettingsManager(std::unique_ptr<DeviceSettings> settings);
    ~DeviceSettingsManager() override;

    DeviceSettings& Settings() const { return *m_settings; }

    // Native replies.
    void _OnProductLocaleFetched(const std::string& countryCode);
    void _OnIDFAReceived(const std::string& status);
    void _OnAdvertisingIDReceived(const std::string& result);

    // Delivers a native message by name; false for a name this component does not answer.
    bool ReceiveMessage(const std::string& message, const std::string& argument);

private:
    std::unique_ptr<DeviceSettings> m_settings;
};

}  // namespace ZUDiru::Utils

#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "platform/system/ThermalMonitor.h"

// The "phone_rating" event: the quality level in use (or frame-rate figures
// while the sampler runs), the thermal status, power-save mode and the device
// description. Sent on every quality choice and, once this component has had
// its first frame, on every thermal or power-save change.
class PhoneRatingAnalytics : public engine::Behaviour {
public:
    static constexpr const char* EVENT_NAME = "phone_rating";

    // Stops the frame-rate sampler when it runs and sends its figures along.
    void SendPhoneRating();
    // The device description, one compact JSON object.
    std::string GetDeviceData() const;

    platform::ThermalStatus LastThermalStatus() const { return m_thermalStatus; }
    bool IsPowerSaveMode() const { return m_powerSave; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnThermalStatusChanged(platform::ThermalStatus status);
    void OnPowerSaveModeChanged(bool enabled);

    platform::ThermalStatus m_thermalStatus = platform::ThermalStatus::None;
    bool m_powerSave = false;
    platform::ThermalMonitor::Token m_thermalToken = 0;
    platform::ThermalMonitor::Token m_powerSaveToken = 0;
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/utils/objects/GenericConfig.h"

// One row of the device table: a device model as the platform names it and
// the quality level it gets.
struct DeviceSetting {
    std::string model;
    int32_t quality = 0;
};

// The device table shipped with the game ("Configs/QualityDataScriptable":
// {"settings":[{"model":"...","quality":2}, ...]}), replaced at run time by
// the device-quality data sheet. Kept sorted by model in ordinal (byte)
// order, whatever order the rows arrive in, so the lookup can halve it.
class QualityDataScriptable : public VLGameCore::GenericConfig<QualityDataScriptable> {
public:
    static constexpr const char* TypeName = "QualityDataScriptable";

    QualityDataScriptable() = default;
    QualityDataScriptable(const QualityDataScriptable&) = default;
    QualityDataScriptable& operator=(const QualityDataScriptable&) = default;

    const std::vector<DeviceSetting>& settings() const { return m_settings; }
    // Takes the rows and sorts them (stable: of equal models the first one counts).
    void SetSettings(std::vector<DeviceSetting> settings);

    // The level of a model; -1 for an unknown model or an empty table.
    int32_t Lookup(const std::string& model) const;

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;

private:
    std::vector<DeviceSetting> m_settings;
};

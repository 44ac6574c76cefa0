#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class SettingsDataPacket;
class TapTracker;

// The settings menu's end: "bnf_setting_menu_end" with string 1 = the close
// context, bool 0 = a setting was changed while the menu was open, bool 4 =
// true, and the settings packet, which it resets and counts taps into from
// its first frame.
class SettingsAnalytics : public engine::Behaviour {
public:
    static constexpr const char* EVENT_NAME = "bnf_setting_menu_end";
    static constexpr const char* CLOSE_APP = "close_app";
    static constexpr const char* CLOSE = "close";

    SettingsAnalytics() = default;
    SettingsAnalytics(const SettingsAnalytics&) = default;

    // Bound to the switches.
    void OnSettingChanged() { m_settingChanged = true; }
    // Bound to the close controls.
    void SettingsClose(const std::string& context);

    bool SettingChanged() const { return m_settingChanged; }

    static void SendSettingsMenuClosedEvent(const std::string& closeContext, bool settingChanged);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Handle<TapTracker> m_tapTracker;
    bool m_settingChanged = false;
};

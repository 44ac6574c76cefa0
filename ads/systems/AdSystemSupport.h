#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {
class GameSettings;
class Ads;
}  // namespace VLGameSettings

namespace VLAds::Ads::Support {

inline void Log(const std::string& line) { ZUDiru::Debugging::Debugger::Log(line, SharedSystems::ADS); }
inline const char* Flag(bool value) { return value ? "True" : "False"; }

std::shared_ptr<const VLGameSettings::GameSettings> Settings();
std::shared_ptr<const VLGameSettings::Ads> AdsSettings();
// A remote name list as names; a null entry reads as "".
std::optional<std::vector<std::string>> NamesOf(const VLGameSettings::List<VLGameSettings::Text>& list);

// Runs a caller's callback; what it throws is logged, never passed on.
template <class Fn>
void RunCallback(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ZUDiru::Debugging::Debugger::Error(std::string(what) + " callback failed: " + e.what());
    } catch (...) {
        ZUDiru::Debugging::Debugger::Error(std::string(what) + " callback failed: unknown error");
    }
}

}  // namespace VLAds::Ads::Support

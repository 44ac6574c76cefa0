#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/settings/GameSettingsProperties.h"
#include "core/debug/Guarded.h"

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
    ZUDiru::Debugging::RunGuarded(std::string(what) + " callback failed", fn);
}

}  // namespace VLAds::Ads::Support

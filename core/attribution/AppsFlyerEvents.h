/*
 * Lets other code follow attribution events by name and parameters through one static event,
 * without a reference to the sender.
 */
#pragma once

#include <map>
#include <string>

#include "engine/runtime/Event.h"

namespace VLAttribution::Attribution {

// Announces each event handed to the attribution SDK.
class AppsFlyerEvents {
public:
    // Everything here is static, so an instance would hold nothing.
    AppsFlyerEvents() = delete;

    static engine::Event<const std::string&, const std::map<std::string, std::string>&> AppsFlyerRegisteredEvent;
    static void SendAppsFlyerRegisteredEvent(const std::string& eventName,
                                             const std::map<std::string, std::string>& parameters);
    static void ResetForTests();
};

}  // namespace VLAttribution::Attribution

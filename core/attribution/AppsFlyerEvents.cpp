/*
 * Holds the static event and passes a sent event's name and parameters on to its subscribers.
 */
#include "core/attribution/AppsFlyerEvents.h"

namespace VLAttribution::Attribution {

engine::Event<const std::string&, const std::map<std::string, std::string>&> AppsFlyerEvents::AppsFlyerRegisteredEvent;

void AppsFlyerEvents::SendAppsFlyerRegisteredEvent(const std::string& eventName,
                                                   const std::map<std::string, std::string>& parameters) {
    AppsFlyerRegisteredEvent.Invoke(eventName, parameters);
}

// Subscribers of a static event would otherwise carry over from one test to the next.
void AppsFlyerEvents::ResetForTests() { AppsFlyerRegisteredEvent.Clear(); }

}  // namespace VLAttribution::Attribution

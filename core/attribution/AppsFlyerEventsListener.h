#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace platform::attribution {
struct Callbacks;
}

namespace VLAttribution::Attribution {

// The persistent object that receives the attribution SDK's callbacks and
// raises them as static events. One per process.
class AppsFlyerEventsListener : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "AppsFlyerConversionDataListener";

    static engine::Event<int32_t> OnAppsFlyerStartedEvent;
    static engine::Event<const std::string&> OnConversionDataSuccessEvent;
    static engine::Event<const std::string&> OnConversionDataFailEvent;
    static engine::Event<const std::string&> OnAppOpenAttributionSuccessEvent;
    static engine::Event<const std::string&> OnAppOpenAttributionFailEvent;
    static engine::Event<const std::string&> OnOpenStoreLinkGenerated;

    AppsFlyerEventsListener() = default;
    AppsFlyerEventsListener(const AppsFlyerEventsListener&) = default;

    // Creates the listener object once per process (again after it was destroyed).
    static void Initialise();
    static AppsFlyerEventsListener* Instance();
    // The SDK callbacks that reach the listener while it exists.
    static platform::attribution::Callbacks SdkCallbacks();

    static void ResetForTests();

private:
    static engine::Handle<AppsFlyerEventsListener> s_instance;
};

}  // namespace VLAttribution::Attribution

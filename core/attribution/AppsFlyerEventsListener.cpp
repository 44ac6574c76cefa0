/*
 * Bridges the attribution SDK's callbacks to static events through one scene object. Initialise
 * creates that object and keeps its handle, and the functions built by SdkCallbacks test the
 * handle at the moment they are called. They can therefore be built before Initialise has run, but
 * whatever arrives while no listener exists is dropped, not kept for later. Subscribers use the
 * static events and need no instance.
 */
#include "core/attribution/AppsFlyerEventsListener.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "platform/attribution/AttributionSdk.h"

namespace VLAttribution::Attribution {

engine::Event<int32_t> AppsFlyerEventsListener::OnAppsFlyerStartedEvent;
engine::Event<const std::string&> AppsFlyerEventsListener::OnConversionDataSuccessEvent;
engine::Event<const std::string&> AppsFlyerEventsListener::OnConversionDataFailEvent;
engine::Event<const std::string&> AppsFlyerEventsListener::OnAppOpenAttributionSuccessEvent;
engine::Event<const std::string&> AppsFlyerEventsListener::OnAppOpenAttributionFailEvent;
engine::Event<const std::string&> AppsFlyerEventsListener::OnOpenStoreLinkGenerated;
engine::Handle<AppsFlyerEventsListener> AppsFlyerEventsListener::s_instance;

void AppsFlyerEventsListener::Initialise() {
    if (s_instance) return;
    engine::Handle<engine::GameObject> host = engine::GameObject::Create(OBJECT_NAME);
    // s_instance stays empty here, so a later call tries again.
    if (!host) return;
    s_instance = host->AddComponent<AppsFlyerEventsListener>();
    // Without this the host would go away with its scene, and the callbacks would fall silent.
    engine::Object::DontDestroyOnLoad(host.get());
}

AppsFlyerEventsListener* AppsFlyerEventsListener::Instance() { return s_instance.get(); }

platform::attribution::Callbacks AppsFlyerEventsListener::SdkCallbacks() {
    platform::attribution::Callbacks callbacks;
    // The lambdas capture nothing, since all they use is static, so the returned callbacks hold no
    // pointer to a listener that may be gone.
    callbacks.onRequestResponse = [](int32_t status) {
        if (s_instance) OnAppsFlyerStartedEvent.Invoke(status);
    };
    callbacks.onConversionDataSuccess = [](const std::string& data) {
        if (s_instance) OnConversionDataSuccessEvent.Invoke(data);
    };
    callbacks.onConversionDataFail = [](const std::string& error) {
        if (s_instance) OnConversionDataFailEvent.Invoke(error);
    };
    callbacks.onAppOpenAttribution = [](const std::string& data) {
        if (s_instance) OnAppOpenAttributionSuccessEvent.Invoke(data);
    };
    callbacks.onAppOpenAttributionFailure = [](const std::string& error) {
        if (s_instance) OnAppOpenAttributionFailEvent.Invoke(error);
    };
    callbacks.onOpenStoreLinkGenerated = [](const std::string& link) {
        if (s_instance) OnOpenStoreLinkGenerated.Invoke(link);
    };
    return callbacks;
}

void AppsFlyerEventsListener::ResetForTests() {
    OnAppsFlyerStartedEvent.Clear();
    OnConversionDataSuccessEvent.Clear();
    OnConversionDataFailEvent.Clear();
    OnAppOpenAttributionSuccessEvent.Clear();
    OnAppOpenAttributionFailEvent.Clear();
    OnOpenStoreLinkGenerated.Clear();
    // This only forgets the listener; its scene object is not destroyed here.
    s_instance = {};
}

}  // namespace VLAttribution::Attribution

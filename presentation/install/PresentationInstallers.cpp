/*
 * Registers the services of the presentation layer with the start-up object and gives the core its
 * callbacks. The localisation, haptics and audio functions each store a lambda; nothing is built
 * until that step runs, when the lambda creates the service, initialises it, publishes it and
 * returns an owner as shared_ptr<void>. The pop-up and notification functions pass in callbacks
 * instead, through which calls made in the core reach presentation types.
 */
#include "presentation/install/PresentationInstallers.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/input/VLInputController.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/notifications/LocalPushNotification.h"
#include "core/startup/Bootstrap.h"
#include "core/ui/CoreUI.h"
#include "engine/scene/GameObject.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioInterface.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/haptics/HapticsAccess.h"
#include "presentation/haptics/HapticsManager.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextManager.h"
#include "presentation/splash/SplashPresenter.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/popups/PopUpForceConnection.h"
#include "presentation/popups/PopUpInfo.h"
#include "presentation/rating/RatingTemplates.h"
#include "presentation/survey/SurveyView.h"

using ZUDiru::Bootstrap;

void RegisterLocalisationInstaller() {
    Bootstrap::SetInstaller(Bootstrap::InstallerStep::Localisation, [](Bootstrap&) -> std::shared_ptr<void> {
        auto textManager = std::make_shared<VLLocalisation::Localisation::TextManager>();
        textManager->Initialise();
        // If an access object was published earlier, this call changes nothing: the new manager is
        // still returned, but the facade goes on using the earlier one.
        VLLocalisation::Localisation::InitialiseLocalisationUmbrella(textManager);
        return textManager;
    });
}

void RegisterHapticsInstaller() {
    Bootstrap::SetInstaller(Bootstrap::InstallerStep::Haptics, [](Bootstrap&) -> std::shared_ptr<void> {
        using VLHaptics::Haptics::HapticsManager;
        // Runs and bursts are tasks on this object and end with it, so it has to outlive scene
        // changes.
        engine::Handle<engine::GameObject> object = engine::GameObject::Create("Haptics");
        engine::Object::DontDestroyOnLoad(object.get());
        engine::Handle<HapticsManager> manager = object->AddComponent<HapticsManager>();
        if (!manager) return nullptr;
        // Initialised before publishing, so that whoever gets the service through the facade finds
        // its back end made and the saved switch read.
        manager->Initialise();
        VLHaptics::Haptics::InitialiseHapticsUmbrella(manager);
        // The engine owns the object; the start-up object keeps a handle.
        return std::make_shared<engine::Handle<HapticsManager>>(manager);
    });
}

void RegisterAudioInstaller() {
    Bootstrap::SetInstaller(Bootstrap::InstallerStep::Audio, [](Bootstrap& bootstrap) -> std::shared_ptr<void> {
        auto audioManager = std::make_shared<VLAudio::AudioManager>();
        // The interface is read when the step runs, not at registration, so one set in between is
        // still picked up.
        audioManager->Initialise(bootstrap.GetAudioInterface());
        VLAudio::InitialiseAudioUmbrella(audioManager);
        return audioManager;
    });
}

void RegisterPopUpHooks() {
    using ZUDiru::UI::PopUpBase;
    ZUDiru::UI::CoreUI::SetInfoPopUpPresenter(
        [](engine::Handle<engine::GameObject> popUpTemplate, std::function<void()> closedCallback,
           const std::string& overrideBodyText) {
            engine::Handle<ZUDiru::UI::PopUpInfo> popUp =
                PopUpBase::ShowPopup<ZUDiru::UI::PopUpInfo>(popUpTemplate, std::move(closedCallback));
            // False tells the caller that no pop-up came up; Init needs a live one.
            if (!popUp) return false;
            popUp->Init(overrideBodyText);
            return true;
        });
    ZUDiru::Network::NetworkSettingsManager::SetShowForceConnectionPopUp(
        [](engine::Handle<engine::GameObject> popUpTemplate, std::function<void()> closeCallback) {
            // The cast makes the lambda return whether a pop-up came up, not the handle itself.
            return static_cast<bool>(
                PopUpBase::ShowPopup<ZUDiru::UI::PopUpForceConnection>(popUpTemplate, std::move(closeCallback)));
        });
    ZUDiru::Input::VLInputController::SetPopUpMatchesTemplate(
        [](PopUpBase* popUp, const engine::Handle<engine::GameObject>& popUpTemplate) {
            return PopUpBase::IsOfTemplateType(popUp, popUpTemplate.get());
        });
}

void RegisterNotificationTexts() {
    ZUDiru::Utils::LocalPushNotification::SetTextLookup([](const std::string& key) {
        // Looked up afresh for each text, since this callback can be set before localisation
        // exists. Until then the key itself comes back, such as PushMessage.Title1.
        ZUDiru::Umbrella::LocalisationAccess* localisation = ZUDiru::Umbrella::Localisation();
        return localisation ? localisation->GetLocalisedString(key) : key;
    });
}

void RegisterPresentationInstallers() {
    RegisterLocalisationInstaller();
    RegisterHapticsInstaller();
    RegisterAudioInstaller();
    RegisterPopUpHooks();
    RegisterSplashPresenter();
    RegisterNotificationTexts();
    Look::RatingTemplates::RegisterInstaller();
    Look::RegisterSurveyView();
}

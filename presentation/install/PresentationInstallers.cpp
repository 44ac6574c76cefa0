#include "presentation/install/PresentationInstallers.h"

#include <memory>

#include "core/startup/Bootstrap.h"
#include "engine/scene/GameObject.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioInterface.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/haptics/HapticsAccess.h"
#include "presentation/haptics/HapticsManager.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextManager.h"

using ZUDiru::Bootstrap;

void RegisterLocalisationInstaller() {
    Bootstrap::SetInstaller(Bootstrap::InstallerStep::Localisation, [](Bootstrap&) -> std::shared_ptr<void> {
        auto textManager = std::make_shared<VLLocalisation::Localisation::TextManager>();
        textManager->Initialise();
        VLLocalisation::Localisation::InitialiseLocalisationUmbrella(textManager);
        return textManager;
    });
}

void RegisterHapticsInstaller() {
    Bootstrap::SetInstaller(Bootstrap::InstallerStep::Haptics, [](Bootstrap&) -> std::shared_ptr<void> {
        using VLHaptics::Haptics::HapticsManager;
        engine::Handle<engine::GameObject> object = engine::GameObject::Create("Haptics");
        engine::Object::DontDestroyOnLoad(object.get());
        engine::Handle<HapticsManager> manager = object->AddComponent<HapticsManager>();
        if (!manager) return nullptr;
        manager->Initialise();
        VLHaptics::Haptics::InitialiseHapticsUmbrella(manager);
        // The engine owns the object; the start-up object keeps a handle.
        return std::make_shared<engine::Handle<HapticsManager>>(manager);
    });
}

void RegisterAudioInstaller() {
    Bootstrap::SetInstaller(Bootstrap::InstallerStep::Audio, [](Bootstrap& bootstrap) -> std::shared_ptr<void> {
        auto audioManager = std::make_shared<VLAudio::AudioManager>();
        audioManager->Initialise(bootstrap.GetAudioInterface());
        VLAudio::InitialiseAudioUmbrella(audioManager);
        return audioManager;
    });
}

void RegisterPresentationInstallers() {
    RegisterLocalisationInstaller();
    RegisterHapticsInstaller();
    RegisterAudioInstaller();
}

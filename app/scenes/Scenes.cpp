#include "app/scenes/Scenes.h"

#include "core/startup/Bootstrap.h"
#include "engine/scene/GameObject.h"
#include "presentation/audio/AudioInterface.h"

namespace app {

void RegisterScenes() {
    // The first scene holds the start-up object and the plug-ins the program supplies.
    ZUDiru::Bootstrap::FirstSceneSetup setup;
    setup.configure = [](ZUDiru::Bootstrap& bootstrap, ZUDiru::SplashScreen::SplashScreenInterface&) {
        auto audio = bootstrap.gameObject()->AddComponent<VLAudio::Interface::AudioInterface>();
        if (audio) audio->UseStandardMixer();
        bootstrap.SetAudioInterface(audio);
    };
    ZUDiru::Bootstrap::RegisterFirstScene(std::move(setup));
}

}  // namespace app

#include "app/Scenes.h"

#include "engine/SceneManager.h"

namespace app {

void RegisterScenes() {
    engine::SceneManager::RegisterScene(kFirstScene, [] {});
}

}  // namespace app

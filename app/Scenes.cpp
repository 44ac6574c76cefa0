#include "app/Scenes.h"

#include "core/Bootstrap.h"

namespace app {

void RegisterScenes() {
    // The first scene holds the start-up object; the main scene follows it.
    ZUDiru::Bootstrap::RegisterFirstScene();
}

}  // namespace app

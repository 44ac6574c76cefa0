#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class Transform;
namespace UI {
class RectTransform;
}
}  // namespace engine

namespace app {

// The main scene's view on its canvas: the screen stack, which opens on the
// start screen (the game's own screens draw everything). Answers the
// rectangle fitted to the safe area.
engine::Handle<engine::UI::RectTransform> BuildMainView(engine::Transform* canvas);

}  // namespace app

#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class Transform;
namespace UI {
class RectTransform;
}
}  // namespace engine

namespace app {

// The main scene's view on its canvas: the rectangle fitted to the safe
// area. What the player sees are the level flow's screens on the same canvas
// (the start screen first).
engine::Handle<engine::UI::RectTransform> BuildMainView(engine::Transform* canvas);

}  // namespace app

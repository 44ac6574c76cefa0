#pragma once

#include "engine/scene/Handle.h"

namespace engine {
class Transform;
namespace UI {
class RectTransform;
}
}  // namespace engine

namespace app {

// The main scene's view on its canvas: the wooden backdrop, the logo over a
// picture of a plank board, the coin balance and the settings button that
// opens the settings pop-up. Answers the rectangle that holds everything but
// the backdrop (to fit into the safe area).
engine::Handle<engine::UI::RectTransform> BuildMainView(engine::Transform* canvas);

}  // namespace app

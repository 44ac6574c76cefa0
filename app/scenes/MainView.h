#pragma once

namespace engine {
class Transform;
}

namespace app {

// The main scene's view on its canvas: the wooden backdrop, the logo over a
// picture of a plank board, the coin balance and the settings button.
void BuildMainView(engine::Transform* canvas);

}  // namespace app

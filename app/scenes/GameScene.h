#pragma once

#include "engine/scene/Handle.h"

namespace engine::UI {
class Canvas;
}

namespace app {

// Registers the templates of the board and the level's views (again after an engine reset).
void RegisterGameTemplates();

// The main scene's game: the camera over the board, the board, the move
// budget, the level order, the level flow (on the canvas, which opens the
// start screen) and the swipe input.
void BuildGameObjects(engine::Handle<engine::UI::Canvas> canvas);

}  // namespace app

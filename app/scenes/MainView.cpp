#include "app/scenes/MainView.h"

#include "engine/scene/Transform.h"
#include "engine/ui/factory/UIFactory.h"

namespace app {

using engine::Handle;
using engine::UI::RectTransform;
using engine::UI::UIFactory;

// The screens themselves (start screen, game screen) are the level flow's:
// it opens them on the canvas once the game objects are built.
Handle<RectTransform> BuildMainView(engine::Transform* canvas) { return UIFactory::CreateStretched("MainView", canvas); }

}  // namespace app

#include "app/scenes/MainView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/flow/GameManager.h"

namespace app {

using engine::Handle;
using engine::UI::RectTransform;
using engine::UI::UIFactory;

Handle<RectTransform> BuildMainView(engine::Transform* canvas) {
    Handle<RectTransform> view = UIFactory::CreateStretched("MainView", canvas);
    // The level flow runs the screen stack on this canvas; it opens on the start screen.
    GameManager::SetSceneCanvas(canvas->gameObject()->GetComponent<engine::UI::Canvas>());
    if (GameManager* manager = GameManager::Instance()) manager->Touch();
    return view;
}

}  // namespace app

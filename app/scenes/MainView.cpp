#include "app/scenes/MainView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/factory/UIFactory.h"
#include "gameplay/hud/StartScreen.h"
#include "presentation/screens/ScreenManager.h"

namespace app {

using engine::Handle;
using engine::UI::RectTransform;
using engine::UI::UIFactory;

Handle<RectTransform> BuildMainView(engine::Transform* canvas) {
    Handle<RectTransform> view = UIFactory::CreateStretched("MainView", canvas);
    VLUserInterface::ScreenManager* screens = VLUserInterface::ScreenManager::Instance();
    Handle<engine::UI::Canvas> root = canvas->gameObject()->GetComponent<engine::UI::Canvas>();
    if (screens && root && screens->GetScreenStackCount() == 0) {
        screens->SetRootCanvas(root.get());
        screens->PushScreen(StartScreen::PREFAB_PATH);
    }
    return view;
}

}  // namespace app

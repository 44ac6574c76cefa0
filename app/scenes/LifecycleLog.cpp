/*
 * Turns pop-up, canvas and scene events into log lines. One call subscribes a handler to each
 * event; pop-up lines go out under the pop-up manager's system, the others under the screen
 * manager's. The handlers capture nothing, so they depend on no object's lifetime, and nothing
 * here unsubscribes them.
 */
#include "app/scenes/LifecycleLog.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/events/VLLoadEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "presentation/popups/PopUpBase.h"

namespace app {

namespace {

using ZUDiru::Debugging::Debugger;

// Copes with a null pop-up and with one that has no game object, so handlers can pass on what the
// event gives them. The results read "(none)", "Type (name)" or "Type (?)".
std::string Describe(ZUDiru::UI::PopUpBase* popUp) {
    if (!popUp) return "(none)";
    engine::GameObject* object = popUp->gameObject();
    return popUp->PopUpTypeName() + " (" + (object ? object->name() : std::string("?")) + ")";
}

}  // namespace

void LogUILifecycle() {
    using ZUDiru::Events::CoreEvents;
    CoreEvents::PopupShown.Subscribe([](ZUDiru::UI::PopUpBase* popUp) {
        Debugger::Log("UI: pop-up shown: " + Describe(popUp), SharedSystems::POPUP_MANAGER);
    });
    CoreEvents::PopupClosed.Subscribe([](ZUDiru::UI::PopUpBase* popUp) {
        // One is taken off for the pop-up that is closing, which is treated as still counted: 2
        // active are logged as "1 left".
        Debugger::Log("UI: pop-up closed: " + Describe(popUp) + ", " +
                          std::to_string(ZUDiru::UI::PopUpBase::NumPopupsActive() - 1) + " left",
                      SharedSystems::POPUP_MANAGER);
    });
    CoreEvents::OnCanvasChanged.Subscribe(
        [] { Debugger::Log("UI: the core canvas changed", SharedSystems::SCREEN_MANAGER); });
    CoreEvents::OnSplashScreenCompleted.Subscribe(
        [](bool) { Debugger::Log("UI: splash completed", SharedSystems::SCREEN_MANAGER); });
    VLGameCore::Events::VLLoadEvents::LoadScreenClosedEvent.Subscribe(
        [] { Debugger::Log("UI: loading screen closed", SharedSystems::SCREEN_MANAGER); });
    engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene scene, engine::LoadSceneMode) {
        Debugger::Log("UI: scene loaded: " + scene.name(), SharedSystems::SCREEN_MANAGER);
    });
    engine::SceneManager::activeSceneChanged().Subscribe([](engine::Scene, engine::Scene now) {
        Debugger::Log("UI: screen now showing: " + now.name(), SharedSystems::SCREEN_MANAGER);
    });
}

}  // namespace app

#include "engine/ui/UIEventSystem.h"

#include "engine/scene/GameObject.h"

namespace engine::UI {

Handle<EventSystem> EventSystem::current() {
    for (const Handle<EventSystem>& system : Object::FindObjectsOfType<EventSystem>())
        if (system && system->isActiveAndEnabled()) return system;
    return {};
}

}  // namespace engine::UI

/*
 * Searches the live event systems anew on each call and gives the first active one, else an empty
 * handle.
 */
#include "engine/UIEventSystem.h"

#include "engine/GameObject.h"

namespace engine::UI {

Handle<EventSystem> EventSystem::current() {
    for (const Handle<EventSystem>& system : Object::FindObjectsOfType<EventSystem>())
        if (system && system->isActiveAndEnabled()) return system;
    return {};
}

}  // namespace engine::UI

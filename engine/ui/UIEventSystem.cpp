/*
 * Answers pointer queries by hit-testing screen points against the UI, and finds the event system
 * that counts as current.
 */
#include "engine/ui/UIEventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIInternal.h"

namespace engine::UI {

Handle<EventSystem> EventSystem::current() {
    for (const Handle<EventSystem>& system : Object::FindObjectsOfType<EventSystem>())
        if (system && system->isActiveAndEnabled()) return system;
    return {};
}

bool EventSystem::IsPointerOverUI(int32_t fingerId) {
    // A finger that is neither down nor just lifted ends here, so its position is not hit-tested.
    if (!Input::GetPointer(fingerId) && !Input::GetPointerUp(fingerId)) return false;
    return detail::RaycastTopmost(Input::PointerPosition(fingerId)) != nullptr;
}

Handle<GameObject> EventSystem::RaycastTopmost(Vector2 screenPoint) {
    Graphic* hit = detail::RaycastTopmost(screenPoint);
    return hit ? Handle<GameObject>(hit->gameObject()) : Handle<GameObject>();
}

}  // namespace engine::UI

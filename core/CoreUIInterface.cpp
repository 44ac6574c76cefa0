/*
 * Hands out the canvas and pop-up handles held in this object's fields, and reports a canvas
 * change through CoreEvents.
 */
#include "core/CoreUIInterface.h"

#include "core/CoreEvents.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace ZUDiru::Interface {

void CoreUIInterface::SetCanvasToDontDestroy() {
    engine::GameObject* canvas = m_canvas.get();
    if (!canvas) return;
    engine::Transform* parent = canvas->transform()->parent();
    // The direct parent is kept when there is one, and the canvas stays alive under it; a canvas
    // without a parent is kept itself. Levels above the parent are not looked at.
    engine::Object::DontDestroyOnLoad(parent ? static_cast<engine::Object*>(parent->gameObject())
                                             : static_cast<engine::Object*>(canvas));
}

engine::Handle<engine::GameObject> CoreUIInterface::GetInfoPopUp() { return m_prefabInfoPopUp; }

engine::Handle<engine::GameObject> CoreUIInterface::GetCanvas() { return m_canvas; }

void CoreUIInterface::SetCanvas(engine::Handle<engine::GameObject> canvas) {
    m_canvas = std::move(canvas);
    // Sent after the store, so a subscriber that calls GetCanvas already gets the new handle.
    // Setting the same canvas again sends it too.
    Events::CoreEvents::SendOnCanvasChangedEvent();
}

engine::Handle<engine::GameObject> CoreUIInterface::GetForceConnectionPopUp() { return m_prefabForceConnectionPopUp; }

engine::Handle<engine::GameObject> CoreUIInterface::GetIDFAPopUp() { return m_prefabIDFA; }

engine::Handle<engine::GameObject> CoreUIInterface::GetVorlenIDFAPopUp() { return m_prefabVorlenIDFA; }

}  // namespace ZUDiru::Interface

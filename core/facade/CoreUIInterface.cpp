/*
 * Serves the canvas and pop-up templates from stored handles, and lets the canvas be replaced or
 * kept across scene loads at run time.
 */
#include "core/facade/CoreUIInterface.h"

#include "core/events/CoreEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace ZUDiru::Interface {

void CoreUIInterface::SetCanvasToDontDestroy() {
    engine::GameObject* canvas = m_canvas.get();
    if (!canvas) return;
    engine::Transform* parent = canvas->transform()->parent();
    // Looks up one level only: for Root > UI > Canvas, UI is the object passed on.
    engine::Object::DontDestroyOnLoad(parent ? static_cast<engine::Object*>(parent->gameObject())
                                             : static_cast<engine::Object*>(canvas));
}

engine::Handle<engine::GameObject> CoreUIInterface::GetInfoPopUp() { return m_prefabInfoPopUp; }

engine::Handle<engine::GameObject> CoreUIInterface::GetCanvas() { return m_canvas; }

void CoreUIInterface::SetCanvas(engine::Handle<engine::GameObject> canvas) {
    m_canvas = std::move(canvas);
    // Sent after the store, so a listener calling GetCanvas gets the new object; setting the same
    // canvas again also sends it.
    Events::CoreEvents::SendOnCanvasChangedEvent();
}

engine::Handle<engine::GameObject> CoreUIInterface::GetForceConnectionPopUp() { return m_prefabForceConnectionPopUp; }

engine::Handle<engine::GameObject> CoreUIInterface::GetIDFAPopUp() { return m_prefabIDFA; }

engine::Handle<engine::GameObject> CoreUIInterface::GetVorlenIDFAPopUp() { return m_prefabVorlenIDFA; }

}  // namespace ZUDiru::Interface

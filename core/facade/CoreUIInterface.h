#pragma once

#include <utility>

#include "core/ui/CoreUI.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace ZUDiru::Interface {

// Scene component on the start-up object that hands core UI its canvas and
// the SDK's pop-up templates. The canvas is the object that carries the main
// UI canvas; each getter answers its field (any may be unset). It is the
// delegate of the core UI.
class CoreUIInterface : public engine::Behaviour, public UI::CoreUI::IDelegate {
public:
    CoreUIInterface() = default;

    // Keeps the canvas's parent object (the canvas itself when it is a root) across scene loads.
    void SetCanvasToDontDestroy() override;
    engine::Handle<engine::GameObject> GetInfoPopUp() override;
    engine::Handle<engine::GameObject> GetCanvas() override;
    // Stores the canvas, then announces the change.
    void SetCanvas(engine::Handle<engine::GameObject> canvas) override;
    engine::Handle<engine::GameObject> GetForceConnectionPopUp() override;
    engine::Handle<engine::GameObject> GetIDFAPopUp() override;
    engine::Handle<engine::GameObject> GetVorlenIDFAPopUp() override;

    // Scene set-up; the canvas is set without announcing it.
    void SetInfoPopUp(engine::Handle<engine::GameObject> prefab) { m_prefabInfoPopUp = std::move(prefab); }
    void SetForceConnectionPopUp(engine::Handle<engine::GameObject> prefab) {
        m_prefabForceConnectionPopUp = std::move(prefab);
    }
    void SetIDFAPopUp(engine::Handle<engine::GameObject> prefab) { m_prefabIDFA = std::move(prefab); }
    void SetVorlenIDFAPopUp(engine::Handle<engine::GameObject> prefab) { m_prefabVorlenIDFA = std::move(prefab); }
    void SetSceneCanvas(engine::Handle<engine::GameObject> canvas) { m_canvas = std::move(canvas); }

private:
    engine::Handle<engine::GameObject> m_prefabInfoPopUp;
    engine::Handle<engine::GameObject> m_prefabForceConnectionPopUp;
    engine::Handle<engine::GameObject> m_prefabIDFA;
    engine::Handle<engine::GameObject> m_prefabVorlenIDFA;
    engine::Handle<engine::GameObject> m_canvas;
};

}  // namespace ZUDiru::Interface

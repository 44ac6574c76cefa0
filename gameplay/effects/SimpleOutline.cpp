#include "gameplay/effects/SimpleOutline.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "gameplay/effects/OutlineManager.h"

void SimpleOutline::SetRenderer(engine::Renderer* renderer) { m_renderer = renderer; }

void SimpleOutline::OnEnable() {
    if (!m_renderer) m_renderer = GetComponentInChildren<engine::Renderer>(true);
    if (!m_renderer) return;
    OutlineManager* manager = OutlineManager::Instance();
    if (!manager) return;
    manager->RegisterRenderer(m_renderer.get());
    m_registered = m_renderer;
}

void SimpleOutline::OnDisable() {
    engine::Renderer* registered = m_registered.get();
    m_registered = nullptr;
    // The manager may already be gone (the scene is being torn down); never create it for this.
    if (!registered || !OutlineManager::Exist()) return;
    OutlineManager::Instance()->UnregisterRenderer(registered);
}

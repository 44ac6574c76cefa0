#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Renderer;
}

// Outlines one renderer through the OutlineManager while enabled: the one
// set, else the first found on the object or its children.
class SimpleOutline : public engine::Behaviour {
public:
    SimpleOutline() = default;
    // A copy outlines the copy of the original's renderer, once it is enabled itself.
    SimpleOutline(const SimpleOutline& other) : Behaviour(other), m_renderer(other.m_renderer) {}

    engine::Renderer* renderer() const { return m_renderer.get(); }
    void SetRenderer(engine::Renderer* renderer);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<engine::Renderer> m_renderer;
    // What OnEnable registered, so OnDisable takes back exactly that.
    engine::Handle<engine::Renderer> m_registered;
};

#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Material;
}

// Switches every renderer under its object between its own materials and one
// material on every slot (the locked look).
class BrushvaleRendererController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BrushvaleRendererController";

    void Awake() override;
    void ShowLocked(const std::shared_ptr<engine::Material>& material);
    void RestoreMaterials();
    bool IsLocked() const { return m_locked; }

private:
    void Collect();

    struct Slots {
        engine::Handle<engine::Renderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> own;
    };
    std::vector<Slots> m_renderers;
    bool m_collected = false;
    bool m_locked = false;
};

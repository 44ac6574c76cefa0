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
    // Part painted: every material's colour from the locked colour towards
    // its own by fill (0 to 1), "_Fill" and "_Complete" set on it; full and
    // complete is the object's own look.
    void ShowFill(const std::shared_ptr<engine::Material>& locked, float fill, bool complete);
    // Whether a switcher above this one (the room's) shows the locked look.
    bool IsRoomLocked() const;

private:
    void Collect();

    struct Slots {
        engine::Handle<engine::Renderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> own;
        std::vector<std::shared_ptr<engine::Material>> filled;
    };
    std::vector<Slots> m_renderers;
    bool m_collected = false;
    bool m_locked = false;
};

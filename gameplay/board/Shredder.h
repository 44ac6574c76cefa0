#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2Int.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class AnimatorHelper;
class Brick;
class ColorScheme;

namespace engine {
class GameObject;
class Renderer;
class ParticleSystem;
}  // namespace engine

// A rim shredder in front of a row or column end. It shows the colours it
// accepts on its gate and door, opens its gate for a plank sliding in, throws
// chips in the plank's colour while it shreds, and shows the chainsaw markers
// (arrow: the saw can start here; cross: this row cannot be sawn).
class Shredder : public engine::Behaviour {
public:
    static constexpr const char* ANIM_SHREDDER_IDLE = "Shredder-Idle";
    static constexpr const char* ANIM_SHREDDER_OPENGATE = "Shredder-OpenGate";
    static constexpr const char* ANIM_SHREDDER_CLOSEGATE = "Shredder-CloseGate";
    static constexpr const char* ANIM_SHREDDER_SHRED = "Shredder-Shred";
    static constexpr const char* ANIM_SHREDDER_HIT = "Shredder-Hit";
    // The animator controller of the template ("Animators/Shredder").
    static constexpr const char* ANIMATOR_PATH = "Animators/Shredder";

    // The pieces a template wires in. Gate and door are lists of material
    // slots: one renderer per slot (a slat of the gate), left to right.
    struct Parts {
        engine::Handle<AnimatorHelper> animatorHelper;
        std::vector<engine::Handle<engine::Renderer>> gateSlots;
        std::vector<engine::Handle<engine::Renderer>> doorSlots;
        engine::Handle<engine::GameObject> xModel;
        engine::Handle<engine::GameObject> arrowModel;
        std::vector<engine::Handle<engine::ParticleSystem>> shredFXs;
        engine::Handle<engine::ParticleSystem> shredFXAlternative;
    };
    void SetParts(Parts parts);
    const Parts& GetParts() const { return m_parts; }

    // Stores the accepted colours and the rim position, closes the gate and
    // shows the colours. Schemes are assets: the same scheme object is the same colour.
    void Configure(std::vector<const ColorScheme*> colorSchemes, engine::Vector2Int coordinates);
    void Configure(const std::vector<std::shared_ptr<ColorScheme>>& colorSchemes, engine::Vector2Int coordinates);

    // The plank's colour is one of ours, or the plank is golden. The gate's
    // state does not matter: a second plank is taken while one is shredded.
    bool CanShred(const Brick& brick) const;
    bool CanShred(const ColorScheme* scheme, bool golden) const;

    void OpenGate();
    void CloseGate();
    void GetHit();
    void StartShredding(const ColorScheme* colorScheme);
    void StopShredding();

    void DisableForBooster(bool isArrow);
    void ReEnable();

    bool IsShredding() const { return m_isShredding; }
    bool BoosterMode() const { return m_boosterMode; }
    engine::Vector2Int Coordinates() const { return m_coord; }
    const std::vector<const ColorScheme*>& ColorSchemes() const { return m_colorSchemes; }

private:
    void SetMaterials(const std::vector<const ColorScheme*>& colorSchemes);
    void Play(const char* state, void (Shredder::*then)() = nullptr);
    void PlayIdle();

    Parts m_parts;
    bool m_isShredding = false;
    bool m_boosterMode = false;
    engine::Vector2Int m_coord;
    std::vector<const ColorScheme*> m_colorSchemes;
};

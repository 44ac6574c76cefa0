#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class AnimatorHelper;
class Brick;

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
}  // namespace engine

// The axe on the board: flies to a plank, strikes, and bursts it into
// splinters of the plank's colour. The axe model shows only while it works.
class HammerBooster : public engine::Behaviour {
public:
    // The strike (the engine's states need a name).
    static constexpr const char* ANIM_STRIKE = "Anim-Axe-Strike01";
    static constexpr const char* ANIMATOR_PATH = "Animators/AxeBooster";
    // Where the axe comes from, above and in front of its target.
    static constexpr engine::Vector3 ENTRY_OFFSET{2.4f, 3.6f, -2.6f};

    struct Parts {
        engine::Handle<AnimatorHelper> animatorHelper;
        engine::Handle<engine::GameObject> model;
        engine::Handle<engine::ParticleSystem> largeFx;
        engine::Handle<engine::ParticleSystem> midFx;
        engine::Handle<engine::ParticleSystem> smallFx;
    };

    HammerBooster() = default;
    HammerBooster(const HammerBooster& other) = default;

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }
    void SetBoosterId(std::string id) { m_boosterId = std::move(id); }
    const std::string& BoosterId() const { return m_boosterId; }

    // Breaks the plank at position after a flight of duration seconds and
    // the strike; at once when the fly-in is switched off.
    void BreakBrick(Brick* brick, engine::Vector3 position, float duration);
    // The burst, the sound, the used event, then the plank leaves the board.
    // A plank gone meanwhile (the board was cleared) only ends the use.
    void Explode(Brick* brick);
    engine::ParticleSystem* GetParticleFX(int32_t brickSize) const;
    static void SetParticleMaterials(engine::ParticleSystem* pfx, const std::shared_ptr<engine::Material>& material);

    bool IsBusy() const { return m_busy; }

private:
    void Strike(engine::Handle<Brick> brick);

    Parts m_parts;
    std::string m_boosterId = "hammer_booster";
    bool m_busy = false;
};

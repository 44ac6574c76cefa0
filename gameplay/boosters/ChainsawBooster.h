#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

class AnimatorHelper;

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine

// The chainsaw on the board: drops in at a side shredder, runs across its
// row to the far side and cuts each plank of the row as the blade reaches it.
// The blade's path is swept each frame (and to its end when the run ends), so
// no plank is jumped over however long a frame is; trigger contacts cut too.
class ChainsawBooster : public engine::Behaviour {
public:
    static constexpr float SPEED_CONSTANT = 0.136f;
    static constexpr const char* ANIM_ANIM_SAWBLADE_ENTER01 = "Anim-Sawblade-Enter01";
    static constexpr const char* ANIM_ANIM_SAWBLADE_LOOP01 = "Anim-Sawblade-Loop01";
    static constexpr const char* ANIM_ANIM_SAWBLADE_EXIT01 = "Anim-Sawblade-Exit01";
    static constexpr const char* ANIMATOR_PATH = "Animators/ChainsawBooster";
    // Degrees a second the blade turns while it saws.
    static constexpr float BLADE_SPIN = 900.0f;

    struct Parts {
        engine::Handle<AnimatorHelper> animatorHelper;
        engine::Handle<engine::ParticleSystem> pfx;
        engine::Handle<engine::GameObject> blade;
    };

    ChainsawBooster() = default;
    ChainsawBooster(const ChainsawBooster& other);

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }
    void SetBoosterId(std::string id) { m_boosterId = std::move(id); }
    void SetShredSpeedModifier(float modifier) { m_shredSpeedModifier = modifier; }

    // The run: enter, saw across to targetPos, exit; onComplete at the end.
    void StartCutting(int32_t destroyPos, engine::Vector3 targetPos, std::function<void()> onComplete);

    int32_t DestroyPos() const { return m_destroyPos; }
    int32_t Direction() const { return m_direction; }
    bool IsRunning() const { return m_running; }

protected:
    void OnTriggerEnter(engine::Collider* other) override;
    void Update() override;
    void LateUpdate() override;

private:
    void Saw(engine::Vector3 target);
    void Finish();
    // Cuts every plank of the row whose near edge the blade's front reached
    // between the last sweep and `travelled` (distance from the run's start).
    void SweepTo(float travelled);

    Parts m_parts;
    std::string m_boosterId = "chainsaw_booster";
    float m_shredSpeedModifier = 2.0f;
    int32_t m_destroyPos = 0;
    int32_t m_direction = 1;
    bool m_running = false;
    bool m_sawing = false;
    std::function<void()> m_onComplete;
    uint64_t m_run = 0;
    // The run's line across the board: start, unit direction, length, and
    // how far along it the blade has swept so far.
    engine::Vector3 m_sawStart;
    engine::Vector3 m_sawAlong;
    float m_sawLength = 0.0f;
    float m_swept = 0.0f;
    bool m_sweptAny = false;
};

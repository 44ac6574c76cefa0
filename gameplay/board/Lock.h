#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

class AnimatorHelper;

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// One padlock of the locked plank. A key that chooses it marks it unlocking
// at once, so the next key picks another lock.
class Lock : public engine::Behaviour {
public:
    static constexpr const char* ANIM_ANIM_LOCK_HIT01 = "Anim-Lock-Hit01";
    static constexpr const char* ANIM_IDLE = "Idle";
    static constexpr const char* ANIMATOR_PATH = "Animators/Lock";
    // Seconds between the lock opening and its object going away.
    static constexpr float DESTROY_DELAY = 3.0f;

    struct Parts {
        engine::Handle<AnimatorHelper> animatorHelper;
        engine::Handle<engine::ParticleSystem> unlockFX;
        engine::Handle<engine::GameObject> model;
    };
    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }

    void StartUnlocking() { m_isUnlocking = true; }
    // Model off, effect on, the object destroyed a little later.
    void Unlock();
    void AnimateCantMove();

    bool IsUnlocking() const { return m_isUnlocking; }
    bool IsOpened() const { return m_isOpened; }

protected:
    void OnEnable() override;

private:
    engine::Task DestroyLater();
    void PlayUnlockEffect();

    Parts m_parts;
    bool m_isUnlocking = false;
    bool m_isOpened = false;
};

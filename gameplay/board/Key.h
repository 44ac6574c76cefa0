#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class AnimatorHelper;
class Brick;
class Lock;

// The key a key plank carries. When the plank leaves the board the key lifts
// off, flies over the board to a free lock of the locked plank and opens it.
// It holds its plank and lock only weakly: a board cleared under a flying key
// ends the key quietly.
class Key : public engine::Behaviour {
public:
    static constexpr float DURATION_PER_METER = 0.2f;
    static constexpr const char* ANIM_ANIM_KEY_ENTER01 = "Anim-Key-Enter01";
    static constexpr const char* ANIM_ANIM_KEY_TRAVEL01 = "Anim-Key-Travel01";
    static constexpr const char* ANIM_ANIM_KEY_EXIT01 = "Anim-Key-Exit01";
    static constexpr const char* ANIM_IDLE = "Idle";
    static constexpr const char* ANIMATOR_PATH = "Animators/Key";

    enum class State { OnPlank, Lifting, Flying, Exiting, Done };

    void SetAnimatorHelper(engine::Handle<AnimatorHelper> helper) { m_animatorHelper = std::move(helper); }

    // Leaves the plank and starts the flight. With no locked plank or no free
    // lock the key still leaves its plank, lifts and vanishes.
    void Unlock();

    State GetState() const { return m_state; }
    engine::Handle<Lock> TargetLock() const { return m_lock; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartFlight();
    void Arrive();
    void Finish();
    void Vanish();
    // The chosen lock and its plank are still there, the lock still closed.
    bool TargetAlive() const;

    engine::Handle<AnimatorHelper> m_animatorHelper;
    engine::Handle<Brick> m_lockedBrick;
    engine::Handle<Lock> m_lock;
    State m_state = State::OnPlank;
};

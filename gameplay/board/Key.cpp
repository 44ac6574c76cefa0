/*
 * Carries a key from a plank that is leaving the board to a lock on another plank and opens it.
 * The state runs OnPlank, Lifting, Flying, Exiting, Done, and each step is started by the end of
 * the previous animation or path. Each step first checks the state, so a late or repeated callback
 * does nothing. The lock is chosen at the start but opened only at the end, so the target is
 * checked again on the way and the key vanishes if it is lost.
 */
#include "gameplay/board/Key.h"

#include <cmath>
#include <memory>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/Lock.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/animation/AnimatorHelper.h"

using ZUDiru::Debugging::Debugger;
using namespace engine::tween;

namespace {

// Plays a state and goes on when it has finished, or at once when it cannot play.
void PlayThen(AnimatorHelper* helper, const char* state, std::function<void()> then) {
    // Play gets a copy of the callback, because it is still needed below when Play refuses.
    // Without a helper the next step runs inside this same call.
    if (helper && helper->Play(state, then)) return;
    if (then) then();
}

}  // namespace

void Key::OnEnable() {
    // The key stands the same way on horizontal and vertical planks.
    if (m_state == State::OnPlank) transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
}

void Key::OnDestroy() { DOTween::Kill(transform()); }

bool Key::TargetAlive() const { return m_lock.get() && m_lockedBrick.get() && !m_lock->IsOpened(); }

void Key::Unlock() {
    if (m_state != State::OnPlank) return;
    m_state = State::Lifting;
    // The plank is destroyed right after: the key stays where it is in the world.
    transform()->SetParent(nullptr, true);
    // An inactive key is switched on so that its flight can be seen.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    BoardFeedback::Sound(&VLAudio::AudioSoundList::keyObtained);

    BoardManager* board = BoardManager::Exist() ? BoardManager::Instance() : nullptr;
    Brick* lockedBrick = board ? board->GetLockedBrick() : nullptr;
    if (!lockedBrick) Debugger::Error("Locked Brick is Null");
    // With no locked plank the key still lifts; StartFlight then finds no target and removes it.
    m_lockedBrick = lockedBrick;
    if (lockedBrick) {
        m_lock = lockedBrick->GetAvailableLock();
        // Chosen at once, so the next key picks another lock.
        if (Lock* lock = m_lock.get()) lock->StartUnlocking();
    }

    const engine::Vector3 from = transform()->position();
    // Heads for the world origin on the ground plane. From (3, 0, 4) the direction is (-0.6, 0,
    // -0.8), so the lift ends at (1.2, 1, 1.6). A key already at the centre only rises.
    engine::Vector3 toCentre(-from.x, 0.0f, -from.z);
    const engine::Vector3 d = toCentre.magnitude() < 0.00001f ? engine::Vector3() : toCentre.normalized();
    DOMove(transform(), from + d * 3.0f + engine::Vector3(0.0f, 1.0f, 0.0f), 0.5f);

    engine::Handle<Key> self(this);
    PlayThen(m_animatorHelper.get(), ANIM_ANIM_KEY_ENTER01, [self] {
        if (Key* key = self.get()) key->StartFlight();
    });
}

void Key::StartFlight() {
    if (m_state != State::Lifting) return;
    // The lift move may still be running when its animation ends, and two tweens would fight over
    // the position.
    DOTween::Kill(transform());
    if (!TargetAlive()) {
        Vanish();
        return;
    }
    m_state = State::Flying;
    PlayThen(m_animatorHelper.get(), ANIM_ANIM_KEY_TRAVEL01, nullptr);
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 to = m_lock->transform()->position();
    const engine::Vector3 mid = (from + to) * 0.5f + engine::Vector3(0.0f, 1.0f, 0.0f);
    // Timed by the straight distance, although the path arches one unit above the midpoint.
    const float duration = (to - from).magnitude() * DURATION_PER_METER;
    engine::Handle<Key> self(this);
    DOPath(transform(), {mid, to}, duration, PathType::CatmullRom, PathMode::Full3D, 10).OnComplete([self] {
        if (Key* key = self.get()) key->Arrive();
    });
    DOLocalRotate(transform(), {0.0f, 0.0f, 0.0f}, 0.5f);
}

void Key::Arrive() {
    if (m_state != State::Flying) return;
    if (!TargetAlive()) {
        Vanish();
        return;
    }
    m_state = State::Exiting;
    engine::Handle<Key> self(this);
    PlayThen(m_animatorHelper.get(), ANIM_ANIM_KEY_EXIT01, [self] {
        if (Key* key = self.get()) key->Finish();
    });
}

void Key::Finish() {
    if (m_state != State::Exiting) return;
    // Set before the lock is opened, so Update and Vanish leave the key alone from here on.
    m_state = State::Done;
    if (TargetAlive()) {
        BoardFeedback::Sound(&VLAudio::AudioSoundList::keyUnlocked);
        m_lock->Unlock();
        m_lockedBrick->RemoveLock();
    }
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}

// A key that is still lifting is not watched here: StartFlight makes that check when the lift
// ends.
void Key::Update() {
    // A board cleared under a flying key: the key goes with it.
    if ((m_state == State::Flying || m_state == State::Exiting) && !TargetAlive()) Vanish();
}

void Key::Vanish() {
    if (m_state == State::Done) return;
    m_state = State::Done;
    // Stops the path as well, so its completion cannot call Arrive.
    DOTween::Kill(transform());
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}

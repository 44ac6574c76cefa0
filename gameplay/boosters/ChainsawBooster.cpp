/*
 * Runs one saw pass over a board row and cuts the planks its blade reaches. Control goes from
 * StartCutting to Saw to Finish, each step started by an animation or tween callback, or directly
 * when the clip cannot play. During the pass LateUpdate projects the saw's position onto the run's
 * line, and SweepTo cuts what was passed since the previous sweep. A run number lets callbacks
 * left over from an earlier pass be recognised and ignored.
 */
#include "gameplay/boosters/ChainsawBooster.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/flow/GameplayEvents.h"
#include "presentation/animation/AnimatorHelper.h"

namespace {

constexpr int32_t kSawChannel = 5;
// Half the blade's reach along the row when the saw has no collider.
constexpr float kDefaultBladeReach = 0.25f;

}  // namespace

// Copies the setup only. The run state, the callback and the run number start at their defaults,
// so a copy of a working saw is idle.
ChainsawBooster::ChainsawBooster(const ChainsawBooster& other)
    : Behaviour(other),
      m_parts(other.m_parts),
      m_boosterId(other.m_boosterId),
      m_shredSpeedModifier(other.m_shredSpeedModifier) {}

void ChainsawBooster::StartCutting(int32_t destroyPos, engine::Vector3 targetPos, std::function<void()> onComplete) {
    BoardFeedback::Sound(&VLAudio::AudioSoundList::chainSaw, kSawChannel);
    m_destroyPos = destroyPos;
    // A target at a larger x gives -1, anything else 1: a saw at x = -3 sent to x = 3 cuts with
    // -1.
    m_direction = targetPos.x > transform()->position().x ? -1 : 1;
    m_onComplete = std::move(onComplete);
    m_running = true;
    m_sawing = false;
    // Each start takes a new number, and the callbacks below compare theirs with it before they
    // act.
    const uint64_t run = ++m_run;
    engine::Handle<ChainsawBooster> self(this);
    AnimatorHelper* helper = m_parts.animatorHelper.get();
    const bool entering = helper && helper->Play(ANIM_ANIM_SAWBLADE_ENTER01, [self, targetPos, run] {
        if (ChainsawBooster* saw = self.get(); saw && saw->m_run == run) saw->Saw(targetPos);
    });
    // Without a playing enter clip no callback would come, so the pass starts at once.
    if (!entering) Saw(targetPos);
}

void ChainsawBooster::Saw(engine::Vector3 target) {
    if (engine::ParticleSystem* pfx = m_parts.pfx.get()) pfx->Play();
    if (AnimatorHelper* helper = m_parts.animatorHelper.get()) helper->Play(ANIM_ANIM_SAWBLADE_LOOP01);
    m_sawing = true;
    m_sawStart = transform()->position();
    m_sawLength = engine::Vector3::Distance(m_sawStart, target);
    // A zero length would divide by zero. With a zero direction each distance along the line is 0,
    // so the first sweep reaches all cells of the row.
    m_sawAlong = m_sawLength > 0.0f ? (target - m_sawStart) * (1.0f / m_sawLength) : engine::Vector3::zero();
    m_swept = 0.0f;
    m_sweptAny = false;
    // SPEED_CONSTANT is seconds per unit of distance: a run of 10 units takes 1.36 s.
    const float duration = m_sawLength * SPEED_CONSTANT;
    engine::tween::DOMove(transform(), target, duration).SetLink(gameObject());
    const uint64_t run = m_run;
    engine::Handle<ChainsawBooster> self(this);
    // The exit clip starts five sixths into the move, about 1.13 s into a move of 1.36 s, and
    // overlaps its last part. If the clip cannot play, Finish comes while the saw is still short
    // of the target.
    engine::tween::DOTween::Delay(duration * 5.0f / 6.0f, [self, run] {
        ChainsawBooster* saw = self.get();
        if (!saw || saw->m_run != run) return;
        AnimatorHelper* helper = saw->m_parts.animatorHelper.get();
        const bool exiting = helper && helper->Play(ANIM_ANIM_SAWBLADE_EXIT01, [self, run] {
            if (ChainsawBooster* s = self.get(); s && s->m_run == run) s->Finish();
        });
        if (!exiting) saw->Finish();
    }).SetLink(gameObject());
}

void ChainsawBooster::Finish() {
    // A second call for the same run does nothing, so the used event and the callback go out once.
    if (!m_running) return;
    // The run is over: whatever of the row the blade has not reached yet it reaches now.
    if (m_sawing) SweepTo(m_sawLength);
    m_running = false;
    m_sawing = false;
    GameplayEvents::SendBoosterUsed(m_boosterId);
    if (engine::ParticleSystem* pfx = m_parts.pfx.get()) pfx->Stop();
    // Moved out and cleared before the call, so the member no longer holds the callback while it
    // runs.
    std::function<void()> done = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (done) done();
    gameObject()->SetActive(false);
}

void ChainsawBooster::OnTriggerEnter(engine::Collider* other) {
    if (!m_running || !other) return;
    engine::Handle<Brick> brick = other->GetComponent<Brick>();
    if (brick && brick->CanChainsawCut(m_destroyPos)) brick->ChainsawCut(m_destroyPos, m_direction, m_shredSpeedModifier);
}

// After the tweens have moved the saw this frame.
void ChainsawBooster::LateUpdate() {
    // During the enter clip the run's line is not set yet, so sweeping waits for Saw.
    if (!m_running || !m_sawing) return;
    SweepTo(engine::Vector3::Dot(transform()->position() - m_sawStart, m_sawAlong));
}

void ChainsawBooster::SweepTo(float travelled) {
    BoardManager* board = BoardManager::Exist() ? BoardManager::Instance() : nullptr;
    if (!board) return;
    travelled = std::min(travelled, m_sawLength);
    // The first sweep has no lower bound, so planks already level with the blade or behind its
    // front at the start are taken too.
    const float from = m_sweptAny ? m_swept : -std::numeric_limits<float>::infinity();
    if (m_sweptAny && travelled <= from) return;
    m_swept = travelled;
    m_sweptAny = true;

    // The blade's front reaches a cell's near edge this far before its centre.
    float blade = kDefaultBladeReach;
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>().get()) blade = box->size().z * 0.5f;
    // With a blade of 0.25 and slots 1 wide the reach is 0.75: a cell centred 2 units along the
    // line is reached at 1.25.
    const float reach = blade + static_cast<float>(board->GridData().slotSize.x) * 0.5f;

    // Cuts change the plank list (a split adds a piece): pick first, cut in blade order.
    std::vector<std::pair<float, engine::Handle<Brick>>> reached;
    for (const engine::Handle<Brick>& handle : board->RemainingBlocks()) {
        Brick* brick = handle.get();
        if (!brick || !brick->CanChainsawCut(m_destroyPos)) continue;
        // A plank with several cells in the row counts from its nearest one. With no cell in the
        // row the value stays infinite and the plank is not picked.
        float nearest = std::numeric_limits<float>::infinity();
        for (const engine::Vector2Int& cell : brick->Coordinates()) {
            if (cell.y != m_destroyPos) continue;
            const engine::Vector3 centre = board->GetBrickPosition(cell.x, cell.y);
            nearest = std::min(nearest, engine::Vector3::Dot(centre - m_sawStart, m_sawAlong) - reach);
        }
        // The lower bound is excluded and the upper included, so neighbouring sweeps do not share
        // an edge: after sweeps to 1.0 and 1.6, an edge at 1.0 belongs to the first and one at
        // 1.25 to the second.
        if (nearest > from && nearest <= travelled) reached.emplace_back(nearest, handle);
    }
    std::stable_sort(reached.begin(), reached.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, handle] : reached) {
        Brick* brick = handle.get();
        // Asked again because an earlier cut in this loop may have changed or removed the plank.
        if (brick && brick->CanChainsawCut(m_destroyPos))
            brick->ChainsawCut(m_destroyPos, m_direction, m_shredSpeedModifier);
    }
}

void ChainsawBooster::Update() {
    if (!m_sawing) return;
    if (engine::GameObject* blade = m_parts.blade.get()) {
        engine::Transform* t = blade->transform();
        // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of
        // 0.02 s turns the blade 18 degrees.
        t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(BLADE_SPIN * engine::Time::deltaTime(), 0.0f, 0.0f));
    }
}

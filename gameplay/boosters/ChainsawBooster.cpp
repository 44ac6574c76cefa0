#include "gameplay/boosters/ChainsawBooster.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/Brick.h"
#include "gameplay/flow/GameplayEvents.h"
#include "presentation/animation/AnimatorHelper.h"

namespace {

constexpr int32_t kSawChannel = 5;

}  // namespace

ChainsawBooster::ChainsawBooster(const ChainsawBooster& other)
    : Behaviour(other),
      m_parts(other.m_parts),
      m_boosterId(other.m_boosterId),
      m_shredSpeedModifier(other.m_shredSpeedModifier) {}

void ChainsawBooster::StartCutting(int32_t destroyPos, engine::Vector3 targetPos, std::function<void()> onComplete) {
    BoardFeedback::Sound(&VLAudio::AudioSoundList::chainSaw, kSawChannel);
    m_destroyPos = destroyPos;
    m_direction = targetPos.x > transform()->position().x ? -1 : 1;
    m_onComplete = std::move(onComplete);
    m_running = true;
    m_sawing = false;
    const uint64_t run = ++m_run;
    engine::Handle<ChainsawBooster> self(this);
    AnimatorHelper* helper = m_parts.animatorHelper.get();
    const bool entering = helper && helper->Play(ANIM_ANIM_SAWBLADE_ENTER01, [self, targetPos, run] {
        if (ChainsawBooster* saw = self.get(); saw && saw->m_run == run) saw->Saw(targetPos);
    });
    if (!entering) Saw(targetPos);
}

void ChainsawBooster::Saw(engine::Vector3 target) {
    if (engine::ParticleSystem* pfx = m_parts.pfx.get()) pfx->Play();
    if (AnimatorHelper* helper = m_parts.animatorHelper.get()) helper->Play(ANIM_ANIM_SAWBLADE_LOOP01);
    m_sawing = true;
    const float duration = engine::Vector3::Distance(transform()->position(), target) * SPEED_CONSTANT;
    engine::tween::DOMove(transform(), target, duration).SetLink(gameObject());
    const uint64_t run = m_run;
    engine::Handle<ChainsawBooster> self(this);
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
    if (!m_running) return;
    m_running = false;
    m_sawing = false;
    GameplayEvents::SendBoosterUsed(m_boosterId);
    if (engine::ParticleSystem* pfx = m_parts.pfx.get()) pfx->Stop();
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

void ChainsawBooster::Update() {
    if (!m_sawing) return;
    if (engine::GameObject* blade = m_parts.blade.get()) {
        engine::Transform* t = blade->transform();
        t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(BLADE_SPIN * engine::Time::deltaTime(), 0.0f, 0.0f));
    }
}

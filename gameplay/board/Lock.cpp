/*
 * Opens a padlock once and then removes it. Unlock hides the model, plays the effect and starts
 * the delayed destruction; after that m_isOpened turns further Unlock and AnimateCantMove calls
 * into no-ops.
 */
#include "gameplay/board/Lock.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "presentation/animation/AnimatorHelper.h"

// Padlocks stand the same way on horizontal and vertical planks, as keys do.
void Lock::OnEnable() { transform()->SetEulerAngles({0.0f, 0.0f, 0.0f}); }

void Lock::Unlock() {
    if (m_isOpened) return;
    m_isOpened = true;
    m_isUnlocking = true;
    // Hiding just the model leaves the lock's own object in place for the destruction delay.
    if (engine::GameObject* model = m_parts.model.get()) model->SetActive(false);
    PlayUnlockEffect();
    StartCoroutine(DestroyLater());
}

void Lock::AnimateCantMove() {
    if (m_isOpened) return;
    if (AnimatorHelper* helper = m_parts.animatorHelper.get()) helper->Play(ANIM_ANIM_LOCK_HIT01);
}

engine::Task Lock::DestroyLater() {
    co_await engine::WaitForSeconds(DESTROY_DELAY);
    engine::Object::Destroy(gameObject());
}

void Lock::PlayUnlockEffect() {
    if (engine::ParticleSystem* fx = m_parts.unlockFX.get()) fx->Play();
}

/*
 * Plays the axe's attack on one plank and then makes the plank burst. BreakBrick flies the axe in,
 * Strike plays the clip and Explode ends the use, each stage starting the next from a callback.
 * Stages are skipped when the fly-in is off or the clip cannot play, but the path still ends in
 * Explode. Between stages the plank is held by handle, because it can disappear while the axe is
 * under way.
 */
#include "gameplay/boosters/HammerBooster.h"

#include "core/debug/Debugger.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/BoardLook.h"
#include "gameplay/board/Brick.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/level/ColorScheme.h"
#include "presentation/animation/AnimatorHelper.h"

void HammerBooster::BreakBrick(Brick* brick, engine::Vector3 position, float duration) {
    if (!BoostersConfig::Get().HammerVisualEnabled()) {
        Explode(brick);
        return;
    }
    m_busy = true;
    engine::Handle<Brick> target(brick);
    engine::Handle<HammerBooster> self(this);
    if (engine::GameObject* model = m_parts.model.get()) model->SetActive(true);
    // A flight still running on the axe would compete with the new one for its position.
    engine::tween::DOTween::Kill(transform());
    // For a target at (1, 0, 2) the axe starts at (3.4, 3.6, -0.6).
    transform()->SetPosition(position + ENTRY_OFFSET);
    engine::tween::DOMove(transform(), position, duration).SetLink(gameObject()).OnComplete([self, target] {
        if (HammerBooster* axe = self.get()) axe->Strike(target);
    });
}

void HammerBooster::Strike(engine::Handle<Brick> brick) {
    engine::Handle<HammerBooster> self(this);
    AnimatorHelper* helper = m_parts.animatorHelper.get();
    const bool playing = helper && helper->Play(ANIM_STRIKE, [self, brick] {
        if (HammerBooster* axe = self.get()) axe->Explode(brick.get());
    });
    // A strike the animator refuses must not hold the plank (and the bar) for ever.
    if (!playing) Explode(brick.get());
}

// Sizes 3 and 2 have their own effects; any other size, 1 or 4 for example, gets the small one.
engine::ParticleSystem* HammerBooster::GetParticleFX(int32_t brickSize) const {
    if (brickSize == 3) return m_parts.largeFx.get();
    if (brickSize == 2) return m_parts.midFx.get();
    return m_parts.smallFx.get();
}

// Colours the effect and its first child, if that child is a particle system. Further children
// keep their material.
void HammerBooster::SetParticleMaterials(engine::ParticleSystem* pfx, const std::shared_ptr<engine::Material>& material) {
    if (!pfx) return;
    pfx->SetSharedMaterial(material);
    engine::Transform* t = pfx->transform();
    if (t->childCount() > 0)
        if (engine::Handle<engine::ParticleSystem> child = t->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>())
            child->SetSharedMaterial(material);
}

void HammerBooster::Explode(Brick* brick) {
    // Reset before the null check, so the axe is idle and hidden whether or not the plank is still
    // there.
    m_busy = false;
    if (engine::GameObject* model = m_parts.model.get()) model->SetActive(false);
    if (!brick) {
        // The plank went another way meanwhile: the use still ends.
        GameplayEvents::SendBoosterUsed(m_boosterId);
        return;
    }
    engine::ParticleSystem* fx = GetParticleFX(brick->Size());
    // A golden plank has no colour of its own: its splinters are gold.
    const ColorScheme* scheme = brick->Color();
    SetParticleMaterials(fx, scheme ? scheme->PlankMaterial() : BoardLook::GoldenMaterial());
    BoardFeedback::Sound(&VLAudio::AudioSoundList::hammerHit, 2);
    BoardFeedback::Haptic(BoardFeedback::HapticType::HEAVY);
    GameplayEvents::SendBoosterUsed(m_boosterId);
    if (fx) {
        // Moving the parent, when there is one, keeps the effect's own offset under it.
        engine::Transform* holder = fx->transform()->parent() ? fx->transform()->parent() : fx->transform();
        holder->SetPositionAndRotation(brick->transform()->position(), brick->transform()->rotation());
        fx->Play();
    }
    // Comes last because the size, colour, position and rotation above are read from the plank.
    brick->Explode();
}

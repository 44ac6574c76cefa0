/*
 * Decides which planks a shredder accepts, paints its slots in the accepted colours and drives its
 * gate, chips and booster markers. Configure stores the colours that CanShred later compares
 * against. Gate states go through Play, which can chain a second step, so closing and being hit
 * both end in idle. OpenGate raises m_isShredding, and CloseGate, GetHit and Configure lower it;
 * m_boosterMode separately pairs DisableForBooster with ReEnable.
 */
#include "gameplay/board/Shredder.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "gameplay/board/Brick.h"
#include "gameplay/level/BrickObject.h"
#include "gameplay/level/ColorScheme.h"
#include "presentation/animation/AnimatorHelper.h"

using namespace engine::tween;

namespace {

using Chips = engine::Handle<engine::ParticleSystem>;

bool ChipsAlive(const Chips& fx) { return fx.get() && fx->IsAlive(); }

void PlayChips(const Chips& fx, const std::shared_ptr<engine::Material>& material) {
    engine::ParticleSystem* ps = fx.get();
    if (!ps) return;
    if (material) ps->SetSharedMaterial(material);
    ps->Play();
}

void StopChips(const Chips& fx) {
    if (engine::ParticleSystem* ps = fx.get()) ps->Stop();
}

}  // namespace

void Shredder::SetParts(Parts parts) { m_parts = std::move(parts); }

void Shredder::Configure(std::vector<const ColorScheme*> colorSchemes, engine::Vector2Int coordinates) {
    m_colorSchemes = std::move(colorSchemes);
    m_coord = coordinates;
    m_isShredding = false;
    SetMaterials(m_colorSchemes);
}

void Shredder::Configure(const std::vector<std::shared_ptr<ColorScheme>>& colorSchemes,
                         engine::Vector2Int coordinates) {
    // Plain pointers are kept, so the schemes must outlive their use here.
    std::vector<const ColorScheme*> schemes;
    schemes.reserve(colorSchemes.size());
    for (const auto& scheme : colorSchemes) schemes.push_back(scheme.get());
    Configure(std::move(schemes), coordinates);
}

bool Shredder::CanShred(const Brick& brick) const {
    const ColorScheme* scheme = brick.Data() ? brick.Data()->ColorScheme().get() : nullptr;
    return CanShred(scheme, brick.IsGolden());
}

bool Shredder::CanShred(const ColorScheme* scheme, bool golden) const {
    // Golden planks pass before the colour test, even without a scheme. Other planks match by the
    // scheme's address, so an equal-looking copy would be refused.
    if (golden) return true;
    return scheme && std::find(m_colorSchemes.begin(), m_colorSchemes.end(), scheme) != m_colorSchemes.end();
}

void Shredder::SetMaterials(const std::vector<const ColorScheme*>& colorSchemes) {
    // With no usable colour the slots keep the material they had.
    if (m_parts.gateSlots.empty() || colorSchemes.empty()) return;
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const ColorScheme* scheme : colorSchemes)
        if (scheme && scheme->ShredderMaterial()) materials.push_back(scheme->ShredderMaterial());
    if (materials.empty()) return;
    // One material per slot: the last colour fills the remaining slots, extra colours are dropped.
    materials.resize(m_parts.gateSlots.size(), materials.back());
    // The gate sets the list's length. The index clamp lets a door with more slots repeat the last
    // material instead of reading past the end.
    auto apply = [&materials](const std::vector<engine::Handle<engine::Renderer>>& slots) {
        for (size_t i = 0; i < slots.size(); ++i)
            if (engine::Renderer* slot = slots[i].get())
                slot->SetSharedMaterial(materials[std::min(i, materials.size() - 1)]);
    };
    apply(m_parts.gateSlots);
    apply(m_parts.doorSlots);
}

void Shredder::Play(const char* state, void (Shredder::*then)()) {
    engine::Handle<Shredder> self(this);
    AnimatorHelper::AnimationCallback done;
    if (then) done = [self, then] {
        if (Shredder* s = self.get()) (s->*then)();
    };
    AnimatorHelper* helper = m_parts.animatorHelper.get();
    // If there is no helper, or it refuses the state, the follow-up runs at once, so CloseGate
    // still moves on to PlayIdle.
    if (helper && helper->Play(state, done)) return;
    if (done) done();
}

void Shredder::PlayIdle() { Play(ANIM_SHREDDER_IDLE); }

void Shredder::OpenGate() {
    // A repeated call while open must not restart the opening animation.
    if (m_isShredding) return;
    m_isShredding = true;
    Play(ANIM_SHREDDER_OPENGATE);
}

void Shredder::CloseGate() {
    m_isShredding = false;
    Play(ANIM_SHREDDER_CLOSEGATE, &Shredder::PlayIdle);
}

void Shredder::GetHit() {
    m_isShredding = false;
    Play(ANIM_SHREDDER_HIT, &Shredder::PlayIdle);
}

void Shredder::StartShredding(const ColorScheme* colorScheme) {
    std::shared_ptr<engine::Material> chips = colorScheme ? colorScheme->ShredderFxMaterial() : nullptr;
    // Chips from an earlier plank may still be flying. Using the spare emitter then avoids giving
    // them the new plank's material.
    const bool busy = std::any_of(m_parts.shredFXs.begin(), m_parts.shredFXs.end(),
                                  [](const auto& fx) { return ChipsAlive(fx); });
    if (busy) {
        PlayChips(m_parts.shredFXAlternative, chips);
    } else {
        for (const auto& fx : m_parts.shredFXs) PlayChips(fx, chips);
    }
    Play(ANIM_SHREDDER_SHRED);
}

void Shredder::StopShredding() {
    for (const auto& fx : m_parts.shredFXs) StopChips(fx);
    StopChips(m_parts.shredFXAlternative);
    CloseGate();
}

void Shredder::DisableForBooster(bool isArrow) {
    if (m_boosterMode) return;
    m_boosterMode = true;
    engine::GameObject* marker = isArrow ? m_parts.arrowModel.get() : m_parts.xModel.get();
    if (!marker) return;
    engine::Transform* t = marker->transform();
    marker->SetActive(true);
    // An older tween on this transform would fight with the zero scale set next.
    DOTween::Kill(t);
    t->SetLocalScale(engine::Vector3::zero());
    // The callback runs about 0.4 seconds later, delay plus growth, and the marker may be gone by
    // then; the handle lets it check.
    engine::Handle<engine::GameObject> handle(marker);
    DOScale(t, 1.0f, 0.2f).SetDelay(0.2f).SetEase(Ease::OutBack).OnComplete([handle, isArrow] {
        engine::GameObject* m = handle.get();
        if (!m) return;
        engine::Transform* mt = m->transform();
        Sequence loop = DOTween::Sequence();
        if (isArrow) {
            engine::Vector3 p = mt->localPosition();
            // The arrow starts from z = 0 on each use, so its swing stays between 0 and 0.25
            // instead of beginning where the last one ended.
            p.z = 0.0f;
            mt->SetLocalPosition(p);
            loop.Append(DOLocalMoveZ(mt, 0.25f, 0.65f));
        } else {
            mt->SetLocalScale(engine::Vector3::one());
            loop.Append(DOScale(mt, 1.2f, 0.5f));
        }
        loop.SetLoops(-1, LoopType::Yoyo);
    });
}

void Shredder::ReEnable() {
    if (!m_boosterMode) return;
    m_boosterMode = false;
    engine::GameObject* arrow = m_parts.arrowModel.get();
    engine::GameObject* cross = m_parts.xModel.get();
    if (arrow && arrow->activeSelf()) arrow->SetActive(false);
    else if (cross) cross->SetActive(false);
    if (AnimatorHelper* helper = m_parts.animatorHelper.get()) DOTween::Kill(helper->gameObject()->transform());
    for (engine::GameObject* marker : {arrow, cross}) {
        if (!marker) continue;
        DOTween::Kill(marker->transform());
        // A pop-in cut short would leave the marker partly grown, so full size is restored.
        marker->transform()->SetLocalScale(engine::Vector3::one());
    }
}

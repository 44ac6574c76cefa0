/*
 * Shows how far an object has been painted, through two animations that run side by side in
 * Update: the fill of its look, and the scale and position of its transform. Config sets the
 * counters from the saved record and must come first, since the fill is not drawn until then.
 * After that an arriving blob raises the received count, up to the cost, and this count drives the
 * fill and can complete the object. Fills wait in a list that Update advances, while one motion at
 * a time runs from a remembered rest pose and returns to it.
 */
#include "meta/decoration/Paintable.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/BrushvaleRendererController.h"
#include "meta/decoration/BrushvaleSounds.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/models/brushvale/PaintableData.h"
#include "settings/profiles/records/PaintableProfileData.h"

using engine::Vector3;

namespace {

constexpr float kFillTime = 0.1f;
constexpr float kPointerRise = 0.35f;

float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float InQuint(float t) { return t * t * t * t * t; }
// Overshoots and settles around 1. The ends are returned exactly, so a motion that uses it starts
// and stops without a jump.
float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c4 = 2.0f * 3.14159265f / 3.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void Paintable::Awake() { Look(); }

engine::Handle<BrushvaleRendererController> Paintable::Look() {
    if (!m_look) m_look = gameObject()->GetComponent<BrushvaleRendererController>();
    if (!m_look) m_look = gameObject()->AddComponent<BrushvaleRendererController>();
    return m_look;
}

void Paintable::Config(const std::string& brushvaleID,
                       const std::shared_ptr<const Balancy::Models::VLBrushvale::PaintableData>& entry) {
    m_brushvaleID = brushvaleID;
    auto record = BrushvaleBalancyHelper::GetPaintableDataForId(m_brushvaleID, m_paintableID);
    m_recordComplete = record && record->IsComplete();
    // Without an entry the cost keeps its last value, which is 0 if none was ever given.
    if (entry) m_requirement = entry->PaintableCost();
    // A record holding more than the cost shows exactly full.
    const int32_t amount = std::clamp(record ? record->AmountPainted() : 0, 0, std::max(0, m_requirement));
    m_painted = amount;
    m_received = amount;
    m_configured = true;
    m_fills.clear();
    // Set ahead of UpdateVisuals so that the target equals the shown fill and is drawn at once
    // instead of animating.
    m_shownFill = PaintPercentage();
    UpdateVisuals();
}

void Paintable::OnEnable() {
    // UpdateVisuals skips an inactive object, so its look is caught up here.
    if (m_configured) UpdateVisuals();
}

void Paintable::OnParticleReached() {
    // The count moves first because the punch and the fill below both read it. Extra blobs stop at
    // the cost, and the inner max keeps clamp's upper bound from falling below 0.
    m_received = std::clamp(m_received + 1, 0, std::max(0, m_requirement));
    TryPunch();
    if (const auto* clip = BrushvaleSounds::Clip(&VLAudio::AudioSoundList::brushvaleFill)) {
        Vorlen::PlaySFX(clip, 0, false, false, nullptr, 5, 1.0f);
    }
    UpdateVisuals();
}

bool Paintable::IsComplete() const {
    if (!m_configured) return false;
    // Either the record or the landed paint is enough, so a cost of 0 counts as complete.
    return m_recordComplete || m_received >= m_requirement;
}

float Paintable::PaintPercentage() const {
    if (m_requirement <= 0) return 1.0f;
    const float share = static_cast<float>(m_received) / static_cast<float>(m_requirement);
    return std::clamp(share, 0.0f, 1.0f);
}

void Paintable::UpdateVisuals() {
    if (!m_configured || !gameObject()->activeSelf()) return;
    if (IsComplete()) {
        // Fills still running would draw over the completed look on the next Update.
        m_fills.clear();
        UpdateRenderersFill(1.0f, 0.0f, true);
        return;
    }
    UpdateRenderersFill(PaintPercentage(), kFillTime, false);
}

void Paintable::UpdateRenderersFill(float fill, float time, bool complete) {
    m_shownComplete = complete;
    // Applied at once when there is no time to spread it over, which also keeps Update from
    // dividing by a zero duration.
    if (time <= 0.0f || std::fabs(fill - m_shownFill) < 1.0e-4f) {
        ApplyFill(fill);
        return;
    }
    // A lower target starts again from empty; every call is a task of its own.
    const float from = fill < m_shownFill ? 0.0f : m_shownFill;
    m_fills.push_back({from, fill, time, 0.0f});
}

void Paintable::ApplyFill(float fill) {
    // Recorded even when nothing can be drawn, because the next fill starts from this value.
    m_shownFill = fill;
    BrushvaleManager* manager = BrushvaleManager::Instance();
    engine::Handle<BrushvaleRendererController> look = Look();
    if (!look || !manager) return;
    // A room not reached yet keeps its locked look whatever its objects hold.
    if (look->IsRoomLocked()) return;
    look->ShowFill(manager->LockedMaterial(), fill, m_shownComplete);
}

void Paintable::TryShowWithIntro() {
    // m_painted counts paint launched, so an object with its first blobs still in the air is
    // refused too.
    if (m_introPlayed || m_painted > 0 || !m_configured) return;
    m_introPlayed = true;
    gameObject()->SetActive(true);
    StartMotion(Motion::Reveal);
    if (const auto* clip = BrushvaleSounds::Clip(&VLAudio::AudioSoundList::paintablePop)) {
        Vorlen::PlayOneShotSFX(clip, 1.0f, 4, 1.0f);
    }
}

void Paintable::TryPunch() {
    if (IsComplete() && m_received >= m_requirement && m_motion == Motion::Complete) return;
    const float now = engine::Time::time();
    // At most one punch per 0.1 seconds, however fast the blobs land; a negative last time means
    // none has happened yet.
    if (m_lastPunchTime >= 0.0f && now - m_lastPunchTime < PUNCH_DURATION) return;
    m_lastPunchTime = now;
    ++m_punches;
    // A running reveal or completion is not cut short, though the punch is still counted.
    if (m_motion == Motion::None || m_motion == Motion::Punch) StartMotion(Motion::Punch);
}

void Paintable::PlayPaintableComplete() {
    if (m_paintableTweenPlayed) return;
    m_paintableTweenPlayed = true;
    PlayCompleteTween();
    if (const auto* clip = BrushvaleSounds::Clip(&VLAudio::AudioSoundList::brushvaleObjectComplete)) {
        Vorlen::PlayOneShotSFX(clip, 1.0f, 6, 1.0f);
    }
}

void Paintable::PlayBrushvaleComplete() {
    if (m_brushvaleTweenPlayed) return;
    m_brushvaleTweenPlayed = true;
    Vorlen::StopSFX(8);
    if (const auto* clip = BrushvaleSounds::Clip(&VLAudio::AudioSoundList::brushvaleComplete)) {
        Vorlen::PlaySFX(clip, 0, false, false, nullptr, 7, 1.0f);
    }
    PlayCompleteTween();
}

void Paintable::PlayCompleteTween() {
    StartMotion(Motion::Complete);
    // StartMotion clears this flag, so it has to be set afterwards.
    m_motionSpawnsEffect = true;
}

void Paintable::StartMotion(Motion motion) {
    engine::Transform* t = transform();
    // The rest pose is read while no motion runs. In the middle of one the transform holds an
    // animated scale, and taking that as rest would let the object drift in size with repeated
    // restarts.
    if (!m_restKnown || m_motion == Motion::None) {
        m_restScale = m_motion == Motion::None ? t->localScale() : m_restScale;
        m_restPosition = m_motion == Motion::None ? t->localPosition() : m_restPosition;
        m_restKnown = true;
    }
    t->SetLocalScale(m_restScale);
    t->SetLocalPosition(m_restPosition);
    m_motion = motion;
    m_motionTime = 0.0f;
    m_motionSpawnsEffect = false;
    if (motion == Motion::Reveal) t->SetLocalScale(Vector3::zero());
}

void Paintable::Update() {
    const float dt = engine::Time::deltaTime();
    if (!m_fills.empty()) {
        float shown = m_shownFill;
        // Running fills all advance, and the last in the list decides what is shown. A fill from
        // 0.2 to 0.6 over 0.1 seconds shows 0.4 after 0.05.
        for (auto it = m_fills.begin(); it != m_fills.end();) {
            it->elapsed += dt;
            const float k = std::clamp(it->elapsed / it->time, 0.0f, 1.0f);
            shown = Lerp(it->from, it->to, k);
            if (it->elapsed >= it->time) {
                shown = it->to;
                it = m_fills.erase(it);
            } else {
                ++it;
            }
        }
        ApplyFill(shown);
    }
    if (m_motion == Motion::None) return;
    m_motionTime += dt;
    engine::Transform* t = transform();
    const Vector3 s = m_restScale;
    const Vector3 p = m_restPosition;
    float time = m_motionTime;
    bool done = false;
    switch (m_motion) {
        case Motion::Punch: {
            const float k = std::clamp(time / PUNCH_DURATION, 0.0f, 1.0f);
            // Half a sine wave: 1 at both ends and 1.25 at the middle.
            const float swell = 1.0f + PUNCH_SCALE_MULTI * std::sin(k * 3.14159265f);
            t->SetLocalScale(s * swell);
            done = k >= 1.0f;
            break;
        }
        case Motion::Reveal: {
            if (time < REVEAL_MAX_SCALE_TIME) {
                // Grows from nothing to 1.3 times the rest scale in 0.25 seconds; the elastic part
                // then starts from the same 1.3.
                t->SetLocalScale(s * (REVEAL_MAX_SCALE_MULTI * OutQuad(time / REVEAL_MAX_SCALE_TIME)));
            } else {
                const float k = std::clamp((time - REVEAL_MAX_SCALE_TIME) / REVEAL_ORIGINAL_SCALE_TIME, 0.0f, 1.0f);
                t->SetLocalScale(s * Lerp(REVEAL_MAX_SCALE_MULTI, 1.0f, OutElastic(k)));
                done = k >= 1.0f;
            }
            break;
        }
        case Motion::Complete: {
            if (time < COMPLETE_SQUASH_DURATION) {
                const float k = time / COMPLETE_SQUASH_DURATION;
                t->SetLocalScale({s.x * Lerp(1.0f, COMPLETE_SQUASH_MULTIPLIER_X, k), s.y * Lerp(1.0f, COMPLETE_SQUASH_MULTIPLIER_Y, k), s.z});
                break;
            }
            // Time is now counted from the start of the jump, and below from the start of the
            // reset. At 0.6 seconds overall the reset is 0.1 in, k is 0.5 to the fifth or about
            // 0.031, and the object still stands about 0.48 above rest.
            time -= COMPLETE_SQUASH_DURATION;
            if (time < COMPLETE_JUMP_DURATION) {
                const float k = OutQuad(time / COMPLETE_JUMP_DURATION);
                t->SetLocalScale({s.x * COMPLETE_SQUASH_MULTIPLIER_X,
                                  s.y * Lerp(COMPLETE_SQUASH_MULTIPLIER_Y, COMPLETE_SQUASH_JUMP_MULTIPLIER_Y, k), s.z});
                t->SetLocalPosition({p.x, p.y + COMPLETE_JUMP_AMOUNT * 0.5f * k, p.z});
                break;
            }
            time -= COMPLETE_JUMP_DURATION;
            const float k = InQuint(std::clamp(time / COMPLETE_RESET_DURATION, 0.0f, 1.0f));
            t->SetLocalScale({s.x * Lerp(COMPLETE_SQUASH_MULTIPLIER_X, 1.0f, k),
                              s.y * Lerp(COMPLETE_SQUASH_JUMP_MULTIPLIER_Y, 1.0f, k), s.z});
            t->SetLocalPosition({p.x, p.y + COMPLETE_JUMP_AMOUNT * 0.5f * (1.0f - k), p.z});
            done = time >= COMPLETE_RESET_DURATION;
            break;
        }
        case Motion::None:
            break;
    }
    if (!done) return;
    // The exact rest pose is put back before the effect's place is worked out, so the effect
    // stands above the resting object.
    t->SetLocalScale(s);
    t->SetLocalPosition(p);
    const bool spawn = m_motionSpawnsEffect;
    m_motion = Motion::None;
    m_motionSpawnsEffect = false;
    if (spawn) {
        if (BrushvaleManager* manager = BrushvaleManager::Instance()) manager->SpawnPaintableCompleteVFX(PointerPosition());
    }
}

namespace {

// The world box of every renderer under the object.
bool ObjectBounds(const engine::GameObject& object, engine::Bounds& out) {
    bool any = false;
    for (const auto& renderer : object.GetComponentsInChildren<engine::Renderer>(true)) {
        if (!renderer) continue;
        const engine::Bounds b = renderer->bounds();
        // The first box is copied, since merging into a default one could take in space that
        // belongs to no renderer.
        if (!any) out = b;
        else out.Encapsulate(b);
        any = true;
    }
    return any;
}

}  // namespace

Vector3 Paintable::PointerPosition() const {
    engine::Bounds b;
    if (!ObjectBounds(*gameObject(), b)) return transform()->position();
    return {b.center.x, b.max().y + kPointerRise, b.center.z};
}

Vector3 Paintable::DestinationPosition() const {
    engine::Bounds b;
    if (!ObjectBounds(*gameObject(), b)) return transform()->position();
    return {b.center.x, b.center.y, b.center.z};
}

/*
 * Spawns, moves and retires world-space particles on the CPU. Update picks a clock and passes the
 * step to Simulate, which first ages and moves what is already out, then, while playing, fires due
 * bursts and turns the emission rate into whole particles; both go through Emit to SpawnOne. Play
 * must run before Simulate emits, as it rewinds the cycle and sorts the bursts that Simulate walks
 * with one index. Emit also works while stopped.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Drawables.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

ParticleSystem::ParticleSystem() { render::detail::AddDrawable(this); }

ParticleSystem::~ParticleSystem() { render::detail::RemoveDrawable(this); }

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSpeedRandom(other.startSpeedRandom),
      startSize(other.startSize),
      startSizeRandom(other.startSizeRandom),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      maxParticles(other.maxParticles),
      useUnscaledTime(other.useUnscaledTime),
      sizeOverLifetime(other.sizeOverLifetime),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      direction(other.direction),
      spreadAngle(other.spreadAngle),
      radius(other.radius),
      m_material(other.m_material) {
    // Live particles, the cycle clock and the generator state are not copied, so a copy starts
    // stopped and empty. It registers itself because its own destructor will unregister it.
    render::detail::AddDrawable(this);
}

void ParticleSystem::Start() {
    if (playOnAwake && !m_playing) Play();
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::OnDisable() {
    m_playing = false;
    m_particles.clear();
}

void ParticleSystem::Play() {
    m_playing = true;
    m_time = 0.0f;
    m_emitDebt = 0.0f;
    m_nextBurst = 0;
    // Simulate stops at the first burst not yet due, so in an unsorted list a late burst would
    // hold back earlier ones behind it.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    if (clear) m_particles.clear();
}

void ParticleSystem::Emit(int32_t count) {
    for (int32_t i = 0; i < count; ++i) SpawnOne();
}

// The state must never be zero, which these shifts would keep at zero for good; from the non-zero
// seed they cannot reach it.
float ParticleSystem::NextFloat() {
    // xorshift32
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
    // rounds up to 1.
    return static_cast<float>(m_rng >> 8) / 16777216.0f;
}

void ParticleSystem::SpawnOne() {
    // At the cap a spawn is dropped, not queued for later.
    if (static_cast<int32_t>(m_particles.size()) >= std::max(0, maxParticles)) return;
    const Transform* t = transform();
    Vector3 origin = t ? t->position() : Vector3::zero();
    Quaternion rot = t ? t->rotation() : Quaternion::identity();
    Vector3 dir = direction.sqrMagnitude() > 0.0f ? direction.normalized() : Vector3::up();
    // Any vector across the direction, for the spread and the disc.
    Vector3 across = std::fabs(dir.y) < 0.9f ? Vector3::Cross(dir, Vector3::up()).normalized()
                                             : Vector3::Cross(dir, Vector3::right()).normalized();
    // dir, across and across2 are now square to each other and of unit length, so the sines and
    // cosines below keep lengths true.
    Vector3 across2 = Vector3::Cross(dir, across);
    float turn = NextFloat() * 360.0f * Mathf::Deg2Rad;
    float tilt = NextFloat() * spreadAngle * Mathf::Deg2Rad;
    Vector3 sideways = across * std::cos(turn) + across2 * std::sin(turn);
    Vector3 d = dir * std::cos(tilt) + sideways * std::sin(tilt);
    // The square root spreads points evenly over the area: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the disc.
    float disc = std::sqrt(NextFloat()) * radius;
    float discTurn = NextFloat() * 360.0f * Mathf::Deg2Rad;
    Vector3 offset = (across * std::cos(discTurn) + across2 * std::sin(discTurn)) * disc;

    Particle p;
    p.position = origin + rot * offset;
    p.velocity = rot * d * (startSpeed * (1.0f - startSpeedRandom * NextFloat()));
    p.size = startSize * (1.0f - startSizeRandom * NextFloat());
    p.color = startColor;
    // Between 70 and 100 percent of startLifetime, so 0.6 gives 0.42 to 0.6 seconds.
    p.lifetime = std::max(0.01f, startLifetime * (0.7f + 0.3f * NextFloat()));
    p.rotation = NextFloat() * 360.0f;
    p.spin = (NextFloat() - 0.5f) * 720.0f;
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    const float gravity = 9.81f * gravityModifier;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_playing) return;

    float cycle = std::max(0.001f, duration);
    float before = m_time;
    m_time += dt;
    while (m_nextBurst < bursts.size() && bursts[m_nextBurst].time <= std::min(m_time, cycle)) {
        if (bursts[m_nextBurst].time >= before || before == 0.0f) Emit(bursts[m_nextBurst].count);
        ++m_nextBurst;
    }
    float emitting = std::min(m_time, cycle) - std::min(before, cycle);
    m_emitDebt += std::max(0.0f, rateOverTime) * emitting;
    int32_t n = static_cast<int32_t>(m_emitDebt);
    // The fraction carries over: 40 a second at 0.02 s adds 0.8, so the first step emits none and
    // the second reaches 1.6, emits one and keeps 0.6.
    m_emitDebt -= static_cast<float>(n);
    Emit(n);
    if (m_time >= cycle) {
        if (looping) {
            m_time = std::fmod(m_time, cycle);
            m_nextBurst = 0;
        } else {
            m_playing = false;
        }
    }
}

}  // namespace engine

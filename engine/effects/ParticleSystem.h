#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Material;

// A simple particle emitter, simulated on the CPU each frame (in Update, by
// scaled time unless useUnscaledTime) and drawn by the world pass as small
// chips facing the camera, in the particle's colour times the material's.
//
// Emission: rateOverTime particles a second while emitting, plus bursts at
// times into the cycle. Particles leave from a disc of `radius` around the
// object, along its local `direction` turned by up to spreadAngle degrees,
// at startSpeed, falling with gravityModifier x 9.81, living startLifetime
// seconds; with sizeOverLifetime they shrink to 0. They live in world space.
// Randomness comes from the system's own generator, never the global Random.
class ParticleSystem : public Behaviour {
public:
    struct Burst {
        float time = 0.0f;
        int32_t count = 0;
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0.1f;
        float age = 0.0f;
        float lifetime = 1.0f;
        float rotation = 0.0f;  // degrees, in the screen plane
        float spin = 0.0f;      // degrees a second
    };

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // --- Main ---
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 0.6f;
    float startSpeed = 3.0f;
    float startSpeedRandom = 0.5f;  // up to this fraction slower
    float startSize = 0.12f;
    float startSizeRandom = 0.5f;   // up to this fraction smaller
    Color startColor = Color::white();
    float gravityModifier = 1.0f;
    int32_t maxParticles = 200;
    bool useUnscaledTime = false;
    bool sizeOverLifetime = true;
    // --- Emission and shape ---
    float rateOverTime = 40.0f;
    std::vector<Burst> bursts;
    Vector3 direction = Vector3::up();
    float spreadAngle = 35.0f;
    float radius = 0.2f;

    // The material whose colour tints the particles (a shredder's chip material).
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    // Starts (or restarts) a cycle of emission.
    void Play();
    // Stops emitting; particles already out live on unless clear is set.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    // Emits count particles at once.
    void Emit(int32_t count);

    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing; }
    // Playing, or with particles left.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int32_t particleCount() const { return static_cast<int32_t>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    float time() const { return m_time; }

    // Advances by dt seconds (the frame's Update calls it).
    void Simulate(float dt);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    float NextFloat();  // [0, 1)
    void SpawnOne();

    std::shared_ptr<Material> m_material;
    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    size_t m_nextBurst = 0;
    uint32_t m_rng = 0x9e3779b9u;
};

}  // namespace engine

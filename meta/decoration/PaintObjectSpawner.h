#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

// The paint itself: small spinning blobs that fly on a curve from the paint
// button (seen through the decoration camera) to the object being painted.
// The blobs are pooled; ten are made in advance.
class PaintObjectSpawner : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "PaintObjectSpawner";
    static constexpr int POOL_SIZE = 10;

    PaintObjectSpawner() = default;
    PaintObjectSpawner(const PaintObjectSpawner&) = default;

    // A blob on its way to the target; path gets the launch, middle and target points.
    engine::Handle<engine::GameObject> Spawn(engine::Vector3 target, std::array<engine::Vector3, 3>& path);
    // Where a blob is at share t (0 to 1) of its flight.
    void Place(const engine::Handle<engine::GameObject>& blob, const std::array<engine::Vector3, 3>& path, float t);
    void Return(const engine::Handle<engine::GameObject>& blob);
    // The launch point in the decoration scene: the paint button's place on
    // the widget's picture, in front of the decoration camera.
    engine::Vector3 LaunchPoint() const;
    size_t Pooled() const { return m_free.size(); }
    size_t Made() const { return m_made; }

    float m_paintObjectRotationSpeed = 100.0f;
    float m_paintObjectScale = 0.25f;
    float m_cameraSpawnPlanZ = 5.0f;
    float m_startSideXMultiplier = 0.1f;
    float m_centerUpMultiplier = 0.6f;
    float m_centerSideMultiplier = 0.4f;

protected:
    void Awake() override;

private:
    engine::Handle<engine::GameObject> Make();
    float Random();

    std::vector<engine::Handle<engine::GameObject>> m_free;
    size_t m_made = 0;
    uint32_t m_seed = 0x9e3779b9u;
};

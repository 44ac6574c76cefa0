/*
 * Supplies coloured blobs from a pool and poses them along a three-point curve, while the caller
 * keeps the flight's time. Spawn hands out a blob and fills in the caller's path, Place then poses
 * it for a given share of that path, and Return hides it for reuse. The caller must keep the blob
 * and its path together until Return, because nothing here remembers which path a blob was given.
 */
#include "meta/decoration/PaintObjectSpawner.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "meta/decoration/BrushvaleManager.h"

using engine::Vector3;

namespace {

// The paint colours, one picked per blob.
constexpr engine::Color kPaints[] = {{0.95f, 0.36f, 0.36f, 1.0f}, {0.99f, 0.78f, 0.25f, 1.0f},
                                     {0.38f, 0.74f, 0.42f, 1.0f}, {0.36f, 0.62f, 0.95f, 1.0f},
                                     {0.80f, 0.48f, 0.90f, 1.0f}};

}  // namespace

void PaintObjectSpawner::Awake() {
    for (int i = 0; i < POOL_SIZE; ++i) {
        engine::Handle<engine::GameObject> blob = Make();
        blob->SetActive(false);
        m_free.push_back(blob);
    }
}

// A linear congruential step whose unsigned product wraps at 32 bits. The upper 24 bits divided by
// 2^24 fit a float exactly, so the result is at least 0 and stays below 1.
float PaintObjectSpawner::Random() {
    m_seed = m_seed * 1664525u + 1013904223u;
    return static_cast<float>(m_seed >> 8) / static_cast<float>(1u << 24);
}

engine::Handle<engine::GameObject> PaintObjectSpawner::Make() {
    ++m_made;
    engine::Handle<engine::GameObject> blob = engine::GameObject::Create("PaintObject");
    blob->transform()->SetParent(transform(), false);
    blob->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MeshBuilder::Box({1.0f, 1.0f, 1.0f}));
    // A material per blob, so that Spawn can recolour one without touching the others.
    auto material = std::make_shared<engine::Material>("PaintObject");
    material->SetColor(kPaints[0]);
    blob->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return blob;
}

Vector3 PaintObjectSpawner::LaunchPoint() const {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    engine::Camera* camera = manager ? manager->BrushvaleCamera().get() : nullptr;
    if (!camera) return transform()->position();
    const engine::Vector2 v = manager->BrushvaleBuildButtonViewportPoint();
    return camera->ViewportToWorldPoint({v.x, v.y, m_cameraSpawnPlanZ});
}

engine::Handle<engine::GameObject> PaintObjectSpawner::Spawn(Vector3 target, std::array<Vector3, 3>& path) {
    engine::Handle<engine::GameObject> blob;
    // A pooled handle may have lost its object, so dead ones are dropped until a live one turns
    // up; if none does, a new blob is made.
    while (!m_free.empty() && !blob) {
        blob = m_free.back();
        m_free.pop_back();
    }
    if (!blob) blob = Make();
    blob->SetActive(true);
    if (auto renderer = blob->GetComponent<engine::MeshRenderer>()) {
        if (auto material = renderer->sharedMaterial()) {
            // The factor just under 5 keeps the index within 0 to 4: 0.5 gives 2.4995 and so 2.
            material->SetColor(kPaints[static_cast<size_t>(Random() * 4.999f)]);
        }
    }
    Vector3 start = LaunchPoint();
    start.x += (Random() * 2.0f - 1.0f) * m_startSideXMultiplier;
    Vector3 mid = (start + target) * 0.5f + Vector3::up() * m_centerUpMultiplier;
    mid.x += (Random() * 2.0f - 1.0f) * m_centerSideMultiplier;
    mid.y += (Random() * 2.0f - 1.0f) * m_centerSideMultiplier;
    path = {start, mid, target};
    blob->transform()->SetPosition(start);
    blob->transform()->SetLocalScale(Vector3::zero());
    blob->transform()->SetEulerAngles({Random() * 360.0f, Random() * 360.0f, 0.0f});
    return blob;
}

void PaintObjectSpawner::Place(const engine::Handle<engine::GameObject>& blob, const std::array<Vector3, 3>& path, float t) {
    if (!blob) return;
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    // A curve through the middle point's pull: up and to a side, then down onto the object.
    const Vector3 at = path[0] * (u * u) + path[1] * (2.0f * u * t) + path[2] * (t * t);
    blob->transform()->SetPosition(at);
    // Full size is reached halfway: with a scale of 0.25, t = 0.25 gives 0.125 and t = 0.5 gives
    // 0.25.
    const float grow = std::min(1.0f, t * 2.0f);
    blob->transform()->SetLocalScale(Vector3::one() * (m_paintObjectScale * grow));
    blob->transform()->SetEulerAngles({t * m_paintObjectRotationSpeed * 3.0f, t * m_paintObjectRotationSpeed * 2.0f, 0.0f});
}

void PaintObjectSpawner::Return(const engine::Handle<engine::GameObject>& blob) {
    if (!blob) return;
    blob->SetActive(false);
    // A blob returned twice must not stand in the pool twice, or two flights would share it.
    if (std::find(m_free.begin(), m_free.end(), blob) == m_free.end()) m_free.push_back(blob);
}

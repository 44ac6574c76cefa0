/*
 * Keeps the list of registered colliders and answers ray and box queries by walking it, filtering
 * by state, trigger flag and layer. The single-hit ray casts all go through RaycastAll and take
 * its first result. The fixed step compares the pairs that overlap now with those of the step
 * before, then sends exits first and enters after. Both the queries and the step share one world,
 * which Register, Unregister and Reset change.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/runtime/EngineInternal.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

struct Pair {
    Handle<Collider> a;
    Handle<Collider> b;
    // Raw addresses still identify the pair once a handle has gone empty. They are compared, never
    // dereferenced.
    const Collider* ka = nullptr;  // keys of the pair, as registered
    const Collider* kb = nullptr;
};

struct World {
    // Not owned: an entry must be unregistered before its collider is freed, since the queries
    // dereference these pointers.
    std::vector<Collider*> colliders;
    std::vector<Pair> touching;
};

// Built on first use, so registration does not depend on the initialisation order of globals.
World& W() {
    static World w;
    return w;
}

bool Takes(const Collider* c, int32_t layerMask, bool hitTriggers) {
    if (!c->isActiveAndEnabled()) return false;
    if (!hitTriggers && c->isTrigger()) return false;
    return LayerMask(layerMask).Contains(c->gameObject()->layer());
}

// Tells each active behaviour on self's object about other, which is null when an exit is caused
// by the partner going away. Handles are checked just before each call because an earlier handler
// may have destroyed a later behaviour.
void SendTrigger(Collider* self, Collider* other, bool enter) {
    GameObject* go = self ? self->gameObject() : nullptr;
    if (!go) return;
    for (const Handle<Behaviour>& h : go->GetComponents<Behaviour>()) {
        Behaviour* b = h.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        // Caught per behaviour, so one failing handler does not keep the rest from being told.
        try {
            if (enter) physics::detail::TriggerAccess::Enter(b, other);
            else physics::detail::TriggerAccess::Exit(b, other);
        } catch (...) {
            Log::Error(std::string(enter ? "OnTriggerEnter" : "OnTriggerExit") + " failed: " +
                       engine::detail::DescribeException(std::current_exception()));
        }
    }
}

}  // namespace

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    // Written as a negation so that a NaN distance is rejected along with zero and negative ones.
    if (ray.direction.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return hits;
    for (Collider* c : W().colliders) {
        if (!Takes(c, layerMask, hitTriggers)) continue;
        float distance = 0.0f;
        Vector3 normal;
        if (!c->IntersectRay(ray, maxDistance, distance, normal)) continue;
        hits.push_back({Handle<Collider>(c), ray.GetPoint(distance), normal, distance});
    }
    // Stable, so hits at equal distance stay in registration order and the nearest hit is
    // repeatable.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, hitTriggers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                           bool hitTriggers) {
    return Raycast(Ray(origin, direction), maxDistance, layerMask, hitTriggers);
}

// On a miss, hit keeps whatever the caller had in it.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask, bool hitTriggers) {
    std::optional<RaycastHit> found = Raycast(ray, maxDistance, layerMask, hitTriggers);
    if (!found) return false;
    hit = *found;
    return true;
}

std::vector<Handle<Collider>> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, int32_t layerMask,
                                                  bool hitTriggers) {
    std::vector<Handle<Collider>> out;
    // Bounds takes a full size: half extents of (1, 2, 3) become (2, 4, 6).
    Bounds box(center, halfExtents * 2.0f);
    for (Collider* c : W().colliders)
        if (Takes(c, layerMask, hitTriggers) && c->bounds().Intersects(box)) out.emplace_back(c);
    return out;
}

std::vector<Handle<Collider>> Physics::ActiveColliders() {
    std::vector<Handle<Collider>> out;
    for (Collider* c : W().colliders)
        if (c->isActiveAndEnabled()) out.emplace_back(c);
    return out;
}

namespace physics::detail {

// Registering twice keeps the first place in the list; a collider that was unregistered in between
// goes to the end.
void Register(Collider* collider) {
    auto& list = W().colliders;
    if (std::find(list.begin(), list.end(), collider) == list.end()) list.push_back(collider);
}

void Unregister(Collider* collider) { std::erase(W().colliders, collider); }

void FixedStep() {
    World& w = W();
    // Overlaps are judged on the world boxes around the shapes.
    std::vector<Pair> now;
    const std::vector<Collider*> list = w.colliders;
    for (size_t i = 0; i < list.size(); ++i) {
        // Starting after i visits each pair once, with a registered before b. Pairs without a
        // trigger, or on one object, are dropped before the costlier bounds test.
        for (size_t j = i + 1; j < list.size(); ++j) {
            Collider* a = list[i];
            Collider* b = list[j];
            if (!a->isTrigger() && !b->isTrigger()) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (!a->bounds().Intersects(b->bounds())) continue;
            now.push_back({Handle<Collider>(a), Handle<Collider>(b), a, b});
        }
    }
    // Order matters in this comparison. It holds from step to step because pairs follow
    // registration order while neither collider is registered anew.
    auto same = [](const Pair& p, const Pair& q) { return p.ka == q.ka && p.kb == q.kb; };
    std::vector<Pair> before = std::move(w.touching);
    // Stored before any handler runs, so a handler that resets the world does not have its work
    // overwritten afterwards.
    w.touching = now;
    for (const Pair& p : before) {
        bool still = std::any_of(now.begin(), now.end(), [&](const Pair& q) { return same(p, q); });
        // A pair whose collider went away (disabled or destroyed) ends too.
        if (still && p.a && p.b) continue;
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (a && b) {
            SendTrigger(a, b, false);
            SendTrigger(b, a, false);
        } else if (a) {
            SendTrigger(a, nullptr, false);
        } else if (b) {
            SendTrigger(b, nullptr, false);
        }
    }
    for (const Pair& p : now) {
        bool was = std::any_of(before.begin(), before.end(), [&](const Pair& q) { return same(p, q) && q.a && q.b; });
        if (was) continue;
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        // Exit handlers, or enter handlers of earlier pairs, may have destroyed either collider by
        // now.
        if (!a || !b) continue;
        SendTrigger(a, b, true);
        // Asked again, because a's handlers have just run and may have destroyed one of the two.
        if (p.b.get() && p.a.get()) SendTrigger(b, a, true);
    }
}

// Forgets pairs without sending exits; colliders take part again only after another Register.
void Reset() { W() = {}; }

}  // namespace physics::detail

}  // namespace engine

/*
 * Enters a collider in the physics world's list while enabled; on destruction a repeated
 * Unregister finds nothing to erase.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void Collider::OnEnable() { physics::detail::Register(this); }
void Collider::OnDisable() { physics::detail::Unregister(this); }
void Collider::OnDestroy() { physics::detail::Unregister(this); }

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Component;
}

namespace engine::render::detail {

// Every live component the world pass may draw (renderers and particle
// systems), so the pass need not visit every component of the scene to find
// them. Components join in their constructors and leave in their destructors;
// the version changes with every join and leave, so a list built from the
// scene stays good while the version does.
void AddDrawable(const Component* component);
void RemoveDrawable(const Component* component);
uint64_t DrawablesVersion();

}  // namespace engine::render::detail

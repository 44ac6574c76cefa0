#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Component;
}

namespace engine::render::detail {

// The comings and goings of components the world pass may draw (renderers,
// particle systems, and the mesh filters that feed renderers), so the pass need not visit every component of the
// scene each frame to find them: they report from their constructors and
// destructors.
void AddDrawable(const Component* component);
void RemoveDrawable(const Component* component);

// What changed since a list of drawables was built, for its one keeper:
// `added` and `removed` are the counts the keeper saw (updated here). False
// when the list must be built afresh (something came, or too much went to
// remember); else `gone` receives the components that went since.
bool DrawablesSince(uint64_t& added, uint64_t& removed, std::vector<const Component*>& gone);

}  // namespace engine::render::detail

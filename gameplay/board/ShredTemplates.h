#pragma once

#include <vector>

#include "engine/scene/Handle.h"

class Key;
class Lock;

namespace engine {
class GameObject;
}

// The code-built looks of the rim shredder, the blocker robot, and the key
// and padlocks a plank template carries.
class ShredTemplates {
public:
    ShredTemplates() = delete;

    static constexpr const char* kShredder = "Prefabs/Board/Shredder";
    static constexpr const char* kShredderBlocker = "Prefabs/Board/ShredderBlocker";

    // Registers the shredder and robot templates (again after an engine reset).
    static void RegisterAll();

    static engine::Handle<engine::GameObject> BuildShredder();
    static engine::Handle<engine::GameObject> BuildShredderBlocker();

    // Children of a plank template of `size` cells, `cellStep` world units
    // apart along the plank's local x (the anchor cell at the origin). Both
    // start switched off; the plank switches them on for key and locked records.
    static engine::Handle<Key> AddKey(engine::GameObject& plank, int size, float cellStep);
    // Three padlocks, spread over the plank's length.
    static std::vector<engine::Handle<Lock>> AddLocks(engine::GameObject& plank, int size, float cellStep);
};

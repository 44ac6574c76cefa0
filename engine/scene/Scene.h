#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A value naming one loaded scene; it turns invalid when the scene is unloaded.
class Scene {
public:
    Scene() = default;
    explicit Scene(int32_t handle) : m_handle(handle) {}

    int32_t handle() const { return m_handle; }
    bool IsValid() const;
    bool isLoaded() const;
    // Empty for an invalid scene.
    std::string name() const;
    // Root objects in sibling order.
    std::vector<Handle<GameObject>> GetRootGameObjects() const;
    int32_t rootCount() const;

    bool operator==(const Scene& other) const = default;

private:
    int32_t m_handle = 0;
};

}  // namespace engine

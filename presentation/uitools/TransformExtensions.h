#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Small helpers over the scene tree.
class TransformExtensions {
public:
    TransformExtensions() = delete;

    // Destroys (at the end of the frame) the object of every child, last child first.
    static void DestroyAllChildren(engine::Transform* transform);
    // Switches every child object off, last child first.
    static void DisableAllChildren(engine::Transform* transform);
    // Sets the object's render layer and, with withChildren, that of every
    // object under it (those inactive in the hierarchy only with includeInactive).
    static void SetLayer(engine::GameObject* object, int32_t layer, bool includeInactive = false,
                         bool withChildren = true);
    // The same by layer name (the engine's layer table). An unknown name is
    // refused with an error line and nothing changes.
    static void SetLayer(engine::GameObject* object, std::string_view layerName, bool includeInactive = false,
                         bool withChildren = true);
    // The direct children in hierarchy order; inactive ones (in the hierarchy)
    // only with includeInactive.
    static std::vector<engine::Transform*> GetFirstLevelChildren(engine::Transform* parent, bool includeInactive = false);
};

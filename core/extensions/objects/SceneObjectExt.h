#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace VLGameplay {

// The exact types of components to keep.
using ComponentTypes = std::vector<std::type_index>;

template <class... T>
ComponentTypes TypesOf() {
    return {std::type_index(typeid(T))...};
}

// Copies and trims of scene objects. Objects are passed as pointers (a
// handle converts to one and reads null once its object is destroyed).
class SceneObjectExt {
public:
    SceneObjectExt() = delete;

    // A copy of source with its children and components, under newParent
    // (null: the scene root) at source's world position, rotation and scale.
    // Null for a missing source. The flag only matters to authoring tools.
    static engine::Handle<engine::GameObject> DuplicateSceneObject(engine::GameObject* source,
                                                                   engine::Transform* newParent, bool flag = false);
    // Destroys (at the end of the frame) every component whose exact type is
    // not in toKeep; the transform and the UI rectangle always stay.
    static void StripComponents(engine::GameObject* object, const ComponentTypes& toKeep);
};

}  // namespace VLGameplay

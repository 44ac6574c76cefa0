#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

// The upward component search the usage statistics rely on.
class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // The object's own T (active or not), else the first T on its active
    // ancestors, nearest first; null when there is none.
    template <class T>
    static engine::Handle<T> GetComponentInSelfOrFirstParent(const engine::GameObject* object) {
        if (!object) return {};
        if (engine::Handle<T> own = object->GetComponent<T>()) return own;
        engine::Transform* parent = object->transform() ? object->transform()->parent() : nullptr;
        return parent ? parent->gameObject()->GetComponentInParent<T>() : engine::Handle<T>();
    }
};

#pragma once

#include <string>
#include <type_traits>

#include "core/extensions/objects/SceneObjectExt.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace VLGameplay {

// Operations on a component's scene object.
class ComponentExt {
public:
    ComponentExt() = delete;

    // SceneObjectExt::StripComponents of the component's object; an empty
    // toKeep keeps the component's own exact type.
    static void StripComponents(engine::Component* component, ComponentTypes toKeep = {});

    // A new object named name under the component's transform, keeping its
    // world placement. Null for a missing component.
    static engine::Handle<engine::GameObject> AddChildSceneObject(engine::Component* component,
                                                                  const std::string& name);
    // The same with a T added to the new object; returns the T.
    template <class T>
    static engine::Handle<T> AddChildSceneObject(engine::Component* component, const std::string& name) {
        engine::Handle<engine::GameObject> child = AddChildSceneObject(component, name);
        return child ? child->AddComponent<T>() : engine::Handle<T>();
    }

    // Copies source's object under newParent keeping the local position,
    // rotation and scale, and returns the copy's component at source's index.
    // Null when source, its object or newParent is missing.
    static engine::Handle<engine::Component> DuplicateSceneObject(engine::Component* source,
                                                                  engine::Transform* newParent, bool flag = false);
    // The same without the parent check (null: the copy stays at the scene
    // root); null when the component found is not a T. T is always named:
    // ComponentExt::DuplicateSceneObject<Foo>(foo, parent).
    template <class T>
    static engine::Handle<T> DuplicateSceneObject(std::type_identity_t<T>* source, engine::Transform* newParent,
                                                  bool /*flag*/ = false) {
        return CopyAtIndex(source, newParent).template As<T>();
    }

private:
    static engine::Handle<engine::Component> CopyAtIndex(engine::Component* source, engine::Transform* newParent);
};

}  // namespace VLGameplay

/*
 * Works on the scene object behind a component: strips its other components, adds a child, or
 * copies it and finds the matching component on the copy. Stripping is handed on to
 * SceneObjectExt, and both forms of duplication go through CopyAtIndex.
 */
#include "core/extensions/objects/ComponentExt.h"

#include <typeindex>
#include <typeinfo>

namespace VLGameplay {

void ComponentExt::StripComponents(engine::Component* component, ComponentTypes toKeep) {
    if (!component) return;
    // typeid of the dereferenced pointer gives the dynamic type, so a derived component passed as
    // a plain Component still keeps itself, along with others of that same type.
    if (toKeep.empty()) toKeep.emplace_back(typeid(*component));
    SceneObjectExt::StripComponents(component->gameObject(), toKeep);
}

engine::Handle<engine::GameObject> ComponentExt::AddChildSceneObject(engine::Component* component,
                                                                     const std::string& name) {
    if (!component || !component->transform()) return {};
    engine::Handle<engine::GameObject> child = engine::GameObject::Create(name);
    if (child) child->transform()->SetParent(component->transform(), true);
    return child;
}

engine::Handle<engine::Component> ComponentExt::DuplicateSceneObject(engine::Component* source,
                                                                     engine::Transform* newParent, bool) {
    if (!newParent) return {};
    return CopyAtIndex(source, newParent);
}

// Matches by position: if source is third on its object, index is 2 and the copy's component 2 is
// the candidate.
engine::Handle<engine::Component> ComponentExt::CopyAtIndex(engine::Component* source, engine::Transform* newParent) {
    if (!source || !source->gameObject()) return {};
    engine::GameObject* original = source->gameObject();
    size_t index = 0;
    while (index < original->componentCount() && original->GetComponentAt(index) != source) ++index;
    // The search ran off the end: source is not listed on its own object, so nothing is copied.
    if (index == original->componentCount()) return {};
    engine::Handle<engine::GameObject> copy = engine::Object::Instantiate(original, newParent, false);
    if (!copy) return {};
    engine::Component* found = copy->GetComponentAt(index);
    // A component the engine could not copy shifts the later ones: the one at
    // the index is then of another type and is not handed out.
    if (!found || std::type_index(typeid(*found)) != std::type_index(typeid(*source))) return {};
    return engine::Handle<engine::Component>(found);
}

}  // namespace VLGameplay

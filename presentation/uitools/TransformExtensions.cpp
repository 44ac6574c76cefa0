/*
 * Works on what hangs below a scene transform: destroys, disables or lists the direct children, or
 * sets the render layer down the whole branch. The SetLayer that takes a name only resolves it and
 * hands over to the one that takes a number, which checks the range and starts the recursion. A
 * null target does nothing, or gives an empty list.
 */
#include "presentation/uitools/TransformExtensions.h"

#include <string>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace {

// Goes depth first and sets each child before that child's own children. The parent's own layer is
// left to the caller.
void SetLayerBelow(engine::Transform* parent, int32_t layer, bool includeInactive) {
    for (int32_t i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        engine::GameObject* object = child->gameObject();
        // Like a search of the children: an inactive branch is skipped whole.
        if (!includeInactive && !object->activeInHierarchy()) continue;
        object->SetLayer(layer);
        SetLayerBelow(child, layer, includeInactive);
    }
}

}  // namespace

void TransformExtensions::DestroyAllChildren(engine::Transform* transform) {
    if (!transform) return;
    // Counting down keeps the indices still to come valid even if a child leaves the list on the
    // way.
    for (int32_t i = transform->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(transform->GetChild(i)->gameObject());
}

void TransformExtensions::DisableAllChildren(engine::Transform* transform) {
    if (!transform) return;
    // With five children, if switching off index 4 removes two, index 3 is now past the end and
    // skipped, and the loop goes on at index 2.
    for (int32_t i = transform->childCount() - 1; i >= 0; --i) {
        // Switching a child off may run code that changes the children.
        if (i >= transform->childCount()) continue;
        transform->GetChild(i)->gameObject()->SetActive(false);
    }
}

void TransformExtensions::SetLayer(engine::GameObject* object, int32_t layer, bool includeInactive, bool withChildren) {
    if (!object) return;
    // Checked before the first change, so a bad number leaves the whole branch as it was.
    if (layer < 0 || layer >= engine::LayerMask::kLayerCount) {
        ZUDiru::Debugging::Debugger::Error("Cannot set layer " + std::to_string(layer) + " on " + object->name() +
                                           ": layers go from 0 to 31.");
        return;
    }
    object->SetLayer(layer);
    // The object itself is set even when inactive; the filter covers only what is below it. Under
    // an inactive object nothing is active in the hierarchy, so without includeInactive its
    // children keep their layers.
    if (withChildren) SetLayerBelow(object->transform(), layer, includeInactive);
}

void TransformExtensions::SetLayer(engine::GameObject* object, std::string_view layerName, bool includeInactive,
                                   bool withChildren) {
    if (!object) return;
    const int32_t layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        ZUDiru::Debugging::Debugger::Error("Cannot set layer \"" + std::string(layerName) + "\" on " + object->name() +
                                           ": there is no such layer.");
        return;
    }
    SetLayer(object, layer, includeInactive, withChildren);
}

std::vector<engine::Transform*> TransformExtensions::GetFirstLevelChildren(engine::Transform* parent,
                                                                            bool includeInactive) {
    std::vector<engine::Transform*> children;
    if (!parent) return children;
    for (int32_t i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (includeInactive || child->gameObject()->activeInHierarchy()) children.push_back(child);
    }
    return children;
}

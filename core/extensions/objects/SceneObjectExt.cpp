/*
 * Copies scene objects and strips components from them. A copy is a single engine instantiation
 * that keeps world placement. Stripping runs in two passes, first collecting handles to the
 * components to remove and then destroying them.
 */
#include "core/extensions/objects/SceneObjectExt.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace VLGameplay {

engine::Handle<engine::GameObject> SceneObjectExt::DuplicateSceneObject(engine::GameObject* source,
                                                                        engine::Transform* newParent, bool) {
    if (!source) return {};
    return engine::Object::Instantiate(source, newParent, true);
}

void SceneObjectExt::StripComponents(engine::GameObject* object, const ComponentTypes& toKeep) {
    if (!object) return;
    const std::type_index transform(typeid(engine::Transform));
    const std::type_index rect(typeid(engine::UI::RectTransform));
    // Collected first: destroying while walking the list would skip entries.
    std::vector<engine::Handle<engine::Component>> doomed;
    for (size_t i = 0; i < object->componentCount(); ++i) {
        engine::Component* c = object->GetComponentAt(i);
        if (!c) continue;
        // Takes the dynamic type of the component, and the match is exact: one derived from a type
        // in toKeep is still removed.
        const std::type_index type(typeid(*c));
        if (type == transform || type == rect) continue;
        if (std::find(toKeep.begin(), toKeep.end(), type) != toKeep.end()) continue;
        // Held as a handle, so an entry already destroyed when the second loop reaches it reads
        // null and is skipped.
        doomed.emplace_back(c);
    }
    // The engine is always playing here, so the destroy is the deferred one.
    for (const auto& c : doomed)
        if (c) engine::Object::Destroy(c.get());
}

}  // namespace VLGameplay

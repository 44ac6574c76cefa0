#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

class GameObject;

// Object templates ("prefabs") registered by path, e.g. "Prefabs/Popups/PopUp-Settings".
// A builder creates a tree of objects and returns its root; Awake/OnEnable of
// the built objects run after the builder has returned.
// Object::Instantiate(path, parent) runs the builder and names the root
// "<name>(Clone)".
class Templates {
public:
    using Builder = std::function<Handle<GameObject>()>;

    // Registering a path again replaces its builder (and drops a loaded template object).
    static void Register(const std::string& path, Builder builder);
    static bool IsRegistered(const std::string& path);
    // The builder registered at the path (empty when none), so a caller can
    // register a builder that wraps it.
    static Builder BuilderOf(const std::string& path);
    // Every registered path, sorted.
    static std::vector<std::string> Paths();
    // The dormant template object of the path, built once: never active, never
    // awake, not found by Find; Instantiate on it builds a fresh copy.
    // A missing template: error line, null handle.
    static Handle<GameObject> Load(const std::string& path);
    // Forgets every registration and destroys the loaded template objects.
    static void Clear();
};

}  // namespace engine

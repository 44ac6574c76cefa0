/*
 * Maps each path to a builder and, after a Load, to the one dormant object made from it. Load and
 * InstantiateTemplate share Build, which runs the builder inside a construction batch and then
 * prepares the root. Instantiating by path runs the builder again and does not copy the loaded
 * object.
 */
#include "engine/scene/Templates.h"

#include <algorithm>
#include <unordered_map>

#include "engine/runtime/EngineInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace detail {
namespace {

struct Entry {
    Templates::Builder builder;
    Handle<GameObject> loaded;
};

std::unordered_map<std::string, Entry>& Registry() {
    static std::unordered_map<std::string, Entry> r;
    return r;
}

// Runs a builder inside a construction batch. On failure the objects it made are destroyed.
Handle<GameObject> Build(const std::string& path, const Templates::Builder& builder, bool asTemplate,
                         Transform* parent, bool renameAsClone) {
    Lifecycle::BeginConstruction(asTemplate);
    Handle<GameObject> root;
    // The exception must stop here, because the open batch has to be closed on every way out. The
    // null root then leads into the branch below, so a throwing builder logs two lines and loses
    // its partial objects.
    try {
        root = builder ? builder() : Handle<GameObject>();
    } catch (...) {
        Log::Error("The builder of template '" + path + "' failed: " + DescribeException(std::current_exception()));
        root = {};
    }
    if (!root) {
        Log::Error("The builder of template '" + path + "' returned no object");
        Lifecycle::DestroyBatchObjects(Lifecycle::EndConstruction());
        return {};
    }
    // A builder may return an object that sits below another one; it is cut loose first, keeping
    // its world placement. The requested parent is set after that with local values kept. All this
    // happens before the batch is closed.
    if (root->transform()->parent()) root->transform()->SetParent(nullptr, true);
    if (renameAsClone) root->SetName(root->name() + "(Clone)");
    if (parent) root->transform()->SetParent(parent, false);
    if (asTemplate) {
        Lifecycle::MarkTemplateRoot(root, path);
        // Objects of the batch outside the returned tree are left-overs.
        std::vector<Handle<GameObject>> strays;
        for (const auto& h : Lifecycle::EndConstruction())
            if (h && !Lifecycle::IsInTree(root, h)) strays.push_back(h);
        Lifecycle::DestroyBatchObjects(strays);
    } else {
        // The list of built objects is ignored here: extra objects a builder made outside the
        // returned tree stay in the scene.
        Lifecycle::EndConstruction();
    }
    return root;
}

}  // namespace

void TemplatesReset() { Templates::Clear(); }

Handle<GameObject> InstantiateTemplate(const std::string& path, Transform* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("Instantiate: no template is registered at '" + path + "'");
        return {};
    }
    Templates::Builder builder = it->second.builder;  // the builder may re-register
    return Build(path, builder, false, parent, true);
}

}  // namespace detail

void Templates::Register(const std::string& path, Builder builder) {
    auto& entry = detail::Registry()[path];
    // The old dormant object goes at once, so the next Load builds from the new builder and does
    // not return the stale tree.
    if (GameObject* old = entry.loaded.get()) Object::DestroyImmediate(old);
    entry.loaded = {};
    entry.builder = std::move(builder);
}

bool Templates::IsRegistered(const std::string& path) { return detail::Registry().count(path) > 0; }

Templates::Builder Templates::BuilderOf(const std::string& path) {
    auto it = detail::Registry().find(path);
    return it == detail::Registry().end() ? Builder() : it->second.builder;
}

std::vector<std::string> Templates::Paths() {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : detail::Registry()) paths.push_back(path);
    // The map has no defined order, so the sort makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

Handle<GameObject> Templates::Load(const std::string& path) {
    auto it = detail::Registry().find(path);
    if (it == detail::Registry().end()) {
        Log::Error("Templates.Load: no template is registered at '" + path + "'");
        return {};
    }
    if (it->second.loaded) return it->second.loaded;
    // Copied, and the path is looked up again below, because the builder may itself register or
    // clear templates and so invalidate the iterator. If the path has vanished, the root is
    // returned but not remembered. A failed build stores a null handle, so the next Load tries
    // again.
    Builder builder = it->second.builder;
    Handle<GameObject> root = detail::Build(path, builder, true, nullptr, false);
    auto again = detail::Registry().find(path);
    if (again != detail::Registry().end()) again->second.loaded = root;
    return root;
}

void Templates::Clear() {
    // The entries are moved out first, so anything run by the destruction sees an empty registry
    // and cannot disturb this loop.
    auto registry = std::move(detail::Registry());
    detail::Registry().clear();
    for (auto& [path, entry] : registry)
        if (GameObject* go = entry.loaded.get()) Object::DestroyImmediate(go);
}

}  // namespace engine

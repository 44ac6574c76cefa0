/*
 * Answers questions about a scene from its handle alone. A Scene holds no other data, so each call
 * looks at the current scene records, and a value kept across an unload reports itself as invalid.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/EngineInternal.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace detail {
// Both are defined in SceneManager.cpp, beside the scene records they search.
bool SceneExists(int32_t handle);
std::string SceneName(int32_t handle);
}  // namespace detail

bool Scene::IsValid() const { return detail::SceneExists(m_handle); }

bool Scene::isLoaded() const { return detail::SceneExists(m_handle); }

std::string Scene::name() const { return detail::SceneName(m_handle); }

std::vector<Handle<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Handle<GameObject>> out;
    if (!IsValid()) return out;
    for (GameObject* go : detail::Lifecycle::RootsOfScene(m_handle)) out.emplace_back(go);
    return out;
}

int32_t Scene::rootCount() const {
    return IsValid() ? static_cast<int32_t>(detail::Lifecycle::RootsOfScene(m_handle).size()) : 0;
}

}  // namespace engine

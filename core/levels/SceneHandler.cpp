/*
 * Chains additively loaded scenes into scenarios and later takes them down by key. A load stores
 * its key as the current stage and fixes the start position; roots that become active then read
 * the next position and direction, place themselves and call RegisterRoot, which moves both on for
 * the following root. Scene names and roots are kept in two maps under the same key, and unloading
 * needs both. Waiting is done in coroutines, so the current stage and the next position are shared
 * by whatever loads are running, and overlapping loads would mix their roots.
 */
#include "core/levels/SceneHandler.h"

#include <exception>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/levels/SceneRoot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "core/debug/Guarded.h"

namespace VLLevels {

using ZUDiru::Debugging::Debugger;
using engine::Vector3;

// An empty callback is skipped; others go through RunGuarded, as progress callbacks do.
void SceneHandler::Run(const Callback& callback) {
    if (callback) ZUDiru::Debugging::RunGuarded("SceneHandler: a callback failed", callback);
}

void SceneHandler::SetStartPosition(bool resetPosition, bool keepSamePosition) {
    if (keepSamePosition) {
        // The remembered start excludes the scene offset, so repeating a scenario doesn't add the
        // offset twice. With the chain at z = 100 and an offset of 5, a plain load remembers 100
        // and starts at 105; a later load with keepSamePosition starts at 100 + 5 = 105 again.
        m_nextRootPosition = m_lastScenarioStartPosition;
    } else {
        if (resetPosition) m_nextRootPosition = Vector3::zero();
        m_lastScenarioStartPosition = m_nextRootPosition;
    }
    m_nextRootPosition += m_sceneStartOffset;
}

void SceneHandler::LoadScenario(const std::string& key, const std::string& sceneName, Callback loaded,
                                bool resetPosition, bool keepSamePosition) {
    LoadScenario(key, std::vector<std::string>{sceneName}, std::move(loaded), resetPosition, keepSamePosition);
}

void SceneHandler::LoadScenario(const std::string& key, const std::vector<std::string>& sceneNames, Callback loaded,
                                bool resetPosition, bool keepSamePosition) {
    // Key and start position must be set before any scene is requested, because roots read both
    // when they become active.
    m_currentLoadingStage = key;
    SetStartPosition(resetPosition, keepSamePosition);
    for (const std::string& name : sceneNames) {
        m_loadedSceneNames[key].push_back(name);
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
    }
    StartCoroutine(AfterSyncLoad(std::move(loaded)));
}

engine::Task SceneHandler::AfterSyncLoad(Callback loaded) {
    // Gives the requested scenes a frame to arrive, so their roots can register before the
    // callback runs.
    co_await engine::WaitForNextFrame();
    Run(loaded);
    // A zero direction makes LookRotation return the default facing, so an oriented root that
    // follows doesn't inherit this scenario's exit direction. LoadAsync leaves the direction as it
    // is.
    m_nextRootForward = Vector3::zero();
}

void SceneHandler::LoadScenarioAsync(const std::string& key, const std::string& sceneName, Callback loaded,
                                     bool resetPosition, bool keepSamePosition, ProgressCallback progress) {
    LoadScenarioAsync(key, std::vector<std::string>{sceneName}, std::move(loaded), resetPosition, keepSamePosition,
                      std::move(progress));
}

void SceneHandler::LoadScenarioAsync(const std::string& key, const std::vector<std::string>& sceneNames,
                                     Callback loaded, bool resetPosition, bool keepSamePosition,
                                     ProgressCallback progress) {
    StartCoroutine(LoadAsync(key, sceneNames, std::move(loaded), resetPosition, keepSamePosition, std::move(progress)));
}

// Strings and callbacks are taken by value because the coroutine outlives the call that started
// it; references to the caller's arguments could dangle after the first wait.
engine::Task SceneHandler::LoadAsync(std::string key, std::vector<std::string> sceneNames, Callback loaded,
                                     bool resetPosition, bool keepSamePosition, ProgressCallback progress) {
    m_currentLoadingStage = key;
    SetStartPosition(resetPosition, keepSamePosition);
    const float count = static_cast<float>(sceneNames.size());
    for (size_t i = 0; i < sceneNames.size(); ++i) {
        m_loadedSceneNames[key].push_back(sceneNames[i]);
        engine::AsyncOperation operation =
            engine::SceneManager::LoadSceneAsync(sceneNames[i], engine::LoadSceneMode::Additive);
        // A refused load never completes: waiting for it would stall the scenario for good.
        if (!operation.IsValid()) {
            Debugger::Error("SceneHandler: the scene " + sceneNames[i] + " of scenario " + key + " could not be loaded");
            continue;
        }
        while (!operation.isDone()) {
            if (progress) {
                // Each scene counts equally: the second of four scenes at half progress gives (1 +
                // 0.5) / 4 = 0.375. Nothing is reported once a scene is done, so the loaded
                // callback marks the end, not a share of 1. An empty scene list never reaches this
                // division.
                const float share = (static_cast<float>(i) + operation.progress()) / count;
                ZUDiru::Debugging::RunGuarded("SceneHandler: a progress callback failed", [&] { progress(share); });
            }
            co_await engine::WaitForNextFrame();
        }
    }
    Run(loaded);
}

void SceneHandler::UnloadScenario(const std::string& key, Callback unloaded) {
    StartCoroutine(Unload(key, std::move(unloaded)));
}

void SceneHandler::UnloadAll(Callback unloaded) { StartCoroutine(Unload(std::nullopt, std::move(unloaded))); }

engine::Task SceneHandler::Unload(std::optional<std::string> key, Callback unloaded) {
    if (key) {
        // UnloadStage reads both maps, so the entries may be erased only afterwards.
        UnloadStage(*key);
        m_loadedSceneNames.erase(*key);
        m_loadedSceneRoots.erase(*key);
    } else {
        // UnloadStage leaves the maps unchanged, which keeps this iteration valid; they are
        // cleared after the loop.
        for (const auto& entry : m_loadedSceneNames) UnloadStage(entry.first);
        m_loadedSceneNames.clear();
        m_loadedSceneRoots.clear();
    }
    // The scene unloads are only requested, not awaited: the callback comes one frame later,
    // whether or not they have finished.
    co_await engine::WaitForNextFrame();
    Run(unloaded);
}

void SceneHandler::UnloadStage(const std::string& key) {
    auto roots = m_loadedSceneRoots.find(key);
    if (roots == m_loadedSceneRoots.end() || roots->second.empty()) return;
    for (const engine::Handle<SceneRoot>& root : roots->second)
        if (root) engine::Object::Destroy(root->gameObject());
    auto names = m_loadedSceneNames.find(key);
    if (names == m_loadedSceneNames.end()) return;
    for (const std::string& name : names->second) engine::SceneManager::UnloadSceneAsync(name);
}

// Returns a copy, so the caller's list is unaffected by later registrations or unloads.
std::optional<SceneHandler::Roots> SceneHandler::GetAllRootsForScenario(const std::string& key) const {
    auto it = m_loadedSceneRoots.find(key);
    if (it == m_loadedSceneRoots.end()) return std::nullopt;
    return it->second;
}

void SceneHandler::RegisterRoot(SceneRoot* root) {
    if (!root) return;
    m_nextRootForward = root->EndPointForward().normalized();
    // EndPoint is already turned by the root's rotation, so adding the position gives the world
    // point where the next root starts.
    m_nextRootPosition = root->transform()->position() + root->EndPoint();
    // A root placed before any scenario load has named a key belongs to none.
    if (m_currentLoadingStage.empty()) return;
    // The key stays set after its load ends, so a root enabled later still joins the most recently
    // loaded scenario.
    m_loadedSceneRoots[m_currentLoadingStage].push_back(engine::Handle<SceneRoot>(root));
}

}  // namespace VLLevels

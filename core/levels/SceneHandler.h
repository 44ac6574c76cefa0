#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace VLLevels {

class SceneRoot;

// Builds scenarios: levels made of several scenes loaded additively one after
// another, each scene's root laid with its start point on the previous root's
// end point (see SceneRoot). Scenarios are tracked under a key and unloaded by
// key or all at once. The next position and direction chain from one scenario
// to the next unless a load asks for a reset or for the last start position.
//
// Roots register under the scenario being loaded when they become active, so
// a load starts once the previous one has called back. Nothing creates the
// handler on its own: the first Instance() does.
class SceneHandler : public ZUDiru::Utils::MonoSingleton<SceneHandler> {
public:
    static constexpr const char* TypeName = "VLLevels.SceneHandler";

    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;
    using Roots = std::vector<engine::Handle<SceneRoot>>;

    SceneHandler() = default;
    SceneHandler(const SceneHandler&) = default;

    // Records the scenes under the key and asks the engine to load each
    // additively (they arrive in the next frame); one frame later runs loaded
    // and clears the next direction. resetPosition starts at the origin;
    // keepSamePosition starts where the last scenario started (and wins).
    void LoadScenario(const std::string& key, const std::string& sceneName, Callback loaded = nullptr,
                      bool resetPosition = false, bool keepSamePosition = false);
    void LoadScenario(const std::string& key, const std::vector<std::string>& sceneNames, Callback loaded = nullptr,
                      bool resetPosition = false, bool keepSamePosition = false);
    // The same, one asynchronous load after another over frames; progress gets
    // the scenario's share loaded so far (0 to 1) on each frame of waiting.
    // A scene the engine refuses to load is logged and passed over.
    void LoadScenarioAsync(const std::string& key, const std::string& sceneName, Callback loaded = nullptr,
                           bool resetPosition = false, bool keepSamePosition = false,
                           ProgressCallback progress = nullptr);
    void LoadScenarioAsync(const std::string& key, const std::vector<std::string>& sceneNames,
                           Callback loaded = nullptr, bool resetPosition = false, bool keepSamePosition = false,
                           ProgressCallback progress = nullptr);
    // Destroys the scenario's roots, unloads its scenes (only when it
    // registered a root) and forgets the key; one frame later runs unloaded.
    void UnloadScenario(const std::string& key, Callback unloaded = nullptr);
    void UnloadAll(Callback unloaded = nullptr);

    // The roots registered under the key, in registration order; none when none is.
    std::optional<Roots> GetAllRootsForScenario(const std::string& key) const;
    // Called by each root once it is placed.
    void RegisterRoot(SceneRoot* root);

    engine::Vector3 OrientationForNextRoot() const { return m_nextRootForward; }
    engine::Vector3 PositionForNextRoot() const { return m_nextRootPosition; }
    engine::Vector3 LastScenarioStartPosition() const { return m_lastScenarioStartPosition; }
    bool IsUsingOrientation() const { return m_useOrientation; }

    // Authored values.
    engine::Vector3 SceneStartOffset() const { return m_sceneStartOffset; }
    void SetSceneStartOffset(engine::Vector3 offset) { m_sceneStartOffset = offset; }
    void SetUseOrientation(bool use) { m_useOrientation = use; }

protected:
    void Init() override {}

private:
    void SetStartPosition(bool resetPosition, bool keepSamePosition);
    void UnloadStage(const std::string& key);
    engine::Task AfterSyncLoad(Callback loaded);
    engine::Task LoadAsync(std::string key, std::vector<std::string> sceneNames, Callback loaded,
                           bool resetPosition, bool keepSamePosition, ProgressCallback progress);
    engine::Task Unload(std::optional<std::string> key, Callback unloaded);
    static void Run(const Callback& callback);

    engine::Vector3 m_sceneStartOffset;
    bool m_useOrientation = false;
    engine::Vector3 m_nextRootForward = engine::Vector3::forward();
    engine::Vector3 m_nextRootPosition;
    engine::Vector3 m_lastScenarioStartPosition;
    std::map<std::string, std::vector<std::string>> m_loadedSceneNames;
    std::map<std::string, Roots> m_loadedSceneRoots;
    std::string m_currentLoadingStage;
};

}  // namespace VLLevels

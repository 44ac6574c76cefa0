#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/AsyncOperation.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

// Scenes are named builder functions registered in code. A builder creates
// the scene's objects; they belong to the scene being loaded, and their Awake
// and OnEnable run after the builder has returned (so it can wire fields first).
//
// Loads and unloads happen in the scene phase at the start of a frame (right
// after the input snapshot, before Start): LoadScene takes effect in the next
// frame, LoadSceneAsync as described on AsyncOperation. A Single load
// destroys every object outside the persistent scene and unloads every other
// scene; the new scene becomes the active one. An Additive load keeps the
// active scene. New objects outside builders go to the active scene. After a
// reset there is one empty active scene named "Untitled".
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registering a name again replaces its builder.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(const std::string& name);

    // An unregistered name: error line, nothing happens (invalid operation for the async form).
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Refused (error line, invalid operation) for the persistent scene, an
    // unknown scene and the last loaded scene.
    static AsyncOperation UnloadSceneAsync(const std::string& name);
    static AsyncOperation UnloadSceneAsync(const Scene& scene);

    static Scene GetActiveScene();
    // False for an invalid scene and the persistent scene.
    static bool SetActiveScene(const Scene& scene);
    // First loaded scene with that name; invalid when none.
    static Scene GetSceneByName(const std::string& name);
    // Loaded scenes, without the persistent scene.
    static int32_t sceneCount();
    static Scene GetSceneAt(int32_t index);
    // The scene of objects that survive scene loads ("DontDestroyOnLoad").
    static Scene PersistentScene();

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    // (previous active scene, new active scene)
    static Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine

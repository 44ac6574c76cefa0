/*
 * Holds the registered scene builders, the list of loaded scenes and a queue of loads and unloads.
 * The public load and unload calls only check their arguments and queue an operation;
 * ScenesProcessPending later runs the queue through ExecuteLoad and ExecuteUnload. ScenesLoadNow
 * skips the queue and loads at once. While a builder runs, the building field directs new objects
 * into its scene.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/runtime/EngineInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneOps.h"

namespace engine {
namespace detail {
namespace {

constexpr const char* kPersistentName = "DontDestroyOnLoad";

struct SceneRecord {
    int32_t handle;
    std::string name;
};

struct PendingOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    // Handle of the scene to unload. Loads leave it at 0, because their scene gets a handle only
    // when the load runs.
    int32_t target = 0;
    // Null for a load started by ScenesLoadNow, so the execute functions check it before
    // completing.
    std::shared_ptr<AsyncOperationState> state;
};

struct Scenes {
    std::unordered_map<std::string, SceneManager::Builder> registry;
    std::vector<SceneRecord> loaded;  // in load order, without the persistent scene
    int32_t active = 0;
    // Counts up and is not set back by ScenesReset, so an old Scene value cannot come to name a
    // newer scene. 0 stays free for the default, invalid Scene.
    int32_t nextHandle = 2;
    // Handle of the scene whose builder is running, 0 when there is none.
    int32_t building = 0;
    std::vector<PendingOp> pending;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    Scenes() { AddUntitled(); }
    // Gives new objects an active scene before anything has been loaded. It sets the field
    // directly, so activeSceneChanged does not fire.
    void AddUntitled() {
        loaded.push_back({nextHandle, "Untitled"});
        active = nextHandle++;
    }
};

Scenes& S() {
    static Scenes s;
    return s;
}

// The pointer goes into the loaded vector and holds only until that list changes. The persistent
// scene has no record, so it is not found here.
SceneRecord* FindRecord(int32_t handle) {
    for (auto& r : S().loaded)
        if (r.handle == handle) return &r;
    return nullptr;
}

bool PendingUnload(int32_t handle) {
    for (const auto& op : S().pending)
        if (op.kind == PendingOp::Kind::Unload && op.target == handle) return true;
    return false;
}

void SetActive(int32_t handle) {
    Scenes& s = S();
    if (s.active == handle) return;
    Scene previous(s.active);
    // Set before the event, so a handler that asks for the active scene already gets the new one.
    s.active = handle;
    s.activeSceneChanged.Invoke(previous, Scene(handle));
}

void Complete(const std::shared_ptr<AsyncOperationState>& state) {
    state->progress = 1.0f;
    // Marked done before the handlers run, so they see a finished operation. Clearing them
    // afterwards releases whatever they captured.
    state->done = true;
    state->completed.Invoke(AsyncOperation(state));
    state->completed.Clear();
}

void DestroySceneObjects(int32_t handle) {
    Lifecycle::DestroyRootsWhere([handle](GameObject* go) { return go->scene().handle() == handle; });
}

void ExecuteLoad(PendingOp& op, bool adoptOld = false) {
    Scenes& s = S();
    auto it = s.registry.find(op.name);
    if (it == s.registry.end()) {
        Log::Error("Scene '" + op.name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // Copied, because the builder may register its own scene name again, which would replace the
    // function while it runs.
    SceneManager::Builder builder = it->second;
    SceneRecord record{s.nextHandle++, op.name};
    if (op.mode == LoadSceneMode::Single) {
        std::vector<SceneRecord> old = std::move(s.loaded);
        s.loaded.clear();
        // The new scene is listed and made active before old objects are destroyed:
        // SceneForNewObject falls back to the active scene, and this is how objects created during
        // destruction end up in the new one.
        s.loaded.push_back(record);
        SetActive(record.handle);
        if (adoptOld) {
            // The first scene of the run takes in what load hooks created before it.
            for (const auto& r : old)
                for (GameObject* root : Lifecycle::RootsOfScene(r.handle)) Lifecycle::SetSceneRecursive(root, record.handle);
        } else {
            // Everything outside the persistent scene goes; objects made by
            // OnDestroy land in the new scene and stay.
            Lifecycle::DestroyRootsWhere([&record](GameObject* go) {
                int32_t h = go->scene().handle();
                return h != kPersistentScene && h != kTemplateScene && h != record.handle;
            });
        }
        // The old records are already gone, so a handler can compare the handle but gets an empty
        // name from the Scene.
        for (const auto& r : old) s.sceneUnloaded.Invoke(Scene(r.handle));
    } else {
        s.loaded.push_back(record);
    }
    Lifecycle::BeginConstruction(false);
    // Saved and put back instead of reset to 0, so a load run from inside another builder would
    // return to the outer scene.
    int32_t savedBuilding = s.building;
    s.building = record.handle;
    // A throwing builder does not undo the load. The scene stays loaded with what was made so far,
    // and the steps below still restore building, close the batch and announce the scene.
    try {
        if (builder) builder();
    } catch (...) {
        Log::Error("The builder of scene '" + op.name + "' failed: " + DescribeException(std::current_exception()));
    }
    s.building = savedBuilding;
    Lifecycle::EndConstruction();
    s.sceneLoaded.Invoke(Scene(record.handle), op.mode);
    if (op.state) Complete(op.state);
}

void ExecuteUnload(PendingOp& op) {
    Scenes& s = S();
    SceneRecord* record = FindRecord(op.target);
    // The scene can be gone by now, for example through a Single load earlier in the same pass.
    // The goal is reached, so the operation completes.
    if (!record) {
        if (op.state) Complete(op.state);
        return;
    }
    if (s.loaded.size() <= 1) {
        Log::Error("Unloading the last loaded scene '" + record->name + "' is not supported");
        return;
    }
    int32_t handle = record->handle;
    // The objects go while their scene still has a record, so it still has a name during their
    // destruction. Then the record is removed, and if the scene was active, the longest loaded one
    // left takes over.
    DestroySceneObjects(handle);
    std::erase_if(s.loaded, [handle](const SceneRecord& r) { return r.handle == handle; });
    if (s.active == handle && !s.loaded.empty()) SetActive(s.loaded.front().handle);
    s.sceneUnloaded.Invoke(Scene(handle));
    if (op.state) Complete(op.state);
}

std::shared_ptr<AsyncOperationState> QueueLoad(const std::string& name, LoadSceneMode mode) {
    // Checked at the call, so an unknown name is reported right away and not a frame later.
    if (!S().registry.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto state = std::make_shared<AsyncOperationState>();
    S().pending.push_back({PendingOp::Kind::Load, name, mode, 0, state});
    return state;
}

}  // namespace

bool SceneExists(int32_t handle) { return handle == kPersistentScene || FindRecord(handle) != nullptr; }

std::string SceneName(int32_t handle) {
    if (handle == kPersistentScene) return kPersistentName;
    SceneRecord* r = FindRecord(handle);
    return r ? r->name : std::string();
}

// The scene being built wins over the active one. An Additive load needs this, since it leaves the
// active scene unchanged.
int32_t SceneForNewObject() { return S().building != 0 ? S().building : S().active; }

// Drops records, queue and handlers but destroys no objects itself. The handlers are cleared
// before the untitled scene is added.
void ScenesReset() {
    Scenes& s = S();
    s.registry.clear();
    s.loaded.clear();
    s.pending.clear();
    s.building = 0;
    s.sceneLoaded.Clear();
    s.sceneUnloaded.Clear();
    s.activeSceneChanged.Clear();
    s.AddUntitled();
}

void ScenesProcessPending() {
    Scenes& s = S();
    if (s.pending.empty()) return;
    // Operations queued while these run wait for the next frame.
    std::vector<PendingOp> current = std::move(s.pending);
    s.pending.clear();
    // Loads whose activation is held back. They do not block the operations queued behind them.
    std::vector<PendingOp> waiting;
    for (PendingOp& op : current) {
        if (op.kind == PendingOp::Kind::Unload) {
            ExecuteUnload(op);
            continue;
        }
        // Progress jumps to 0.9 in the first pass and reaches 1 in Complete, so a held load rests
        // at 0.9. Queued loads come from QueueLoad, which gives each a state.
        if (op.state->progress < 0.9f) op.state->progress = 0.9f;
        if (op.state->allowActivation) ExecuteLoad(op);
        else waiting.push_back(std::move(op));
    }
    // Held loads go ahead of those queued during this pass, which keeps the order of the requests.
    waiting.insert(waiting.end(), std::make_move_iterator(s.pending.begin()), std::make_move_iterator(s.pending.end()));
    s.pending = std::move(waiting);
}

void ScenesLoadNow(const std::string& name) {
    if (!S().registry.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    PendingOp op{PendingOp::Kind::Load, name, LoadSceneMode::Single, 0, nullptr};
    ExecuteLoad(op, true);
}

}  // namespace detail

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    // Queued loads store only the name, so a load already waiting uses the builder registered by
    // the time it runs.
    detail::S().registry[name] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(const std::string& name) { return detail::S().registry.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { detail::QueueLoad(name, mode); }

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return AsyncOperation(detail::QueueLoad(name, mode));
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    // Scenes already due to unload are skipped. With "A", "A" and "B" loaded, two calls for "A"
    // queue one unload for each copy.
    for (const auto& r : detail::S().loaded)
        if (r.name == name && !detail::PendingUnload(r.handle)) return UnloadSceneAsync(Scene(r.handle));
    if (name == detail::kPersistentName) return UnloadSceneAsync(PersistentScene());
    Log::Error("UnloadSceneAsync: the scene '" + name + "' is not loaded");
    return {};
}

AsyncOperation SceneManager::UnloadSceneAsync(const Scene& scene) {
    auto& s = detail::S();
    if (scene.handle() == detail::kPersistentScene) {
        Log::Error("UnloadSceneAsync: the persistent scene cannot be unloaded");
        return {};
    }
    if (!detail::FindRecord(scene.handle())) {
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        return {};
    }
    // Counts the scenes left once the queued unloads have run. With two loaded and one already
    // queued, the count is 1 and unloading the other is refused. Queued loads do not count.
    size_t remaining = 0;
    for (const auto& r : s.loaded)
        if (!detail::PendingUnload(r.handle)) ++remaining;
    if (remaining <= 1 || detail::PendingUnload(scene.handle())) {
        Log::Error("Unloading the last loaded scene '" + scene.name() + "' is not supported");
        return {};
    }
    auto state = std::make_shared<detail::AsyncOperationState>();
    s.pending.push_back({detail::PendingOp::Kind::Unload, scene.name(), LoadSceneMode::Single, scene.handle(), state});
    return AsyncOperation(state);
}

Scene SceneManager::GetActiveScene() { return Scene(detail::S().active); }

bool SceneManager::SetActiveScene(const Scene& scene) {
    if (!detail::FindRecord(scene.handle())) return false;
    detail::SetActive(scene.handle());
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (const auto& r : detail::S().loaded)
        if (r.name == name) return Scene(r.handle);
    return Scene();
}

int32_t SceneManager::sceneCount() { return static_cast<int32_t>(detail::S().loaded.size()); }

Scene SceneManager::GetSceneAt(int32_t index) {
    const auto& loaded = detail::S().loaded;
    if (index < 0 || index >= static_cast<int32_t>(loaded.size())) return Scene();
    return Scene(loaded[static_cast<size_t>(index)].handle);
}

Scene SceneManager::PersistentScene() { return Scene(detail::kPersistentScene); }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return detail::S().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return detail::S().sceneUnloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return detail::S().activeSceneChanged; }

}  // namespace engine

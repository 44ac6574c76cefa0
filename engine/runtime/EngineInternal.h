#pragma once

// Engine-private glue between the implementation files. Not for use outside engine/.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine::render {
struct DisplayList;
}

namespace engine {
class Object;
class GameObject;
class Behaviour;
class Transform;
}  // namespace engine

namespace engine::detail {

enum class Phase {
    Idle,
    Scenes,
    FrameStart,
    Start,
    FixedUpdate,
    FixedTasks,
    PhysicsStep,
    UIEvents,
    Update,
    Tasks,
    Animate,
    LateUpdate,
    AfterLateUpdate,
    Layout,
    Render,
    EndOfFrameTasks,
    EndOfFrame,
    Destroy,
};

struct FrameState {
    bool inFrame = false;
    Phase phase = Phase::Idle;
};
FrameState& Frame();

// Time
void TimeReset();
void TimeBeginFrame(double dt);
bool TimeBeginFixedStep();
void TimeEndFixedStep();
double FrameTime();  // scaled time at the start of the frame, ignoring the fixed step

// Input
void InputSnapshot();

// Scenes
constexpr int32_t kPersistentScene = 1;
constexpr int32_t kTemplateScene = -1;
int32_t SceneForNewObject();
void ScenesReset();
void ScenesProcessPending();
void ScenesLoadNow(const std::string& name);

// Tasks
Coroutine TasksStart(Behaviour* host, Task task);
void TasksStop(Behaviour* host, const Coroutine& coroutine);
void TasksStopAllFor(const Behaviour* host);
void TasksStopAll();
void TasksRunFixed();
void TasksRunFrame();
void TasksRunEndOfFrame();

// UI: pointer events to the canvases (after the fixed steps, before Update),
// the layout pass (after LateUpdate), and one drawing pass per drawn canvas.
struct UIRenderPass {
    int32_t depth = 0;
    std::function<void(render::DisplayList&)> draw;
};
void UIDispatchPointers();
void UILayout();
void UICollectRenderPasses(std::vector<UIRenderPass>& out);
void UIReset();

// Render: builds the frame's display list (render phase, before the Render hooks).
void RenderFrame();
void RenderReset();

// Templates
void TemplatesReset();
Handle<GameObject> InstantiateTemplate(const std::string& path, Transform* parent);

// Object lifetime and the per-frame passes over behaviours.
class Lifecycle {
public:
    static void RegisterObject(GameObject* go);
    static Handle<Component> Attach(GameObject* go, Component* component, Component::Cloner cloner);
    static void SetActive(GameObject* go, bool value);
    static void SetEnabled(Behaviour* b, bool value);
    // Recomputes activeInHierarchy below root and sends the resulting messages.
    static void HierarchyChanged(GameObject* root);
    static void SetSceneRecursive(GameObject* go, int32_t scene);
    static void TouchRootOrder(GameObject* go);
    static std::vector<GameObject*> RootsOfScene(int32_t scene);
    static bool CanHostTasks(const Behaviour* b, std::string* why);

    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);
    static void ProcessDeferredDestroys();
    // Destroys (with callbacks) every root object whose scene matches.
    static void DestroyRootsWhere(const std::function<bool(GameObject*)>& match);
    static void DestroyEverything();

    // Objects created between Begin and End are built without messages; at the
    // outermost End they are awakened (or, for a template batch, made dormant).
    static void BeginConstruction(bool asTemplate);
    static std::vector<Handle<GameObject>> EndConstruction();
    static void DestroyBatchObjects(const std::vector<Handle<GameObject>>& objects);
    static void MarkTemplateRoot(GameObject* go, const std::string& path);
    static const std::string& TemplatePath(const GameObject* go);
    static bool IsInTree(const GameObject* root, const GameObject* node);
    static Handle<GameObject> CloneTree(GameObject* original, Transform* parent, bool worldPositionStays);

    static void RunStart();
    // Run by the base (empty) per-frame hooks: the behaviour has none of that kind.
    static void EmptyHookRan();
    // Brings the behaviour's mark for the per-frame passes in line with its state.
    static void MarkRunnable(Behaviour* b);
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void SendFocus(bool hasFocus);
    static void SendPause(bool paused);
    static void SendQuit();

    static void Compact();
    static void ResetRegistries();
    static const std::vector<GameObject*>& Objects();

private:
    static void Awaken(Behaviour* b);
    static void Refresh(Behaviour* b);
    static void DestroyGameObjectNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    static void Collect(GameObject* root, std::vector<GameObject*>& out);
    static void RunPass(void (Behaviour::*hook)(), const char* name, uint8_t noneMark);
};

std::string DescribeException(std::exception_ptr e);

}  // namespace engine::detail

namespace engine::detail {
// The anchor pre-made for the copy of source while a tree is being copied; null otherwise.
std::shared_ptr<ObjectAnchor> TakeCloneAnchor(const ObjectAnchor* source);
int32_t NextInstanceId();
}  // namespace engine::detail

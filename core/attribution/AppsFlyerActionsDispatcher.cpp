/*
 * Carries actions from any thread to the engine's Update call through two lists. RunOnMainThread
 * appends to the backlog under the lock; Update swaps the two lists and runs the actions after
 * releasing it. RunAsync bypasses this queue and passes its work to the shared ActionsDispatcher.
 * Actions queued before Initialize wait until the component exists and is updated.
 */
#include "core/attribution/AppsFlyerActionsDispatcher.h"

#include <atomic>
#include <exception>
#include <string>

#include "core/debug/Debugger.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "core/debug/Guarded.h"

namespace VLAttribution::Attribution {

namespace {

struct Queue {
    std::mutex lock;
    // Atomic, so Update can leave idle frames early without taking the lock.
    std::atomic<bool> queued{false};
    std::vector<std::function<void()>> backlog;
    std::vector<std::function<void()>> actions;
};

Queue& Q() {
    static Queue queue;
    return queue;
}

}  // namespace

engine::Handle<AppsFlyerActionsDispatcher> AppsFlyerActionsDispatcher::s_instance;

void AppsFlyerActionsDispatcher::Initialize() {
    if (s_instance) return;
    engine::Handle<engine::GameObject> host = engine::GameObject::Create(OBJECT_NAME);
    if (!host) return;
    s_instance = host->AddComponent<AppsFlyerActionsDispatcher>();
    engine::Object::DontDestroyOnLoad(host.get());
    Q().backlog.reserve(8);
    Q().actions.reserve(8);
}

AppsFlyerActionsDispatcher* AppsFlyerActionsDispatcher::Instance() { return s_instance.get(); }

void AppsFlyerActionsDispatcher::RunOnMainThread(std::function<void()> action) {
    std::lock_guard guard(Q().lock);
    Q().backlog.push_back(std::move(action));
    Q().queued = true;
}

void AppsFlyerActionsDispatcher::RunAsync(std::function<void()> action) {
    ZUDiru::Utils::ActionsDispatcher::RunAsync(std::move(action));
}

void AppsFlyerActionsDispatcher::RunAsync(std::function<void(std::any)> action, std::any state) {
    ZUDiru::Utils::ActionsDispatcher::RunAsync(std::move(action), std::move(state));
}

void AppsFlyerActionsDispatcher::Update() {
    Queue& q = Q();
    if (!q.queued) return;
    {
        std::lock_guard guard(q.lock);
        // The actions list was emptied by the last Update, so the swap leaves an empty backlog.
        // Running the actions outside the lock matters: one that calls RunOnMainThread would
        // otherwise lock the same non-recursive mutex again. Its new action lands in the backlog
        // and runs in the next frame.
        std::swap(q.backlog, q.actions);
        q.queued = false;
    }
    for (std::function<void()>& action : q.actions) {
        if (action) ZUDiru::Debugging::RunGuarded("AppsFlyerActionsDispatcher: an action failed", action);
    }
    q.actions.clear();
}

void AppsFlyerActionsDispatcher::ResetForTests() {
    std::lock_guard guard(Q().lock);
    Q().backlog.clear();
    Q().actions.clear();
    Q().queued = false;
    s_instance = {};
}

}  // namespace VLAttribution::Attribution

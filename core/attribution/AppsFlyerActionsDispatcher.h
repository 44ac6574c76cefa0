#pragma once

#include <any>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace VLAttribution::Attribution {

// A second road to the main thread, on its own persistent object: actions
// handed in from any thread run in the next frame, in order.
class AppsFlyerActionsDispatcher : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "AppsFlyerActionsDispatcher";

    AppsFlyerActionsDispatcher() = default;
    AppsFlyerActionsDispatcher(const AppsFlyerActionsDispatcher&) : engine::Behaviour() {}

    static void Initialize();
    static AppsFlyerActionsDispatcher* Instance();
    static void RunOnMainThread(std::function<void()> action);
    static void RunAsync(std::function<void()> action);
    static void RunAsync(std::function<void(std::any)> action, std::any state);
    static void ResetForTests();

protected:
    void Update() override;

private:
    static engine::Handle<AppsFlyerActionsDispatcher> s_instance;
};

}  // namespace VLAttribution::Attribution

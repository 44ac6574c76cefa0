#pragma once

#include "core/BaseBehaviour.h"
#include "engine/Task.h"

namespace ZUDiru::Utils {

// The persistent host of the services' frame-stepped tasks, so they survive scene loads.
class CoroutineHelper : public BaseBehaviour {
public:
    // Found or created on first use ("CoroutineHelper", kept across scene loads).
    static CoroutineHelper* Instance();

    engine::Coroutine Run(engine::Task routine);
    void Stop(const engine::Coroutine& routine);
    void Init() {}

    CoroutineHelper() = default;
    CoroutineHelper(const CoroutineHelper&) = default;
};

}  // namespace ZUDiru::Utils

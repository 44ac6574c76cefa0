#pragma once

#include "core/utils/objects/MonoSingleton.h"
#include "engine/tasks/Task.h"

namespace ZUDiru::Utils {

// The persistent host of the services' frame-stepped tasks, so they survive scene loads.
class CoroutineHelper : public MonoSingleton<CoroutineHelper> {
public:
    static constexpr const char* TypeName = "ZUDiru.Utils.CoroutineHelper";

    engine::Coroutine Run(engine::Task routine);
    void Stop(const engine::Coroutine& routine);

    CoroutineHelper() = default;
    CoroutineHelper(const CoroutineHelper&) = default;

protected:
    void Init() override {}
};

}  // namespace ZUDiru::Utils

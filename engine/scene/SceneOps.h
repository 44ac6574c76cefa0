#pragma once

// Engine-private state of asynchronous scene operations.

#include "engine/scene/AsyncOperation.h"
#include "engine/runtime/Event.h"

namespace engine::detail {

struct AsyncOperationState {
    float progress = 0.0f;
    bool done = false;
    bool allowActivation = true;
    Event<AsyncOperation> completed;
};

}  // namespace engine::detail

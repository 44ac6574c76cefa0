#pragma once

#include <functional>

#include "engine/tasks/Task.h"

namespace ZUDiru::Utils {

// The store's in-app review prompt.
class NativeReviewRequest {
public:
    static constexpr float RETRY_OFFSET = 0.5f;

    NativeReviewRequest() = delete;

    // A frame-stepped task for the caller to start. There is no store prompt
    // on this platform, so after one frame the failed callback runs; neither
    // callback runs when the task is stopped first.
    static engine::Task RequestReview(std::function<void()> failed, std::function<void()> showed);
};

}  // namespace ZUDiru::Utils

/*
 * Waits one frame, then reports through the failed callback if one was given; showed is never
 * called.
 */
#include "core/device/NativeReviewRequest.h"

#include <exception>
#include <string>
#include <utility>

#include "core/debug/Debugger.h"

namespace ZUDiru::Utils {

engine::Task NativeReviewRequest::RequestReview(std::function<void()> failed, std::function<void()> showed) {
    co_await engine::WaitForNextFrame();
    (void)showed;
    if (!failed) co_return;
    // An exception from the callback is logged and stops here, so the task still ends normally.
    try {
        failed();
    } catch (const std::exception& e) {
        Debugging::Debugger::Error(std::string("NativeReviewRequest: failed callback threw: ") + e.what());
    } catch (...) {
        Debugging::Debugger::Error("NativeReviewRequest: failed callback threw");
    }
}

}  // namespace ZUDiru::Utils

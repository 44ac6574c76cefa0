/*
 * Backs the Event template with a shared atomic token counter, starting at 1, and an error log for
 * throwing handlers.
 */
#include "engine/runtime/Event.h"

#include <string>

#include "engine/runtime/Log.h"

namespace engine::detail {

EventToken NextEventToken() {
    static std::atomic<EventToken> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ReportHandlerException(const char* what) {
    Log::Error(std::string("Event handler threw an exception: ") + what);
}

}  // namespace engine::detail

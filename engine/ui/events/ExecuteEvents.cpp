/*
 * Writes the text of a failed event handler to the error log.
 */
#include "engine/ui/events/ExecuteEvents.h"

#include "engine/runtime/Log.h"

namespace engine::UI {

void ExecuteEvents::Report(const std::string& what) { Log::Error("A UI event handler failed: " + what); }

}  // namespace engine::UI

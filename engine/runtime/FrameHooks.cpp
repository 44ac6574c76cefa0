/*
 * Keeps one event per frame phase in a single array, so subscribers and the frame loop reach the
 * same object through On.
 */
#include "engine/runtime/FrameHooks.h"

#include <array>

namespace engine {
namespace {
std::array<Event<>, static_cast<size_t>(FramePhase::Count)>& Hooks() {
    static std::array<Event<>, static_cast<size_t>(FramePhase::Count)> hooks;
    return hooks;
}
}  // namespace

Event<>& FrameHooks::On(FramePhase phase) {
    size_t i = static_cast<size_t>(phase);
    // An out-of-range phase, such as Count, falls back to EndOfFrame.
    if (i >= Hooks().size()) i = static_cast<size_t>(FramePhase::EndOfFrame);
    return Hooks()[i];
}

void FrameHooks::Clear() {
    for (auto& e : Hooks()) e.Clear();
}

}  // namespace engine

/*
 * Passes each report from the level's views to a log line and then to the matching hook, if one is
 * set. The hooks live in a single shared set that SetHooks replaces; FunnelEvent also feeds the
 * flow's own analytics before its hook runs.
 */
#include "gameplay/hud/HudAnalytics.h"

#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "gameplay/flow/FlowAnalytics.h"

namespace {

// A function-local static is built on first use, so hooks can be set during another file's static
// initialisation.
HudAnalytics::Hooks& Slot() {
    static HudAnalytics::Hooks hooks;
    return hooks;
}

void Log(const std::string& line) { ZUDiru::Debugging::Debugger::Log(line, SharedSystems::GAME_CORE); }

template <class Fn, class... Args>
void Call(const Fn& fn, const Args&... args) {
    // Calling an empty std::function throws, so an unset hook is skipped here. What a set hook
    // throws is logged and stops here, and the view that reported carries on.
    if (!fn) return;
    try {
        fn(args...);
    } catch (...) {
        ZUDiru::Debugging::Debugger::Error("HudAnalytics: a report hook failed");
    }
}

}  // namespace

// Replaces the whole set: a hook left empty in the new one is switched off.
void HudAnalytics::SetHooks(Hooks hooks) { Slot() = std::move(hooks); }
void HudAnalytics::ResetForTests() { Slot() = Hooks{}; }

void HudAnalytics::ScreenShown(const std::string& screenId) {
    Log("Screen shown: " + screenId);
    Call(Slot().screenShown, screenId);
}

void HudAnalytics::GameLossOpened(const std::string& context) {
    Log("Game loss opened: " + context);
    Call(Slot().gameLossOpened, context);
}

void HudAnalytics::GameLossClosed(const std::string& result) {
    Log("Game loss closed: " + result);
    Call(Slot().gameLossClosed, result);
}

void HudAnalytics::FunnelEvent(const std::string& name, const std::string& context) {
    Log("Funnel event: " + name + (context.empty() ? "" : " (" + context + ")"));
    // The flow's own funnel sender carries them with its events.
    FlowAnalytics::SendGenericAnalytic(name, context);
    Call(Slot().funnelEvent, name, context);
}

void HudAnalytics::LevelEndCelebrationClosed(const std::string& context) {
    Log("Level end celebration closed: " + context);
    Call(Slot().levelEndCelebrationClosed, context);
}

/*
 * Logs each booster interaction and passes it, like the counts of uses, to a replaceable hook.
 * Both hooks start empty: an interaction then goes no further than the log, and CountUse returns
 * at once. An exception from a hook is caught and logged here, so it never reaches the gameplay
 * code that reported the event.
 */
#include "gameplay/boosters/BoosterAnalytics.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"

namespace {

// Held in a function so that the hook is built on first use, whichever file's static
// initialisation asks for it.
BoosterAnalytics::InteractionHook& Interaction() {
    static BoosterAnalytics::InteractionHook hook;
    return hook;
}

BoosterAnalytics::UseCountHook& UseCount() {
    static BoosterAnalytics::UseCountHook hook;
    return hook;
}

}  // namespace

void BoosterAnalytics::SetInteractionHook(InteractionHook hook) { Interaction() = std::move(hook); }
void BoosterAnalytics::SetUseCountHook(UseCountHook hook) { UseCount() = std::move(hook); }

void BoosterAnalytics::SendInteraction(const std::string& boosterName, const std::string& context, int32_t cost,
                                       bool sawContext) {
    ZUDiru::Debugging::Debugger::Log("Booster " + context + ": " + boosterName + " cost " + std::to_string(cost) +
                                         (sawContext ? " (from a shredder)" : ""),
                                     SharedSystems::GAME_CORE);
    if (!Interaction()) return;
    try {
        Interaction()(boosterName, context, cost, sawContext);
    } catch (...) {
        ZUDiru::Debugging::Debugger::Error("BoosterAnalytics: the interaction hook failed");
    }
}

void BoosterAnalytics::CountUse(bool isSaw) {
    if (!UseCount()) return;
    try {
        UseCount()(isSaw);
    } catch (...) {
        ZUDiru::Debugging::Debugger::Error("BoosterAnalytics: the use-count hook failed");
    }
}

void BoosterAnalytics::ResetForTests() {
    Interaction() = nullptr;
    UseCount() = nullptr;
}

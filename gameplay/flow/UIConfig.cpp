/*
 * Answers each revive question by fetching the LiveOps continue settings anew, so a changed
 * setting counts from the next call. The number getters go through Read, which logs missing
 * settings; HasContinueSettings asks directly and logs nothing.
 */
#include "gameplay/flow/UIConfig.h"

#include <algorithm>
#include <atomic>

#include "core/debug/Debugger.h"
#include "settings/liveops/DataEditor.h"

namespace {

using ContinueSettingsPtr = Balancy::ModelPtr<Balancy::Models::Gameplay::ContinueSettings>;

// The continue settings, or null with one error line per run of missing reads.
ContinueSettingsPtr Read() {
    static std::atomic<bool> warned{false};
    ContinueSettingsPtr settings = Balancy::DataEditor::Gameplay::ContinueSettings();
    if (!settings) {
        // exchange returns the old flag, so even two threads that miss the settings together write
        // one line.
        if (!warned.exchange(true))
            ZUDiru::Debugging::Debugger::Error("UIConfig: the continue settings are missing; revives give nothing");
    } else {
        // Settings that come back re-arm the error for the next gap.
        warned.store(false);
    }
    return settings;
}

}  // namespace

bool UIConfig::FromJson(const ZUDiru::Utils::JsonValue& json) { return json.IsTable(); }

bool UIConfig::HasContinueSettings() { return Balancy::DataEditor::Gameplay::ContinueSettings() != nullptr; }

int32_t UIConfig::CostOfRevive() {
    ContinueSettingsPtr s = Read();
    // A negative price counts as free: -5 gives 0.
    return s ? std::max(0, s->CostOfRevive()) : 0;
}

int32_t UIConfig::ReviveExtraMovesGiven() {
    ContinueSettingsPtr s = Read();
    return s ? std::max(0, s->ReviveExtraMovesGiven()) : 0;
}

int32_t UIConfig::ReviveLimit() {
    ContinueSettingsPtr s = Read();
    return s ? s->ReviveLimit() : 0;
}

/*
 * Loads the toolbar's numeric tuning from JSON through one checked reader, so a wrong type or a
 * negative value fails the load.
 */
#include "meta/home/TabToolbarConfig.h"

#include "core/debug/Debugger.h"

namespace {

bool ReadNonNegative(const ZUDiru::Utils::JsonValue& json, const char* name, float& out) {
    const ZUDiru::Utils::JsonValue* value = json.Find(name);
    if (!value) return true;
    if (!value->IsNumber() || value->ToDouble() < 0.0) {
        ZUDiru::Debugging::Debugger::Error(std::string("TabToolbarConfig: ") + name + " must be a number >= 0");
        return false;
    }
    out = static_cast<float>(value->ToDouble());
    return true;
}

}  // namespace

bool TabToolbarConfig::FromJson(const ZUDiru::Utils::JsonValue& json) {
    if (!json.IsTable()) return false;
    // Stops at the first bad field, so fields read before it already hold their new values.
    // highlightEase is not read here.
    return ReadNonNegative(json, "highlightAnimDuration", highlightAnimDuration) &&
           ReadNonNegative(json, "swipeIgnoreThreshold", swipeIgnoreThreshold) &&
           ReadNonNegative(json, "fastSwipeTime", fastSwipeTime);
}

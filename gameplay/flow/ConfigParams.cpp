/*
 * Reads the three gift-box numbers out of nested JSON tables, accepting absent sections and
 * refusing ones of the wrong type.
 */
#include "gameplay/flow/ConfigParams.h"

#include <cmath>
#include <string>

#include "core/debug/Debugger.h"

namespace {

using ZUDiru::Utils::JsonValue;

// True means "carry on", also when the field is absent and out keeps its value.
bool ReadInt(const JsonValue& table, const char* name, int32_t& out) {
    const JsonValue* value = table.Find(name);
    if (!value) return true;
    const double number = value->ToDouble(NAN);
    // NaN, the fallback for a failed conversion, never equals its own floor, so it is refused, as
    // is 2.5. The size limit keeps the cast below in range.
    if (!value->IsNumber() || std::floor(number) != number || std::fabs(number) > 2147483647.0) {
        ZUDiru::Debugging::Debugger::Error(std::string("ConfigParams: ") + name + " must be a whole number");
        return false;
    }
    out = static_cast<int32_t>(number);
    return true;
}

}  // namespace

bool ConfigParams::FromJson(const JsonValue& json) {
    if (!json.IsTable()) return false;
    const JsonValue* reward = json.Find("rewardSettings");
    if (!reward) return true;
    const JsonValue* gift = reward->IsTable() ? reward->Find("giftBoxRewardSettings") : nullptr;
    // An absent gift-box section is fine inside a table, but a rewardSettings that is, say, a
    // number is refused.
    if (!gift) return reward->IsTable();
    if (!gift->IsTable()) return false;
    GiftBoxRewardSettings& s = rewardSettings.giftBoxRewardSettings;
    // Reading stops at the first bad field.
    return ReadInt(*gift, "giftLevelModifier", s.giftLevelModifier) && ReadInt(*gift, "initialValue", s.initialValue) &&
           ReadInt(*gift, "increment", s.increment);
}

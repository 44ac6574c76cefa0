/*
 * Supplies the timings of the chest sequence, from the loaded asset or from the defaults in the
 * class. FromJson overwrites a field only when the table holds a usable value for it, so a partial
 * table keeps the remaining defaults.
 */
#include "meta/rewards/ChestSequenceConfig.h"

#include <cmath>
#include <iterator>
#include <string>

#include "core/json/JsonValue.h"

namespace {

// A missing key or a value that is not a number leaves the field untouched.
void ReadSeconds(const ZUDiru::Utils::JsonValue& json, const char* name, float& field) {
    const ZUDiru::Utils::JsonValue* value = json.Find(name);
    if (!value || !value->IsNumber()) return;
    const float read = value->ToFloat(field);
    // A negative or broken time would stall or skip the sequence: keep the default.
    if (std::isfinite(read) && read >= 0.0f) field = read;
}

}  // namespace

const ChestSequenceConfig& ChestSequenceConfig::Get() {
    if (const ChestSequenceConfig* asset = Instance()) return *asset;
    // Built on the first call that finds no asset and kept for the life of the program, so the
    // returned reference stays valid.
    static const ChestSequenceConfig defaults;
    return defaults;
}

bool ChestSequenceConfig::FromJson(const ZUDiru::Utils::JsonValue& json) {
    if (!json.IsTable()) return false;
    ReadSeconds(json, "cardSpawnInitialDelay", cardSpawnInitialDelay);
    ReadSeconds(json, "cardMoveInitialDelay", cardMoveInitialDelay);
    ReadSeconds(json, "cardMoveDelayInterval", cardMoveDelayInterval);
    ReadSeconds(json, "cardMoveDuration", cardMoveDuration);
    ReadSeconds(json, "cardScaleSize", cardScaleSize);
    ReadSeconds(json, "chestOutroDelay", chestOutroDelay);
    ReadSeconds(json, "backgroundFadeDuration", backgroundFadeDuration);
    if (const ZUDiru::Utils::JsonValue* ease = json.Find("cardScaleEase"); ease && ease->IsString()) {
        // The position in this list is cast straight to the enum, so the order must match
        // engine::tween::Ease: "InBack" is entry 26 and becomes value 26. Inserting or moving a
        // name shifts the values after it.
        static constexpr const char* kNames[] = {
            "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",  "InQuad",    "OutQuad",
            "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",    "OutQuart",  "InOutQuart",
            "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",    "InOutExpo", "InCirc",
            "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",  "OutBack",
            "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};
        const std::string name = ease->GetString();
        // The match is exact and case-sensitive; an unknown name leaves the ease as it was.
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kNames)); ++i)
            if (name == kNames[i]) cardScaleEase = static_cast<engine::tween::Ease>(i);
    }
    return true;
}

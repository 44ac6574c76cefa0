#pragma once

namespace VLAttribution::Attribution {

// Names of the attribution events that carry a number ("{0}").
struct CustomEvents {
    static constexpr const char* X_MINS_GAMEPLAY = "af_{0}mins_gameplay";
    static constexpr const char* X_LEVEL_ACHIEVED = "af_level{0}_completed";
    static constexpr const char* X_C_ADS = "af_{0}c_ads";
};

}  // namespace VLAttribution::Attribution

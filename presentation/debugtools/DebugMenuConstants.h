#pragma once

#include <array>
#include <string_view>

// Style classes of the debug menu's slide switch.
struct DebugMenuConstants {
    // The switch, its input, its knob and its on state.
    static constexpr std::array<std::string_view, 4> SLIDE_TOGGLE_USS_CLASSES = {
        "slide-toggle",
        "slide-toggle__input",
        "slide-toggle__input-knob",
        "slide-toggle__input--checked",
    };
};

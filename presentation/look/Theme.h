/*
 * Gathers the look's colours and sizes as compile-time constants, with colour channels and alpha
 * given as fractions of 1. The button colours are kept apart from the palette: ColoursOf picks a
 * set of three by style through a switch. Nothing here holds state at run time, so a changed value
 * takes effect when the code using it is recompiled.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Look {

// The game's palette and measures, in canvas units of the phone reference
// canvas (1080 x 1920). Warm wood behind, cream panels, glossy buttons.
struct Theme {
    // The members are all static and are read through the type name, so no default-made Theme is
    // needed.
    Theme() = delete;

    static constexpr engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};

    // Wood.
    static constexpr engine::Color kWoodDeep{0.169f, 0.114f, 0.078f, 1.0f};
    static constexpr engine::Color kWoodTop{0.60f, 0.39f, 0.21f, 1.0f};
    static constexpr engine::Color kWoodBottom{0.38f, 0.23f, 0.12f, 1.0f};
    static constexpr engine::Color kWoodSeam{0.18f, 0.09f, 0.04f, 0.45f};
    static constexpr engine::Color kPlankLight{1.0f, 0.9f, 0.7f, 0.11f};
    // Same tint as kPlankLight and different only in alpha, 0.02 against 0.11, so a change of hue
    // has to be made in both.
    static constexpr engine::Color kPlankDark{1.0f, 0.9f, 0.7f, 0.02f};
    static constexpr engine::Color kPlankShade{0.2f, 0.1f, 0.0f, 0.10f};

    // Panels.
    static constexpr engine::Color kCream{0.99f, 0.94f, 0.82f, 1.0f};
    static constexpr engine::Color kCreamBottom{0.93f, 0.82f, 0.62f, 1.0f};
    static constexpr engine::Color kPanelEdge{0.47f, 0.28f, 0.13f, 1.0f};
    static constexpr engine::Color kPanelShadow{0.08f, 0.03f, 0.0f, 0.55f};
    static constexpr engine::Color kInset{0.45f, 0.30f, 0.17f, 0.16f};
    // Under ordinary alpha blending, 0.62 leaves 38 percent of what lies behind showing through.
    static constexpr engine::Color kDimmer{0.06f, 0.03f, 0.01f, 0.62f};

    // Texts.
    static constexpr engine::Color kTitle{1.0f, 0.93f, 0.74f, 1.0f};
    static constexpr engine::Color kTitleShade{0.25f, 0.12f, 0.04f, 0.8f};
    static constexpr engine::Color kBodyText{0.36f, 0.21f, 0.10f, 1.0f};
    static constexpr engine::Color kLightText{1.0f, 0.96f, 0.86f, 1.0f};

    // Ribbon.
    static constexpr engine::Color kRibbonTop{0.91f, 0.36f, 0.23f, 1.0f};
    static constexpr engine::Color kRibbonBottom{0.74f, 0.22f, 0.14f, 1.0f};
    static constexpr engine::Color kRibbonEdge{0.45f, 0.12f, 0.07f, 1.0f};

    // Pills on the wood (level, coins).
    static constexpr engine::Color kPill{0.16f, 0.08f, 0.03f, 0.55f};
    // The same red, green and blue as the plank tints, at the stronger alpha of 0.25.
    static constexpr engine::Color kPillEdge{1.0f, 0.9f, 0.7f, 0.25f};

    // Coins.
    static constexpr engine::Color kCoinTop{1.0f, 0.86f, 0.32f, 1.0f};
    static constexpr engine::Color kCoinBottom{0.93f, 0.58f, 0.10f, 1.0f};
    static constexpr engine::Color kCoinEdge{0.62f, 0.34f, 0.05f, 1.0f};
    static constexpr engine::Color kCoinMark{1.0f, 0.95f, 0.7f, 0.9f};

    // Hard and extra-hard levels (tags, map frames).
    static constexpr engine::Color kHardTop{0.93f, 0.33f, 0.24f, 1.0f};
    static constexpr engine::Color kHardEdge{0.52f, 0.11f, 0.06f, 1.0f};
    static constexpr engine::Color kSuperHardTop{0.67f, 0.38f, 0.92f, 1.0f};
    static constexpr engine::Color kSuperHardEdge{0.32f, 0.13f, 0.50f, 1.0f};

    // Switches.
    static constexpr engine::Color kSwitchOff{0.62f, 0.52f, 0.42f, 1.0f};
    // A SwitchLook set up with this pair blends each channel: half way along, red is 0.62 + (0.45
    // - 0.62) * 0.5 = 0.535.
    static constexpr engine::Color kSwitchOn{0.45f, 0.78f, 0.26f, 1.0f};

    // Plank colours of the logo (the board's plank colours).
    static constexpr engine::Color kPlankRed{0.91f, 0.38f, 0.25f, 1.0f};
    static constexpr engine::Color kPlankYellow{0.98f, 0.76f, 0.25f, 1.0f};
    static constexpr engine::Color kPlankGreen{0.50f, 0.80f, 0.32f, 1.0f};
    static constexpr engine::Color kPlankBlue{0.33f, 0.64f, 0.92f, 1.0f};

    // Measures (twice the 540-wide sketch the look was drawn at).
    static constexpr float kPanelRadius = 64.0f;
    static constexpr float kPanelOutline = 12.0f;
    static constexpr float kPanelShadowSize = 56.0f;
    // Must stay at or below half the button height for a plain rounded corner: 52 against 160 / 2
    // = 80 leaves 160 - 2 * 52 = 56 units of straight side.
    static constexpr float kButtonRadius = 52.0f;
    static constexpr float kButtonOutline = 8.0f;
    static constexpr float kButtonShadow = 28.0f;
    // 320 x 80 on the sketch; centred on the 1080-wide canvas it leaves 220 units on either side.
    static constexpr engine::Vector2 kButtonSize{640.0f, 160.0f};
    static constexpr int kButtonFont = 64;
    static constexpr int kTitleFont = 108;
    static constexpr int kRibbonFont = 62;
    static constexpr int kBodyFont = 46;
};

// The glossy button colours.
enum class ButtonStyle { Green, Blue, Red, Orange, Wood };

// ColoursOf fills this by position, so reordering the fields would silently swap colours there.
struct ButtonColours {
    engine::Color top;
    engine::Color bottom;
    engine::Color edge;
};

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a new style that has no colours yet.
constexpr ButtonColours ColoursOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return {{0.56f, 0.86f, 0.30f, 1.0f}, {0.30f, 0.64f, 0.16f, 1.0f}, {0.16f, 0.38f, 0.08f, 1.0f}};
        case ButtonStyle::Blue:
            return {{0.36f, 0.70f, 0.95f, 1.0f}, {0.18f, 0.45f, 0.80f, 1.0f}, {0.09f, 0.24f, 0.50f, 1.0f}};
        case ButtonStyle::Red:
            return {{0.95f, 0.42f, 0.32f, 1.0f}, {0.78f, 0.22f, 0.16f, 1.0f}, {0.45f, 0.10f, 0.06f, 1.0f}};
        case ButtonStyle::Orange:
            return {{1.0f, 0.72f, 0.28f, 1.0f}, {0.92f, 0.48f, 0.12f, 1.0f}, {0.55f, 0.26f, 0.05f, 1.0f}};
        case ButtonStyle::Wood:
            return {{0.72f, 0.49f, 0.28f, 1.0f}, {0.52f, 0.32f, 0.16f, 1.0f}, {0.27f, 0.15f, 0.06f, 1.0f}};
    }
    // Reached only for a value outside the named styles, which gets value-initialised colours.
    return {};
}

}  // namespace Look

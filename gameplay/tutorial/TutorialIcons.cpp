/*
 * Draws small pictures out of circles, rounded boxes, arcs and polygons, chosen by name. Draw
 * passes its size to one helper as k, and the helper multiplies its offsets and lengths by it, so
 * a picture scales as a whole around the graphic's origin. Shapes are layered in the order they
 * are added: outlines and backs come first, faces and details after. Nothing is cleared here, so
 * the caller empties a graphic it wants to reuse.
 */
#include "gameplay/tutorial/TutorialIcons.h"

#include <cmath>

#include "presentation/look/Kit.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/look/Theme.h"

using engine::Color;
using engine::Vector2;
using Look::Kit;
using Look::ShapeGraphic;
using Look::Theme;

namespace {

// Shared by several pictures so that metal and dark details match; the channels run from 0 to 1.
constexpr Color kSteel{0.78f, 0.82f, 0.88f, 1.0f};
constexpr Color kSteelDark{0.42f, 0.46f, 0.54f, 1.0f};
constexpr Color kInk{0.25f, 0.14f, 0.06f, 1.0f};

// Starts at the tail and points right. The shaft covers 0 to 0.8 of the length and the head 0.7 to
// 1, so they overlap and leave no seam. With a length of 100 and a thickness of 10, the head
// starts at 70 and reaches 14 above and below the axis.
void Arrow(ShapeGraphic& s, Vector2 from, float length, float thick, Color colour) {
    s.AddShape(ShapeGraphic::RoundedRect({from.x + length * 0.4f, from.y}, {length * 0.8f, thick}, thick * 0.5f), colour);
    s.AddShape({{from.x + length * 0.7f, from.y + thick * 1.4f},
                {from.x + length, from.y},
                {from.x + length * 0.7f, from.y - thick * 1.4f}},
               colour);
}

void Swipe(ShapeGraphic& s, float k) {
    Kit::AddPlank(s, {-0.12f * k, 0.1f * k}, {0.62f * k, 0.2f * k}, 0.0f, Theme::kPlankBlue);
    Arrow(s, {-0.2f * k, -0.18f * k}, 0.52f * k, 0.07f * k, Color::white());
    // Added last so the hand lies over both the plank and the arrow's tail, which share its x of
    // -0.2.
    Kit::AddPointingHand(s, {-0.2f * k, 0.06f * k}, 0.5f * k, -18.0f);
}

void Moves(ShapeGraphic& s, float k) {
    s.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.46f * k), Theme::kPanelEdge);
    s.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.4f * k), Theme::kCream, Theme::kCreamBottom);
    // A clock hand and ticks: the budget running down.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30.0f;
        // The cosine and sine need radians. The dots sit at 0.32 of the size, inside the cream
        // face's radius of 0.4; i = 3 gives 90 degrees, the dot straight above the centre.
        const float r = 0.32f * k, rad = a * 3.14159265f / 180.0f;
        s.AddShape(ShapeGraphic::Circle({r * std::cos(rad), r * std::sin(rad)}, 0.025f * k, 10), Theme::kBodyText);
    }
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.1f * k}, {0.05f * k, 0.24f * k}, 0.025f * k), Theme::kRibbonBottom);
    s.AddShape(ShapeGraphic::RoundedRect({0.08f * k, 0.0f}, {0.2f * k, 0.05f * k}, 0.025f * k), kInk);
    // Both hands run 0.02 past the centre, and this hub of radius 0.04 covers their ends.
    s.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.04f * k, 12), kInk);
}

void Robot(ShapeGraphic& s, float k) {
    // The antenna's foot reaches down to 0.26 while the head's top is at 0.32, so the head must be
    // added later to hide the joint.
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.34f * k}, {0.04f * k, 0.16f * k}, 0.02f * k), kSteelDark);
    s.AddShape(ShapeGraphic::Circle({0.0f, 0.42f * k}, 0.05f * k, 14), Theme::kRibbonTop);
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.04f * k}, {0.7f * k, 0.56f * k}, 0.14f * k), kSteelDark);
    // Smaller than the dark box and set 0.02 higher, which leaves a rim of 0.04 at the sides, 0.02
    // on top and 0.06 below, like a shadow.
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.06f * k}, {0.62f * k, 0.48f * k}, 0.11f * k), kSteel,
               Color(0.62f, 0.66f, 0.74f, 1.0f));
    for (float x : {-0.14f, 0.14f}) {
        s.AddShape(ShapeGraphic::Circle({x * k, 0.12f * k}, 0.08f * k, 20), kInk);
        s.AddShape(ShapeGraphic::Circle({x * k + 0.02f * k, 0.14f * k}, 0.03f * k, 10), Color(0.5f, 0.9f, 1.0f, 1.0f));
    }
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, -0.08f * k}, {0.3f * k, 0.06f * k}, 0.03f * k), kInk);
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, -0.34f * k}, {0.5f * k, 0.12f * k}, 0.06f * k), kInk);
}

void Padlock(ShapeGraphic& s, float k) {
    // A chain across, the lock over it.
    for (int i = -3; i <= 3; ++i)
        s.AddArc({static_cast<float>(i) * 0.13f * k, -0.02f * k}, 0.07f * k, 0.035f * k, 0.0f, 360.0f, kSteelDark, 16);
    // Half a ring, from 0 to 180 degrees, makes the shackle; the chain was added before it and the
    // body comes after.
    s.AddArc({0.0f, 0.1f * k}, 0.15f * k, 0.07f * k, 0.0f, 180.0f, kSteelDark);
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, -0.1f * k}, {0.46f * k, 0.38f * k}, 0.07f * k), Theme::kCoinEdge);
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, -0.09f * k}, {0.4f * k, 0.32f * k}, 0.05f * k), Theme::kCoinTop,
               Theme::kCoinBottom);
    s.AddShape(ShapeGraphic::Circle({0.0f, -0.06f * k}, 0.05f * k, 14), kInk);
    // The slot's top at -0.09 lies inside the circle, which reaches down to -0.11, so the two read
    // as one keyhole.
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, -0.14f * k}, {0.035f * k, 0.1f * k}, 0.017f * k), kInk);
}

void Ice(ShapeGraphic& s, float k) {
    Kit::AddPlank(s, {0.0f, -0.05f * k}, {0.8f * k, 0.26f * k}, 0.0f, Theme::kPlankRed);
    // The alpha of 0.7 lets the red plank show through, and the slab stands out 0.03 beyond it on
    // every side.
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, -0.05f * k}, {0.86f * k, 0.32f * k}, 0.08f * k),
               Color(0.75f, 0.92f, 1.0f, 0.7f), Color(0.5f, 0.75f, 0.95f, 0.7f));
    // A snowflake over the ice.
    const Color flake{1.0f, 1.0f, 1.0f, 1.0f};
    // Each bar passes through the flake's centre, so three bars 60 degrees apart make six arms.
    for (float a : {0.0f, 60.0f, 120.0f})
        s.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.2f * k}, {0.36f * k, 0.045f * k}, 0.02f * k, a), flake);
    s.AddShape(ShapeGraphic::Circle({0.0f, 0.2f * k}, 0.05f * k, 12), Color(0.6f, 0.85f, 1.0f, 1.0f));
}

void Axe(ShapeGraphic& s, float k) {
    s.AddShape(ShapeGraphic::RoundedRect({0.0f, -0.04f * k}, {0.1f * k, 0.8f * k}, 0.05f * k, -30.0f),
               Theme::kWoodTop, Theme::kWoodBottom);
    s.AddShape({{0.05f * k, 0.36f * k}, {0.4f * k, 0.42f * k}, {0.36f * k, 0.06f * k}, {0.13f * k, 0.18f * k}},
               kSteel, kSteelDark);
    // Reuses the blade's two outer corners exactly, so the white cutting edge follows the steel
    // without a gap.
    s.AddShape({{0.34f * k, 0.4f * k}, {0.4f * k, 0.42f * k}, {0.36f * k, 0.06f * k}, {0.31f * k, 0.09f * k}},
               Color::white());
}

void Chainsaw(ShapeGraphic& s, float k) {
    s.AddShape(ShapeGraphic::RoundedRect({0.14f * k, 0.0f}, {0.6f * k, 0.16f * k}, 0.08f * k), kSteelDark);
    s.AddShape(ShapeGraphic::RoundedRect({0.14f * k, 0.0f}, {0.54f * k, 0.1f * k}, 0.05f * k), kSteel);
    for (int i = 0; i < 7; ++i)
        s.AddShape(ShapeGraphic::Circle({(-0.1f + static_cast<float>(i) * 0.08f) * k, 0.085f * k}, 0.02f * k, 8), kInk);
    // Added after the bar and its teeth to cover their inner end: the body reaches x = -0.08,
    // hiding the first tooth at -0.1 and the bar's start at -0.16.
    s.AddShape(ShapeGraphic::RoundedRect({-0.24f * k, 0.0f}, {0.32f * k, 0.3f * k}, 0.07f * k), Theme::kRibbonEdge);
    s.AddShape(ShapeGraphic::RoundedRect({-0.24f * k, 0.01f * k}, {0.28f * k, 0.26f * k}, 0.06f * k), Theme::kRibbonTop,
               Theme::kRibbonBottom);
    s.AddArc({-0.28f * k, 0.2f * k}, 0.09f * k, 0.04f * k, 0.0f, 180.0f, kInk);
}

}  // namespace

// Names are matched exactly, including case. The plank at the end keeps an unknown or empty name
// from leaving a blank picture.
void TutorialIcons::Draw(ShapeGraphic& shapes, const std::string& icon, float size) {
    if (icon == "swipe") return Swipe(shapes, size);
    if (icon == "moves") return Moves(shapes, size);
    if (icon == "robot") return Robot(shapes, size);
    if (icon == "lock") return Padlock(shapes, size);
    if (icon == "ice") return Ice(shapes, size);
    if (icon == "axe") return Axe(shapes, size);
    if (icon == "chainsaw") return Chainsaw(shapes, size);
    Kit::AddPlank(shapes, {0.0f, 0.0f}, {0.8f * size, 0.26f * size}, 0.0f, Theme::kPlankYellow);
}

/*
 * Draws the axe and chainsaw pictures out of flat shapes. Each picture is laid out on a grid of
 * 160 units and scaled to the wanted size. Later shapes cover earlier ones, so the order of the
 * AddShape calls is part of the drawing: dark outlines first, then fills, then highlights.
 */
#include "gameplay/boosters/BoosterIcon.h"

#include <cmath>

using engine::Color;
using engine::Vector2;
using Look::ShapeGraphic;

namespace {

constexpr Color kHandle{0.62f, 0.36f, 0.17f, 1.0f};
constexpr Color kHandleDark{0.42f, 0.22f, 0.09f, 1.0f};
constexpr Color kSteel{0.86f, 0.89f, 0.93f, 1.0f};
constexpr Color kSteelDark{0.50f, 0.55f, 0.62f, 1.0f};
constexpr Color kEdge{0.24f, 0.20f, 0.20f, 1.0f};
constexpr Color kOrange{1.0f, 0.60f, 0.13f, 1.0f};
constexpr Color kOrangeDark{0.86f, 0.36f, 0.05f, 1.0f};

// Rotates about the origin, counter-clockwise for positive degrees with y up. For example {0, 48}
// turned by -40 becomes about {30.9, 36.8}: up and to the right.
Vector2 Turn(Vector2 p, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r)};
}

// Turns first and moves afterwards, so the points must be given around their own origin and centre
// is not itself rotated.
std::vector<Vector2> Turned(std::vector<Vector2> points, float degrees, Vector2 centre) {
    for (Vector2& p : points) {
        p = Turn(p, degrees);
        p.x += centre.x;
        p.y += centre.y;
    }
    return points;
}

}  // namespace

void BoosterIcon::SetIcon(const std::string& name, float size) {
    m_name = name;
    // A size of 0, the default argument, keeps the last size, so the name can change alone.
    if (size > 0.0f) m_size = size;
    // The draw functions only add shapes; without this the new picture would lie on top of the old
    // one.
    Clear();
    // Any name other than "chainsaw" gets the axe, including an empty one.
    if (name == "chainsaw") DrawChainsaw(*this, m_size);
    else DrawAxe(*this, m_size);
}

void BoosterIcon::DrawAxe(ShapeGraphic& shapes, float size) {
    // Every length below is multiplied by s: at size 80 it is 0.5, and the 150-unit handle outline
    // comes out 75 long.
    const float s = size / 160.0f;
    const float tilt = -40.0f;
    // The handle, with a dark outline under it.
    shapes.AddShape(ShapeGraphic::RoundedRect({4.0f * s, -8.0f * s}, {30.0f * s, 150.0f * s}, 13.0f * s, tilt), kEdge);
    // Ten units smaller than the outline both ways, so 5 units of dark edge show on every side.
    shapes.AddShape(ShapeGraphic::RoundedRect({4.0f * s, -8.0f * s}, {20.0f * s, 140.0f * s}, 9.0f * s, tilt), kHandle,
                    kHandleDark);
    // The grip wrapping at the lower end.
    for (int i = 0; i < 3; ++i) {
        // The bands sit at -55, -44 and -33 along the upright handle. They are turned with it and
        // then shifted by the handle's own centre, {4, -8}; a change to that centre must be made
        // here and for the head too.
        const Vector2 c = Turn({0.0f, (-55.0f + 11.0f * static_cast<float>(i)) * s}, tilt);
        shapes.AddShape(ShapeGraphic::RoundedRect({c.x + 4.0f * s, c.y - 8.0f * s}, {24.0f * s, 5.0f * s}, 2.0f * s, tilt),
                        kHandleDark);
    }
    // The head: a wedge with a curved bright edge.
    const Vector2 head = Turn({0.0f, 48.0f * s}, tilt);
    const Vector2 at{head.x + 4.0f * s, head.y - 8.0f * s};
    const std::vector<Vector2> outline = {{-16.0f * s, 16.0f * s}, {44.0f * s, 40.0f * s}, {56.0f * s, 8.0f * s},
                                          {56.0f * s, -8.0f * s},  {44.0f * s, -40.0f * s}, {-16.0f * s, -16.0f * s}};
    std::vector<Vector2> rim;
    // The outline is the head's own shape enlarged about its local origin: the corner at x 56
    // moves to 62.72. It is added before the steel so that only the rim stays visible.
    for (const Vector2& p : outline) rim.push_back({p.x * 1.12f, p.y * 1.14f});
    shapes.AddShape(Turned(rim, tilt, at), kEdge);
    shapes.AddShape(Turned(outline, tilt, at), kSteel, kSteelDark);
    const std::vector<Vector2> shine = {{30.0f * s, 28.0f * s}, {46.0f * s, 30.0f * s}, {52.0f * s, 4.0f * s},
                                        {38.0f * s, 6.0f * s}};
    shapes.AddShape(Turned(shine, tilt, at), Color(1.0f, 1.0f, 1.0f, 0.8f));
}

void BoosterIcon::DrawChainsaw(ShapeGraphic& shapes, float size) {
    const float s = size / 160.0f;
    const float tilt = 20.0f;
    // The saw is laid out level around the origin; Turned then tilts each part and moves it here,
    // which keeps the parts aligned with each other.
    const Vector2 centre{0.0f, -4.0f * s};
    // The guide bar with its teeth.
    shapes.AddShape(Turned(ShapeGraphic::RoundedRect({28.0f * s, 0.0f}, {112.0f * s, 40.0f * s}, 20.0f * s), tilt, centre),
                    kEdge);
    // Seven teeth on each side, from x -14 to 70 in steps of 14. Centred at 21 with radius 5 they
    // reach from 16 to 26, so they begin where the steel bar ends (half its height of 32) and
    // stick out beyond the dark plate, which ends at 20.
    for (int i = 0; i < 7; ++i) {
        const float x = (-14.0f + 14.0f * static_cast<float>(i)) * s;
        for (float y : {21.0f * s, -21.0f * s})
            shapes.AddShape(Turned(ShapeGraphic::Circle({x, y}, 5.0f * s, 8), tilt, centre), kSteelDark);
    }
    shapes.AddShape(Turned(ShapeGraphic::RoundedRect({28.0f * s, 0.0f}, {104.0f * s, 32.0f * s}, 16.0f * s), tilt, centre),
                    kSteel, kSteelDark);
    shapes.AddShape(Turned(ShapeGraphic::RoundedRect({30.0f * s, 0.0f}, {80.0f * s, 8.0f * s}, 4.0f * s), tilt, centre),
                    kSteelDark);
    // The motor body and its handle.
    shapes.AddShape(Turned(ShapeGraphic::RoundedRect({-42.0f * s, 0.0f}, {76.0f * s, 70.0f * s}, 18.0f * s), tilt, centre),
                    kEdge);
    // The body is added after the bar and hides its rear end: its outline runs from x -80 to -4,
    // while the bar's outline starts at -28.
    shapes.AddShape(Turned(ShapeGraphic::RoundedRect({-42.0f * s, 0.0f}, {68.0f * s, 62.0f * s}, 15.0f * s), tilt, centre),
                    kOrange, kOrangeDark);
    shapes.AddShape(Turned(ShapeGraphic::RoundedRect({-44.0f * s, 40.0f * s}, {54.0f * s, 14.0f * s}, 7.0f * s), tilt, centre),
                    kEdge);
    shapes.AddShape(Turned(ShapeGraphic::RoundedRect({-42.0f * s, -6.0f * s}, {36.0f * s, 10.0f * s}, 5.0f * s), tilt, centre),
                    Color(1.0f, 1.0f, 1.0f, 0.55f));
}

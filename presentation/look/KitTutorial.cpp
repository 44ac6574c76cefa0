/*
 * Draws two tutorial pictures from ShapeGraphic outlines: a gloved hand whose fingertip marks a
 * spot, and a veil over an area with a glowing hole in it. The hand is described once as pieces in
 * its own frame; each drawing pass widens them with Outline, turns and moves them with Placed, and
 * adds them. The veil comes from rays cast from the hole's centre to both outlines. Shapes draw in
 * the order added, so the order of the passes decides what covers what.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "presentation/look/Kit.h"

namespace Look {

using engine::Color;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::UI::RectTransform;
using engine::UI::UIFactory;

namespace {

constexpr float kPi = 3.14159265358979f;

Vector2 Turned(Vector2 p, float degrees) {
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Turns first and moves second, so the hand tilts about its fingertip and the tip stays on origin.
std::vector<Vector2> Placed(std::vector<Vector2> points, Vector2 origin, float degrees) {
    for (Vector2& p : points) {
        const Vector2 t = Turned(p, degrees);
        p = {origin.x + t.x, origin.y + t.y};
    }
    return points;
}

// The pieces of the hand in its own frame: fingertip at the origin, the
// finger pointing up; grow widens every piece (for the outline).
struct HandPiece {
    bool circle;
    Vector2 centre;
    Vector2 size;  // circle: size.x is the radius
    float radius;
    float angle;
};

// Every measure scales with s: at 100 the index finger runs from 44 below the origin to 2 above
// it. AddPointingHand picks pieces by index, so their order here matters there.
std::vector<HandPiece> HandPieces(float s) {
    return {
        {false, {0.0f, -0.21f * s}, {0.17f * s, 0.46f * s}, 0.085f * s, 0.0f},      // index finger
        {false, {0.08f * s, -0.60f * s}, {0.46f * s, 0.38f * s}, 0.14f * s, 0.0f},  // palm
        {true, {0.15f * s, -0.42f * s}, {0.085f * s, 0.0f}, 0.0f, 0.0f},            // curled fingers
        {true, {0.25f * s, -0.46f * s}, {0.08f * s, 0.0f}, 0.0f, 0.0f},
        {true, {0.32f * s, -0.53f * s}, {0.07f * s, 0.0f}, 0.0f, 0.0f},
        {false, {-0.14f * s, -0.57f * s}, {0.13f * s, 0.30f * s}, 0.065f * s, 32.0f},  // thumb
    };
}

// The size grows by twice grow but the corner radius by grow once, which keeps the rim equally
// wide on sides and corners.
std::vector<Vector2> Outline(const HandPiece& piece, float grow) {
    if (piece.circle) return ShapeGraphic::Circle(piece.centre, piece.size.x + grow, 24);
    return ShapeGraphic::RoundedRect(piece.centre, {piece.size.x + grow * 2.0f, piece.size.y + grow * 2.0f},
                                     piece.radius + grow, piece.angle);
}

// Where the ray from the centre along dir leaves the convex outline.
Vector2 RayOut(const std::vector<Vector2>& outline, Vector2 centre, Vector2 dir) {
    float best = -1.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vector2 e{b.x - a.x, b.y - a.y};
        const float den = dir.x * e.y - dir.y * e.x;
        if (std::fabs(den) < 1e-6f) continue;
        const Vector2 w{a.x - centre.x, a.y - centre.y};
        // t is the distance along dir, u the share of the edge from a to b. From (0, 0) along (1,
        // 0), the edge (2, -1) to (2, 1) gives den 2, t 2 and u 0.5.
        const float t = (w.x * e.y - w.y * e.x) / den;
        const float u = (w.x * dir.y - w.y * dir.x) / den;
        // The slack on u lets a ray aimed at a corner hit one of its two edges despite rounding;
        // the nearest hit wins.
        if (t > 0.0f && u >= -1e-4f && u <= 1.0001f && (best < 0.0f || t < best)) best = t;
    }
    if (best < 0.0f) best = 0.0f;
    return {centre.x + dir.x * best, centre.y + dir.y * best};
}

}  // namespace

void Kit::AddPointingHand(ShapeGraphic& shapes, Vector2 tip, float s, float tilt, float alpha) {
    const std::vector<HandPiece> pieces = HandPieces(s);
    const float edge = 0.028f * s;
    const Vector2 shadowAt{tip.x + 0.03f * s, tip.y - 0.04f * s};
    const HandPiece cuff{false, {0.09f * s, -0.87f * s}, {0.5f * s, 0.15f * s}, 0.05f * s, 0.0f};
    const Color shadow{0.05f, 0.02f, 0.0f, 0.28f * alpha};
    const Color line{0.32f, 0.18f, 0.08f, alpha};
    for (const HandPiece& piece : pieces) shapes.AddShape(Placed(Outline(piece, edge), shadowAt, tilt), shadow);
    shapes.AddShape(Placed(Outline(cuff, edge), shadowAt, tilt), shadow);
    // All the outlines go down before the first fill, so the fills hide the lines where pieces
    // overlap.
    for (const HandPiece& piece : pieces) shapes.AddShape(Placed(Outline(piece, edge), tip, tilt), line);
    shapes.AddShape(Placed(Outline(cuff, edge), tip, tilt), line);
    const Color glove{1.0f, 1.0f, 1.0f, alpha}, gloveShade{0.86f, 0.88f, 0.92f, alpha};
    // The palm first so the finger and the thumb sit over it.
    for (size_t i : {1u, 2u, 3u, 4u, 5u, 0u}) shapes.AddShape(Placed(Outline(pieces[i], 0.0f), tip, tilt), glove, gloveShade);
    // Knuckle creases and the cuff.
    for (size_t i : {2u, 3u}) {
        const HandPiece& k = pieces[i];
        HandPiece crease{false, {k.centre.x + k.size.x * 0.55f, k.centre.y + k.size.x * 0.1f},
                         {0.012f * s, k.size.x * 0.9f}, 0.006f * s, 0.0f};
        shapes.AddShape(Placed(Outline(crease, 0.0f), tip, tilt), {0.55f, 0.5f, 0.5f, 0.6f * alpha});
    }
    shapes.AddShape(Placed(Outline(cuff, 0.0f), tip, tilt), {0.36f, 0.62f, 0.95f, alpha}, {0.2f, 0.42f, 0.8f, alpha});
    // A shine on the finger.
    HandPiece shine{false, {-0.035f * s, -0.2f * s}, {0.035f * s, 0.26f * s}, 0.017f * s, 0.0f};
    shapes.AddShape(Placed(Outline(shine, 0.0f), tip, tilt), {1.0f, 1.0f, 1.0f, 0.9f * alpha});
}

Handle<ShapeGraphic> Kit::PointingHand(Transform* parent, const std::string& name, float size) {
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, {size, size});
    if (!rect) return {};
    Handle<ShapeGraphic> shapes = rect->gameObject()->AddComponent<ShapeGraphic>();
    // The fingertip sits at the middle of the rectangle, so the hand hangs out past its lower
    // edge.
    AddPointingHand(*shapes, {0.0f, 0.0f}, size, -18.0f);
    return shapes;
}

void Kit::AddVeilWithHole(ShapeGraphic& shapes, Vector2 areaMin, Vector2 areaMax, Vector2 holeCentre,
                          Vector2 holeSize, bool round, Color veil) {
    const float inset = 1.0f;
    // The spokes need a centre inside the area, so one at or beyond the border is pulled 1 unit
    // in. The area must be at least 2 units each way for std::clamp's bounds to be in order.
    Vector2 c{std::clamp(holeCentre.x, areaMin.x + inset, areaMax.x - inset),
              std::clamp(holeCentre.y, areaMin.y + inset, areaMax.y - inset)};
    const Vector2 size{std::max(holeSize.x, 2.0f), std::max(holeSize.y, 2.0f)};
    const float radius = std::max(size.x, size.y) * 0.5f;
    const float corner = std::min(size.x, size.y) * 0.22f;
    const std::vector<Vector2> hole =
        round ? ShapeGraphic::Circle(c, radius, 56) : ShapeGraphic::RoundedRect(c, size, corner, 0.0f, 8);
    const std::vector<Vector2> area{{areaMin.x, areaMin.y}, {areaMax.x, areaMin.y}, {areaMax.x, areaMax.y},
                                    {areaMin.x, areaMax.y}};

    // One spoke per corner of either outline, in angle order, each from the
    // hole's edge out to the area's edge: the veil is the band between them.
    std::vector<float> angles;
    for (const std::vector<Vector2>* outline : {&hole, &area})
        for (const Vector2& p : *outline) angles.push_back(std::atan2(p.y - c.y, p.x - c.x));
    // Sorting makes the band run once round and puts near-equal angles side by side, as
    // std::unique needs.
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return std::fabs(a - b) < 1e-5f; }),
                 angles.end());
    std::vector<Vector2> points;
    // One step past the end returns to the first spoke, since a band does not close by itself.
    for (size_t i = 0; i <= angles.size(); ++i) {
        const float a = angles[i % angles.size()];
        const Vector2 dir{std::cos(a), std::sin(a)};
        points.push_back(RayOut(area, c, dir));
        points.push_back(RayOut(hole, c, dir));
    }
    shapes.AddBand(std::move(points), veil);

    // A warm glow round the hole.
    const Color glow{1.0f, 0.88f, 0.45f, 0.95f};
    if (round) {
        // Half the thickness is 6, so the ring covers 1 to 13 units outside the hole's edge.
        shapes.AddArc(c, radius + 7.0f, 12.0f, 0.0f, 360.0f, glow, 56);
    } else {
        const float w = 12.0f;
        // Equal corner segments give both outlines 36 points in the same order, so equal indexes
        // face each other. Adding w to the corner keeps both arcs about one centre.
        const std::vector<Vector2> outer =
            ShapeGraphic::RoundedRect(c, {size.x + w * 2.0f, size.y + w * 2.0f}, corner + w, 0.0f, 8);
        std::vector<Vector2> rim;
        for (size_t i = 0; i <= hole.size() && i <= outer.size(); ++i) {
            rim.push_back(outer[i % outer.size()]);
            rim.push_back(hole[i % hole.size()]);
        }
        shapes.AddBand(std::move(rim), glow);
    }
}

}  // namespace Look

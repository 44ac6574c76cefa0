/*
 * Pins the numeric conventions of the math types against hand-worked values: boxes, planes, rays,
 * look rotations, projections, rounding and colour conversion. Most tests run a table of inputs
 * through one operation, while the rest follow a single object through a few changes. Results that
 * come out of roots or trigonometry are compared within a tolerance, and simple ones exactly or
 * nearly so. Degenerate input such as zero directions, collinear points, NaN and empty volumes is
 * part of the contract, with a defined result for each. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component on its own. EXPECT rather than ASSERT
// lets one failure report all three components.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(BoundsTest, ContainsAndIntersectsCountTheFaces) {
    // The arguments are centre and full size, so the half extents are 1, 2 and 3.
    Bounds box({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(box.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(box.max(), Vector3(1, 2, 3));
    EXPECT_EQ(box.size(), Vector3(2, 4, 6));
    struct Case {
        Vector3 point;
        bool inside;
    } points[] = {{{0, 0, 0}, true}, {{1, 2, 3}, true}, {{-1, 0, 0}, true}, {{1.01f, 0, 0}, false}, {{0, 0, -3.5f}, false}};
    for (const auto& c : points) EXPECT_EQ(box.Contains(c.point), c.inside) << c.point;

    // The box spans x from -1 to 1 and y from -2 to 2. The first case begins at x = 1 and shares
    // only a face, the second begins at 1.5, and the last begins at y = 3 - 0.95 = 2.05. Both call
    // directions are checked because the answer must be symmetric.
    struct Pair {
        Bounds other;
        bool meets;
    } boxes[] = {{Bounds({2, 0, 0}, {2, 2, 2}), true},    // touching faces
                 {Bounds({2.5f, 0, 0}, {2, 2, 2}), false},
                 {Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f}), true},  // inside
                 {Bounds({0, 3, 0}, {1, 1.9f, 1}), false}};
    for (const auto& c : boxes) {
        EXPECT_EQ(box.Intersects(c.other), c.meets) << c.other.center;
        EXPECT_EQ(c.other.Intersects(box), c.meets);
    }
}

TEST(BoundsTest, EncapsulateAndExpandGrowTheBox) {
    // A zero-size box still counts as the point at its centre, so the origin stays inside as the
    // box grows. The first call gives x 0..2 and y -1..0; the second adds x -3..-1, y -1..1 and z
    // 0..2.
    Bounds box({0, 0, 0}, {0, 0, 0});
    box.Encapsulate(Vector3(2, -1, 0));
    box.Encapsulate(Bounds({-2, 0, 1}, {2, 2, 2}));
    EXPECT_EQ(box.min(), Vector3(-3, -1, 0));
    EXPECT_EQ(box.max(), Vector3(2, 1, 2));
    // The amount is added to the full size, half of it on each side: x goes from -3..2 to -4..3.
    // The closest point to x = 10 is therefore at 3, and the squared distance is 7 * 7 = 49.
    box.Expand(2.0f);
    EXPECT_EQ(box.size(), Vector3(7, 4, 4));
    EXPECT_EQ(box.ClosestPoint({10, 0, 1}), Vector3(3, 0, 1));
    EXPECT_FLOAT_EQ(box.SqrDistance({10, 0, 1}), 49.0f);
}

// The distance is measured in world units along the normalised direction up to the first face, as
// from z = -5 to z = -1. The diagonal ray enters at (-1, -1, 0), two units on in both x and y,
// hence sqrt(8). An origin inside the box reports 0, even for a ray without direction.
TEST(BoundsTest, IntersectRayGivesTheEntryDistance) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {Ray({0, 0, -5}, {0, 0, 1}), true, 4.0f},
        {Ray({0, 0, -5}, {0, 0, 2}), true, 4.0f},  // the direction is normalised
        {Ray({0, 0, -5}, {0, 0, -1}), false, 0.0f},  // pointing away
        {Ray({0, 3, -5}, {0, 0, 1}), false, 0.0f},   // parallel, passing above
        {Ray({0, 0, 0}, {1, 0, 0}), true, 0.0f},     // from inside
        {Ray({-3, -3, 0}, {1, 1, 0}), true, std::sqrt(8.0f)},
        {Ray({0.5f, 0.5f, 0.5f}, {0, 0, 0}), true, 0.0f},  // no direction, inside
        {Ray({5, 0, 0}, {0, 0, 0}), false, 0.0f},
    };
    for (const auto& c : cases) {
        // Starting at -1 exposes a hit that forgets to write the distance. After a miss the value
        // is left unspecified here.
        float d = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit) << c.ray.origin << " " << c.ray.direction;
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-5f) << c.ray.origin;
        }
    }
}

TEST(PlaneTest, DistanceSideAndRaycast) {
    // The plane satisfies dot(normal, p) + distance = 0, so a plane at y = 1 with an upward normal
    // stores -1. A point at y = 4 then lies at 4 - 1 = 3.
    Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));  // y = 1, normal up (normalised)
    EXPECT_EQ(ground.normal, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(ground.distance, -1.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 4, 0}), 3.0f);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, -1, 0}), -2.0f);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
    EXPECT_FALSE(ground.SameSide({0, 2, 0}, {0, 0, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane({3, 7, -2}), Vector3(3, 1, -2));
    // Flipping negates both the normal and the distance: the same surface, with the signs of the
    // sides swapped.
    EXPECT_FLOAT_EQ(ground.flipped().GetDistanceToPoint({5, 4, 0}), -3.0f);

    struct Case {
        Ray ray;
        bool hit;
        float enter;
    } cases[] = {
        {Ray({0, 5, 0}, {0, -1, 0}), true, 4.0f},
        {Ray({0, -5, 0}, {0, 1, 0}), true, 6.0f},   // from below works too
        {Ray({0, 5, 0}, {0, 1, 0}), false, -4.0f},  // the plane lies behind
        {Ray({0, 5, 0}, {1, 0, 0}), false, 0.0f},   // parallel
    };
    for (const auto& c : cases) {
        // The output is written on a miss too: a negative distance when the plane lies behind the
        // origin, 0 when the ray is parallel. The start value 99 would show through if a case left
        // it alone.
        float enter = 99.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.ray.direction;
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }

    // The normal is cross(b - a, c - a), here (0, 1, 0) x (1, 0, 0) = (0, 0, -1), so swapping two
    // points turns the plane round.
    Plane tri(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_EQ(tri.normal, Vector3(0, 0, -1));
    // Collinear points give a zero cross product and hence no normal, and no ray may hit such a
    // plane.
    Plane degenerate(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
    float enter = 0.0f;
    EXPECT_FALSE(degenerate.Raycast(Ray({0, 0, -1}, {0, 0, 1}), enter));
}

TEST(QuaternionTest, LookRotationTurnsForwardOntoTheGivenDirection) {
    const Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, 0.5f, -1}, {0, 1, 0}, {0, -3, 0}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        // Near the vertical, the cross product of the world's up and the direction vanishes, so
        // roll has no reference there. For those directions only the forward axis is checked.
        if (std::fabs(d.normalized().y) < 0.99f) {
            // Up stays in the plane of forward and the world's up, on its upper side.
            Vector3 up = q * Vector3::up();
            EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(Vector3::up(), d).normalized()), 0.0f, 1e-4f);
            EXPECT_GT(up.y, 0.0f);
        }
    }
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::right()) == Quaternion::Euler(0, 90, 0));
    // With right as the up hint, the local y axis must land on +x, which is a roll of -90 degrees
    // about z.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) == Quaternion::Euler(0, 0, -90));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());

    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 1, 0}) * Vector3(1, 0, 0), {0, 1, 0});
    // Opposite vectors have a zero cross product and so no unique turning axis. Only the image of
    // the vector is checked, not which axis was taken.
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-2, 0, 0}) * Vector3(1, 0, 0), {-1, 0, 0});
    EXPECT_TRUE(Quaternion::FromToRotation({0, 0, 0}, {1, 0, 0}) == Quaternion::identity());

    // Both arguments are changed in place. Removing the part of (2, 2, 0) along the normal leaves
    // (2, 0, 0), which becomes (1, 0, 0).
    Vector3 n(0, 3, 0), t(2, 2, 0);
    Vector3::OrthoNormalize(n, t);
    ExpectNear(n, {0, 1, 0});
    ExpectNear(t, {1, 0, 0});
    // Nothing is left of this tangent once its normal part is removed, so some perpendicular unit
    // vector has to replace it. Which one is deliberately left open.
    Vector3 n2(0, 0, 2), t2(0, 0, 5);  // tangent along the normal
    Vector3::OrthoNormalize(n2, t2);
    EXPECT_NEAR(Vector3::Dot(n2, t2), 0.0f, 1e-6f);
    EXPECT_NEAR(t2.magnitude(), 1.0f, 1e-6f);
}

TEST(MatrixTest, ProjectionsMapTheirVolumeOntoClipSpace) {
    // With a 90 degree vertical field the half height at depth 1 is tan(45) = 1, and aspect 2
    // makes the half width 2. That is why (2, 1, -1) lands on the corner (1, 1).
    Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 11.0f);
    // Eye space looks down -z: the near plane maps to -1, the far plane to +1.
    ExpectNear(p.MultiplyPoint({0, 0, -1}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -11}), {0, 0, 1});
    ExpectNear(p.MultiplyPoint({2, 1, -1}), {1, 1, -1});
    // Before the divide, w holds the depth in front of the eye, that is -z.
    Vector4 clip = p * Vector4(0, 0, -5, 1);
    EXPECT_FLOAT_EQ(clip.w, 5.0f);

    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0, 10);
    ExpectNear(o.MultiplyPoint({4, 2, 0}), {1, 1, -1});
    ExpectNear(o.MultiplyPoint({-4, -2, -10}), {-1, -1, 1});

    // An aspect of 0, equal near and far planes, or equal left and right sides would each divide
    // by zero. The result is the exact identity instead of infinities.
    for (const Matrix4x4& bad : {Matrix4x4::Perspective(60, 0, 1, 10), Matrix4x4::Perspective(60, 1, 3, 3),
                                 Matrix4x4::Ortho(1, 1, 0, 1, 0, 1)})
        for (int i = 0; i < 16; ++i) EXPECT_EQ(bad.m[i], Matrix4x4::identity().m[i]);
}

// Ties go to the even integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Converting a float
// beyond the int32 range, or NaN, is undefined in C++, so these must be caught before the cast:
// large values stop at the limits and NaN becomes 0.
TEST(MathfTest, RoundingGoesToTheEvenNeighbourAndSaturates) {
    struct Case {
        float value;
        int32_t round, floor, ceil;
    } cases[] = {
        {2.5f, 2, 2, 3},   {3.5f, 4, 3, 4},    {-2.5f, -2, -3, -2}, {0.49f, 0, 0, 1},
        {-0.5f, 0, -1, 0}, {127.5f, 128, 127, 128}, {1e20f, INT32_MAX, INT32_MAX, INT32_MAX},
        {-1e20f, INT32_MIN, INT32_MIN, INT32_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
    EXPECT_FLOAT_EQ(Mathf::Round(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(VectorTypesTest, IntegerVectorsAndColoursConvert) {
    EXPECT_EQ(Vector2Int::RoundToInt({2.5f, -1.6f}), Vector2Int(2, -2));
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.9f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int(3, 4).sqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(Vector2Int(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector2(Vector2Int(1, 2)), Vector2(1, 2));
    EXPECT_EQ(Vector3Int::CeilToInt({0.1f, -0.1f, 2}), Vector3Int(1, 0, 2));
    EXPECT_EQ(Vector4(1, 2, 3, 4).xyz(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
    // Translation takes effect only because w is 1.
    EXPECT_EQ(Matrix4x4::Translate({1, 2, 3}) * Vector4(0, 0, 0, 1), Vector4(1, 2, 3, 1));

    // 0.5 * 255 is 127.5, a tie that goes to the even 128.
    EXPECT_EQ(Color32::FromColor({1.0f, 0.5f, 0.0f, 1.0f}), Color32(255, 128, 0, 255));
    // Channels are clamped to 0..1 before scaling and NaN counts as 0; 0.2 * 255 gives 51.
    EXPECT_EQ(Color32::FromColor({2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.2f}), Color32(255, 0, 0, 51));
    EXPECT_EQ(Color32(255, 0, 51, 255).ToColor(), Color(1.0f, 0.0f, 0.2f, 1.0f));
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurveTest, LinearAndEaseInOutBetweenAndOutsideTheirKeys) {
    AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 15.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 20.0f);
    // Held at the end keys' values outside the range.
    EXPECT_FLOAT_EQ(line.Evaluate(-5.0f), 10.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 20.0f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 4.0f * 0.15625f);  // smoothstep at a quarter
    EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.5f), 4.0f * 0.84375f);

    // Equal times give a single key: constant.
    AnimationCurve point = AnimationCurve::Linear(1.0f, 7.0f, 1.0f, 9.0f);
    EXPECT_EQ(point.length(), 1);
    EXPECT_FLOAT_EQ(point.Evaluate(0.0f), 7.0f);
    EXPECT_FLOAT_EQ(point.Evaluate(5.0f), 7.0f);
}

TEST(AnimationCurveTest, HermiteUsesTheOutAndInTangentsOfTheSegment) {
    // p(s) = h00*v0 + h10*dt*m0 + h01*v1 + h11*dt*m1, dt = 2, s = 0.25:
    // h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
    AnimationCurve c({Keyframe(0.0f, 1.0f, 99.0f, 2.0f), Keyframe(2.0f, 3.0f, -1.0f, 99.0f)});
    float expected = 0.84375f * 1.0f + 0.140625f * 2.0f * 2.0f + 0.15625f * 3.0f + -0.046875f * 2.0f * -1.0f;
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), expected);

    // Three keys: each segment uses its own pair.
    AnimationCurve three({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 1), Keyframe(2, 0, -1, 0)});
    EXPECT_FLOAT_EQ(three.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(three.Evaluate(1.0f), 1.0f);
    EXPECT_LT(three.Evaluate(1.5f), 1.0f);

    // An infinite tangent holds the left key's value up to the next key.
    float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe(0, 5, 0, inf), Keyframe(1, 8, inf, 0)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 5.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 8.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndUnique) {
    AnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.3f), 0.0f);

    AnimationCurve c({Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99)});
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.keys()[1].value, 20.0f);  // the first of equal times stays

    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(c.AddKey(1.0f, 11.0f), -1);
    EXPECT_EQ(c.AddKey(Keyframe(std::nanf(""), 1.0f)), -1);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 10.0f);
    c.RemoveKey(1);
    c.RemoveKey(7);
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(std::nanf("")), 0.0f);  // not a number: the first key's value
}

}  // namespace

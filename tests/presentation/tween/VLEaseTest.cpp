/*
 * Checks the easing curves of VLEase in two ways: direct calls are compared with reference
 * numbers, and functions handed out by GetEase are compared with the direct calls. A table feeds
 * the first test. The later tests cover what the table can't show: exact end values, overshoot,
 * input outside 0 to 1, unknown types and ease functions made from an animation curve. The tests
 * share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/math/AnimationCurve.h"
#include "presentation/tween/VLEase.h"

using VLGameCore::VLEase;

namespace {

// One row ties a curve's direct function to its enum value, so a single loop can check both the
// numbers and the lookup. A new curve needs both entries to match: with a wrong type the values
// still pass and only the comparison with GetEase fails.
struct EaseRow {
    const char* name;
    float (*function)(float);
    VLEase::Type type;
    float expected[5];  // at 0, 0.25, 0.5, 0.75, 1
};

// Reference values worked out in double precision from the curves' formulas.
const EaseRow kRows[] = {
    {"Linear", &VLEase::Linear, VLEase::LINEAR, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {"EaseInSine", &VLEase::EaseInSine, VLEase::IN_SINE, {0.0f, 0.0761204675f, 0.292893219f, 0.617316568f, 1.0f}},
    {"EaseOutSine", &VLEase::EaseOutSine, VLEase::OUT_SINE, {0.0f, 0.382683432f, 0.707106781f, 0.923879533f, 1.0f}},
    {"EaseInOutSine", &VLEase::EaseInOutSine, VLEase::IN_OUT_SINE, {0.0f, 0.146446609f, 0.5f, 0.853553391f, 1.0f}},
    {"EaseInBack", &VLEase::EaseInBack, VLEase::IN_BACK, {0.0f, -0.0641365625f, -0.0876975f, 0.182590312f, 1.0f}},
    {"EaseOutBack", &VLEase::EaseOutBack, VLEase::OUT_BACK, {0.0f, 0.817409688f, 1.0876975f, 1.06413656f, 1.0f}},
    {"EaseInOutBack", &VLEase::EaseInOutBack, VLEase::IN_OUT_BACK, {0.0f, -0.0996818437f, 0.5f, 1.09968184f, 1.0f}},
    {"EaseInQuad", &VLEase::EaseInQuad, VLEase::IN_QUAD, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {"EaseOutQuad", &VLEase::EaseOutQuad, VLEase::OUT_QUAD, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {"EaseInOutQuad", &VLEase::EaseInOutQuad, VLEase::IN_OUT_QUAD, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {"EaseInCubic", &VLEase::EaseInCubic, VLEase::IN_CUBIC, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {"EaseOutCubic", &VLEase::EaseOutCubic, VLEase::OUT_CUBIC, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {"EaseInOutCubic", &VLEase::EaseInOutCubic, VLEase::IN_OUT_CUBIC, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {"EaseInQuart", &VLEase::EaseInQuart, VLEase::IN_QUART, {0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f}},
    {"EaseOutQuart", &VLEase::EaseOutQuart, VLEase::OUT_QUART, {0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f}},
    {"EaseInOutQuart", &VLEase::EaseInOutQuart, VLEase::IN_OUT_QUART, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {"EaseInQuint", &VLEase::EaseInQuint, VLEase::IN_QUINT, {0.0f, 0.0009765625f, 0.03125f, 0.237304688f, 1.0f}},
    {"EaseOutQuint", &VLEase::EaseOutQuint, VLEase::OUT_QUINT, {0.0f, 0.762695312f, 0.96875f, 0.999023438f, 1.0f}},
    {"EaseInOutQuint", &VLEase::EaseInOutQuint, VLEase::IN_OUT_QUINT, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {"EaseInExpo", &VLEase::EaseInExpo, VLEase::IN_EXPO, {0.0f, 0.00552427173f, 0.03125f, 0.176776695f, 1.0f}},
    {"EaseOutExpo", &VLEase::EaseOutExpo, VLEase::OUT_EXPO, {0.0f, 0.823223305f, 0.96875f, 0.994475728f, 1.0f}},
    {"EaseInOutExpo", &VLEase::EaseInOutExpo, VLEase::IN_OUT_EXPO, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {"EaseInCirc", &VLEase::EaseInCirc, VLEase::IN_CIRC, {0.0f, 0.0317541634f, 0.133974596f, 0.338562172f, 1.0f}},
    {"EaseOutCirc", &VLEase::EaseOutCirc, VLEase::OUT_CIRC, {0.0f, 0.661437828f, 0.866025404f, 0.968245837f, 1.0f}},
    {"EaseInOutCirc", &VLEase::EaseInOutCirc, VLEase::IN_OUT_CIRC, {0.0f, 0.0669872981f, 0.5f, 0.933012702f, 1.0f}},
    {"EaseInElastic",
     &VLEase::EaseInElastic,
     VLEase::IN_ELASTIC,
     {0.0f, -0.00552427173f, -0.015625f, 0.0883883476f, 1.0f}},
    {"EaseOutElastic",
     &VLEase::EaseOutElastic,
     VLEase::OUT_ELASTIC,
     {0.0f, 0.911611652f, 1.015625f, 1.00552427f, 1.0f}},
    {"EaseInOutElastic",
     &VLEase::EaseInOutElastic,
     VLEase::IN_OUT_ELASTIC,
     {0.0f, 0.0119694444f, 0.5f, 0.988030556f, 1.0f}},
    {"EaseInBounce", &VLEase::EaseInBounce, VLEase::IN_BOUNCE, {0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f}},
    {"EaseOutBounce", &VLEase::EaseOutBounce, VLEase::OUT_BOUNCE, {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f}},
    {"EaseInOutBounce", &VLEase::EaseInOutBounce, VLEase::IN_OUT_BOUNCE, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
};

// Two strengths of comparison are used on purpose. The reference values were rounded from double,
// so they get an absolute tolerance of 1e-6. The looked-up function must do the same arithmetic as
// the direct one, so those two results have to be equal to the bit.
TEST(VLEaseTest, EveryCurveAtItsSamplePointsAndGetEaseHandsOutTheSameOne) {
    const float xs[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseRow& row : kRows) {
        VLEase::EaseFunction byType = VLEase::GetEase(row.type);
        for (int i = 0; i < 5; ++i) {
            // Names the curve and the sample in a failure message, since the loop runs the same
            // two checks for each row.
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(xs[i]));
            EXPECT_NEAR(row.function(xs[i]), row.expected[i], 1e-6f);
            EXPECT_EQ(byType(xs[i]), row.function(xs[i]));
        }
    }
}

// EXPECT_FLOAT_EQ allows four units in the last place, which near zero is far tighter than the
// table's fixed 1e-6. It therefore catches a loss of precision that the table would let through.
TEST(VLEaseTest, SinglePrecisionSamples) {
    EXPECT_FLOAT_EQ(VLEase::EaseInSine(0.5f), 0.29289323f);
    EXPECT_FLOAT_EQ(VLEase::EaseOutSine(0.5f), 0.70710677f);
    EXPECT_FLOAT_EQ(VLEase::EaseInOutSine(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(VLEase::EaseInBack(0.5f), -0.08769751f);
    EXPECT_FLOAT_EQ(VLEase::EaseOutBack(0.5f), 1.0876975f);
    EXPECT_FLOAT_EQ(VLEase::EaseOutBounce(0.5f), 0.765625f);
    EXPECT_FLOAT_EQ(VLEase::EaseInBounce(0.5f), 0.234375f);
    // With x = 0.1 the exponents come out whole: 1 - 2^(-10 * 0.1) = 1 - 0.5 = 0.5 here, and 2^(10
    // * (0.1 - 1)) = 2^-9 on the next line.
    EXPECT_FLOAT_EQ(VLEase::GetEase(VLEase::OUT_EXPO)(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(VLEase::GetEase(VLEase::IN_EXPO)(0.1f), std::ldexp(1.0f, -9));
    // The exponential and elastic curves reach their ends by their explicit tests.
    for (auto f : {&VLEase::EaseInExpo, &VLEase::EaseOutExpo, &VLEase::EaseInOutExpo, &VLEase::EaseInElastic,
                   &VLEase::EaseOutElastic, &VLEase::EaseInOutElastic}) {
        // Exact equality matters here: the bare formula of EaseInExpo would give 2^-10, about
        // 0.001, at 0 instead of 0.
        EXPECT_EQ(f(0.0f), 0.0f);
        EXPECT_EQ(f(1.0f), 1.0f);
    }
}

// Overshoot is wanted in the back curves, and input is not clamped either: 1.5 squared gives 2.25.
// For the circular curve, 1.25 puts 1 - 1.5625 = -0.5625 under the square root, hence the NaN.
TEST(VLEaseTest, BackCurvesLeaveTheUnitRangeAndFractionsAreTakenUnchanged) {
    // Both start at the curves' end values, so they move only if a sample really lies outside 0 to
    // 1.
    float lowest = 0.0f, highest = 1.0f;
    for (int i = 0; i <= 100; ++i) {
        // The float divisor keeps the steps at 0.01; an integer division would give 0 until the
        // last step. The dip is deepest near x = 0.42, at about -0.1.
        lowest = std::min(lowest, VLEase::EaseInBack(i / 100.0f));
        highest = std::max(highest, VLEase::EaseOutBack(i / 100.0f));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.001f);
    EXPECT_NEAR(highest, 1.1f, 0.001f);
    EXPECT_FLOAT_EQ(VLEase::EaseInQuad(1.5f), 2.25f);
    // Past the end the circular curves are not numbers; the tweens guard against it.
    EXPECT_TRUE(std::isnan(VLEase::EaseInCirc(1.25f)));
}

// A type without a curve must still yield a callable function, because callers use the result
// without testing it. The input 1.7 shows that the fallback returns its argument and does not
// clamp it to 1.
TEST(VLEaseTest, LinearFallbacks) {
    for (auto type : {VLEase::LINEAR, VLEase::NONE, static_cast<VLEase::Type>(40), static_cast<VLEase::Type>(-1)}) {
        VLEase::EaseFunction f = VLEase::GetEase(type);
        EXPECT_EQ(f(0.3f), 0.3f);
        EXPECT_EQ(f(1.7f), 1.7f);
    }
    // An empty curve takes the other overload of GetEase and must end in the same identity
    // function, for negative input too.
    VLEase::EaseFunction none = VLEase::GetEase(VLEase::Curve());
    EXPECT_EQ(none(0.3f), 0.3f);
    EXPECT_EQ(none(-2.0f), -2.0f);
}

TEST(VLEaseTest, CurveEaseEvaluatesTheLiveCurve) {
    // Two keys with flat tangents give 3x^2 - 2x^3, so x = 0.25 yields 0.1875 - 0.03125 = 0.15625.
    // Past the last key the curve holds its end value, which is why 2.0 gives 1.
    auto curve = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
    VLEase::EaseFunction f = VLEase::GetEase(curve);
    EXPECT_FLOAT_EQ(f(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(f(2.0f), 1.0f);
    // Read at each call, not copied.
    curve->AddKey(engine::Keyframe(0.5f, 0.9f));
    // Without the added key the curve would give 0.5 here, so 0.9 can only come from the changed
    // curve.
    EXPECT_FLOAT_EQ(f(0.5f), 0.9f);
}

}  // namespace

/*
 * Checks the value helpers for vectors, quaternions, rectangles, colours, strings and enum flags,
 * often through a table of inputs and expected results that a loop walks. The fixture subscribes
 * to Debugger and gathers the lines it sends, so a test can check both the returned value and
 * whether a complaint was made. Colour parsing is checked against the engine log instead. Both
 * records add up during a test, so they are cleared before a check that concerns one call alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/extensions/ColorExt.h"
#include "core/extensions/EnumExt.h"
#include "core/extensions/QuaternionExt.h"
#include "core/extensions/RectExt.h"
#include "core/extensions/StringExt.h"
#include "core/extensions/Vector2Ext.h"
#include "core/extensions/Vector3Ext.h"
#include "tests/engine/runtime/EngineFixture.h"

using engine::Color;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using VLGameplay::ColorExt;
using VLGameplay::EnumExt;
using VLGameplay::QuaternionExt;
using VLGameplay::RectExt;
using VLGameplay::StringComparison;
using VLGameplay::StringExt;
using VLGameplay::Vector2Ext;
using VLGameplay::Vector3Ext;
using ZUDiru::Debugging::Debugger;

enum class Border { None = 0, Left = 1, Right = 2, Top = 4 };
// A scoped enum has no built-in |, hence the trip through int. The result need not be a declared
// enumerator: Right | Top gives 6.
constexpr Border operator|(Border a, Border b) { return static_cast<Border>(static_cast<int>(a) | static_cast<int>(b)); }

// With this list a flag such as 6 (Right | Top) counts as unnamed, while Loose, which has no
// specialisation, accepts its combinations. It must stand before the first use that would
// instantiate EnumValues<Border>.
template <>
struct VLGameplay::EnumValues<Border> {
    static constexpr Border values[] = {Border::None, Border::Left, Border::Right, Border::Top};
};

// No named values declared: every value counts as named.
enum Loose : uint8_t { LooseA = 1, LooseB = 2, LooseC = 4 };

namespace {

// The tolerance absorbs float rounding: the cosine of 90 degrees comes out near 4e-8 in size, not
// 0.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// One colour step is 1 / 255, about 0.0039, so a channel that is off by a single step fails.
void ExpectNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

class ValueExtTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debugger::ResetForTests();
        // The subscriber writes into this fixture object through `this`. GoogleTest builds a new
        // fixture for each test, so the subscription is made anew here.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Debugger is shared static state, so it is reset while the fixture that the subscriber
        // points to still exists.
        Debugger::ResetForTests();
    }
    // Searches every line gathered so far and removes none, so an old line keeps matching until
    // the test clears `lines`.
    bool Said(const std::string& fragment) const {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace

// Snapping takes off the remainder, which has the sign of the coordinate: 7.5 by 2 loses 1.5 and
// gives 6, and -7.5 loses -1.5 and gives -6. Rounding down would give -8.
TEST_F(ValueExtTest, SnapMovesEachCoordinateTowardZeroToAMultipleOfItsStep) {
    struct Case {
        Vector2 v;
        // A snapY of -1 means "use snapX". In the first row a real step of 1 would bring -7.5 to
        // -7, not to the expected -6.
        float snapX, snapY;
        Vector2 expected;
    } cases[] = {
        {{7.5f, -7.5f}, 2.0f, -1.0f, {6.0f, -6.0f}},  // the second step defaults to the first
        {{7.5f, 3.3f}, 2.0f, 1.0f, {6.0f, 3.0f}},
        {{-3.5f, 0.7f}, 1.5f, 0.5f, {-3.0f, 0.5f}},
        {{4.0f, -4.0f}, 2.0f, -1.0f, {4.0f, -4.0f}},  // already on a multiple
        {{7.5f, -7.5f}, -2.0f, -2.0f, {6.0f, -6.0f}},  // the remainder ignores the step's sign
        // A step of 0 has no multiples: the coordinate stays instead of turning into NaN.
        {{5.25f, 5.25f}, 0.0f, 2.0f, {5.25f, 4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.v) + " by " + std::to_string(c.snapX) + ", " + std::to_string(c.snapY));
        ExpectNear(Vector2Ext::Snap(c.v, c.snapX, c.snapY), c.expected);
    }
    ExpectNear(Vector2Ext::Snap({7.5f, -7.5f}, 2.0f), {6.0f, -6.0f});
}

TEST_F(ValueExtTest, TwoDimensionalAnglesNormalsAndRotations) {
    struct AngleCase {
        Vector2 a, b;
        // Degrees from a to b, positive counterclockwise. Opposite vectors give +180, a zero
        // vector gives 0, and lengths do not matter.
        float expected;
    } angles[] = {
        {{1, 0}, {0, -1}, -90.0f}, {{1, 0}, {0, 1}, 90.0f},  {{1, 0}, {1, 1}, 45.0f},
        {{1, 0}, {-1, 0}, 180.0f}, {{1, 0}, {0, 0}, 0.0f},   {{0, 0}, {0, 0}, 0.0f},
        {{3, 0}, {-2, -2}, -135.0f},
    };
    for (const AngleCase& c : angles)
        EXPECT_NEAR(Vector2Ext::AngleSigned(c.a, c.b), c.expected, 1e-3f) << engine::ToString(c.a) << engine::ToString(c.b);

    ExpectNear(Vector2Ext::LeftNormal({1, 0}), {0, 1});
    ExpectNear(Vector2Ext::RightNormal({1, 0}), {0, -1});
    // The left normal is (-y, x), so {2, 3} gives {-3, 2}. The length is kept, not brought to 1.
    ExpectNear(Vector2Ext::LeftNormal({2, 3}), {-3, 2});
    ExpectNear(Vector2Ext::Rotate({1, 0}, 90.0f), {0, 1});
    ExpectNear(Vector2Ext::Rotate({0, 1}, -90.0f), {1, 0});
    ExpectNear(Vector2Ext::Rotate({2, 0}, 180.0f), {-2, 0});
    ExpectNear(Vector2Ext::Rotate({1, 1}, 0.0f), {1, 1});
    ExpectNear(Vector2Ext::ToVector3({4, 5}), {4, 5});
}

TEST_F(ValueExtTest, ThreeDimensionalSignedAnglesFollowTheNormal) {
    const Vector3 x = Vector3::right(), y = Vector3::up(), z = Vector3::forward();
    EXPECT_NEAR(Vector3Ext::AngleSigned(x, y, z), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3Ext::AngleSigned(x, y, -z), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3Ext::AngleSigned(x, {1, 1, 0}, z), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector3Ext::AngleSigned(x, x, z), 0.0f, 1e-4f);
    // Opposite vectors: the open end of (-180, 180] is never answered.
    EXPECT_FLOAT_EQ(Vector3Ext::AngleSigned(x, -x, z), 180.0f);
    // The cross product of opposite vectors is zero, so the normal cannot decide the sign.
    // Flipping it leaves +180, unlike the 90-degree pair above.
    EXPECT_FLOAT_EQ(Vector3Ext::AngleSigned(x, -x, -z), 180.0f);

    // The second argument is the pivot. The offset {1, 0, 0} turns to {0, 1, 0}, and adding the
    // pivot back gives {1, 1, 0}.
    const Vector3 turned = Vector3Ext::RotateAround({2, 0, 0}, {1, 0, 0}, Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    EXPECT_EQ(Vector3Ext::ToVector2({1, 2, 3}), Vector2(1, 2));

    // These two lines bracket a tolerance of 0.001: a difference of 0.0009 passes and 0.0011 does
    // not.
    EXPECT_TRUE(Vector3Ext::Approximately({1, 1, 1}, {1.0009f, 1, 1}));
    EXPECT_FALSE(Vector3Ext::Approximately({1, 1, 1}, {1.0011f, 1, 1}));
    EXPECT_TRUE(Vector3Ext::NotApproximately({1, 1, 1}, {1, 1, 1.0011f}));
    EXPECT_FALSE(Vector3Ext::NotApproximately({1, 1, 1}, {1, 1, 1}));
}

TEST_F(ValueExtTest, OrientationsCompareUpToSign) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion minus{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(QuaternionExt::SameOrientation(q, q));
    // Negating all four components leaves the rotation the same but makes the dot product -1, so
    // the comparison has to disregard its sign.
    EXPECT_TRUE(QuaternionExt::SameOrientation(q, minus));
    EXPECT_FALSE(QuaternionExt::DifferentOrientation(q, minus));
    // A degree apart: dot = cos(0.5 degrees) = 0.99996, not the same.
    EXPECT_FALSE(QuaternionExt::SameOrientation(Quaternion::identity(), Quaternion::Euler(0, 0, 1)));
    EXPECT_TRUE(QuaternionExt::DifferentOrientation(Quaternion::identity(), Quaternion::Euler(0, 0, 1)));
}

TEST_F(ValueExtTest, RectangleOperations) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        const char* what;
        // Rects read x, y, width, height. ScaleBy moves each side outward: by 2, x goes from 0 to
        // -2 and the width from 10 to 14. Include spans both rectangles: x from -2 to 2 joined
        // with 0 to 5 gives -2 to 5, a width of 7. Corners given backwards are not swapped, so the
        // size turns negative.
        Rect actual, expected;
    } cases[] = {
        {"Set", RectExt::Set(r, {1, 2}, {3, 4}), {1, 2, 3, 4}},
        {"SetBetween", RectExt::SetBetween(r, {1, 2}, {4, 6}), {1, 2, 3, 4}},
        {"SetBetween backwards", RectExt::SetBetween(r, {4, 6}, {1, 2}), {4, 6, -3, -4}},
        {"SetPosition", RectExt::SetPosition(r, Vector2(5, 6)), {5, 6, 10, 10}},
        {"SetPosition xy", RectExt::SetPosition(r, 7, 8), {7, 8, 10, 10}},
        {"SetSize", RectExt::SetSize({1, 2, 3, 4}, {5, 6}), {1, 2, 5, 6}},
        {"ScaleBy", RectExt::ScaleBy(r, 2), {-2, -2, 14, 14}},
        {"ScaleBy xy", RectExt::ScaleBy(r, 1, 3), {-1, -3, 12, 16}},
        {"ScaleBy negative", RectExt::ScaleBy(r, -1), {1, 1, 8, 8}},
        {"ShiftBy", RectExt::ShiftBy(r, -3, 4), {-3, 4, 10, 10}},
        {"Include disjoint", RectExt::Include({0, 0, 2, 2}, {5, 5, 1, 1}), {0, 0, 6, 6}},
        {"Include inside", RectExt::Include(r, {2, 2, 1, 1}), r},
        {"Include overlapping", RectExt::Include({-2, 3, 4, 4}, {0, 0, 5, 5}), {-2, 0, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.actual.x, c.expected.x);
        EXPECT_FLOAT_EQ(c.actual.y, c.expected.y);
        EXPECT_FLOAT_EQ(c.actual.width, c.expected.width);
        EXPECT_FLOAT_EQ(c.actual.height, c.expected.height);
    }
    EXPECT_EQ(RectExt::GetSize({1, 2, 3, 4}), Vector2(3, 4));
}

TEST_F(ValueExtTest, ColoursToHtmlRoundHalvesToEven) {
    struct Case {
        // Channels are clamped to 0..1, scaled by 255 and rounded with halves to even. In the last
        // row 1.5 and 2.5 both become 2, where rounding halves up would give 2 and 3.
        Color colour;
        const char* expected;
    } cases[] = {
        {{1, 0.5f, 0, 1}, "#FF8000FF"},  // 127.5 goes to the even 128
        {{0, 0, 0, 0}, "#00000000"},
        {{2, -1, 0.25f, 0}, "#FF004000"},  // clamped; 63.75 -> 64
        {{1.5f / 255.0f, 2.5f / 255.0f, 0.1f, 1}, "#02021AFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorExt::ToHtml(c.colour), c.expected);
}

TEST_F(ValueExtTest, ColoursFromHtmlAppendOpaqueAlphaAndFallBackToWhite) {
    struct Case {
        // An accented letter here is one character in two bytes. Its literal is split before "ABC"
        // because a hex escape would otherwise take those letters as further digits.
        const char* text;
        Color expected;
        // Text of the wrong shape gives white silently. The error is logged when the length and
        // the # are right but a pair of digits is not hexadecimal.
        bool error;
    } cases[] = {
        {"#FF0000", {1, 0, 0, 1}, false},
        {"#ff8000", {1, 128 / 255.0f, 0, 1}, false},
        {"#00FF0080", {0, 1, 0, 128 / 255.0f}, false},
        {"FF0000", {1, 1, 1, 1}, false},     // no leading #
        {"#12345", {1, 1, 1, 1}, false},     // 8 long after the alpha
        {"", {1, 1, 1, 1}, false},
        {"#FF0000FF00", {1, 1, 1, 1}, false},  // too long
        {"#GG0000FF", {1, 1, 1, 1}, true},
        // Lengths count characters, not bytes.
        {"#FF00\xC3\xA9" "ABC", {1, 1, 1, 1}, true},  // 9 characters: a pair that is not hexadecimal
        {"#FF00\xC3\xA9", {1, 1, 1, 1}, false},       // 6 characters, 8 with the alpha: not a colour code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The row before the last logs an error and the last must not, so leftovers would fail it.
        logs.clear();
        ExpectNear(StringExt::ColorFromHtml(c.text), c.expected);
        EXPECT_EQ(Logged(engine::LogLevel::Error, "is not a hexadecimal colour"), c.error);
    }
}

TEST_F(ValueExtTest, TrimsTakeOffOneOccurrenceUnderTheComparison) {
    struct Case {
        bool start;
        const char *s, *trim;
        // Ordinal and CurrentCulture respect case in these rows, and the two IgnoreCase kinds do
        // not. A trim text longer than the string leaves it unchanged.
        StringComparison comparison;
        const char* expected;
    } cases[] = {
        {true, "abab", "ab", StringComparison::Ordinal, "ab"},
        {false, "abab", "ab", StringComparison::Ordinal, "ab"},
        {true, "ABab", "ab", StringComparison::Ordinal, "ABab"},
        {true, "ABab", "ab", StringComparison::OrdinalIgnoreCase, "ab"},
        {false, "abAB", "ab", StringComparison::InvariantCultureIgnoreCase, "ab"},
        {false, "abAB", "ab", StringComparison::CurrentCulture, "abAB"},
        {true, "abc", "abcd", StringComparison::Ordinal, "abc"},
        {false, "abc", "", StringComparison::Ordinal, "abc"},
        {true, "ab", "ab", StringComparison::Ordinal, ""},
        {false, "x.png", ".PNG", StringComparison::OrdinalIgnoreCase, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.trim);
        EXPECT_EQ(c.start ? StringExt::TrimStart(c.s, c.trim, c.comparison) : StringExt::TrimEnd(c.s, c.trim, c.comparison),
                  c.expected);
    }
}

TEST_F(ValueExtTest, FlagListsNeedAWholeNamedFlag) {
    // The value 3 has no name of its own, yet it is accepted: the check on names applies to the
    // listed flags.
    const Border ab = Border::Left | Border::Right;
    EXPECT_TRUE(EnumExt::HasFlag(ab, {Border::Right}));
    EXPECT_FALSE(EnumExt::HasFlag(ab, {Border::Top}));
    // One match is enough: Top is missing, but Left is set.
    EXPECT_TRUE(EnumExt::HasFlag(ab, {Border::Top, Border::Left}));
    EXPECT_TRUE(EnumExt::HasFlag(ab, {Border::None}));  // 0 & value == 0
    EXPECT_TRUE(lines.empty());

    // An unnamed combination is an argument error.
    EXPECT_FALSE(EnumExt::HasFlag(ab, {Border::Right | Border::Top}));
    // The false result alone would not show the rejection, since 3 & 6 = 2 is not the whole of 6
    // either. The line sent tells the two apart.
    EXPECT_TRUE(Said("Enumeration type mismatch.  The flag is of type 'Border', was expecting 'Border'."));
    lines.clear();
    // The empty span is spelled out because a bare {} could also initialise a single flag.
    EXPECT_FALSE(EnumExt::HasFlag(ab, std::span<const Border>()));
    EXPECT_TRUE(Said("flags"));

    // Without declared names, combinations are plain values.
    lines.clear();
    // 7 & 6 = 6, the whole flag. The casts are needed because | on an unscoped enum yields an
    // integer.
    EXPECT_TRUE(EnumExt::HasFlag(static_cast<Loose>(LooseA | LooseB | LooseC), {static_cast<Loose>(LooseB | LooseC)}));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ValueExtTest, SingleFlagTestsAnySharedBitAndSetEditsBits) {
    const Border ab = Border::Left | Border::Right;
    // The single-flag form accepts any shared bit: 3 & 6 = 2 is enough here, while a listed flag
    // must be present whole.
    EXPECT_TRUE(EnumExt::HasFlag(ab, Border::Right | Border::Top));
    EXPECT_FALSE(EnumExt::HasFlag(ab, Border::Top));
    // No bit is shared with 0, so None is false here although the list form answers true.
    EXPECT_FALSE(EnumExt::HasFlag(ab, Border::None));

    EXPECT_EQ(EnumExt::Set(Border::Left, Border::Top), Border::Left | Border::Top);
    // Clearing keeps the other bits: 3 without 2 leaves 1.
    EXPECT_EQ(EnumExt::Set(ab, Border::Right, false), Border::Left);
    EXPECT_EQ(EnumExt::Set(ab, Border::Top, false), ab);
    EXPECT_EQ(EnumExt::Set(LooseA, LooseC, true), static_cast<Loose>(LooseA | LooseC));

    // High is bit 40, which would be lost if the helpers worked in a 32-bit integer.
    enum class Wide : int64_t { Low = 1, High = int64_t{1} << 40 };
    EXPECT_TRUE(EnumExt::HasFlag(EnumExt::Set(Wide::Low, Wide::High), Wide::High));
    // Requires Set to work at compile time; otherwise the build stops.
    static_assert(EnumExt::Set(Border::None, Border::Top) == Border::Top);
}

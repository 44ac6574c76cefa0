/*
 * Pins the text formatter's output for composite formats, standard and custom numeric formats,
 * money, prices and rounding. Format fills indexed items and returns the format itself on failure,
 * while TryFormat and TryFormatValue report failure through their result. Most checks are tables
 * of value, format and expected text, so a new rule is usually one more row. Two rounding rules
 * coexist: formatted text takes halves away from zero, whereas RoundToInt and RoundHalfEven take
 * them to the even neighbour.
 */
#include "core/utils/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using ZUDiru::Utils::FormatArg;
using ZUDiru::Utils::TextFormat;

namespace {

TEST(TextFormatTest, CompositeFormatsFillIndexedItems)
{
    EXPECT_EQ(TextFormat::Format("{0} coins", 5), "5 coins");
    // Items select arguments by index, not by position, so 2.5 is shown before 3.
    EXPECT_EQ(TextFormat::Format("{1:0.00} / {0}", 3, 2.5), "2.50 / 3");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(TextFormat::Format("[{0,5}|{0,-5}]", 42), "[   42|42   ]");
    // Doubled braces stand for literal ones: "{{" gives "{", then {0} gives "x", then "}}" gives
    // "}".
    EXPECT_EQ(TextFormat::Format("{{{0}}}", "x"), "{x}");
    EXPECT_EQ(TextFormat::Format("+{0} Moves", 5), "+5 Moves");
    EXPECT_EQ(TextFormat::Format("{0:N0}%", 1234.5), "1,235%");
    EXPECT_EQ(TextFormat::Format("Tile {0},{1}", 2, 7), "Tile 2,7");
    EXPECT_EQ(TextFormat::Format("#{0:X2}{1:X2}{2:X2}{3:X2}", 255, 128, 0, 10), "#FF80000A");
    EXPECT_EQ(TextFormat::Format("{0} {1} {2}", true, false, nullptr), "True False ");
    EXPECT_EQ(TextFormat::Format("{0:0.00}", "text ignores formats"), "text ignores formats");
    // The format applies before the width: 7 becomes "07" and is then padded to three. A space
    // before the comma is accepted, though "{ 0}" is refused below.
    EXPECT_EQ(TextFormat::Format("{0 ,3:D2}", 7), " 07");
    EXPECT_EQ(TextFormat::Format("no items"), "no items");
    // The text is five bytes but three characters, so a width of 4 adds a single space.
    EXPECT_EQ(TextFormat::Format("{0,4}", "\xC3\xA9t\xC3\xA9"), " \xC3\xA9t\xC3\xA9") << "pads by characters";
}

TEST(TextFormatTest, MalformedFormatsAndMissingArgumentsAreReportedNotThrown)
{
    // Each format is tried with the single argument 1.5, so "{1}" fails for lack of an argument
    // and "{0:D}" because the value is not an integer.
    const char* bad[] = {"{", "}", "{0", "{a}", "{ 0}", "{1}", "{0,}", "{0,x}", "{0:{}", "x}y", "{-1}", "{0:Z}",
                         "{0:D}" /* D needs an integer */, "{0:0E0}", "{0,1000001}"};
    for (const char* format : bad) {
        std::string out = "untouched";
        EXPECT_FALSE(TextFormat::TryFormat(format, out, 1.5)) << format;
        EXPECT_EQ(TextFormat::Format(format, 1.5), format) << "the format comes back unfilled";
    }
    std::string out;
    EXPECT_TRUE(TextFormat::TryFormat("{0:D3}", out, 7));
    EXPECT_EQ(out, "007");
}

TEST(TextFormatTest, StandardNumericFormats)
{
    // FormatArg remembers the type it was built from, which affects the text: -1 as an int gives
    // eight hex digits, as a long long sixteen.
    struct Case {
        FormatArg value;
        const char* format;
        const char* text;
    };
    // Doubles are read through 15 significant digits before rounding. 2.675 is stored slightly
    // below the half, yet gives "2.68" as a reader expects, and 0.1 + 0.2 gives "0.3" except under
    // "R". Rounding can also carry into the exponent: 9.999 with E1 becomes 10.0 and is shown as
    // "1.0E+001". Without a format, 1e15 and 1e7f switch to exponent form, while 123456789012345.0
    // and 1234567.0f still appear in full.
    const Case cases[] = {
        {0.125, "F2", "0.13"},          // a true half goes away from zero
        {2.675, "F2", "2.68"},          // read through 15 digits, as written
        {1.005, "F2", "1.01"},
        {-1.5, "F0", "-2"},
        {2.5, "F0", "3"},
        {-0.001, "F2", "0.00"},         // no minus on a shown zero
        {1234567.891, "N", "1,234,567.89"},
        {-1234.5, "N0", "-1,235"},
        {999.999, "N2", "1,000.00"},
        {0.1234, "P", "12.34 %"},
        {0.5, "P0", "50 %"},
        {42, "D5", "00042"},
        {-42, "D", "-42"},
        {255, "x", "ff"},
        {-1, "X", "FFFFFFFF"},
        {static_cast<long long>(-1), "X", "FFFFFFFFFFFFFFFF"},
        {1234.5678, "E2", "1.23E+003"},
        {0.000123, "e", "1.230000e-004"},
        {9.999, "E1", "1.0E+001"},
        {0.0, "E2", "0.00E+000"},
        {1234.5678, "G3", "1.23E+03"},
        {0.1 + 0.2, "G", "0.3"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {0.00001, "", "1E-05"},
        {0.0001, "", "0.0001"},
        {0.1f, "", "0.1"},
        {1e7f, "", "1E+07"},
        {1234567.0f, "", "1234567"},
        {3.0, "", "3"},
        {-0.0, "", "0"},
        {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN"},
        {std::numeric_limits<double>::infinity(), "N0", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
        {static_cast<unsigned long long>(18446744073709551615ull), "N0", "18,446,744,073,709,551,615"},
        {static_cast<long long>(INT64_MIN), "", "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        std::string out;
        // ASSERT ends the test at the first refused format, since there would be no text worth
        // comparing.
        ASSERT_TRUE(TextFormat::TryFormatValue(c.value, c.format, out)) << c.format << " -> " << c.text;
        EXPECT_EQ(out, c.text) << "format " << c.format;
    }
}

TEST(TextFormatTest, CustomNumericFormats)
{
    struct Case {
        FormatArg value;
        const char* format;
        const char* text;
    };
    // Sections are chosen by sign: positive, negative, zero. -5 with "0;(0)" shows "(5)", as the
    // negative section replaces the minus, while "$0" alone puts the minus before the prefix.
    // Scaling precedes rounding: "#,##0,K" turns 1234567 into 1234.567 and then "1,235K", and "0%"
    // turns 0.256 into 25.6 and then "26%". A lone "#" shows nothing for zero, and "coins" holds
    // no digit placeholder, so only its letters appear.
    const Case cases[] = {
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {5, "00.00", "05.00"},
        {3.14159, "0.##", "3.14"},
        {3.0, "0.##", "3"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {1500, "$#,##0", "$1,500"},
        {-5, "$0", "-$5"},
        {-5, "0;(0)", "(5)"},
        {0, "pos;neg;zero", "zero"},
        {0.001, "0.00;-0.00;nil", "nil"},   // rounds away to zero: the zero section
        {1234567, "#,##0,K", "1,235K"},     // a comma before the end scales by a thousand
        {1234567890, "0,,", "1235"},
        {0.256, "0%", "26%"},
        {42, "'#'0", "#42"},
        {42, "\\#0 \"pcs\"", "#42 pcs"},
        {2.5, "0", "3"},
        {7, "coins", "coins"},
        {12.345, ".00", "12.35"},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(TextFormat::TryFormatValue(c.value, c.format, out)) << c.format;
        EXPECT_EQ(out, c.text) << "format " << c.format;
    }
    std::string out;
    // More than three sections or an open quote makes the whole format invalid.
    EXPECT_FALSE(TextFormat::TryFormatValue(1, "0;0;0;0", out));
    EXPECT_FALSE(TextFormat::TryFormatValue(1, "'unclosed", out));
    EXPECT_EQ(TextFormat::ToString(1.5, "0E+0"), "1.5") << "an unsupported format falls back to the default text";
}

TEST(TextFormatTest, MoneyAndPrices)
{
    // The pattern may be empty, a bare numeric format or a composite one with braces. "N0" and
    // "{0:N0} coins" therefore both work, and a pattern that fails still leaves the player a
    // readable amount.
    EXPECT_EQ(TextFormat::FormatMoney(1250, ""), "1250");
    EXPECT_EQ(TextFormat::FormatMoney(1250, "#,##0"), "1,250");
    EXPECT_EQ(TextFormat::FormatMoney(1250, "N0"), "1,250");
    EXPECT_EQ(TextFormat::FormatMoney(1250, "{0:N0} coins"), "1,250 coins");
    EXPECT_EQ(TextFormat::FormatMoney(-30, "{0}"), "-30");
    EXPECT_EQ(TextFormat::FormatMoney(1250, "{1} coins"), "1250") << "a broken pattern shows the plain number";
    EXPECT_EQ(TextFormat::FormatMoney(1250, "{0"), "1250");

    // A known currency puts its symbol in front, after any minus sign; an unknown code such as CHF
    // follows the number, and an empty code adds no trailing space. JPY is shown without decimals.
    EXPECT_EQ(TextFormat::FormatPrice(1.99, "USD"), "$1.99");
    EXPECT_EQ(TextFormat::FormatPrice(1234.5, "EUR"), "\u20AC1,234.50");
    EXPECT_EQ(TextFormat::FormatPrice(120, "JPY"), "\u00A5120");
    EXPECT_EQ(TextFormat::FormatPrice(-0.99, "GBP"), "-\u00A30.99");
    EXPECT_EQ(TextFormat::FormatPrice(4.5, "CHF"), "4.50 CHF");
    EXPECT_EQ(TextFormat::FormatPrice(4.5, ""), "4.50");
    EXPECT_EQ(TextFormat::Fixed(2.345, 2), "2.35");
    // A negative digit count acts as zero.
    EXPECT_EQ(TextFormat::Fixed(2.0, -3), "2");
}

TEST(TextFormatTest, RoundingHalvesToEvenOrAwayFromZero)
{
    struct Case {
        double value;
        int32_t even;
    };
    // Values outside the int32 range stop at its limits and NaN becomes 0, so a caller gets a
    // defined integer.
    const Case ints[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
                         {127.5, 128}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
                         {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : ints) {
        EXPECT_EQ(TextFormat::RoundToInt(c.value), c.even) << c.value;
        // The limit and NaN rows are left out because RoundHalfEven returns a double, which is not
        // held to the int32 range and keeps NaN.
        if (std::isfinite(c.value) && std::fabs(c.value) < 1e9) {
            EXPECT_EQ(TextFormat::RoundHalfEven(c.value), c.even);
        }
    }
    // Below 2^52 a double can still hold a half, so this sum is exact and the tie goes to the even
    // 4500000000000000.
    EXPECT_EQ(TextFormat::RoundToLong(4.5e15 + 0.5), 4500000000000000);
    EXPECT_EQ(TextFormat::RoundToLong(1e30), INT64_MAX);

    // The value is scaled first and then rounded: 1.125 becomes 112.5, goes to the even 112 and
    // returns as 1.12, while 1.135 becomes 113.5 and goes up to 114.
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfEven(1.125, 2), 1.12);
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfEven(1.135, 2), 1.14);
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfEven(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfEven(1.005, 2), 1.0) << "the scaled binary value lies below the half";
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfEven(-0.125, 2), -0.12);
    // Asking for more digits than a double holds leaves the value as it is.
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfEven(123.456, 40), 123.456);
    EXPECT_FLOAT_EQ(TextFormat::RoundHalfEven(2.5f, 0), 2.0f);
    EXPECT_FLOAT_EQ(TextFormat::RoundHalfEven(0.125f, 2), 0.12f);
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfAwayFromZero(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfAwayFromZero(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(TextFormat::RoundHalfAwayFromZero(0.3335, 3), 0.334);
    EXPECT_TRUE(std::isnan(TextFormat::RoundHalfEven(std::numeric_limits<double>::quiet_NaN(), 2)));
}

} // namespace
